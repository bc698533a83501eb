// The measurements vantrel2-perf makes inside a game process, one mode per child process.
#pragma once

namespace vantrel2::perf {

int RunFrames(int frames);
// raw: also print every interval, as comment lines.
int RunTimer(int interval, int steps, bool raw);
int RunIdle();

}  // namespace vantrel2::perf
