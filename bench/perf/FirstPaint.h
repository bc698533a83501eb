// Reports the moment a widget's first paint has finished, with the memory used by then, and
// ends the process: what the start-up probes print for the benchmark driver.
#pragma once

#include <unistd.h>

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <cstdio>

#include "Perf.h"

namespace vantrel2::perf {

class FirstPaintReporter : public QObject {
  public:
    explicit FirstPaintReporter(QWidget* target) { target->installEventFilter(this); }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The filter sees the paint event before the widget draws; the queued call runs once
        // this event, and with it the flush of the window, has been handled.
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(this, &FirstPaintReporter::Report, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void Report() {
        const long peak = StatusField("/proc/self/status", "VmHWM");
        const long rss = StatusField("/proc/self/status", "VmRSS");
        std::printf("first-paint %lld %ld %ld\n", static_cast<long long>(NowNs()), peak, rss);
        std::fflush(stdout);
        _exit(0);  // tearing down is not part of the start-up
    }
    bool seen_ = false;
};

}  // namespace vantrel2::perf
