#include "editor/GenerateWorker.h"

#include <QMetaObject>
#include <utility>

#include "editor/SolveWorker.h"

namespace vantrel2::editor {

GenerateWorker::GenerateWorker(QObject* parent) : QObject(parent) {}

GenerateWorker::~GenerateWorker() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
    // A result posted meanwhile goes with this object, untold.
}

bool GenerateWorker::Start(const GeneratorOptions& options) {
    if (busy_) return false;
    // The last run's thread has posted its result, so it has ended or is about to.
    if (thread_.joinable()) thread_.join();
    cancel_ = false;
    busy_ = true;
    thread_ = std::thread([this, options] {
        GiveWayToWindow();
        GenerateResult result = GenerateStage(options, &cancel_);
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result)] {
                busy_ = false;
                if (onFinished) onFinished(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}

}  // namespace vantrel2::editor
