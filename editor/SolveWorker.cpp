#include "editor/SolveWorker.h"

#include <QMetaObject>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vantrel2::editor {
namespace {
constexpr int kWorkerNice = 10;
}  // namespace

void GiveWayToWindow() {
#ifdef __linux__
    // A thread has a nice value of its own on Linux.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
#endif
}

SolveWorker::SolveWorker(std::size_t bound, QObject* parent) : QObject(parent), bound_(bound) {
    qRegisterMetaType<Verdict>();
    qRegisterMetaType<FirstMoveCount>();
    thread_ = std::thread([this] { Run(); });
}

SolveWorker::~SolveWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        waiting_.reset();
        cancel_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SolveWorker::Request(std::uint64_t id, const StageValues& stage, bool firstMoves) {
    {
        std::lock_guard lock(mutex_);
        waiting_ = Job{id, stage, firstMoves};
        cancel_ = true;  // the run in progress, if any, stops at its next look at the flag
        busy_ = true;
    }
    wake_.notify_all();
}

void SolveWorker::Cancel() {
    std::lock_guard lock(mutex_);
    waiting_.reset();
    cancel_ = true;
}

template <typename F>
void SolveWorker::Post(F&& call) {
    QMetaObject::invokeMethod(this, std::forward<F>(call), Qt::QueuedConnection);
}

void SolveWorker::Run() {
    GiveWayToWindow();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || waiting_; });
            if (stop_) return;
            job = std::move(*waiting_);
            waiting_.reset();
            cancel_ = false;
        }
        const std::uint64_t id = job.id;
        if (auto verdict = SolveStage(job.stage, bound_, cancel_)) {
            Post([this, id, v = *verdict] { emit Solved(id, v); });
            // Only a stage that can be cleared has first moves worth judging; each judgement is a
            // solve of its own.
            if (job.firstMoves && verdict->kind == Verdict::Solved) {
                if (auto count = CountFirstMoves(job.stage, bound_, cancel_))
                    Post([this, id, c = *count] { emit FirstMovesCounted(id, c); });
            }
        }
        {
            std::lock_guard lock(mutex_);
            if (!waiting_) busy_ = false;
        }
        Post([this] { emit Idle(); });
    }
}

}  // namespace vantrel2::editor
