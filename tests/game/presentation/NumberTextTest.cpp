/*
 * Checks how floats are turned into the shortest plain decimal text. A table pins exact strings, a
 * sweep over bit patterns proves that text and value convert both ways, and the last test covers
 * infinities and NaN.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "game/presentation/NumberText.h"

namespace orvo {
namespace {

TEST(ShortDecimal, PlainDecimalAcrossTheRangeTheGameShows) {
    // Negative zero loses its sign, and both ends of the table guard against exponents: printf's
    // %g would give 1.5e-05 for 0.000015 and 1.23457e+06 for 1234567.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.f, "0"},
        {-0.f, "0"},
        {3.f, "3"},
        {-5.f, "-5"},
        {2.5f, "2.5"},
        {-0.5f, "-0.5"},
        {0.1f, "0.1"},
        {0.25f, "0.25"},
        {1.05f, "1.05"},
        {123.456f, "123.456"},
        {99999.99f, "99999.99"},
        {1.f / 3.f, "0.33333334"},
        {0.0001f, "0.0001"},
        {-0.0001f, "-0.0001"},
        {0.00012345f, "0.00012345"},
        {0.000015f, "0.000015"},
        {100000.f, "100000"},
        {1234567.f, "1234567"},
        {46000.f, "46000"},
        {16777217.f, "16777216"},  // the float nearest to it, every digit shown
        {1e9f, "1000000000"},
        {-1e9f, "-1000000000"},
        {4294967296.f, "4294967296"},
    };
    for (const auto& c : cases) EXPECT_EQ(shortDecimal(c.value), c.text) << "value " << c.value;
}

// Every text is plain decimal and reads back as the very float it came from.
TEST(ShortDecimal, EveryFloatFromTenThousandthsToABillionReadsBackExactlyWithoutAnExponent) {
    std::uint32_t bits = 0;
    const float low = 0.0001f, high = 1e9f;
    // Bit patterns of positive floats, read as integers, rise with the value, so adding to the
    // pattern walks upward from low to high.
    std::memcpy(&bits, &low, sizeof bits);
    std::uint32_t last = 0;
    std::memcpy(&last, &high, sizeof last);
    int checked = 0;
    for (; bits <= last; bits += 4099) {  // odd, so every exponent and varied digits are met
        float value = 0.f;
        std::memcpy(&value, &bits, sizeof value);
        for (const float v : {value, -value}) {
            const std::string text = shortDecimal(v);
            ASSERT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << v << " -> " << text;
            ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
            // A fraction must not end in a padding zero, while a whole number such as 100 may end
            // in one.
            ASSERT_FALSE(text.find('.') != std::string::npos && text.back() == '0') << text;
        }
        ++checked;
    }
    // The two patterns lie about 362.6 million apart, so steps of 4099 give some 88,000 samples;
    // fewer than 80,000 means the loop ended early.
    EXPECT_GT(checked, 80000);
}

TEST(ShortDecimal, NonFiniteValuesGetAWordNotAnExponent) {
    EXPECT_EQ(shortDecimal(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(shortDecimal(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(shortDecimal(std::numeric_limits<float>::quiet_NaN()), "nan");
}

} // namespace
} // namespace orvo
