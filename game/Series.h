// The built-in series: how many stages it has. Clearing the last one leads to the ending, and
// the stage file is checked for exactly this many records.
#pragma once

#include <string>

namespace vantrel2 {

constexpr int kSeriesLength = 30;

// The stage number as the stage label shows the last stage.
inline std::string LastStageText() { return std::to_string(kSeriesLength); }

}  // namespace vantrel2
