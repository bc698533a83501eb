// The text of the game's message box as it is shown, on the desktop and on the page alike: a run
// of more than layout::kBoxMaxRun characters with no place to break the line loses its middle,
// and a text longer than layout::kBoxMaxText its end, each cut marked with "…", so that the box
// stays quick to lay out. Characters are counted in UTF-16 code units, as the windows count them;
// a cut never splits one character.
#pragma once

#include <string>

namespace vantrel2 {

// Text is UTF-8, and so is the result.
std::string BoundedText(const std::string& text);

}  // namespace vantrel2
