#include "pairing/Hours.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using pairing::hoursToMinutes;
using pairing::MaxAbsMinutes;

namespace {

struct Conversion {
    const char* text;
    std::int32_t minutes;
};

TEST(HoursToMinutes, ConvertsAsExtendedPrecisionArithmetic)
{
    const Conversion cases[] = {
        {"6", 360},       {"7.5", 450},     {"24.5", 1470},   {"8.25", 495},  {"-0.5", -30},
        // decimal fractions that binary cannot hold lose a minute, as extended arithmetic does
        {"2.1", 125},     {"4.2", 251},     {"8.4", 503},     {"16.3", 977},  {"16.8", 1007},
        {"1.05", 62},     {"2.05", 123},    {"4.1", 246},     {"8.2", 492},   {"16.4", 984},
        // binary holds these exactly: the product with 60 is truncated, not rounded
        {"1.03125", 61},  {"0.015625", 0},
        // exactly halfway between two 64-bit significands: ties to even, and every digit counts
        {"16.283333333333333332003378668417781227617524564266204833984375", 977},
        // the accepted grammar: spaces, sign, missing digits, exponents
        {"  5  ", 300},   {"+1", 60},       {".", 0},         {"5.", 300},    {".5", 30},
        {"-.", 0},        {"5e", 300},      {"5E+", 300},     {"1e1", 600},   {"25e-1", 150},
        {"0.05E+2", 300}, {"007.50", 450},  {"-0", 0},        {"1e-4951", 0}, {"0e99999999999999999999", 0},
        {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000001", 0},
        // the range limit, +-10,000,000 minutes
        {"166666.6666", 9999999}, {"166666.67", 10000000}, {"-166666.67", -10000000},
    };
    for (const auto& [text, minutes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(hoursToMinutes(text, "."), minutes);
    }
}

TEST(HoursToMinutes, RejectsTextThatIsNotANumberOrOutOfRange)
{
    const char* const cases[] = {
        "", " ", "   ", "abc", "5a", "\t5", "5\t", "1.2.3", "1,5", "+", "-", "e5", "1 2", "--1",
        "nan", "inf", "0x10", "\xEF\xBC\x95" /* fullwidth 5 */, "1e4932", "166666.7", "-166666.7",
        "99999999999999999999999999", "1e7",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(hoursToMinutes(text, "."), std::nullopt);
    }
    EXPECT_EQ(hoursToMinutes(std::string("5\0", 2), "."), std::nullopt);
}

TEST(HoursToMinutes, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(hoursToMinutes("7,5", ","), 450);
    EXPECT_EQ(hoursToMinutes("2,1", ","), 125);
    EXPECT_EQ(hoursToMinutes(",", ","), 0);
    EXPECT_EQ(hoursToMinutes("7.5", ","), std::nullopt);
    EXPECT_EQ(hoursToMinutes("7\xD9\xAB" "5", "\xD9\xAB"), 450); // a two-byte separator
}

TEST(HoursToMinutes, KeepsFullPrecisionOfVeryLongTexts)
{
    // Just above and just below the point where 1/60 hour becomes one minute.
    const std::string justBelowOneMinute = "0.0166666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666";
    const std::string many(100000, '1');
    EXPECT_EQ(hoursToMinutes("0.01666666666666666666", "."), 0);
    EXPECT_EQ(hoursToMinutes(justBelowOneMinute, "."), hoursToMinutes("0.01666666666666666666666666666", "."));
    EXPECT_EQ(hoursToMinutes("0." + many, "."), 6);
    EXPECT_EQ(hoursToMinutes(many, "."), std::nullopt);
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// Where long double is the x87 extended format, it is the reference for the exact conversion.
TEST(HoursToMinutes, AgreesWithX87ExtendedArithmetic)
{
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> digitCount(1, 24);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-30, 8);
    for (int trial = 0; trial < 50000; ++trial) {
        std::string text = (trial % 3 == 0) ? "-" : "";
        const int digits = digitCount(random);
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int i = 0; i < digits; ++i) {
            if (i == point)
                text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        if (trial % 2) {
            text += 'e';
            text += std::to_string(exponent(random) - (digits - point));
        }
        const long double product = std::strtold(text.c_str(), nullptr) * 60.0L;
        if (std::fabs(product) >= MaxAbsMinutes + 1.0L)
            continue;
        SCOPED_TRACE(text);
        ASSERT_EQ(hoursToMinutes(text, "."), static_cast<std::int32_t>(std::trunc(product)));
    }
    // Hours as timetables are mostly typed, whole or with a few decimals, many of them values
    // binary holds exactly (quarters, sixty-fourths), up to and beyond the range limit.
    std::uniform_int_distribution<int> hours(0, 200000);
    std::uniform_int_distribution<int> sixtyFourths(0, 63);
    for (int trial = 0; trial < 20000; ++trial) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*Lf", trial % 7, hours(random) + sixtyFourths(random) / 64.0L);
        const long double product = std::strtold(text, nullptr) * 60.0L;
        SCOPED_TRACE(text);
        if (product >= MaxAbsMinutes + 1.0L)
            ASSERT_EQ(hoursToMinutes(text, "."), std::nullopt);
        else
            ASSERT_EQ(hoursToMinutes(text, "."), static_cast<std::int32_t>(std::trunc(product)));
    }
}
#endif

} // namespace
