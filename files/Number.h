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

// The number when it is whole as written (no fraction left, so "2.0" and "1e3" count) and lies
// from lo to hi; fails otherwise.
std::optional<std::int64_t> ParseExactWhole(std::string_view text, std::int64_t lo,
                                            std::int64_t hi);

// Decimal digits only, nothing around them, no sign, fitting 64 bits unsigned: a seed or a
// count typed on a command line.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text);

}  // namespace vantrel2
