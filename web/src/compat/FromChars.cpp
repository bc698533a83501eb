/*
 * Parses a floating-point number in the manner of std::from_chars. The words for infinity and NaN
 * are tried first; otherwise the scan finds where the decimal number ends and strtod converts
 * exactly that part. The value is written only on success.
 */
#include "web/src/compat/FromChars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vantrel2::web {

namespace {

// The word at p, any case, or nullptr.
const char* Word(const char* p, const char* last, const char* word) {
    // Only the input is lowered, so the word must be given in lower case.
    for (; *word; ++word, ++p)
        if (p == last || std::tolower(static_cast<unsigned char>(*p)) != *word) return nullptr;
    return p;
}

}  // namespace

std::from_chars_result ParseDouble(const char* first, const char* last, double& value) {
    const char* p = first;
    // A plus sign is not accepted: it leaves no digit to read and ends as invalid_argument.
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (const char* end = Word(p, last, "inf")) {
        const char* longer = Word(end, last, "inity");
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {longer ? longer : end, std::errc()};
    }
    if (const char* end = Word(p, last, "nan")) {
        // "nan(...)" with letters, digits and underscores in the parentheses.
        if (end != last && *end == '(') {
            // Without the closing parenthesis, "nan(12" ends right after "nan".
            const char* q = end + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') end = q + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {end, std::errc()};
    }
    bool anyDigit = false, nonZero = false;
    // Runs before and after the point, so "5." and ".5" both pass while "." alone fails.
    auto digits = [&] {
        for (; p != last && *p >= '0' && *p <= '9'; ++p) {
            anyDigit = true;
            nonZero = nonZero || *p != '0';
        }
    };
    digits();
    if (p != last && *p == '.') {
        ++p;
        digits();
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    // An exponent counts only when it is complete: "1e" and "1e+" stop before the "e".
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && *q >= '0' && *q <= '9') {
            while (q != last && *q >= '0' && *q <= '9') ++q;
            p = q;
        }
    }
    // The copy supplies the terminating zero and hides what follows: of "0x10" strtod sees only
    // "0".
    const std::string text(first, p);
    errno = 0;
    const double parsed = std::strtod(text.c_str(), nullptr);
    // A zero result from nonzero digits is an underflow, as with "1e-999", while "0e5" is a true
    // zero. The returned pointer still stands past the number.
    if (std::isinf(parsed) || (parsed == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = parsed;
    return {p, std::errc()};
}

}  // namespace vantrel2::web
