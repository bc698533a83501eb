/*
 * Builds the text in one left-to-right pass over the pattern, never rescanning inserted values.
 */
#include "game/TextFill.h"

namespace vantrel2 {

std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            // With two values, "%3" gives n = 2 and is copied unchanged.
            if (n < values.size()) {
                out += *(values.begin() + n);
                // Only one digit belongs to a mark: "%12" gives the first value, then '2'.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace vantrel2
