#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string_view>

#include "TimeMath/TimecodeFields.h"

using tavro::timemath::ReadTimecodeFields;
using tavro::timemath::TimecodeFields;

namespace {

struct Fields {
    std::int64_t hours, minutes, seconds, frames, numerator, denominator;
    bool operator==(const Fields&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Fields& f) {
    return out << f.hours << ", " << f.minutes << ", " << f.seconds << ", " << f.frames << ", " << f.numerator << "/"
               << f.denominator;
}

Fields Parse(const wchar_t* text) {
    const TimecodeFields f = ReadTimecodeFields(std::wstring_view(text));
    return {f.hours, f.minutes, f.seconds, f.frames, f.numerator, f.denominator};
}

TEST(ParseTimecodeFields, AssignsWholeValuesFromTheRight) {
    static const struct {
        const wchar_t* text;
        Fields fields;
    } kCases[] = {
        {L"01:02:03:04", {1, 2, 3, 4, 0, 1}},
        {L"1:02:03", {0, 1, 2, 3, 0, 1}},
        {L"5", {0, 0, 0, 5, 0, 1}},
        {L"1:2:3:4:5:6", {2, 3, 4, 5, 0, 1}}, // the fifth value ends reading and drops the first
        {L"1:2:3:4:5.6", {2, 3, 4, 5, 0, 1}}, // nor does a "." behind it add a fraction
        {L"", {0, 0, 0, 0, 0, 1}},
        {L"abc", {0, 0, 0, 0, 0, 1}},
        {L"::::", {0, 0, 0, 0, 0, 1}},
        // Every character that is not an ASCII digit separates alike.
        {L"-00:00:01:00", {0, 0, 1, 0, 0, 1}},
        {L"01;00;00;00", {1, 0, 0, 0, 0, 1}},
        {L"1h 2m 3s 4f", {1, 2, 3, 4, 0, 1}},
        {L"+1-2", {0, 0, 1, 2, 0, 1}},
        {L"\u0661\u0662:\uff13", {0, 0, 0, 0, 0, 1}}, // Arabic-Indic and fullwidth digits are not digits
        {L"0007:0", {0, 0, 7, 0, 0, 1}},
        // Digit runs are read in 64 bits and saturate there.
        {L"999999999", {0, 0, 0, 999999999, 0, 1}},
        {L"1000000000", {0, 0, 0, 1000000000, 0, 1}},
        {L"0000000001234", {0, 0, 0, 1234, 0, 1}},
        {L"0000000000000000000000001234", {0, 0, 0, 1234, 0, 1}},
        {L"2147483647", {0, 0, 0, INT_MAX, 0, 1}},
        {L"2147483648", {0, 0, 0, 2147483648, 0, 1}},
        {L"999999999999999999", {0, 0, 0, 999999999999999999, 0, 1}},
        {L"9223372036854775807", {0, 0, 0, INT64_MAX, 0, 1}},
        {L"9223372036854775808", {0, 0, 0, INT64_MAX, 0, 1}},
        {L"99999999999999999999999999:1", {0, 0, INT64_MAX, 1, 0, 1}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Parse(c.text), c.fields) << "text \"" << c.text << "\"";
}

// Eleven characters in the displays' "HH:MM:SS:FF" shape are read without the
// general walk; texts of that length that differ from the shape in one place
// must still read as the walk reads them.
TEST(ParseTimecodeFields, ElevenCharacterTextsReadAsAnyOther) {
    static const struct {
        const wchar_t* text;
        Fields fields;
    } kCases[] = {
        {L"99;59;59;29", {99, 59, 59, 29, 0, 1}},       {L"00 00 00 00", {0, 0, 0, 0, 0, 1}},
        {L"01:02:03.04", {0, 1, 2, 3, 4, 100}}, // a "." makes the last run a fraction
        {L"01.02:03:04", {0, 0, 0, 1, 2, 100}},         {L"01:02.03:04", {0, 0, 1, 2, 3, 100}},
        {L"0102:03:045", {0, 102, 3, 45, 0, 1}}, // separators out of place
        {L"01::2:03:04", {1, 2, 3, 4, 0, 1}},           {L"x1:02:03:04", {1, 2, 3, 4, 0, 1}},
        {L"01:02:03:0x", {1, 2, 3, 0, 0, 1}},           {L"12345678901", {0, 0, 0, 12345678901, 0, 1}},
        {L"\uff10\uff11:02:03:04", {0, 2, 3, 4, 0, 1}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Parse(c.text), c.fields) << "text \"" << c.text << "\"";
}

TEST(ParseTimecodeFields, TakesTheFirstDigitRunAfterAnyDotAsTheFraction) {
    static const struct {
        const wchar_t* text;
        Fields fields;
    } kCases[] = {
        {L"1:02:03.5", {0, 1, 2, 3, 5, 10}},
        {L"5.25", {0, 0, 0, 5, 25, 100}},
        {L".5", {0, 0, 0, 0, 5, 10}},
        {L"1.05", {0, 0, 0, 1, 5, 100}}, // leading zeros count toward the denominator
        {L"0:05.000", {0, 0, 0, 5, 0, 1000}},
        {L"1:2.", {0, 0, 1, 2, 0, 1}}, // a dot that no digits follow adds nothing
        {L"1.", {0, 0, 0, 1, 0, 1}},
        // The denominator counts the fraction's digits, not what follows them,
        // and reading ends behind them.
        {L"1.5 ", {0, 0, 0, 1, 5, 10}},
        {L"1.5x7", {0, 0, 0, 1, 5, 10}},
        {L"1.2.3", {0, 0, 0, 1, 2, 10}},
        // The dot mark outlives the separator run that holds it.
        {L"1. 5", {0, 0, 0, 1, 5, 10}},
        {L"1.:2", {0, 0, 0, 1, 2, 10}},
        // Nine digits are kept; more would not fit the denominator.
        {L"1.123456789", {0, 0, 0, 1, 123456789, 1000000000}},
        {L"1.1234567890123456789", {0, 0, 0, 1, 123456789, 1000000000}},
        {L"1.999999999999", {0, 0, 0, 1, 999999999, 1000000000}},
        {L"1.0000000000005", {0, 0, 0, 1, 0, 1000000000}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Parse(c.text), c.fields) << "text \"" << c.text << "\"";
}

} // namespace
