/*
 * Pins the text that ConvertSamplesToBarsAndBeats writes for a position or a length, and the
 * inputs it refuses. Three tests feed table rows to CheckRows, which converts each at 48000 Hz and
 * compares the text. The other two call the converter directly: one walks the doubles just under
 * beat boundaries, the other shows that a refused call returns false and keeps the old output. At
 * tempo 120 in 4/4 a beat lasts 24000 samples and a bar 96000, the arithmetic behind the plain 4/4
 * rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "Utility/TimeConversionUtils.h"
#include "tests/time/WideText.h"

using namespace tavro::utility;

namespace {

constexpr BeatInfo kFourFour{100, 120.0, 4, 4, 0.0}; // a beat is 24000 samples at 48000

struct Row {
    double samples;
    BeatInfo beatInfo;
    bool isDuration;
    // 0 shows the bar alone, 1 adds the beat, 2 adds the ticks or decimals, and 3 adds
    // thousandths; 7 gives the same text as 3.
    int precision;
    const wchar_t* text;
};

void CheckRows(const Row* inRows, std::size_t inCount) {
    for (std::size_t i = 0; i < inCount; ++i) {
        const Row& row = inRows[i];
        // The string starts filled so that a call which succeeds without replacing the old text
        // fails the comparison.
        WideString text = L"previous";
        EXPECT_TRUE(
            ConvertSamplesToBarsAndBeats(text, row.samples, 48000.0, row.beatInfo, row.isDuration, row.precision))
            << row.samples;
        EXPECT_EQ(Text(text), row.text) << row.samples << " duration " << row.isDuration << " precision "
                                        << row.precision << " ticks " << row.beatInfo.iTicksPerBeat;
    }
}

// Positions count bars and beats from 1, lengths from 0. 300345 samples are 12.514375 beats, so 3
// whole bars, 0 beats and 51 whole ticks: 4:1.51 as a position, 3:0.51 as a length. Beats are
// floored, not cut toward zero, so -1 sample falls in the last tick of the bar before: 0:4.99 and
// -1:3.99. Bar 0 therefore exists between bar -1 and bar 1.
TEST(ConvertSamplesToBarsAndBeats, PositionsAndLengths) {
    static const struct {
        double samples;
        const wchar_t* position;
        const wchar_t* length;
    } kCases[] = {
        {0, L"1:1.00", L"0:0.00"},
        {12000, L"1:1.50", L"0:0.50"},
        {11999, L"1:1.49", L"0:0.49"},
        {24000, L"1:2.00", L"0:1.00"},
        {23999, L"1:1.99", L"0:0.99"},
        {95999, L"1:4.99", L"0:3.99"},
        {96000, L"2:1.00", L"1:0.00"},
        {300345, L"4:1.51", L"3:0.51"},
        {-1, L"0:4.99", L"-1:3.99"},
        {-12000, L"0:4.50", L"-1:3.50"},
        {-96000, L"0:1.00", L"-1:0.00"},
        {-96001, L"-1:4.99", L"-2:3.99"},
        {-108000, L"-1:4.50", L"-2:3.50"},
        // Far before bar 1 the bar count stays exact.
        {-9.6e16, L"-999999999999:1.00", L"-1000000000000:0.00"},
    };
    for (const auto& c : kCases) {
        // The same sample count goes through both modes, so the two columns can differ only
        // through the duration flag.
        const Row rows[] = {{c.samples, kFourFour, false, 2, c.position}, {c.samples, kFourFour, true, 2, c.length}};
        CheckRows(rows, std::size(rows));
    }
}

// The tick field is as wide as the largest tick number, which is one less than the ticks per beat:
// 100 needs two digits for 99, 101 needs three for 100. The INT32_MAX row shows that the padding
// stops at four digits. In 3/8 with bar 1 at 24000, sample 72000 lies 48000 samples or 4 beats in,
// one bar and one beat, hence 2:2.0; a length ignores that start.
TEST(ConvertSamplesToBarsAndBeats, PrecisionAndTickWidths) {
    constexpr BeatInfo kFineTicks{1920, 120.0, 4, 4, 0.0};
    constexpr BeatInfo kThreeEighths{4, 120.0, 3, 8, 500.0}; // a beat is 12000 samples, bar 1 at 24000
    static const Row kRows[] = {
        {300345, kFourFour, false, 0, L"4"},
        {300345, kFourFour, false, 1, L"4:1"},
        {300345, kFourFour, false, 3, L"4:1.51.437"},
        {300345, kFourFour, false, 7, L"4:1.51.437"},
        {1, kFourFour, false, 3, L"1:1.00.004"},
        {300345, kFourFour, false, -1, L""},
        {0, kFineTicks, false, 2, L"1:1.0000"},
        {12001, kFineTicks, false, 2, L"1:1.0960"},
        {0, {10, 120.0, 4, 4, 0.0}, false, 2, L"1:1.0"},
        {0, {11, 120.0, 4, 4, 0.0}, false, 2, L"1:1.00"},
        {0, {101, 120.0, 4, 4, 0.0}, false, 2, L"1:1.000"},
        {0, {1001, 120.0, 4, 4, 0.0}, false, 2, L"1:1.0000"},
        {0, kThreeEighths, false, 2, L"0:2.0"},
        {24000, kThreeEighths, false, 2, L"1:1.0"},
        {72000, kThreeEighths, false, 2, L"2:2.0"},
        {0, kThreeEighths, true, 2, L"0:0.0"},
        {36000, kThreeEighths, true, 2, L"1:0.0"},
        // Huge meters: every number is written in full.
        {-12000, {100, 120.0, INT32_MAX, 4, 0.0}, false, 2, L"0:2147483647.50"},
        {48000, {INT32_MAX, 120.0, 4, 4, 0.0}, true, 2, L"0:2.0000"},
    };
    CheckRows(kRows, std::size(kRows));
}

// Just below a beat boundary the fraction of a tick is largest; its
// thousandths must still fit their three digits at any tick resolution.
TEST(ConvertSamplesToBarsAndBeats, ThousandthsOfATickStayBelowOneThousand) {
    for (const int ticksPerBeat : {-1, 960, 1000000, 1 << 30, INT32_MAX}) {
        const BeatInfo beatInfo{ticksPerBeat, 120.0, 4, 4, 0.0};
        for (const double boundary : {24000.0, 96000.0, 2.4e9}) {
            double samples = boundary;
            for (int step = 0; step < 2000; ++step) {
                // Moves down by a single representable double, about 3.6e-12 samples near 24000,
                // so the tick fraction stays close enough to 1 that rounding it to three digits
                // would give 1000.
                samples = std::nextafter(samples, 0.0);
                WideString text;
                ASSERT_TRUE(ConvertSamplesToBarsAndBeats(text, samples, 48000.0, beatInfo, true, 3));
                const std::wstring shown = Text(text);
                // Counts the last point and the digits behind it: four characters for three
                // digits, five if the fraction had been rounded up to 1000.
                ASSERT_EQ(shown.size() - shown.rfind(L'.'), 4u) << shown << " at " << ticksPerBeat;
            }
        }
    }
}

// A tick resolution of -1 selects thousandths of a beat, and these round to the nearest where
// ticks are cut off. 11999 / 24000 is 0.49996 and shows .500, while 11987 / 24000 is 0.49946 and
// shows .499. The rounding carries into the beat: 23999 shows 1:2.000, not 1:1.1000.
TEST(ConvertSamplesToBarsAndBeats, DecimalBeatFraction) {
    constexpr BeatInfo kDecimal{-1, 120.0, 4, 4, 0.0};
    static const Row kRows[] = {
        {0, kDecimal, false, 2, L"1:1.000"},     {12000, kDecimal, false, 2, L"1:1.500"},
        {11999, kDecimal, false, 2, L"1:1.500"}, {11987, kDecimal, false, 2, L"1:1.499"},
        {23999, kDecimal, false, 2, L"1:2.000"}, {-12000, kDecimal, false, 2, L"0:4.500"},
        {36000, kDecimal, true, 2, L"0:1.500"},  {12000, kDecimal, false, 0, L"1"},
        {12000, kDecimal, false, 1, L"1:1"},     {12000, kDecimal, false, 3, L"1:1.500.000"},
    };
    CheckRows(kRows, std::size(kRows));
}

// Every row spoils one input, or makes a derived value overflow, while the rest stay usable. Zero
// beats per bar belongs to the precondition tests, since that call also raises an assert report.
TEST(ConvertSamplesToBarsAndBeats, UnusableArgumentsLeaveTheTextAlone) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    static const struct {
        double samples;
        double sampleRate;
        BeatInfo beatInfo;
        bool isDuration;
    } kCases[] = {
        {1000, 48000, {0, 120.0, 4, 4, 0.0}, false},
        {1000, 48000, {-2, 120.0, 4, 4, 0.0}, false},
        {1000, 48000, {INT32_MIN, 120.0, 4, 4, 0.0}, false},
        {1000, 48000, {100, 120.0, -4, 4, 0.0}, false},
        {1000, 48000, {100, 120.0, INT32_MIN, 4, 0.0}, false},
        {1000, 48000, {100, 120.0, 4, 0, 0.0}, false},
        {1000, 48000, {100, 120.0, 4, -4, 0.0}, false},
        {1000, 48000, {100, 0.0, 4, 4, 0.0}, false},
        {1000, 48000, {100, -120.0, 4, 4, 0.0}, false},
        {1000, 48000, {100, nan, 4, 4, 0.0}, false},
        {1000, 48000, {100, kInf, 4, 4, 0.0}, false},
        {1000, 48000, {100, 1e308, 4, 8, 0.0}, false}, // beats per minute overflow
        {1000, 48000, {100, 120.0, 4, 4, nan}, false},
        {1000, 48000, {100, 120.0, 4, 4, -kInf}, false},
        {1000, 48000, {100, 120.0, 4, 4, 1e308}, false}, // the offset in samples overflows
        {1000, 0, kFourFour, false},
        {1000, -48000, kFourFour, true},
        {1000, nan, kFourFour, true},
        {1000, kInf, kFourFour, true},
        {nan, 48000, kFourFour, true},
        {kInf, 48000, kFourFour, true},
        {-kInf, 48000, kFourFour, false},
        // 2^62 beats and more from bar 1.
        {1.2e23, 48000, kFourFour, true},
        {-1.2e23, 48000, kFourFour, true},
    };
    for (const auto& c : kCases) {
        WideString text = L"previous";
        EXPECT_FALSE(ConvertSamplesToBarsAndBeats(text, c.samples, c.sampleRate, c.beatInfo, c.isDuration, 3))
            << c.samples << " at " << c.sampleRate << " ticks " << c.beatInfo.iTicksPerBeat << " tempo "
            << c.beatInfo.dTempo;
        EXPECT_EQ(Text(text), L"previous");
    }
    // A length does not depend on where bar 1 starts.
    WideString text;
    // The NaN start that is refused for a position above is accepted here: 36000 samples at 24000
    // per beat are 1.5 beats, shown as 0:1.50.
    EXPECT_TRUE(ConvertSamplesToBarsAndBeats(text, 36000, 48000, {100, 120.0, 4, 4, nan}, true, 2));
    EXPECT_EQ(Text(text), L"0:1.50");
}

} // namespace
