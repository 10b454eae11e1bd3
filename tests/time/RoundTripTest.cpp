// Text written by each display reads back to the start of the frame, tick,
// millisecond or sample that it shows. Positions sweep the field wrap points,
// sample and frame boundaries, negative positions and very large ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;

namespace {

constexpr int kSampleRates[] = {8000, 44100, 48000, 96000, 192000};

std::wstring Printable(const WideString& text) { return {text.begin(), text.end()}; }

WideString Format(int format, std::int64_t samples, int sampleRate, int frameRate, const BeatInfo* beatInfo = nullptr,
                  bool isDuration = false) {
    WideString text;
    EXPECT_TRUE(ConvertSamplesToTimecode(text, samples, sampleRate, static_cast<TimecodeFormat>(format), frameRate,
                                         beatInfo, isDuration));
    return text;
}

std::int64_t Parse(int format, const WideString& text, int sampleRate, int frameRate, BeatInfo* beatInfo = nullptr,
                   bool isDuration = false) {
    std::int64_t samples = -777;
    EXPECT_TRUE(ConvertTimecodeToSamples(samples, text, static_cast<TimecodeFormat>(format), sampleRate, frameRate,
                                         beatInfo, isDuration));
    return samples;
}

// Positions of every scale up to inLimit: each boundary and its neighbours,
// then a geometric sweep with an odd remainder; every one also negated.
std::vector<std::int64_t> Positions(int sampleRate, std::int64_t inLimit) {
    const std::int64_t rate = sampleRate;
    std::vector<std::int64_t> magnitudes = {0, 1, 2, 3, 7, 1000, 12345};
    for (std::int64_t boundary : {rate, 60 * rate, 600 * rate, 3600 * rate, 36000 * rate, 86400 * rate})
        for (std::int64_t d : {-1, 0, 1})
            magnitudes.push_back(boundary + d);
    for (std::int64_t m = 97; m < inLimit / 2; m = m * 2 + 1)
        magnitudes.push_back(m);
    magnitudes.push_back(inLimit);
    std::vector<std::int64_t> positions;
    for (std::int64_t m : magnitudes)
        if (m <= inLimit) {
            positions.push_back(m);
            positions.push_back(-m);
        }
    return positions;
}

// Whether some sample within inTolerance of inParsed is the first whose text
// is inText.
::testing::AssertionResult ReadsToStartOfText(int format, std::int64_t parsed, const WideString& text,
                                              int sampleRate, int frameRate, int tolerance) {
    for (int d = -tolerance; d <= tolerance; ++d) {
        const std::int64_t s = parsed + d;
        if (Format(format, s, sampleRate, frameRate) == text && Format(format, s - 1, sampleRate, frameRate) != text)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "reads back to " << parsed << ", which shows \""
                                         << Printable(Format(format, parsed, sampleRate, frameRate)) << "\"";
}

// Timecode and frame displays show whole frames (or hundredths of one), so
// their text reads back to exactly the first sample that shows it. Up to
// 2^40 samples the reader stays in 64-bit integers and is exact; beyond it,
// with a fraction or at a fractional rate, it may go through double
// precision, and to 2^50 samples it stays within one sample. A frame count
// is read as one 32-bit field, so it round-trips below 2^31 frames.
void ExpectTimecodeRoundTrips(int format, int frameRate, int sampleRate) {
    constexpr std::int64_t kExactLimit = std::int64_t{1} << 40;
    for (std::int64_t n : Positions(sampleRate, std::int64_t{1} << 50)) {
        const std::int64_t magnitude = std::llabs(n);
        if (format == kTimecodeFormat_Frames && magnitude / sampleRate * frameRate >= INT32_MAX)
            continue;
        const WideString text = Format(format, magnitude, sampleRate, frameRate);
        const std::int64_t parsed = Parse(format, text, sampleRate, frameRate);
        EXPECT_TRUE(ReadsToStartOfText(format, parsed, text, sampleRate, frameRate, magnitude <= kExactLimit ? 0 : 1))
            << "format " << format << ", " << frameRate << " fps, " << sampleRate << " Hz, position " << magnitude
            << ", \"" << Printable(text) << "\"";
        if (n < 0) {
            // A "-" only separates, so a negative position reads as its magnitude.
            EXPECT_EQ(Parse(format, Format(format, n, sampleRate, frameRate), sampleRate, frameRate), parsed) << n;
        }
    }
}

TEST(RoundTrip, SmpteAtEveryWholeAndFractionalRate) {
    for (int format : {kTimecodeFormat_SMPTE, kTimecodeFormat_SMPTEFractionalNonDrop, kTimecodeFormat_Frames,
                       kTimecodeFormat_SMPTECompactSubframes})
        for (int frameRate = 1; frameRate <= 120; ++frameRate)
            for (int sampleRate : kSampleRates)
                ExpectTimecodeRoundTrips(format, frameRate, sampleRate);
}

// Drop-frame numbering exists for multiples of 30; other rates are counted
// in units of 30 by the display but not by the reader.
TEST(RoundTrip, DropFrameAtMultiplesOfThirty) {
    for (int format : {kTimecodeFormat_SMPTEDropFrame, kTimecodeFormat_SMPTEDropFrameAlt})
        for (int frameRate : {30, 60, 90, 120})
            for (int sampleRate : kSampleRates)
                ExpectTimecodeRoundTrips(format, frameRate, sampleRate);
}

// The drop-frame frame count comes from a double formula that at an exact
// frame boundary can show one frame less; the text reads back to the start
// of the frame it shows, which is the position's frame or the one before.
TEST(RoundTrip, DropFrameCountReadsBackToTheFrameItShows) {
    for (int frameRate : {30, 60, 90, 120})
        for (int sampleRate : kSampleRates)
            for (std::int64_t n : Positions(sampleRate, std::int64_t{1} << 40)) {
                const WideString text = Format(kTimecodeFormat_FramesDropFrame, n, sampleRate, frameRate);
                const std::int64_t shown = std::wcstoll(Printable(text).c_str() + (n < 0 ? 1 : 0), nullptr, 10);
                // The count is read as one 32-bit field.
                if (shown >= INT32_MAX)
                    continue;
                const std::int64_t perFrame = std::int64_t{sampleRate} * 1001;  // samples x fps x 1000 per frame
                const std::int64_t fpsUnits = std::int64_t{frameRate} * 1000;
                const std::int64_t start = (shown * perFrame + fpsUnits - 1) / fpsUnits;
                EXPECT_EQ(Parse(kTimecodeFormat_FramesDropFrame, text, sampleRate, frameRate), start)
                    << n << " \"" << Printable(text) << "\"";
                const std::int64_t frame = std::llabs(n) * fpsUnits / perFrame;
                EXPECT_TRUE(shown == frame || shown == frame - 1) << n << " \"" << Printable(text) << "\"";
            }
}

// Milliseconds below one hour are shown to the millisecond, from one hour on
// to the hundredth of a second (both truncated); the reader rounds to the
// nearest sample, so it lands within one sample of the first one shown.
TEST(RoundTrip, DecimalClockTimeWithinOneSample) {
    for (int sampleRate : kSampleRates)
        for (std::int64_t n : Positions(sampleRate, std::int64_t{1} << 50)) {
            const WideString text = Format(kTimecodeFormat_Decimal, std::llabs(n), sampleRate, 30);
            const std::int64_t parsed = Parse(kTimecodeFormat_Decimal, text, sampleRate, 30);
            EXPECT_TRUE(ReadsToStartOfText(kTimecodeFormat_Decimal, parsed, text, sampleRate, 30, 1))
                << sampleRate << " Hz, position " << n << ", \"" << Printable(text) << "\"";
            EXPECT_EQ(Parse(kTimecodeFormat_Decimal, Format(kTimecodeFormat_Decimal, n, sampleRate, 30), sampleRate, 30),
                      parsed);
        }
}

TEST(RoundTrip, SamplesAreExact) {
    for (std::int64_t n : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{-1234567890123},
                           INT64_MAX, INT64_MIN})
        EXPECT_EQ(Parse(kTimecodeFormat_Samples, Format(kTimecodeFormat_Samples, n, 48000, 30), 48000, 30), n);
}

// The display rounds to a tenth of a millisecond: to the nearest for a
// positive position, within 0.05 ms; for a negative one the half tenth is
// added before truncation toward zero, within 0.15 ms. It shows six
// significant digits, so from 100 s on the text is the position to within
// that plus half a unit of its sixth digit. The reader lands within one
// sample of the value the text shows.
TEST(RoundTrip, MillisecondsWithinTheDisplaysSixDigits) {
    for (int sampleRate : kSampleRates)
        for (std::int64_t n : Positions(sampleRate, std::int64_t{1} << 50)) {
            const WideString text = Format(kTimecodeFormat_Milliseconds, n, sampleRate, 30);
            const double shown = std::fabs(std::wcstod(Printable(text).c_str(), nullptr));
            const std::int64_t parsed = Parse(kTimecodeFormat_Milliseconds, text, sampleRate, 30);
            EXPECT_LE(std::fabs(static_cast<double>(parsed) - shown * sampleRate / 1000.0), 1.0)
                << n << " \"" << Printable(text) << "\"";
            const double trueMs = static_cast<double>(std::llabs(n)) * 1000.0 / sampleRate;
            const double sixthDigit = trueMs >= 1.0 ? std::pow(10.0, std::floor(std::log10(trueMs)) - 5) : 0.0;
            EXPECT_LE(std::fabs(shown - trueMs), (n < 0 ? 0.15 : 0.05) + sixthDigit / 2 + 1e-9 * trueMs)
                << n << " \"" << Printable(text) << "\"";
        }
}

// The display rounds to the nearest thousandth of a beat; the reader lands
// within one sample of the value shown. Whole beats are read as a 32-bit
// field, so positions stay below 2^31 beats.
TEST(RoundTrip, BeatsWithinOneSampleOfTheThousandthShown) {
    for (double tempo : {60.0, 97.3, 120.0, 333.0})
        for (int sampleRate : kSampleRates) {
            BeatInfo beatInfo{100, tempo, 4, 4, 0.0};
            const double samplesPerBeat = sampleRate * 60.0 / tempo;
            for (std::int64_t n : Positions(sampleRate, static_cast<std::int64_t>(samplesPerBeat * 2e9))) {
                const WideString text = Format(kTimecodeFormat_Beats, n, sampleRate, 30, &beatInfo);
                const double shown = std::fabs(std::wcstod(Printable(text).c_str(), nullptr));
                const std::int64_t parsed = Parse(kTimecodeFormat_Beats, text, sampleRate, 30, &beatInfo);
                EXPECT_LE(std::fabs(static_cast<double>(parsed) - shown * samplesPerBeat), 1.0)
                    << tempo << " bpm, " << n << " \"" << Printable(text) << "\"";
                EXPECT_LE(std::fabs(shown - std::llabs(n) / samplesPerBeat), 0.0005 + 1e-6)
                    << tempo << " bpm, " << n << " \"" << Printable(text) << "\"";
            }
        }
}

// Bar, beat and tick of the text, read independently of the library, as a
// beat position from the start of bar 1 (or from 0 for a duration).
double ShownBeats(const WideString& text, const BeatInfo& b, bool isDuration) {
    long long bar = 0, beat = 0, part = 0;
    EXPECT_EQ(std::swscanf(Printable(text).c_str(), L"%lld:%lld.%lld", &bar, &beat, &part), 3) << Printable(text);
    const long long first = isDuration ? 0 : 1;
    const double fraction = b.iTicksPerBeat == -1 ? part / 1000.0 : static_cast<double>(part) / b.iTicksPerBeat;
    return static_cast<double>((bar - first) * b.iBeatsPerBar + (beat - first)) + fraction;
}

// The text reads back to the start of the tick (or, at -1 ticks per beat,
// the thousandth of a beat) that it shows, to within one sample; that tick
// holds the position, give or take the display's rounding term: half a
// thousandth of a tick, or at -1 ticks per beat half a thousandth of a beat.
TEST(RoundTrip, BarsAndBeatsToTheStartOfTheTickShown) {
    static const BeatInfo kMeters[] = {
        {100, 120.0, 4, 4, 0.0},   {4, 120.0, 3, 8, 500.0},  {960, 97.5, 7, 8, 1234.5},
        {1920, 140.0, 6, 8, 0.0},  {-1, 120.0, 4, 4, 250.0}, {-1, 88.0, 5, 4, 0.0},
        {1, 60.0, 1, 4, 0.0},      {480, 120.0, 12, 16, 10.0}, {100, 120.0, 4, 4, -333.3},
    };
    for (BeatInfo meter : kMeters)
        for (bool isDuration : {false, true})
            for (int sampleRate : kSampleRates) {
                const double beatsPerMinute = meter.iBeatUnit * meter.dTempo * 0.25;
                const double samplesPerBeat = sampleRate * 60.0 / beatsPerMinute;
                const double offset = isDuration ? 0.0 : std::floor(sampleRate * meter.dOffsetMs / 1000.0 + 0.5);
                const double unit = meter.iTicksPerBeat == -1 ? 0.001 : 1.0 / meter.iTicksPerBeat;
                // Bars are read as a 32-bit field.
                const auto limit = static_cast<std::int64_t>(samplesPerBeat * meter.iBeatsPerBar * 2e9);
                for (std::int64_t n : Positions(sampleRate, limit)) {
                    const WideString text = Format(kTimecodeFormat_BarsAndBeats, n, sampleRate, 30, &meter, isDuration);
                    const double start = ShownBeats(text, meter, isDuration) * samplesPerBeat + offset;
                    const std::int64_t parsed =
                        Parse(kTimecodeFormat_BarsAndBeats, text, sampleRate, 30, &meter, isDuration);
                    const double slack = 1.0 + std::fabs(start) * 1e-15;
                    EXPECT_LE(std::fabs(static_cast<double>(parsed) - start), slack)
                        << n << " \"" << Printable(text) << "\" " << meter.iTicksPerBeat << " ticks, " << sampleRate;
                    const double rounding = meter.iTicksPerBeat == -1 ? 0.0005 : unit * 0.0005;
                    const double early = rounding * samplesPerBeat + slack;
                    EXPECT_LE(start, static_cast<double>(n) + early) << n << " \"" << Printable(text) << "\"";
                    EXPECT_GT(start + unit * samplesPerBeat + slack, static_cast<double>(n))
                        << n << " \"" << Printable(text) << "\"";
                }
            }
}

} // namespace
