/*
 * Pins down two value rules: field-by-field equality of BeatInfo, and conversion of doubles to
 * integers that stays defined for input the integer type cannot hold. Both tests run a table that
 * includes the awkward floating-point values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "TimeMath/Saturate.h"
#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;

namespace {

TEST(BeatInfo, EqualOnlyWhenEveryFieldIsEqual) {
    const BeatInfo base{100, 120.0, 4, 4, 0.0};
    const double nan = std::nan("");
    static const struct {
        BeatInfo other;
        bool equal;
    } kCases[] = {
        {{100, 120.0, 4, 4, 0.0}, true},  {{101, 120.0, 4, 4, 0.0}, false}, {{100, 120.5, 4, 4, 0.0}, false},
        {{100, 120.0, 3, 4, 0.0}, false}, {{100, 120.0, 4, 8, 0.0}, false}, {{100, 120.0, 4, 4, 0.5}, false},
        {{100, 120.0, 4, 4, -0.0}, true}, {{100, nan, 4, 4, 0.0}, false},   {{100, 120.0, 4, 4, nan}, false},
    };
    // Checks that inequality is the exact opposite and that the operands can be swapped. The rows
    // with -0.0 and NaN rule out a bytewise comparison: the zeros differ in bits yet are equal.
    for (const auto& c : kCases) {
        EXPECT_EQ(base == c.other, c.equal) << c.other.iTicksPerBeat << " " << c.other.dTempo;
        EXPECT_EQ(base != c.other, !c.equal);
        EXPECT_EQ(c.other == base, c.equal);
    }
    // NaN is unequal even to itself, so an object holding one does not equal itself.
    const BeatInfo withNan{100, nan, 4, 4, 0.0};
    EXPECT_FALSE(withNan == withNan);
    EXPECT_TRUE(withNan != withNan);
}

TEST(TruncateToInteger, TruncatesTowardZeroAndClampsTheRest) {
    using tavro::timemath::TruncateToInteger;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // The fraction is dropped before the range matters: 2147483647.9 becomes INT32_MAX by
    // truncation, while 2147483648.0 has to be clamped for 32 bits and still fits 64. Infinities
    // clamp to the limits and NaN gives 0.
    static const struct {
        double value;
        std::int32_t as32;
        std::int64_t as64;
    } kCases[] = {
        {0.0, 0, 0},
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {2147483647.9, INT32_MAX, 2147483647},
        {2147483648.0, INT32_MAX, 2147483648},
        {-2147483648.9, INT32_MIN, -2147483648},
        {-2147483649.0, INT32_MIN, -2147483649},
        {9223372036854775807.0, INT32_MAX, INT64_MAX}, // the double is 2^63
        {-9223372036854775808.0, INT32_MIN, INT64_MIN},
        {9223372036854774784.0, INT32_MAX, 9223372036854774784}, // the largest double below 2^63
        {1e300, INT32_MAX, INT64_MAX},
        {-1e300, INT32_MIN, INT64_MIN},
        {kInf, INT32_MAX, INT64_MAX},
        {-kInf, INT32_MIN, INT64_MIN},
        {std::nan(""), 0, 0},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(TruncateToInteger<std::int32_t>(c.value), c.as32) << c.value;
        EXPECT_EQ(TruncateToInteger<std::int64_t>(c.value), c.as64) << c.value;
    }
}

} // namespace
