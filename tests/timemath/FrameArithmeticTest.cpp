// The exact arithmetic under the timecode displays, without text: frames of
// a sample, the first sample of a frame, and drop-frame labels both ways.
#include <gtest/gtest.h>

#include <cstdint>

#include "TimeMath/DropFrame.h"
#include "TimeMath/Smpte.h"

using namespace tavro::timemath;

namespace {

// Checks the exact conversions between sample positions, frame numbers and drop-frame label
// fields. Fixed tables pin values at the edges, such as quotients past 64 bits and frame starts
// held at the int64 limits, and sweeps run a conversion against its inverse. A frame number goes
// through FirstSampleOfFrame and back through FramesOfSamples; a count goes through SplitDropFrame
// and back through FramesOfDropFrameLabel. The tests share no state.
TEST(FrameArithmetic, FramesOfSamplesAndTheirFirstSamples) {
    static const struct {
        std::uint64_t samples;
        int sampleRate, frameRate;
        bool fractional;
        // The remainder is in units of the divisor: the sample rate, or 1001 times it when
        // fractional. For 1602 samples, 1602 * 30 * 1000 = 48060000 over 48000 * 1001 = 48048000
        // gives frame 1 with 12000 left.
        std::uint64_t frame, remainder;
    } kCases[] = {
        {0, 48000, 30, false, 0, 0},
        {1599, 48000, 30, false, 0, 47970},
        {1600, 48000, 30, false, 1, 0},
        {1601, 48000, 30, true, 0, 48030000},
        {1602, 48000, 30, true, 1, 12000},
        {48048, 48000, 30, true, 30, 0},
        {44100, 44100, 24, true, 23, 43085700},
    };
    for (const auto& c : kCases) {
        const WideQuotient q = FramesOfSamples(c.samples, c.sampleRate, c.frameRate, c.fractional);
        EXPECT_EQ(static_cast<std::uint64_t>(q.quotient), c.frame) << c.samples;
        EXPECT_EQ(q.remainder, c.remainder) << c.samples;
    }
    // Beyond 64 bits the count stays exact.
    const WideQuotient huge = FramesOfSamples(UINT64_MAX, 1, 120, false);
    EXPECT_TRUE(huge.quotient == static_cast<unsigned __int128>(UINT64_MAX) * 120);

    static const struct {
        std::int64_t frame;
        int sampleRate, frameRate;
        bool fractional;
        // The start is rounded up to a whole sample. With 1000/1001, frame 1 begins at 1601.6, so
        // 1602, and frame -1 at -1601.6, so -1601. Results beyond int64 stop at its limits.
        std::int64_t first;
    } kStarts[] = {
        {0, 48000, 30, false, 0},
        {1, 48000, 30, false, 1600},
        {1, 48000, 30, true, 1602},
        {30, 48000, 30, true, 48048},
        {-1, 48000, 30, true, -1601},
        {1, 44100, 24, true, 1840},
        {INT64_MAX, 48000, 1, false, INT64_MAX},
        {INT64_MIN, 48000, 1, false, INT64_MIN},
    };
    for (const auto& c : kStarts)
        EXPECT_EQ(FirstSampleOfFrame(c.frame, c.sampleRate, c.frameRate, c.fractional), c.first) << c.frame;
}

// Every first sample shows its frame, and the sample before it the frame
// before, over rates with and without 1000/1001.
TEST(FrameArithmetic, AFrameStartsAtItsFirstSample) {
    for (const int sampleRate : {8000, 11025, 44100, 48000, 96000, 384000})
        for (const int frameRate : {1, 23, 24, 25, 30, 60, 120})
            for (const bool fractional : {false, true})
                for (std::int64_t frame = 1; frame < 5000; frame += 7) {
                    const std::int64_t first = FirstSampleOfFrame(frame, sampleRate, frameRate, fractional);
                    const auto at = [&](std::int64_t s) {
                        return static_cast<std::int64_t>(
                            FramesOfSamples(static_cast<std::uint64_t>(s), sampleRate, frameRate, fractional).quotient);
                    };
                    ASSERT_EQ(at(first), frame) << sampleRate << " " << frameRate << " " << frame;
                    // The check above would accept any sample inside the frame; this one pins the
                    // start. It needs at least one sample per frame, and even 8000 samples over
                    // 120 frames gives about 66.
                    ASSERT_EQ(at(first - 1), frame - 1) << sampleRate << " " << frameRate << " " << frame;
                }
}

TEST(DropFrameLabels, ExistAndCountBackToTheirFrames) {
    for (const std::uint64_t unit : {1u, 2u, 4u}) {
        // A day and a bit, so that the hours wrap past 24 too.
        const std::uint64_t frames = 107892 * unit * 25;
        // An hour holds 107892 * unit frames, which is 108000 less two labels in each of 54
        // minutes, times the unit. Unit 1 visits every frame, the larger units every seventh.
        for (std::uint64_t frame = 0; frame < frames; frame += unit == 1 ? 1 : 7) {
            const DropFrameFields f = SplitDropFrame(frame, unit);
            ASSERT_TRUE(DropFrameLabelExists(f.minutes, f.seconds, f.frames, unit)) << frame;
            ASSERT_TRUE(FramesOfDropFrameLabel(f.hours, f.minutes, f.seconds, f.frames, unit) == frame) << frame;
        }
    }
    // Counts either side of 64 bits, where the split changes its width.
    const unsigned __int128 k2To64 = static_cast<unsigned __int128>(1) << 64;
    // 71582788 is the largest unit whose 30 * unit frames per second, 2147483640, still fits a
    // 32-bit int.
    for (const std::uint64_t unit : {1u, 3u, 71582788u})
        for (const unsigned __int128 frame :
             {k2To64 - 1, k2To64, k2To64 + 17982 * unit - 1, k2To64 * 12345 + 1800 * unit + 1}) {
            const DropFrameFields f = SplitDropFrame(frame, unit);
            ASSERT_TRUE(DropFrameLabelExists(f.minutes, f.seconds, f.frames, unit)) << unit;
            ASSERT_TRUE(FramesOfDropFrameLabel(f.hours, f.minutes, f.seconds, f.frames, unit) == frame) << unit;
        }
    static const struct {
        std::uint64_t minutes, seconds, frames, unit;
        bool exists;
        // Minute 10 skips nothing itself, so it starts at 10 * 1800 - 9 * 2 = 17982. At unit 2 a
        // minute skips four labels, so frame 3 is missing and frame 4 counts 3600.
        std::uint64_t count; // a skipped label counts as its minute's first frame
    } kCases[] = {
        {0, 0, 0, 1, true, 0},    {1, 0, 0, 1, false, 1800},  {1, 0, 1, 1, false, 1800},
        {1, 0, 2, 1, true, 1800}, {10, 0, 0, 1, true, 17982}, {11, 0, 1, 1, false, 17982 + 1800},
        {1, 1, 0, 1, true, 1828}, {1, 0, 3, 2, false, 3600},  {1, 0, 4, 2, true, 3600},
        {60, 0, 0, 1, false, 0},  {0, 60, 0, 1, false, 0},    {0, 0, 30, 1, false, 0},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(DropFrameLabelExists(c.minutes, c.seconds, c.frames, c.unit), c.exists)
            << c.minutes << ";" << c.seconds << ";" << c.frames;
        // The last three rows have a field out of range, so they are tested for existence only and
        // their count is not used.
        if (c.minutes < 60 && c.seconds < 60 && c.frames < 30 * c.unit) {
            EXPECT_TRUE(FramesOfDropFrameLabel(0, c.minutes, c.seconds, c.frames, c.unit) == c.count)
                << c.minutes << ";" << c.seconds << ";" << c.frames;
        }
    }
}

} // namespace
