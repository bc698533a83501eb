// The browser build's text-to-double reading against the standard library's std::from_chars,
// which the desktop game uses: the same value, the same end and the same error for every form.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "web/src/compat/FromChars.h"

namespace vantrel2::testing {
namespace {

// The list mixes whole numbers, broken exponents, trailing text, signs, and values too large or
// too small for a double. In "1e+" the exponent has no digits, so the reading is 1 and ends after
// one character; "0x10" reads as 0 and stops at the x. A leading plus or space is not accepted at
// all.
TEST(FromCharsTest, EveryFormReadsAsTheStandardLibraryReadsIt) {
    const std::vector<std::string> inputs = {"0",
                                             "7",
                                             "-3",
                                             "10",
                                             "2.7",
                                             "-.5",
                                             ".5",
                                             "1.",
                                             ".",
                                             "-",
                                             "",
                                             "1e5",
                                             "1E-2",
                                             "1e",
                                             "1e+",
                                             "1e-",
                                             "1.5e-3x",
                                             "00012",
                                             "-0",
                                             "+1",
                                             " 1",
                                             "1 ",
                                             "0x10",
                                             "inf",
                                             "nan",
                                             "1e400",
                                             "-1e400",
                                             "1e-400",
                                             "4e-320",
                                             "1e-310",
                                             "0e999999",
                                             "2.2250738585072011e-308",
                                             "123456789012345678901234567890",
                                             "1..2",
                                             "1e5e5",
                                             "32767",
                                             "32767.5",
                                             "-32768.0001",
                                             "9.999999999999999e22",
                                             "1-",
                                             "5-2"};
    for (const std::string& s : inputs) {
        // std::from_chars leaves its target untouched when it fails, so -7 must survive in both
        // variables. A reader that stored 0 or infinity on failure would be caught by the
        // comparisons below.
        double theirs = -7, ours = -7;
        // The end is passed explicitly, so the empty string is an empty range and reading stops at
        // the string's size.
        const auto a = std::from_chars(s.data(), s.data() + s.size(), theirs);
        const auto b = web::ParseDouble(s.data(), s.data() + s.size(), ours);
        EXPECT_EQ(b.ec, a.ec) << '"' << s << '"';
        // Compared as offsets from the start: 0 when nothing could be read, but past the whole
        // number for "1e400", which is well formed and only out of range.
        EXPECT_EQ(b.ptr - s.data(), a.ptr - s.data()) << '"' << s << '"';
        // Needed for "-0", because -0.0 == 0.0 and the comparison of values alone would miss a
        // lost sign.
        EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << '"' << s << '"';
        // NaN is unequal even to itself, so it needs its own check.
        if (std::isnan(theirs))
            EXPECT_TRUE(std::isnan(ours)) << '"' << s << '"';
        else
            EXPECT_EQ(ours, theirs) << '"' << s << '"';
    }
}

}  // namespace
}  // namespace vantrel2::testing
