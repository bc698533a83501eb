// The browser build's code page 932 converter against this machine's C library, which the
// desktop game uses: the same text for every byte sequence and every character, and the same
// stops on bad or cut-off input.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

#include "web/src/compat/Cp932.h"

namespace vantrel2::testing {
namespace {

using web::Cp932Convert;
using web::Cp932Direction;

// The defaulted comparison covers all four fields, so two converters agree only if they give the
// same bytes, stop at the same input byte and report the same error. On failure, out still holds
// what was converted before the stop.
struct Outcome {
    bool ok;
    int error;             // errno when not ok
    std::size_t consumed;  // input bytes taken
    std::string out;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    os << (o.ok ? "ok" : "failed") << " errno " << o.error << " consumed " << o.consumed << " out";
    // Read as unsigned char so that bytes from 0x80 up print as two hex digits and not as negative
    // ints. The stream goes back to decimal after each byte, which keeps later numbers readable.
    for (unsigned char c : o.out) os << ' ' << std::hex << int(c) << std::dec;
    return os;
}

// iconv_open() takes the target encoding first, and the parameters keep that order. room is the
// size of the output buffer; a small one forces the stop on a full output.
Outcome Glibc(const char* to, const char* from, const std::string& in, std::size_t room = 64) {
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out(room, '\0');
    // iconv() takes a non-const pointer that it moves along the input, but it does not write to
    // the bytes.
    char* ip = const_cast<char*>(in.data());
    std::size_t il = in.size();
    char* op = out.data();
    std::size_t ol = out.size();
    errno = 0;
    const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    // Saved at once, since iconv_close() may change errno.
    const int error = errno;
    iconv_close(cd);
    // ol now counts the unused bytes, so this leaves only the bytes written.
    out.resize(out.size() - ol);
    const bool ok = r != static_cast<std::size_t>(-1);
    // errno means something only after a failure, so a success is recorded as 0 and a leftover
    // value cannot make two equal results differ.
    return {ok, ok ? 0 : error, in.size() - il, out};
}

// Takes the same steps as Glibc() with the same buffer size, so that a difference between two
// outcomes comes from the conversion alone.
Outcome Ours(Cp932Direction d, const std::string& in, std::size_t room = 64) {
    std::string out(room, '\0');
    char* ip = const_cast<char*>(in.data());
    std::size_t il = in.size();
    char* op = out.data();
    std::size_t ol = out.size();
    errno = 0;
    const std::size_t r = Cp932Convert(d, &ip, &il, &op, &ol);
    const int error = errno;
    out.resize(out.size() - ol);
    const bool ok = r != static_cast<std::size_t>(-1);
    return {ok, ok ? 0 : error, in.size() - il, out};
}

// Handles characters up to U+FFFF, which take at most three bytes: U+3042 becomes E3 81 82.
// Surrogates are not refused here, so the caller has to skip them.
std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

TEST(Cp932Test, EveryByteAndEveryPairDecodesAsTheCLibraryDecodesIt) {
    int differences = 0;
    for (int lead = 0; lead < 0x100; ++lead) {
        const std::string single(1, static_cast<char>(lead));
        // The count rises only on a mismatch, and only the first nine are printed; the final check
        // still sees the full number.
        if (!(Ours(Cp932Direction::Decode, single) == Glibc("UTF-8", "CP932", single)) &&
            ++differences < 10)
            ADD_FAILURE() << "byte " << std::hex << lead;
        for (int trail = 0; trail < 0x100; ++trail) {
            // Built from a list of two chars, so a zero byte is kept as data and does not end the
            // string.
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const Outcome ours = Ours(Cp932Direction::Decode, pair);
            const Outcome theirs = Glibc("UTF-8", "CP932", pair);
            if (!(ours == theirs) && ++differences < 10)
                ADD_FAILURE() << std::hex << lead << ' ' << trail << ": ours " << ours
                              << ", the C library's " << theirs;
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(Cp932Test, EveryCharacterEncodesAsTheCLibraryEncodesIt) {
    int differences = 0;
    for (char32_t c = 1; c < 0x110000; c += c < 0x10000 ? 1 : 0x100) {
        // Surrogates have no valid UTF-8 form; one is tried as bad input in a later test.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string in = c < 0x10000 ? Utf8(c) : "\xF0\x9F\x98\x80";  // beyond the BMP
        const Outcome ours = Ours(Cp932Direction::Encode, in);
        const Outcome theirs = Glibc("CP932", "UTF-8", in);
        if (!(ours == theirs) && ++differences < 10)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": ours " << ours
                          << ", the C library's " << theirs;
    }
    EXPECT_EQ(differences, 0);
}

// Both converters get the whole string in one call, so consumed shows where they stopped. In the
// first case "ab" and one two-byte character are taken, 4 bytes, and the lone lead byte is left
// unread as incomplete input.
TEST(Cp932Test, BadAndCutOffInputStopsWhereTheCLibraryStops) {
    struct Case {
        Cp932Direction direction;
        std::string in;
    };
    const std::vector<Case> cases = {
        {Cp932Direction::Decode, "ab\x83\x58\x83"},                // a lead byte at the end
        {Cp932Direction::Decode, "\x83\x58\x81\x20xyz"},           // a trail byte out of range
        {Cp932Direction::Decode, "ok\xA0ok"},                      // a byte that is no character
        {Cp932Direction::Decode, "\x85\x40"},                      // a lead byte of nothing
        {Cp932Direction::Encode, "ab\xE3\x82"},                    // UTF-8 cut off
        {Cp932Direction::Encode, "a\xC0\xAF"},                     // an overlong form
        {Cp932Direction::Encode, "a\xED\xA0\x80"},                 // a surrogate
        {Cp932Direction::Encode, "\xE3\x82\xB9\xF0\x9F\x98\x80"},  // no such character
        {Cp932Direction::Encode, "a\xFFz"},
    };
    for (const Case& c : cases) {
        const bool decode = c.direction == Cp932Direction::Decode;
        const Outcome ours = Ours(c.direction, c.in);
        const Outcome theirs =
            decode ? Glibc("UTF-8", "CP932", c.in) : Glibc("CP932", "UTF-8", c.in);
        EXPECT_EQ(ours, theirs) << (decode ? "decode " : "encode ") << c.in;
    }
}

TEST(Cp932Test, AFullOutputStopsBeforeTheCharacterThatDoesNotFit) {
    // "ステージくりあ！！": three bytes a character in UTF-8; room for four characters and a bit.
    const std::string sjis = "\x83\x58\x83\x65\x81\x5B\x83\x57\x82\xAD\x82\xE8\x82\xA0\x81\x49";
    // Four characters fill 12 of the 14 bytes and a fifth would need 15. Nothing of it may be
    // written, and its two input bytes stay unread, so 4 x 2 = 8 bytes are consumed.
    EXPECT_EQ(Ours(Cp932Direction::Decode, sjis, 14), Glibc("UTF-8", "CP932", sjis, 14));
    const Outcome partial = Ours(Cp932Direction::Decode, sjis, 14);
    EXPECT_EQ(partial.error, E2BIG);
    EXPECT_EQ(partial.consumed, 8u);
}

// 0 stands for decoding to UTF-8, 1 for encoding from it and -1 for any other pair. Lower case and
// "utf8" without its hyphen are accepted as well, and a pair naming the same encoding twice is
// refused.
TEST(Cp932Test, IconvNamesTheTwoDirectionsTheGameAsksFor) {
    EXPECT_EQ(web::Cp932Pair("UTF-8", "CP932"), 0);
    EXPECT_EQ(web::Cp932Pair("CP932", "UTF-8"), 1);
    EXPECT_EQ(web::Cp932Pair("utf8", "cp932"), 0);
    EXPECT_EQ(web::Cp932Pair("UTF-8", "EUC-JP"), -1);
    EXPECT_EQ(web::Cp932Pair("CP932", "CP932"), -1);
}

}  // namespace
}  // namespace vantrel2::testing
