// Whether a text holds Japanese: what a translated text must not, and how a test tells a text
// left untranslated.
#pragma once

#include <string_view>
#include <vector>

namespace vantrel2::testing {

// The code points of a UTF-8 text; -1 for a byte that starts no whole character.
inline std::vector<long> CodePoints(std::string_view s) {
    std::vector<long> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t length = b < 0x80         ? 1
                                   : (b >> 5) == 6  ? 2
                                   : (b >> 4) == 14 ? 3
                                   : (b >> 3) == 30 ? 4
                                                    : 0;
        if (length == 0 || i + length > s.size()) {
            out.push_back(-1);
            ++i;
            continue;
        }
        long c = length == 1 ? b : b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

// Kana, kanji, the ideographic space and punctuation, and the full-width forms.
inline bool IsJapanese(long c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

inline bool HoldsJapanese(std::string_view utf8) {
    for (long c : CodePoints(utf8))
        if (IsJapanese(c)) return true;
    return false;
}

}  // namespace vantrel2::testing
