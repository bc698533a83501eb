// Solves the stage being edited on a thread of its own, so that drawing never waits for it: a
// new request cancels the run in progress at once, and only the answer to the latest request
// is reported.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "editor/Analysis.h"
#include "editor/AnalysisService.h"

namespace vantrel2::editor {

// Lowers the calling thread's priority: on a core that a worker thread (the solver, the
// generator) shares with the window, a frame to draw comes first.
void GiveWayToWindow();

class SolveWorker : public QObject, public SolverRunner {
    Q_OBJECT
  public:
    explicit SolveWorker(std::size_t bound = kEditorBound, QObject* parent = nullptr);
    // Cancels what runs and waits for the thread, which the cancel flag ends at once.
    ~SolveWorker() override;

    // Solves the stage, and counts the first moves that ruin it when asked to; the answers
    // come with this id. Whatever ran before is cancelled and never reported.
    void Request(std::uint64_t id, const StageValues& stage, bool firstMoves) override;
    // Cancels the run in progress and any waiting request.
    void Cancel() override;
    bool busy() const override { return busy_.load(); }

  signals:
    void Solved(quint64 id, const vantrel2::editor::Verdict& verdict);
    void FirstMovesCounted(quint64 id, const vantrel2::editor::FirstMoveCount& count);
    // The thread has nothing more to do for the request (answered or cancelled).
    void Idle();

  private:
    struct Job {
        std::uint64_t id;
        StageValues stage;
        bool firstMoves;
    };
    void Run();
    // Hands a call to the window's thread; it is dropped if the worker is gone by then.
    template <typename F>
    void Post(F&& call);

    const std::size_t bound_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> waiting_;
    bool stop_ = false;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> busy_{false};
    std::thread thread_;
};

}  // namespace vantrel2::editor

Q_DECLARE_METATYPE(vantrel2::editor::Verdict)
Q_DECLARE_METATYPE(vantrel2::editor::FirstMoveCount)
