/*
 * Pins two formatters that take whole sample counts: the clock-style text of
 * ConvertSamplesToDecimalTimecode and the decimal beat count of ConvertSamplesToBeats. Each test
 * runs one table, starting every row from a filled string that the call must replace. Unlike the
 * bars and beats converter, both answer an unusable rate or tempo with a bare "0" instead of
 * leaving the text alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "Utility/TimeConversionUtils.h"
#include "tests/time/WideText.h"

using namespace tavro::utility;

namespace {

// Below one hour the text is minutes and seconds behind three leading spaces, the last of which
// gives way to a minus sign. From one hour the padding goes and hours appear; from ten hours the
// fraction shrinks from milliseconds to hundredths. Sample 44 at 44100 Hz has its middle at 44.5 /
// 44.1 = 1.009 ms and shows .001, though it starts at 0.998 ms. The sign follows the sample count,
// so -1 shows a minus before zeros.
TEST(ConvertSamplesToDecimalTimecode, FormsAndSwitchPoints) {
    static const struct {
        std::int64_t samples;
        int sampleRate;
        bool omitFraction;
        const wchar_t* text;
    } kCases[] = {
        {0, 48000, false, L"   0:00.000"},
        {47999, 48000, false, L"   0:00.999"},
        {48000, 48000, false, L"   0:01.000"},
        {2856000, 48000, false, L"   0:59.500"},
        {2928000, 48000, true, L"   1:01"},
        {-1, 48000, false, L"  -0:00.000"},
        {-240000, 48000, false, L"  -0:05.000"},
        {172799999, 48000, false, L"   59:59.999"},
        {-172799999, 48000, false, L"  -59:59.999"},
        {172800000, 48000, false, L"1:00:00.000"},
        {-172800001, 48000, false, L"-1:00:00.000"},
        {172800000, 48000, true, L"1:00:00"},
        {1727999999, 48000, false, L"9:59:59.999"},
        {1728000000, 48000, false, L"10:00:00.00"},
        {1728000479, 48000, false, L"10:00:00.00"},
        {1728000480, 48000, false, L"10:00:00.01"},
        {1728004800, 48000, false, L"10:00:00.10"},
        {1728004800, 48000, true, L"10:00:00"},
        {-1728004800, 48000, false, L"-10:00:00.10"},
        {4147200000, 48000, false, L"24:00:00.00"},
        // The milliseconds are those of the middle of the sample, so they can
        // cross a millisecond where a sample does not divide evenly ...
        {44, 44100, false, L"   0:00.001"},
        {43, 44100, false, L"   0:00.000"},
        // ... and at very low rates they lie half a sample on.
        {1, 1, false, L"   0:01.500"},
        {INT32_MAX - 1, INT32_MAX, false, L"   0:00.999"},
        {INT64_MIN, 48000, false, L"-53375995583:39:01.16"},
        {INT64_MAX, 48000, false, L"53375995583:39:01.16"},
        {INT64_MAX, 1, false, L"2562047788015215:30:07.00"},
        {12345, 0, false, L"0"},
        {12345, -48000, false, L"0"},
        {12345, INT32_MIN, true, L"0"},
    };
    for (const auto& c : kCases) {
        WideString text = L"previous";
        ConvertSamplesToDecimalTimecode(text, c.samples, c.sampleRate, c.omitFraction);
        EXPECT_EQ(Text(text), c.text) << c.samples << " at " << c.sampleRate;
    }
}

// At 48000 Hz and tempo 120 a thousandth of a beat is 24 samples, and the count rounds to the
// nearest one: 23990 / 24 is 999.58 and gives 1.000, 23987 / 24 is 999.46 and gives 0.999. A tempo
// only has to be finite and above zero, so even 5e-324 is accepted and gives 0.000, which differs
// from the "0" of a refused call.
TEST(ConvertSamplesToBeats, ThousandthsOfABeat) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    static const struct {
        std::int64_t samples;
        int sampleRate;
        double tempo;
        const wchar_t* text;
    } kCases[] = {
        {0, 48000, 120, L"0.000"},
        {24000, 48000, 120, L"1.000"},
        {23990, 48000, 120, L"1.000"},
        {23987, 48000, 120, L"0.999"},
        {11, 48000, 120, L"0.000"},
        {13, 48000, 120, L"0.001"},
        {36000, 48000, 120, L"1.500"},
        {1000000, 48000, 120, L"41.667"},
        {48000, 48000, 90, L"1.500"},
        // A negative position is its magnitude's text behind one "-".
        {-36000, 48000, 120, L"-1.500"},
        {-23990, 48000, 120, L"-1.000"},
        {-1000000, 48000, 120, L"-41.667"},
        {-1, 48000, 120, L"-0.000"},
        // Whole beats past the 32-bit range are written in full ...
        {51539607552000, 48000, 120, L"2147483648.000"},
        // ... and saturate past the 64-bit range.
        {INT64_MAX, 1, 60, L"9223372036854775807.000"},
        {INT64_MIN, 1, 60, L"-9223372036854775807.000"},
        {1, 48000, 1e308, L"9223372036854775807.000"},
        {1, 48000, 5e-324, L"0.000"},
        {12345, 0, 120, L"0"},
        {12345, -48000, 120, L"0"},
        {12345, 48000, 0, L"0"},
        {12345, 48000, -120, L"0"},
        {12345, 48000, std::nan(""), L"0"},
        {12345, 48000, kInf, L"0"},
        {12345, 48000, -kInf, L"0"},
    };
    for (const auto& c : kCases) {
        WideString text = L"previous";
        ConvertSamplesToBeats(text, c.samples, c.sampleRate, c.tempo);
        EXPECT_EQ(Text(text), c.text) << c.samples << " at " << c.sampleRate << " tempo " << c.tempo;
    }
}

} // namespace
