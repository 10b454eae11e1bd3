/*
 * Holds StringToNumber to its contract for int, 64-bit and double targets. Each case presets the
 * target, converts one text and compares: a number found replaces the preset, one out of range
 * becomes the nearest limit, and text with no acceptable number leaves the preset standing. The
 * last test swaps the lenient flags for single ones to show what each permits.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

#include "Core/StringToNumber.h"

using vantrel::utility::StringToNumber;

namespace {

constexpr unsigned short kLenient = 6; // sign allowed, trailing text ignored
// Stands in no table as a converted result, so finding it afterwards means the target was not
// written.
constexpr int kUntouched = 99;

template <class T>
struct Case {
    const wchar_t* text;
    T expected;
};

TEST(StringToNumber, IntReadsTheLeadingNumberAndSaturates) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Limits are tested at the last value that fits and the first that does not. Reading stops at
    // the first character that cannot continue the number, so 12:3.45 gives 12, while a leading
    // space or a second sign means there is no number at all.
    static const Case<int> kCases[] = {
        {L"0", 0},
        {L"123", 123},
        {L"-45", -45},
        {L"+7", 7},
        {L"12:3.45", 12},
        {L"007x", 7},
        {L"2147483647", kMax},
        {L"2147483648", kMax},
        {L"99999999999999999999999999", kMax},
        {L"-2147483648", kMin},
        {L"-2147483649", kMin},
        {L"-99999999999999999999999999", kMin},
        {L"", kUntouched},
        {L"abc", kUntouched},
        {L"-", kUntouched},
        {L"+-1", kUntouched},
        {L" 5", kUntouched},
        {L".5", kUntouched},
    };
    for (const auto& c : kCases) {
        int value = kUntouched;
        StringToNumber(value, c.text, kLenient);
        EXPECT_EQ(value, c.expected) << "text \"" << c.text << "\"";
    }
}

TEST(StringToNumber, Int64CoversTheFullRange) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // 18446744073709551616 is 2 to the 64th, which would wrap to 0 in unsigned 64-bit arithmetic;
    // it must saturate instead.
    static const Case<std::int64_t> kCases[] = {
        {L"-1234567890123", -1234567890123},
        {L"9223372036854775807", kMax},
        {L"9223372036854775808", kMax},
        {L"18446744073709551616", kMax},
        {L"-9223372036854775808", kMin},
        {L"-9223372036854775809", kMin},
        {L"42 samples", 42},
        {L"samples", kUntouched},
    };
    for (const auto& c : kCases) {
        std::int64_t value = kUntouched;
        StringToNumber(value, c.text, kLenient);
        EXPECT_EQ(value, c.expected) << "text \"" << c.text << "\"";
    }
}

TEST(StringToNumber, DoubleReadsFractionsExponentsAndSaturates) {
    // An exponent mark without digits counts as trailing text, so 7e and 7e+ give 7. A point needs
    // a digit on at least one side.
    static const Case<double> kCases[] = {
        {L".5", 0.5},        {L"-.5", -0.5},      {L"5.", 5.0},          {L"12.25x", 12.25},   {L".45", 0.45},
        {L"1e3", 1000.0},    {L"3.6e+06", 3.6e6}, {L"2.5E-1", 0.25},     {L"7e", 7.0},         {L"7e+", 7.0},
        {L"1:2", 1.0},       {L"1e999", DBL_MAX}, {L"-1e999", -DBL_MAX}, {L"1e-999", 0.0},     {L".", kUntouched},
        {L"-.", kUntouched}, {L"e5", kUntouched}, {L"inf", kUntouched},  {L"nan", kUntouched}, {L"", kUntouched},
    };
    for (const auto& c : kCases) {
        double value = kUntouched;
        StringToNumber(value, c.text, kLenient);
        EXPECT_EQ(value, c.expected) << "text \"" << c.text << "\"";
    }
}

// Digits alone can put a number beyond a double's range, without an
// exponent or against its sign.
TEST(StringToNumber, DoubleTellsUnderflowFromOverflowByTheMagnitude) {
    const std::wstring zeros(400, L'0');
    // Digits and exponent count together: 400 zeros after the point and then a 1 make 1e-401, so
    // e+800 lifts it to 1e399, too large, while e+50 leaves 1e-351, too small. EXPECT_EQ treats
    // -0.0 and 0.0 as equal, so the sign of a zero is not compared.
    const struct {
        std::wstring text;
        double expected;
    } kCases[] = {
        {L"0." + zeros + L"1", 0.0},          {L"-0." + zeros + L"1", -0.0},
        {L"000." + zeros + L"1x", 0.0},       {L"1" + zeros, DBL_MAX},
        {L"-1" + zeros + L".5", -DBL_MAX},    {L"0." + zeros + L"1e+800", DBL_MAX},
        {L"0." + zeros + L"1e+50", 0.0},      {L"1" + zeros + L"e-50", DBL_MAX},
        {L"1" + zeros + L"e-800", 0.0},       {L"0.0001e-99999999999999999999", 0.0},
        {L"1e99999999999999999999", DBL_MAX},
    };
    for (const auto& c : kCases) {
        double value = kUntouched;
        StringToNumber(value, c.text, kLenient);
        // Every text must have at least 8 characters, or the subtraction wraps and substr throws.
        EXPECT_EQ(value, c.expected) << c.text.size() << " characters ending \"" << c.text.substr(c.text.size() - 8)
                                     << "\"";
    }
}

TEST(StringToNumber, FlagsRestrictSignAndTrailingText) {
    using namespace vantrel::utility;
    // One variable serves three calls: the first two must leave it alone for their checks to hold,
    // and only the third writes it.
    int value = kUntouched;
    StringToNumber(value, L"-5", kStringToNumber_AllowTrailingText);
    EXPECT_EQ(value, kUntouched);
    StringToNumber(value, L"12x", kStringToNumber_AllowSign);
    EXPECT_EQ(value, kUntouched);
    StringToNumber(value, L"-12", kStringToNumber_AllowSign);
    EXPECT_EQ(value, -12);
    double d = kUntouched;
    StringToNumber(d, L"1.5 ", kStringToNumber_AllowSign);
    EXPECT_EQ(d, kUntouched);
}

} // namespace
