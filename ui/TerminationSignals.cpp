/*
 * Turns SIGTERM, SIGHUP and SIGINT into an ordinary call on the event loop: the handler writes a
 * byte into a pipe, and a notifier on the other end drains it and runs the callback.
 */
#include "ui/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

namespace vantrel2::ui {

namespace {

int wakeFds[2] = {-1, -1};

void OnSignal(int number) {
    // write may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // A full pipe already holds a wake-up; nothing more is needed.
    [[maybe_unused]] ssize_t written = write(wakeFds[1], &byte, 1);
    errno = saved;
}

}  // namespace

bool EndOnTerminationSignals(std::function<void()> end) {
    if (wakeFds[0] >= 0) return false;  // set up once per process
    if (pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    auto* notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [end = std::move(end)] {
        char bytes[64];
        // The pipe does not block, so the loop stops once it is empty; signals waiting together
        // lead to one call of end.
        while (read(wakeFds[0], bytes, sizeof bytes) > 0) {
        }
        end();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (int number : {SIGTERM, SIGHUP, SIGINT})
        ok = sigaction(number, &action, nullptr) == 0 && ok;
    return ok;
}

}  // namespace vantrel2::ui
