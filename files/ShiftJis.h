// Shift JIS (code page 932) to and from the UTF-8 text used inside the program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "files/Result.h"

namespace vantrel2 {

// Fails with the offset of the first byte that is not Shift JIS (also given in badOffset).
Result<std::string> DecodeCp932(std::string_view bytes, std::size_t* badOffset = nullptr);

// Fails when the text holds a character that code page 932 cannot hold.
Result<std::string> EncodeCp932(std::string_view utf8);

}  // namespace vantrel2
