/*
 * Converts text between code page 932 and UTF-8 one character at a time, with a Unicode code point
 * in between. Cp932Convert decodes the next sequence, encodes it into a small buffer, and moves
 * the caller's pointers and counts only once the whole character fits, so a stopped conversion can
 * be resumed. The included tables serve both ways: decoding indexes them by byte, encoding
 * searches them by character. Cp932Pair chooses the direction from two encoding names.
 */
#include "web/src/compat/Cp932.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>

#include "cp932-table.inc"

namespace vantrel2::web {
namespace {

constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

std::size_t Fail(int error) {
    errno = error;
    return kFailed;
}

// The character of the bytes at p (n of them left), with the number of bytes it takes; 0 bytes
// when the bytes are no character (EILSEQ), -1 when they end before the character does (EINVAL).
struct Decoded {
    char32_t character;
    int length;
};

Decoded DecodeCp932(const unsigned char* p, std::size_t n) {
    if (p[0] < 0x80) return {p[0], 1};
    // A zero entry means the byte is no character by itself; it may still be a lead byte, which
    // the row lookup decides.
    if (char16_t c = kSingle[p[0] - 0x80]) return {c, 1};
    const int row = kLeadRow[p[0]];
    // Only -1 rules the byte out at once. Another negative row waits for its second byte: alone at
    // the end of the input it is incomplete, and with a byte after it, invalid.
    if (row == -1) return {0, 0};
    if (n < 2) return {0, -1};
    // The range test also keeps the index into kDouble within its row.
    if (row < 0 || p[1] < kTrailFirst || p[1] > kTrailLast) return {0, 0};
    if (char16_t c = kDouble[row][p[1] - kTrailFirst]) return {c, 2};
    return {0, 0};
}

Decoded DecodeUtf8(const unsigned char* p, std::size_t n) {
    const unsigned char b = p[0];
    int length;
    char32_t c;
    if (b < 0x80) return {b, 1};
    // 0xC0 and 0xC1 could start only overlong forms, and bytes above 0xF4 only code points past
    // 0x10FFFF, so none of the ranges takes them.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        c = b & 0x07;
    } else {
        return {0, 0};
    }
    // Each following byte adds six bits: E3 81 82 starts with 3, becomes 0xC1, then 0x3042. The
    // bytes present are checked before the end is noticed, so a wrong one makes the sequence
    // invalid, not incomplete.
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= n) return {0, -1};
        if ((p[i] & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not UTF-8.
    const char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    // least is indexed by length: E0 80 AF gives 0x2F, below the 0x800 that three bytes must
    // reach, and is refused.
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, length};
}

// Three bytes are enough, because the characters passed in come from char16_t tables or are ASCII.
int EncodeUtf8(char32_t c, unsigned char* to) {
    if (c < 0x80) {
        to[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        to[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        to[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    to[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
    to[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    to[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 3;
}

// The bytes of a character in code page 932, or 0 bytes when it has none.
int EncodeCp932(char32_t c, unsigned char* to) {
    if (c < 0x80) {
        to[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c > 0xFFFF) return 0;
    const Encoded* end = kEncode + sizeof kEncode / sizeof kEncode[0];
    // The binary search needs kEncode sorted by character. It stops at the first entry not below
    // c, so equality must still be tested.
    const Encoded* e = std::lower_bound(
        kEncode, end, c, [](const Encoded& x, char32_t v) { return x.character < v; });
    if (e == end || e->character != c) return 0;
    // Codes below 0x100 are single bytes; a larger one holds the lead byte on top, so 0x82A0 is
    // written as 82 A0.
    if (e->code < 0x100) {
        to[0] = static_cast<unsigned char>(e->code);
        return 1;
    }
    to[0] = static_cast<unsigned char>(e->code >> 8);
    to[1] = static_cast<unsigned char>(e->code & 0xFF);
    return 2;
}

// "utf-8" becomes "UTF8" and "Windows-31J" becomes "WINDOWS31J". Letters of a suffix are kept, so
// "UTF-8//TRANSLIT" matches no known name.
std::string Normalized(const char* name) {
    std::string s;
    for (const char* p = name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            s.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p))));
    return s;
}

bool IsCp932(const std::string& n) { return n == "CP932" || n == "WINDOWS31J"; }

}  // namespace

std::size_t Cp932Convert(Cp932Direction direction, char** in, std::size_t* inLeft, char** out,
                         std::size_t* outLeft) {
    if (!in || !*in) return 0;  // a reset: code page 932 keeps no state
    while (*inLeft > 0) {
        const auto* p = reinterpret_cast<const unsigned char*>(*in);
        unsigned char bytes[4];
        int produced;
        Decoded d =
            direction == Cp932Direction::Decode ? DecodeCp932(p, *inLeft) : DecodeUtf8(p, *inLeft);
        if (d.length == 0) return Fail(EILSEQ);
        if (d.length < 0) return Fail(EINVAL);
        if (direction == Cp932Direction::Decode) {
            produced = EncodeUtf8(d.character, bytes);
        } else {
            produced = EncodeCp932(d.character, bytes);
            if (produced == 0) return Fail(EILSEQ);
        }
        // Tested before anything is written, so a character is never split: with one byte left and
        // two produced, the input pointer stays on this character for the next call.
        if (static_cast<std::size_t>(produced) > *outLeft) return Fail(E2BIG);
        std::copy(bytes, bytes + produced, reinterpret_cast<unsigned char*>(*out));
        *out += produced;
        *outLeft -= static_cast<std::size_t>(produced);
        *in += d.length;
        *inLeft -= static_cast<std::size_t>(d.length);
    }
    return 0;
}

int Cp932Pair(const char* to, const char* from) {
    const std::string t = Normalized(to), f = Normalized(from);
    if (t == "UTF8" && IsCp932(f)) return 0;
    if (IsCp932(t) && f == "UTF8") return 1;
    return -1;
}

}  // namespace vantrel2::web
