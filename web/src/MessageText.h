// The text of a box on the page as the desktop's message box shows it: a run of more than
// kMaxRunLength characters with no place to break the line loses its middle, and a text longer
// than kMaxTextLength its end, each cut marked with "…", so that the box stays quick to lay out.
// Characters are counted as the desktop counts them, in UTF-16 code units; a cut never splits one
// character.
#pragma once

#include <string>

namespace vantrel2::web {

inline constexpr int kMaxRunLength = 1000;
inline constexpr int kMaxTextLength = 40000;

// The box's measures in pixels, as the desktop's: longer lines wrap, more text scrolls, and a box
// too tall for the lower board stands this far beside the main window.
struct BoxMeasures {
    int textWidth = 440, textHeight = 360, margin = 12, spacing = 10, gap = 8;
};

// Text is UTF-8, and so is the result.
std::string BoundedText(const std::string& text);

}  // namespace vantrel2::web
