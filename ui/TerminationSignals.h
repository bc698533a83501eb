// Ends the game the ordinary way when the session or the user asks the process to stop.
#pragma once

#include <functional>

namespace vantrel2::ui {

// Runs `end` on the event loop's thread when SIGTERM, SIGHUP or SIGINT arrives (the signal
// handler itself only writes a byte to a pipe). Call once, after the application object exists;
// false when the pipe or the handlers could not be set up.
bool EndOnTerminationSignals(std::function<void()> end);

}  // namespace vantrel2::ui
