// Writes items so that the item reader gives them back exactly: Shift JIS, one item a line,
// CR LF, in double quotes where a plain line would be read back otherwise.
#pragma once

#include <string>
#include <string_view>

#include "files/Result.h"

namespace vantrel2 {

// The Shift JIS bytes of one item's line, without the line end. Fails, saying why, when the
// text would not come back equal: a character Shift JIS cannot hold, one that comes back as
// another character, a text that needs quotes but holds a quote itself, or one longer in Shift
// JIS than the item reader reads (kMaxItemBytes).
Result<std::string> ItemLine(std::string_view text);

}  // namespace vantrel2
