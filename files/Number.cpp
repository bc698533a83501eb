/*
 * Turns text into numbers with std::from_chars, giving an empty optional on failure. ParseNumber
 * yields a double; ParseWhole floors it, and ParseInt16 and ParseExactWhole narrow that result
 * further. Whole numbers taking this path may be rounded beyond 2^53, while ParseUnsigned reads
 * integers directly and keeps all 64 bits.
 */
#include "files/Number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vantrel2 {

std::optional<double> ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars refuses a leading plus, so it is dropped here; without the second check "+-5"
    // would pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    // from_chars takes no "inf", "nan" or hexadecimal here, only plain decimal forms.
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
            return std::nullopt;
    }
    double value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The end check refuses text such as "1-2", which passes the character filter but stops
    // parsing after the 1.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseWhole(std::string_view text) {
    auto value = ParseNumber(text);
    if (!value) return std::nullopt;
    // A bare cast would turn -2.5 into -2; floor gives -3.
    double whole = std::floor(*value);
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

// The range applies after flooring: "32767.9" gives 32767, but "-32768.5" becomes -32769 and
// fails.
std::optional<std::int16_t> ParseInt16(std::string_view text) {
    auto value = ParseWhole(text);
    if (!value || *value < std::numeric_limits<std::int16_t>::min() ||
        *value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(*value);
}

std::optional<std::int64_t> ParseExactWhole(std::string_view text, std::int64_t lo,
                                            std::int64_t hi) {
    auto whole = ParseWhole(text);
    auto exact = ParseNumber(text);
    // "2.5" floors to 2, which differs from 2.5, so it fails.
    if (!whole || !exact || static_cast<double>(*whole) != *exact || *whole < lo || *whole > hi)
        return std::nullopt;
    return whole;
}

std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Stopping early, as "12 " does at its space, counts as failure.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace vantrel2
