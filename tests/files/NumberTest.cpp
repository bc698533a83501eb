// Numbers read from text are converted strictly: what is not a number fails, never reads as 0.
#include <gtest/gtest.h>

#include <optional>

#include "files/Number.h"

namespace vantrel2 {
namespace {

struct NumberCase {
    const char* text;
    std::optional<double> number;
    std::optional<std::int64_t> whole;
    std::optional<std::int16_t> int16;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class NumberConversion : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberConversion, ReadsOnlyWhatIsANumber) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(ParseNumber(c.text), c.number);
    EXPECT_EQ(ParseWhole(c.text), c.whole);
    EXPECT_EQ(ParseInt16(c.text), c.int16);
}

constexpr std::nullopt_t no = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Texts, NumberConversion,
    ::testing::Values(
        NumberCase{"7", 7.0, 7, 7}, NumberCase{"  12  ", 12.0, 12, 12}, NumberCase{"+5", 5.0, 5, 5},
        NumberCase{"-5", -5.0, -5, -5}, NumberCase{"0", 0.0, 0, 0},
        // Fractions are rounded down, negatives away from zero.
        NumberCase{"2.7", 2.7, 2, 2}, NumberCase{"-2.5", -2.5, -3, -3},
        NumberCase{"-0.5", -0.5, -1, -1}, NumberCase{".5", 0.5, 0, 0},
        NumberCase{"1e3", 1000.0, 1000, 1000}, NumberCase{"2.5E-1", 0.25, 0, 0},
        // The edges of 16 bits, after rounding down.
        NumberCase{"32767", 32767.0, 32767, 32767}, NumberCase{"32767.9", 32767.9, 32767, 32767},
        NumberCase{"32768", 32768.0, 32768, no}, NumberCase{"-32768", -32768.0, -32768, -32768},
        NumberCase{"-32767.5", -32767.5, -32768, -32768},
        NumberCase{"-32768.5", -32768.5, -32769, no}, NumberCase{"1e5", 1e5, 100000, no},
        NumberCase{"1e300", 1e300, no, no},
        // Not numbers at all.
        NumberCase{"", no, no, no}, NumberCase{"   ", no, no, no}, NumberCase{"abc", no, no, no},
        NumberCase{"12abc", no, no, no}, NumberCase{"1 2", no, no, no},
        NumberCase{"1,000", no, no, no}, NumberCase{"0x10", no, no, no},
        NumberCase{"--1", no, no, no}, NumberCase{"+-1", no, no, no}, NumberCase{"-", no, no, no},
        NumberCase{".", no, no, no}, NumberCase{"1e", no, no, no}, NumberCase{"e5", no, no, no},
        NumberCase{"inf", no, no, no}, NumberCase{"nan", no, no, no}, NumberCase{"\t3", no, no, no},
        NumberCase{"３", no, no, no}));

// A whole number as written, in its range: what a limit and a stage number must be.
TEST(WholeNumbers, AreExactAndInTheirRange) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    for (const Case& c : {Case{"0", 0}, Case{" 7 ", 7}, Case{"2.0", 2}, Case{"1e3", 1000},
                          Case{"32767", 32767}, Case{"32768", no}, Case{"-1", no}, Case{"2.5", no},
                          Case{"0.999", no}, Case{"", no}, Case{"abc", no}})
        EXPECT_EQ(ParseExactWhole(c.text, 0, 32767), c.value) << '"' << c.text << '"';
}

// A seed or a count on a command line: digits and nothing else, up to the largest 64-bit one.
TEST(WholeNumbers, UnsignedOnesAreDigitsOnly) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> value;
    };
    for (const Case& c :
         {Case{"0", 0}, Case{"20240607", 20240607},
          Case{"18446744073709551615", 18446744073709551615u}, Case{"18446744073709551616", no},
          Case{"", no}, Case{" 1", no}, Case{"1 ", no}, Case{"+1", no}, Case{"-1", no},
          Case{"1.0", no}, Case{"1e3", no}})
        EXPECT_EQ(ParseUnsigned(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace vantrel2
