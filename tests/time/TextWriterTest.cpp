/*
 * Compares the TextWriter functions with what a standard stream prints for the same value. Each
 * check writes into a fresh TextBuffer, reads it through Written and, in most tests, sets it
 * against Streamed, which runs the equivalent insertion on a new stream. Only the 128-bit test
 * uses literal texts.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iomanip>

#include "Core/WideString.h"
#include "TimeMath/TextWriter.h"

using namespace tavro::timemath;

namespace {

// Takes exactly length characters, so the result does not depend on a terminator in the buffer.
std::wstring Written(const TextBuffer<wchar_t>& inText) { return {inText.chars, inText.length}; }

// Takes the insertion as a callable so that manipulators such as setfill act on a stream used once
// and cannot leak into the next comparison.
template <class Insert>
std::wstring Streamed(Insert inInsert) {
    vantrel::oUTF16StringStream stream;
    inInsert(stream);
    const auto text = stream.str();
    // Copies unit by unit, which lets the stream's character type differ from wchar_t; the digits,
    // signs and spaces compared here are one unit each.
    return {text.begin(), text.end()};
}

// The values sit on both sides of digit count and integer size limits. UINT64_MAX has 20 digits,
// so widths up to 22 pad even the longest value, while small widths show that a number is never
// cut to fit.
TEST(TextWriter, ZeroPaddedIntegersMatchTheStream) {
    static const std::uint64_t kValues[] = {
        0,
        1,
        9,
        10,
        99,
        100,
        999,
        1000,
        9999,
        10000,
        123456789,
        INT32_MAX,
        2147483648u,
        UINT32_MAX,
        4294967296u,
        999999999999999999u,
        1000000000000000000u,
        INT64_MAX,
        9223372036854775808u,
        UINT64_MAX,
    };
    for (const std::uint64_t value : kValues) {
        for (int width = 0; width <= 22; ++width) {
            TextBuffer<wchar_t> text;
            WriteZeroPadded(text, value, width);
            EXPECT_EQ(Written(text), Streamed([&](auto& s) { s << std::setfill(L'0') << std::setw(width) << value; }))
                << value << " width " << width;
        }
    }
}

// INT64_MIN is the case to watch, as its magnitude has no signed 64-bit form.
TEST(TextWriter, SignedIntegersMatchTheStream) {
    static const std::int64_t kValues[] = {
        0,
        1,
        -1,
        9,
        -9,
        10,
        -10,
        INT32_MAX,
        INT32_MIN,
        std::int64_t{INT32_MIN} - 1,
        INT64_MAX,
        INT64_MIN,
        INT64_MIN + 1,
        -1234567890123,
    };
    for (const std::int64_t value : kValues) {
        TextBuffer<wchar_t> text;
        WriteSigned(text, value);
        EXPECT_EQ(Written(text), Streamed([&](auto& s) { s << value; })) << value;
    }
}

// Padding goes on the left and long text is kept whole: "ab" at width 5 gives three spaces and
// ab7, "abcd" at width 3 gives abcd7. The 7 also shows that the second write appends to the first.
TEST(TextWriter, SpacePaddedTextMatchesTheStreamsStringInserter) {
    static const struct {
        const char* text;
        int width;
    } kCases[] = {{"", 0}, {"", 3}, {"-", 3}, {"-", 1}, {"-", 0}, {"abcd", 3}, {"ab", 5}};
    for (const auto& c : kCases) {
        TextBuffer<wchar_t> text;
        WriteSpacePadded(text, c.text, static_cast<std::size_t>(c.width));
        // The width is consumed by the string, not by what follows it.
        WriteZeroPadded(text, 7);
        EXPECT_EQ(Written(text), Streamed([&](auto& s) { s << std::setw(c.width) << c.text << 7; }))
            << c.text << " width " << c.width;
    }
}

TEST(TextWriter, WideValuesAreWrittenExactly) {
    // The cast must come before the shift, because shifting a 64-bit value by 64 is undefined.
    const unsigned __int128 kTwoPow64 = static_cast<unsigned __int128>(1) << 64;
    static const struct {
        unsigned __int128 value;
        int width;
        const wchar_t* text;
    } kCases[] = {
        {0, 2, L"00"},
        {UINT64_MAX, 0, L"18446744073709551615"},
        {kTwoPow64, 0, L"18446744073709551616"},
        {kTwoPow64, 25, L"0000018446744073709551616"},
        // A low part with leading zeros keeps them.
        {static_cast<unsigned __int128>(10'000'000'000'000'000'000u) * 5 + 7, 0, L"50000000000000000007"},
        {~static_cast<unsigned __int128>(0), 0, L"340282366920938463463374607431768211455"},
    };
    for (const auto& c : kCases) {
        TextBuffer<wchar_t> text;
        WriteWideZeroPadded(text, c.value, c.width);
        EXPECT_EQ(Written(text), c.text);
    }
}

// The milliseconds display is the stream's default notation for a double; the
// writer must agree with it on every value, including the switch to exponent
// form and values that round across a power of ten.
TEST(TextWriter, GeneralNotationMatchesTheStream) {
    static const double kValues[] = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.1,
        257.2,
        -257.1,
        1000.0,
        60000.0,
        99999.9,
        100000.0,
        123456.0,
        999999.0,
        999999.4,
        999999.5,
        999999.6,
        1000000.0,
        3600000.0,
        3600000.5,
        1234567.8,
        0.0001,
        0.00001,
        0.000123456,
        1.0 / 3.0,
        2.0 / 3.0,
        1e15,
        1e16,
        1e21,
        -9.223372036854775808e21,
        9.999995e5,
        9.9999949e5,
        1.5e-7,
        123456.5,
        123457.5,
        0.5,
        2.5,
        5e-324,
        DBL_MIN,
        DBL_MAX,
        -DBL_MAX,
        1e100,
        1e-100,
    };
    const auto check = [](double value) {
        TextBuffer<wchar_t> text;
        WriteGeneral6(text, value);
        EXPECT_EQ(Written(text), Streamed([&](auto& s) { s << value; })) << std::hexfloat << value;
    };
    for (const double value : kValues) {
        check(value);
        // The neighbouring doubles catch rounding that is off by one bit. For DBL_MAX and -DBL_MAX
        // the outward neighbour is an infinity, so those are compared too.
        check(std::nextafter(value, INFINITY));
        check(std::nextafter(value, -INFINITY));
    }
    // The displayed values are tenths of a millisecond: sweep them, densely
    // around each power of ten where the digit count changes.
    for (std::int64_t tenths = -20000; tenths <= 20000; ++tenths)
        check(static_cast<double>(tenths) / 10.0);
    // Covers 30 units either side of each power of ten in steps of a tenth. In the largest decades
    // the step is below the spacing of doubles, so many passes repeat one value.
    for (double decade = 1.0; decade <= 1e22; decade *= 10.0)
        for (std::int64_t step = -300; step <= 300; ++step)
            check((decade * 10.0 + static_cast<double>(step)) / 10.0);
}

} // namespace
