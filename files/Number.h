// Strict conversion of text to numbers: text that is not a number is a failure, never zero.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel2 {

// A decimal number with optional sign, fraction and exponent; spaces around it are allowed.
std::optional<double> ParseNumber(std::string_view text);

// The number rounded down to a whole number; fails for text that is not a number and for
// values outside the 64-bit range.
std::optional<std::int64_t> ParseWhole(std::string_view text);

// The number rounded down, only when it fits a 16-bit signed integer.
std::optional<std::int16_t> ParseInt16(std::string_view text);

}  // namespace vantrel2
