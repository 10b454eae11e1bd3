#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;

namespace {

// One beat is 24000 samples at 48000 Hz.
constexpr BeatInfo kHundredTicks{100, 120.0, 4, 4, 0.0};
// One beat is 12000 samples; bar 1 starts at sample 24000.
constexpr BeatInfo kThreeEighths{4, 120.0, 3, 8, 500.0};
constexpr BeatInfo kDecimalBeats{-1, 120.0, 4, 4, 0.0};

struct Case {
    const wchar_t* text;
    BeatInfo beatInfo;
    bool isDuration;
    std::int64_t samples;
};

void ExpectReadings(const Case* begin, const Case* end, double sampleRate = 48000.0) {
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(ConvertBarsAndBeatsToSamples(WideString(c->text), sampleRate, c->beatInfo, c->isDuration), c->samples)
            << "\"" << c->text << "\", ticks " << c->beatInfo.iTicksPerBeat << ", duration " << c->isDuration;
}

TEST(ConvertBarsAndBeatsToSamples, ReadsBarBeatAndTicks) {
    static const Case kCases[] = {
        {L"1:1.00", kHundredTicks, false, 0},
        {L"1:2.00", kHundredTicks, false, 24000},
        {L"2:1.50", kHundredTicks, false, 108000},
        {L"3", kHundredTicks, false, 192000}, // no ":" names the start of the bar
        {L"2.50", kHundredTicks, false, 108000},
        {L"1:1.5", kHundredTicks, false, 1200}, // ticks are a count, not decimal digits
        {L"1:1.150", kHundredTicks, false, 36000},
        {L"4:1.51.437", kHundredTicks, false, 300240}, // thousandths of a tick are not read
        {L"0:1.50", kHundredTicks, true, 36000},
        {L"0:0.00", kHundredTicks, true, 0},
        // Before bar 1, and negative durations (the sign comes from the number
        // reading), read to their first sample just as positive positions do.
        {L"0:4.50", kHundredTicks, false, -12000},
        {L"-1:3.50", kHundredTicks, true, -12000},
        // -11999.5 rounds up to the first sample, and the offset's -14.5 up as
        // the display rounds it.
        {L"0:4.50", {100, 120.0, 4, 4, -0.3125}, false, -12015},
        // The display adds half a thousandth of a tick before it truncates:
        // at 4 ticks a beat that is 1.5 samples, so each tick is first shown
        // one sample before its exact start.
        {L"1:1.0", kThreeEighths, false, 23999},
        {L"2:2.0", kThreeEighths, false, 71999},
        {L"0:2.0", kThreeEighths, false, -1},
        {L"1:0.0", kThreeEighths, true, 35999}, // a duration has no offset
        // A tick that the display shows from between two samples on reads to
        // the later one: 1:1.03 at 140 bpm is shown from 617.04 on, and the
        // nearest sample to its exact start, 617, still shows 1:1.02.
        {L"1:1.03", {100, 140.0, 4, 4, 0.0}, false, 618},
        {L"", kHundredTicks, false, -96000}, // no bar number: bar 0
        {L"x", kHundredTicks, true, 0},
    };
    ExpectReadings(std::begin(kCases), std::end(kCases));
}

// The display rounds to the nearest thousandth of a beat, so each text is
// first shown half a thousandth (12 samples here) before its value.
TEST(ConvertBarsAndBeatsToSamples, ReadsTheDecimalBeatFractionOfMinusOneTicks) {
    static const Case kCases[] = {
        {L"1:1", kDecimalBeats, false, -12},
        {L"1:1.5", kDecimalBeats, false, 11988},
        {L"1:1.500", kDecimalBeats, false, 11988},
        {L"1:2.125", kDecimalBeats, false, 26988},
        {L"2:3.25", kDecimalBeats, false, 149988},
        {L"0:0.999", kDecimalBeats, true, 23964},
        {L"1:1.5.000", kDecimalBeats, false, 11988},
        // Far more digits than a double holds, without taking the heap.
        {L"1:1.50000000000000000000000000000000000000000000000000000000000000000000000001", kDecimalBeats, false,
         11988},
    };
    ExpectReadings(std::begin(kCases), std::end(kCases));
}

TEST(ConvertBarsAndBeatsToSamples, MeterWithoutFiniteBeatsOrTicksGivesZero) {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    static const BeatInfo kMeters[] = {
        {0, 120.0, 4, 4, 0.0},    {-2, 120.0, 4, 4, 0.0},   {INT_MIN, 120.0, 4, 4, 0.0}, {100, 0.0, 4, 4, 0.0},
        {100, 120.0, 4, 0, 0.0},  {100, kNan, 4, 4, 0.0},   {100, kInf, 4, 4, 0.0},      {100, -kInf, 4, 4, 0.0},
        {100, 120.0, 4, 4, kNan}, {100, 120.0, 4, 4, kInf}, {100, kInf, 4, 0, 0.0},
    };
    for (const BeatInfo& meter : kMeters)
        for (bool isDuration : {false, true})
            EXPECT_EQ(ConvertBarsAndBeatsToSamples(WideString(L"2:1.50"), 48000.0, meter, isDuration), 0)
                << meter.iTicksPerBeat << " " << meter.dTempo << " " << meter.iBeatUnit << " " << meter.dOffsetMs;
    for (double sampleRate : {0.0, -0.0, kNan, kInf, -kInf})
        EXPECT_EQ(ConvertBarsAndBeatsToSamples(WideString(L"2:1.50"), sampleRate, kHundredTicks, false), 0)
            << sampleRate;
}

TEST(ConvertBarsAndBeatsToSamples, HugeFieldsAndTemposSaturate) {
    constexpr BeatInfo kOneTick{1, 120.0, 4, 4, 0.0};
    constexpr BeatInfo kGlacial{100, 1e-300, 4, 4, 0.0};
    constexpr BeatInfo kGlacialLateStart{100, 1e-300, 4, 4, 1e300};
    constexpr BeatInfo kGlacialEarlyStart{100, 1e-300, 4, 4, -1e300};
    constexpr BeatInfo kHugeMeter{INT_MAX, 120.0, INT_MAX, 4, 0.0};
    static const Case kCases[] = {
        // 4 x (2^31 - 1) + 2 x (2^31 - 1) beats, far beyond 32 bits, shown
        // from half a thousandth of a beat before them.
        {L"2147483647:2147483647.2147483647", kOneTick, true, 12884901882LL * 24000 - 12},
        // Bars are read in 64 bits, and saturate there.
        {L"1000000000:1.00", kHundredTicks, false, 999999999LL * 4 * 24000},
        {L"99999999999999999999:1.00", kHundredTicks, false, INT64_MAX},
        {L"-2147483648:1", kHundredTicks, false, (INT_MIN - 1LL) * 4 * 24000},
        {L"2147483647:2147483647.2147483647", kHugeMeter, false, INT64_MAX},
        {L"2", kGlacial, false, INT64_MAX},
        {L"2", kGlacialLateStart, false, INT64_MAX},
        {L"-2", kGlacialEarlyStart, false, INT64_MIN},
        {L"1:1.00", kGlacialEarlyStart, false, INT64_MIN},
    };
    ExpectReadings(std::begin(kCases), std::end(kCases));
}

} // namespace
