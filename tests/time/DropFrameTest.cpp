/*
 * Checks drop-frame numbering, in which frame numbers, not frames, are skipped so that the display
 * keeps up with a rate of 1000/1001 of the nominal one. One table pins DropFrameToHMSF at the
 * edges of its minute and ten-minute blocks, and another test its answer for other rates. The
 * day-long walks go through ConvertSamplesToTimecode instead and compare each text with a counter
 * that applies the skipping rule on its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>

#include "Utility/TimeConversionUtils.h"
#include "tests/time/WideText.h"

using namespace tavro::utility;

namespace {

struct Fields {
    unsigned hours, minutes, seconds, frames;
    bool operator==(const Fields&) const = default;
};

// Lets a failed comparison print the four fields in the display's own form instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Fields& f) {
    return out << f.hours << ";" << f.minutes << ";" << f.seconds << ";" << f.frames;
}

Fields Split(std::int64_t inFrames, int inFrameRate) {
    // Outputs holding other values come back overwritten.
    Fields f{77, 77, 77, 77};
    DropFrameToHMSF(inFrames, inFrameRate, f.hours, f.minutes, f.seconds, f.frames);
    return f;
}

// At 30 frames per second the first minute of each ten holds 1800 frames and the other nine 1798,
// so ten minutes hold 17982 and an hour 107892. Frame 1800 is therefore 0:01:00;02, and frame 3598
// = 1800 + 1798 opens minute 2. At 60 and 90 the counts and the skipped numbers double and triple.
// Negative counts read as their magnitude, and hours run on past 24.
TEST(DropFrameToHMSF, MinuteAndTenMinuteBlocks) {
    static const struct {
        std::int64_t frames;
        int frameRate;
        Fields fields;
    } kCases[] = {
        {0, 30, {0, 0, 0, 0}},
        {29, 30, {0, 0, 0, 29}},
        {30, 30, {0, 0, 1, 0}},
        {1799, 30, {0, 0, 59, 29}},
        {1800, 30, {0, 1, 0, 2}},
        {1801, 30, {0, 1, 0, 3}},
        {3597, 30, {0, 1, 59, 29}},
        {3598, 30, {0, 2, 0, 2}},
        {16184, 30, {0, 9, 0, 2}},
        {17981, 30, {0, 9, 59, 29}},
        {17982, 30, {0, 10, 0, 0}},
        {19781, 30, {0, 10, 59, 29}},
        {19782, 30, {0, 11, 0, 2}},
        {107891, 30, {0, 59, 59, 29}},
        {107892, 30, {1, 0, 0, 0}},
        {2697300, 30, {25, 0, 0, 0}},
        {-1800, 30, {0, 1, 0, 2}},
        {3599, 60, {0, 0, 59, 59}},
        {3600, 60, {0, 1, 0, 4}},
        {35963, 60, {0, 9, 59, 59}},
        {35964, 60, {0, 10, 0, 0}},
        {215784, 60, {1, 0, 0, 0}},
        {5399, 90, {0, 0, 59, 89}},
        {5400, 90, {0, 1, 0, 6}},
        // The magnitude of INT64_MIN, with the hours cut to 32 bits.
        {INT64_MIN, 30, {static_cast<unsigned>(85487080013854ull), 22, 16, 0}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Split(c.frames, c.frameRate), c.fields) << c.frames << " at " << c.frameRate;
}

// Drop-frame numbering exists only at multiples of 30 frames per second.
TEST(DropFrameToHMSF, RatesWithoutDropFrameGiveZeros) {
    // 0 and -30 are multiples of 30 as well, but a rate must also be positive.
    for (const int frameRate : {29, 24, 1, 0, -1, -30, INT32_MIN, 45, 50, 59, 61, 100, INT32_MAX})
        EXPECT_EQ(Split(12345, frameRate), (Fields{0, 0, 0, 0})) << frameRate;
}

// Walks every frame of 24 hours through the drop-frame display and checks
// that the numbering counts on by one, skipping exactly the dropped numbers at
// the start of each minute not divisible by ten, and nothing else.
void CheckDayOfDropFrameNumbering(int inFrameRate) {
    const unsigned unit = static_cast<unsigned>(inFrameRate) / 30;
    const unsigned dropped = 2 * unit;
    // At this sample rate every frame lasts exactly 1001 samples.
    const int sampleRate = inFrameRate * 1000;
    const std::int64_t framesPerDay = 24 * 107892 * static_cast<std::int64_t>(unit);

    Fields expected{0, 0, 0, 0};
    WideString text;
    // The end is included, so the walk also shows that the hours go on to 24 instead of wrapping
    // to 0.
    for (std::int64_t frame = 0; frame <= framesPerDay; ++frame) {
        ASSERT_TRUE(ConvertSamplesToTimecode(text, frame * 1001, sampleRate, inFrameRate, true, false, false, false,
                                             false, false, false));
        Fields shown{};
        ASSERT_EQ(std::swscanf(Text(text).c_str(), L"%u;%u;%u;%u", &shown.hours, &shown.minutes, &shown.seconds,
                               &shown.frames),
                  4)
            << Text(text);
        // Stops at the first mismatch; going on would repeat the failure for up to millions of
        // frames.
        ASSERT_EQ(shown, expected) << "frame " << frame << " shows " << Text(text);

        if (++expected.frames == 30 * unit) {
            expected.frames = 0;
            if (++expected.seconds == 60) {
                expected.seconds = 0;
                if (++expected.minutes == 60) {
                    expected.minutes = 0;
                    ++expected.hours;
                }
                if (expected.minutes % 10 != 0)
                    expected.frames = dropped;
            }
        }
    }
    // The counter has moved on once more after the last frame, 24:00:00;00, so it stands at frame
    // 1.
    EXPECT_EQ(expected, (Fields{24, 0, 0, 1}));
}

TEST(DropFrameNumbering, EveryFrameOfADayAt2997) { CheckDayOfDropFrameNumbering(30); }
TEST(DropFrameNumbering, EveryFrameOfADayAt5994) { CheckDayOfDropFrameNumbering(60); }

} // namespace
