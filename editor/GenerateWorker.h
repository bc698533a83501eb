// Runs the stage generator on a thread of its own, so that the window goes on while a stage is
// made: a run can be cancelled at once through the generator's cancel flag, and the result comes
// back on the window's thread.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

#include "game/Generator.h"

namespace vantrel2::editor {

class GenerateWorker : public QObject {
    Q_OBJECT
  public:
    explicit GenerateWorker(QObject* parent = nullptr);
    // Cancels a run in progress and waits for its thread, which the flag ends within moments.
    ~GenerateWorker() override;

    // Told of each run's result, on the window's thread: the stage, or why there is none
    // (Cancelled after Cancel).
    std::function<void(const GenerateResult&)> onFinished;

    // Starts making a stage with these options; false while a run is still going.
    bool Start(const GeneratorOptions& options);
    // Raises the cancel flag: the run ends soon after, and its result says Cancelled unless the
    // stage was made before the generator looked.
    void Cancel() { cancel_ = true; }
    // From Start until the result has been told.
    bool busy() const { return busy_; }

  private:
    std::atomic<bool> cancel_{false};
    bool busy_ = false;
    std::thread thread_;
};

}  // namespace vantrel2::editor
