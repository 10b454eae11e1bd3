/*
 * Checks how frame rate text becomes an exact ratio with a drop-frame flag, which texts are
 * refused and why, and that ToString writes text that Parse reads back. Two tables drive the
 * parsing tests, one of accepted spellings and one of refusals. The remaining tests hold the other
 * ways to build a rate, Whole, FromRatio and the default constructor, against Parse. The central
 * rule is that a rate is either a whole number N or N x 1000/1001, and decimals are shorthand for
 * one of the two.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "Timecode/FrameRate.h"

using namespace tavro::timecode;

namespace {

struct RateCase {
    const char* text;
    // The expected ratio, compared by value, so a row need not be in lowest terms.
    std::int64_t numerator, denominator;
    bool dropFrame;
    const char* shown; // ToString
};

TEST(FrameRateParse, ReadsEveryFormPeopleWrite) {
    // A decimal is matched to the digits it prints: 24000/1001 is 23.97602..., so "23.976" and
    // "23.98" both name it. "1000/13" is accepted because it equals 77000/1001, that is 77 x
    // 1000/1001. Rates without a customary decimal name are shown as a ratio, as with "89.91df",
    // which allows drop-frame by being three times 29.97.
    static const RateCase cases[] = {
        {"23.976", 24000, 1001, false, "23.976"},
        {"23.98", 24000, 1001, false, "23.976"},
        {"24", 24, 1, false, "24"},
        {"25", 25, 1, false, "25"},
        {"29.97", 30000, 1001, false, "29.97"},
        {"30", 30, 1, false, "30"},
        {"47.952", 48000, 1001, false, "47.952"},
        {"48", 48, 1, false, "48"},
        {"50", 50, 1, false, "50"},
        {"59.94", 60000, 1001, false, "59.94"},
        {"60", 60, 1, false, "60"},
        {"95.904", 96000, 1001, false, "95.904"},
        {"96", 96, 1, false, "96"},
        {"100", 100, 1, false, "100"},
        {"119.88", 120000, 1001, false, "119.88"},
        {"120", 120, 1, false, "120"},
        {"7", 7, 1, false, "7"},
        {"1000000", 1000000, 1, false, "1000000"},
        {"24000/1001", 24000, 1001, false, "23.976"},
        {"48000/2002", 24000, 1001, false, "23.976"},
        {"50/2", 25, 1, false, "25"},
        {"1000/13", 77000, 1001, false, "77000/1001"},
        {"31000/1001", 31000, 1001, false, "31000/1001"},
        {"29.97df", 30000, 1001, true, "29.97df"},
        {"59.94df", 60000, 1001, true, "59.94df"},
        {"119.88df", 120000, 1001, true, "119.88df"},
        {"59.94 DF", 60000, 1001, true, "59.94df"},
        {"30000/1001df", 30000, 1001, true, "29.97df"},
        {"89.91df", 90000, 1001, true, "90000/1001df"},
        {"  25  ", 25, 1, false, "25"},
        {"29.970", 30000, 1001, false, "29.97"},
        {"25.00", 25, 1, false, "25"},
        {"0.999", 1000, 1001, false, "1000/1001"},
    };
    for (const RateCase& c : cases) {
        const Result<FrameRate> rate = FrameRate::Parse(c.text);
        ASSERT_TRUE(rate.ok()) << c.text << ": " << rate.error().message;
        // Both numerators are reduced first, since the test does not fix whether a rate such as
        // "50/2" is kept in lowest terms.
        EXPECT_EQ(rate->Numerator() / std::gcd(rate->Numerator(), rate->Denominator()),
                  c.numerator / std::gcd(c.numerator, c.denominator))
            << c.text;
        // Cross-multiplying compares the ratios in integers, without the rounding of a division.
        // The largest product is about 10^9, far from any 64-bit limit.
        EXPECT_EQ(rate->Numerator() * c.denominator, c.numerator * rate->Denominator()) << c.text;
        EXPECT_EQ(rate->IsDropFrame(), c.dropFrame) << c.text;
        EXPECT_EQ(rate->ToString(), c.shown) << c.text;
    }
}

struct RateErrorCase {
    const char* text;
    ErrorCode code;
    const char* message; // a part of the message
};

TEST(FrameRateParse, RefusesWithTheReason) {
    // "23.97" fails because 23.976 rounds to 23.98 at two digits, and "29.9" because 29.97 rounds
    // to 30.0 at one. "25/2" is 12.5, neither whole nor N x 1000/1001. The number with twenty
    // digits must end in a refusal, not in a wrapped value that happens to be in range.
    static const RateErrorCase cases[] = {
        {"", ErrorCode::kEmptyText, "no frame rate"},
        {"   ", ErrorCode::kEmptyText, "no frame rate"},
        {"abc", ErrorCode::kBadFrameRate, "'abc' is not a frame rate"},
        {"0", ErrorCode::kBadFrameRate, "1 to 1000000"},
        {"-24", ErrorCode::kBadFrameRate, "'-24' is not a frame rate"},
        {"1000001", ErrorCode::kBadFrameRate, "1 to 1000000"},
        {"29.9", ErrorCode::kBadFrameRate, "within its printed digits"},
        {"23.97", ErrorCode::kBadFrameRate, "within its printed digits"},
        {"30.5", ErrorCode::kBadFrameRate, "within its printed digits"},
        {"25/2", ErrorCode::kBadFrameRate, "neither a whole number nor N x 1000/1001"},
        {"24/0", ErrorCode::kBadFrameRate, "both terms must be positive"},
        {"24/", ErrorCode::kBadFrameRate, "two whole numbers"},
        {"1e3", ErrorCode::kBadFrameRate, "expected a number"},
        {"29.97dff", ErrorCode::kBadFrameRate, "expected a number"},
        {"df", ErrorCode::kBadFrameRate, "expected a number"},
        {"25df", ErrorCode::kNoDropFrameAtRate, "'25df': drop-frame exists only at multiples of 29.97 fps, not at 25"},
        {"30df", ErrorCode::kNoDropFrameAtRate, "not at 30"},
        {"23.976df", ErrorCode::kNoDropFrameAtRate, "not at 23.976"},
        {"24000/1001df", ErrorCode::kNoDropFrameAtRate, "not at 24000/1001"},
        {"99999999999999999999/1", ErrorCode::kBadFrameRate, "1 to 1000000"},
        {"12345678901234567890.5", ErrorCode::kBadFrameRate, "too many digits"},
    };
    for (const RateErrorCase& c : cases) {
        const Result<FrameRate> rate = FrameRate::Parse(c.text);
        // The streamed rate->ToString() is evaluated only if the assertion fails, which is just
        // when rate holds a value.
        ASSERT_FALSE(rate.ok()) << c.text << " gave " << rate->ToString();
        EXPECT_EQ(rate.error().code, c.code) << c.text << ": " << rate.error().message;
        EXPECT_NE(rate.error().message.find(c.message), std::string::npos) << rate.error().message;
        // The error carries the input as given, blanks included, even where the message is about
        // its absence.
        EXPECT_EQ(rate.error().text, c.text);
    }
}

TEST(FrameRate, WholeAndRatioAgreeWithParse) {
    // Whole takes the nominal count, then the flag for the 1000/1001 factor, then the one for
    // drop-frame: 30 with both set is 30000/1001 df.
    EXPECT_EQ(*FrameRate::Whole(30, true, true), *FrameRate::Parse("29.97df"));
    EXPECT_EQ(*FrameRate::FromRatio(30000, 1001, true), *FrameRate::Parse("29.97df"));
    EXPECT_EQ(*FrameRate::FromRatio(24, 1), *FrameRate::Parse("24"));
    EXPECT_EQ(FrameRate::FromRatio(25, 2).error().code, ErrorCode::kBadFrameRate);
    EXPECT_EQ(FrameRate::Whole(25, false, true).error().code, ErrorCode::kNoDropFrameAtRate);
    EXPECT_EQ(FrameRate::Whole(0).error().code, ErrorCode::kBadFrameRate);
    EXPECT_EQ(FrameRate(), *FrameRate::Parse("30"));
}

// Every rate's text reads back to the same rate.
TEST(FrameRate, ToStringParsesBack) {
    for (int nominal = 1; nominal <= 1000; ++nominal)
        for (const bool fractional : {false, true})
            for (const bool dropFrame : {false, true}) {
                const Result<FrameRate> rate = FrameRate::Whole(nominal, fractional, dropFrame);
                // Combinations that do not exist, such as 25 with drop-frame, are refused by Whole
                // and skipped; the refusals themselves are tested above.
                if (!rate)
                    continue;
                // This covers both shapes of text: 30 with the factor is written "29.97", 31 with
                // it "31000/1001".
                const Result<FrameRate> back = FrameRate::Parse(rate->ToString());
                ASSERT_TRUE(back.ok()) << rate->ToString() << ": " << back.error().message;
                EXPECT_EQ(*back, *rate) << rate->ToString();
            }
}

} // namespace
