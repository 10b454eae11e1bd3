// The round-trip law of the displays: a text that a display writes, read back
// with the same settings, gives a sample that shows the same text. For the
// truncating displays (timecode, frame counts, clock time, bars|beats|ticks)
// it is the first such sample, for the rounding ones (milliseconds, beats)
// the sample nearest the value shown. Positions sweep the field wrap points,
// sample and frame boundaries and a geometric series up to 2^50, then a
// seeded random sample of rates, meters and positions covers the rest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;

namespace {

constexpr int kSampleRates[] = {8000, 11025, 44100, 48000, 96000, 192000, 384000};
constexpr std::int64_t kLargestPosition = std::int64_t{1} << 50;

std::wstring Printable(const WideString& text) { return {text.begin(), text.end()}; }

struct Settings {
    int format;
    int sampleRate;
    int frameRate;
    BeatInfo beatInfo;
    bool isDuration;
};

WideString Format(const Settings& s, std::int64_t samples) {
    WideString text;
    EXPECT_TRUE(ConvertSamplesToTimecode(text, samples, s.sampleRate, static_cast<TimecodeFormat>(s.format),
                                         s.frameRate, &s.beatInfo, s.isDuration))
        << "format " << s.format << ", position " << samples;
    return text;
}

std::int64_t Parse(const Settings& s, const WideString& text) {
    std::int64_t samples = -777;
    BeatInfo beatInfo = s.beatInfo;
    EXPECT_TRUE(ConvertTimecodeToSamples(samples, text, static_cast<TimecodeFormat>(s.format), s.sampleRate,
                                         s.frameRate, &beatInfo, s.isDuration));
    return samples;
}

std::string Describe(const Settings& s, std::int64_t position, const WideString& text) {
    const std::wstring wide = Printable(text);
    return "format " + std::to_string(s.format) + ", " + std::to_string(s.sampleRate) + " Hz, " +
           std::to_string(s.frameRate) + " fps, tempo " + std::to_string(s.beatInfo.dTempo) + ", ticks " +
           std::to_string(s.beatInfo.iTicksPerBeat) + (s.isDuration ? ", duration" : "") + ", position " +
           std::to_string(position) + ", \"" + std::string(wide.begin(), wide.end()) + "\"";
}

// The text of inPosition reads back to the first sample that shows it.
::testing::AssertionResult ReadsToFirstSample(const Settings& s, std::int64_t inPosition) {
    const WideString text = Format(s, inPosition);
    const std::int64_t parsed = Parse(s, text);
    if (Format(s, parsed) != text)
        return ::testing::AssertionFailure() << Describe(s, inPosition, text) << " reads back to " << parsed
                                             << ", which shows \"" << Printable(Format(s, parsed)) << "\"";
    if (parsed != INT64_MIN && Format(s, parsed - 1) == text)
        return ::testing::AssertionFailure() << Describe(s, inPosition, text) << " reads back to " << parsed << ", but "
                                             << parsed - 1 << " shows it too";
    return ::testing::AssertionSuccess();
}

// The text of inPosition reads back to a sample that shows it, and no
// sample nearer to the value it shows (inSamplesPerUnit samples to each unit
// of the text's number) shows it: within the double precision of that value
// the nearest sample, or its neighbour where the nearest shows the next
// thousandth.
::testing::AssertionResult ReadsToNearestSample(const Settings& s, std::int64_t inPosition, double inSamplesPerUnit) {
    const WideString text = Format(s, inPosition);
    const std::int64_t parsed = Parse(s, text);
    const long double exact =
        static_cast<long double>(std::wcstod(Printable(text).c_str(), nullptr)) * inSamplesPerUnit;
    const long double distance = std::fabs(static_cast<long double>(parsed) - exact);
    if (Format(s, parsed) != text)
        return ::testing::AssertionFailure() << Describe(s, inPosition, text) << " reads back to " << parsed
                                             << ", which shows \"" << Printable(Format(s, parsed)) << "\"";
    const auto nearest = static_cast<std::int64_t>(std::llround(static_cast<double>(exact)));
    if (distance > 0.5L + exact * 4e-16L && (distance > 1.5L || Format(s, nearest) == text))
        return ::testing::AssertionFailure() << Describe(s, inPosition, text) << " reads back to " << parsed << ", "
                                             << static_cast<double>(distance) << " samples from its value";
    return ::testing::AssertionSuccess();
}

// Positions of every scale up to inLimit: each boundary of the clock's and
// the timecode's fields and its neighbours, then a geometric sweep with an
// odd remainder.
std::vector<std::int64_t> Positions(int sampleRate, std::int64_t inLimit) {
    const std::int64_t rate = sampleRate;
    std::vector<std::int64_t> positions = {0, 1, 2, 3, 7, 1000, 12345};
    for (std::int64_t boundary : {rate, 60 * rate, 600 * rate, 3600 * rate, 36000 * rate, 86400 * rate})
        for (std::int64_t d : {-1, 0, 1})
            positions.push_back(boundary + d);
    for (std::int64_t m = 97; m < inLimit / 2; m = m * 2 + 1)
        positions.push_back(m);
    positions.push_back(inLimit);
    std::erase_if(positions, [inLimit](std::int64_t p) { return p > inLimit; });
    return positions;
}

constexpr BeatInfo kNoMeter{100, 120.0, 4, 4, 0.0};

TEST(RoundTrip, TimecodeAndFramesAtEveryRate) {
    for (int format : {kTimecodeFormat_SMPTE, kTimecodeFormat_SMPTEFractionalNonDrop, kTimecodeFormat_Frames,
                       kTimecodeFormat_SMPTECompactSubframes})
        for (int frameRate = 1; frameRate <= 120; ++frameRate)
            for (int sampleRate : {8000, 44100, 48000, 384000}) {
                const Settings s{format, sampleRate, frameRate, kNoMeter, false};
                for (std::int64_t n : Positions(sampleRate, kLargestPosition))
                    ASSERT_TRUE(ReadsToFirstSample(s, n));
            }
}

TEST(RoundTrip, DropFrameAtMultiplesOfThirty) {
    for (int format :
         {kTimecodeFormat_SMPTEDropFrame, kTimecodeFormat_SMPTEDropFrameAlt, kTimecodeFormat_FramesDropFrame})
        for (int frameRate : {30, 60, 90, 120})
            for (int sampleRate : kSampleRates) {
                const Settings s{format, sampleRate, frameRate, kNoMeter, false};
                for (std::int64_t n : Positions(sampleRate, kLargestPosition))
                    ASSERT_TRUE(ReadsToFirstSample(s, n));
                // Every frame start of the first minute boundary, where frame
                // numbers are dropped.
                const std::int64_t minute = std::int64_t{sampleRate} * 60060 / 1000;
                for (std::int64_t n = minute - 2 * sampleRate / 10; n < minute + 2 * sampleRate / 10; n += 97)
                    ASSERT_TRUE(ReadsToFirstSample(s, n));
            }
}

// The clock shows milliseconds below ten hours and hundredths from then on;
// every sample of a few hundredths on either side of the switch, at rates
// that do and do not divide a hundredth.
TEST(RoundTrip, ClockTimeAtEveryScale) {
    for (int sampleRate : kSampleRates) {
        const Settings s{kTimecodeFormat_Decimal, sampleRate, 30, kNoMeter, false};
        for (std::int64_t n : Positions(sampleRate, kLargestPosition))
            ASSERT_TRUE(ReadsToFirstSample(s, n));
        const std::int64_t tenHours = std::int64_t{36000} * sampleRate;
        for (std::int64_t n = tenHours - sampleRate / 50; n < tenHours + sampleRate / 50; ++n)
            ASSERT_TRUE(ReadsToFirstSample(s, n));
    }
}

TEST(RoundTrip, SampleCountsAreExact) {
    const Settings s{kTimecodeFormat_Samples, 48000, 30, kNoMeter, false};
    for (std::int64_t n :
         {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{-1234567890123}, INT64_MAX, INT64_MIN})
        EXPECT_EQ(Parse(s, Format(s, n)), n);
}

TEST(RoundTrip, MillisecondsToTheNearestSample) {
    for (int sampleRate : kSampleRates) {
        const Settings s{kTimecodeFormat_Milliseconds, sampleRate, 30, kNoMeter, false};
        for (std::int64_t n : Positions(sampleRate, kLargestPosition))
            ASSERT_TRUE(ReadsToNearestSample(s, n, sampleRate / 1000.0));
    }
}

TEST(RoundTrip, BeatsToTheNearestSample) {
    for (double tempo : {20.0, 60.0, 97.3, 120.0, 333.0, 500.0})
        for (int sampleRate : kSampleRates) {
            const Settings s{kTimecodeFormat_Beats, sampleRate, 30, {100, tempo, 4, 4, 0.0}, false};
            for (std::int64_t n : Positions(sampleRate, kLargestPosition))
                ASSERT_TRUE(ReadsToNearestSample(s, n, sampleRate * 60.0 / tempo));
        }
}

constexpr BeatInfo kMeters[] = {
    {100, 120.0, 4, 4, 0.0},    {4, 120.0, 3, 8, 500.0}, {960, 97.5, 7, 8, 1234.5}, {1920, 140.0, 6, 8, 0.0},
    {-1, 120.0, 4, 4, 250.0},   {-1, 88.0, 5, 4, 0.0},   {1, 60.0, 1, 4, 0.0},      {480, 120.0, 12, 16, 10.0},
    {100, 120.0, 4, 4, -333.3}, {100, 200.0, 4, 4, 0.0}, {9600, 60.0, 4, 4, 0.0},
};

// Bars count before bar 1 as well, so negative positions and durations read
// back too.
TEST(RoundTrip, BarsAndBeatsToTheFirstSampleOfTheTickShown) {
    for (const BeatInfo& meter : kMeters)
        for (bool isDuration : {false, true})
            for (int sampleRate : kSampleRates) {
                const Settings s{kTimecodeFormat_BarsAndBeats, sampleRate, 30, meter, isDuration};
                for (std::int64_t n : Positions(sampleRate, kLargestPosition)) {
                    ASSERT_TRUE(ReadsToFirstSample(s, n));
                    ASSERT_TRUE(ReadsToFirstSample(s, -n));
                }
            }
}

// Every tick of ten seconds at 48 kHz, 100 ticks a beat, 4/4, at tempi from
// 60 to 200: the reader once rounded to the nearest sample, which for about a
// third of the ticks showed the tick before.
TEST(RoundTrip, EveryTickAtCommonTempi) {
    for (int tempo = 60; tempo <= 200; tempo += 7) {
        const Settings s{kTimecodeFormat_BarsAndBeats, 48000, 30, {100, static_cast<double>(tempo), 4, 4, 0.0}, false};
        const double samplesPerTick = 48000 * 60.0 / tempo / 100;
        for (int tick = 0; tick < tempo * 100 / 6; ++tick)
            ASSERT_TRUE(ReadsToFirstSample(s, std::llround(tick * samplesPerTick)));
    }
}

// A seeded random sample over every display: sample rates from 8 kHz to
// 384 kHz, frame rates from 1 to 120 (drop-frame at multiples of 30),
// positions spread evenly over the orders of magnitude up to 2^50, and for
// the musical displays a random meter and tempo.
TEST(RoundTrip, RandomSettingsOverEveryDisplay) {
    std::mt19937_64 random(0x7a5e11);
    std::uniform_int_distribution<int> sampleRates(8000, 384000);
    std::uniform_int_distribution<int> frameRates(1, 120);
    std::uniform_int_distribution<int> dropFrameUnits(1, 4);
    std::uniform_real_distribution<double> magnitudes(0.0, 50.0);
    std::uniform_real_distribution<double> tempi(20.0, 400.0);
    static const int kTicks[] = {-1, 1, 3, 4, 10, 96, 100, 480, 960, 1000, 9600};
    std::uniform_int_distribution<std::size_t> ticks(0, std::size(kTicks) - 1);
    std::uniform_int_distribution<int> beatsPerBar(1, 13);
    static const int kUnits[] = {2, 4, 8, 16};
    std::uniform_int_distribution<std::size_t> units(0, std::size(kUnits) - 1);
    std::uniform_real_distribution<double> offsets(-2000.0, 2000.0);
    for (int draw = 0; draw < 20000; ++draw) {
        const int sampleRate = sampleRates(random);
        const int frameRate = frameRates(random);
        const int dropFrameRate = 30 * dropFrameUnits(random);
        const auto position = static_cast<std::int64_t>(std::exp2(magnitudes(random)));
        const BeatInfo meter{kTicks[ticks(random)], tempi(random), beatsPerBar(random), kUnits[units(random)],
                             offsets(random)};
        for (int format = 0; format <= 14; ++format) {
            if (format == kTimecodeFormat_Reserved)
                continue;
            const bool drop = format == kTimecodeFormat_SMPTEDropFrame || format == kTimecodeFormat_SMPTEDropFrameAlt ||
                              format == kTimecodeFormat_FramesDropFrame;
            const Settings s{format, sampleRate, drop ? dropFrameRate : frameRate, meter, (draw & 1) != 0};
            if (format == kTimecodeFormat_Milliseconds)
                ASSERT_TRUE(ReadsToNearestSample(s, position, sampleRate / 1000.0));
            else if (format == kTimecodeFormat_Beats)
                ASSERT_TRUE(ReadsToNearestSample(s, position, sampleRate * 60.0 / meter.dTempo));
            else if (format == kTimecodeFormat_Samples)
                ASSERT_EQ(Parse(s, Format(s, position)), position);
            else
                ASSERT_TRUE(ReadsToFirstSample(s, position));
        }
    }
}

// A "-" only separates fields, so a negative position reads as its
// magnitude in every display but the sample count and bars|beats. (The
// milliseconds of a negative position round toward zero from half a tenth
// on, so their text can differ from the magnitude's.)
TEST(RoundTrip, NegativePositionsReadAsTheirMagnitude) {
    for (int format : {0, 2, 3, 4, 5, 8, 9, 10, 12, 13, 14})
        for (std::int64_t n : Positions(48000, kLargestPosition)) {
            const Settings s{format, 48000, 30, kNoMeter, false};
            EXPECT_EQ(Parse(s, Format(s, -n)), Parse(s, Format(s, n))) << "format " << format << ", position " << n;
        }
}

} // namespace
