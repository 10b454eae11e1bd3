// What a reading trusts: a frame misread (bits turned in the signal) is
// suspect and answers nothing, a run carries on over it with its own labels,
// and a frame that no neighbour follows makes no run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Signals.h"
#include "Timecode/Ltc.h"

namespace tavro::timecode {
namespace {

using namespace testing;

constexpr int kSampleRate = 48000;
constexpr std::size_t kFrameLength = 1920; // 25 fps
constexpr std::int64_t kFrames = 30;

const FrameRate kRate = Rate("25");
const Timecode kStart = At("01:00:00:00", kRate);

// The 30 frames with the bits given turned in frame `frame`.
std::vector<float> Misread(std::size_t frame, std::initializer_list<int> bits) {
    std::vector<float> samples = Ltc(kStart, kFrames, kSampleRate);
    for (int bit : bits)
        samples = WithBitToggled(std::move(samples), frame * kFrameLength, kFrameLength, bit);
    return samples;
}

TEST(LtcTrust, AMisreadFrameIsSuspectAndTheRunCarriesOnOverIt) {
    const struct {
        const char* what;
        std::vector<float> samples;
        std::vector<std::size_t> misread; // the frames that must be suspect
    } cases[] = {
        // Bit 4 is a user bit: the parity is odd.
        {"odd parity", Misread(10, {4}), {10}},
        // Bit 0 (frame units) and a user bit: even parity, label 01:00:00:11, other user bits.
        {"a label that follows neither neighbour", Misread(10, {0, 4}), {10}},
        // Two user bits: even parity, the label right, user bits unlike both neighbours'.
        {"user bits unlike both neighbours", Misread(10, {4, 5}), {10}},
        // The colour-frame flag and a user bit: as lossy coding leaves a frame now and then.
        {"flags unlike both neighbours", Misread(10, {11, 12}), {10}},
        {"two frames in a row", WithBitToggled(Misread(10, {0, 4}), 11 * kFrameLength, kFrameLength, 1), {10, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LtcRecording recording = ReadLtc(c.samples, ReadAt(kSampleRate)).value();
        ASSERT_EQ(recording.Frames().size(), static_cast<std::size_t>(kFrames));
        for (std::size_t k = 0; k < recording.Frames().size(); ++k) {
            const LtcFrame& frame = recording.Frames()[k];
            const bool misread = std::find(c.misread.begin(), c.misread.end(), k) != c.misread.end();
            EXPECT_EQ(frame.suspect, misread) << "frame " << k;
            // Every frame of a run at exact speed is where its label in the run says.
            EXPECT_EQ(frame.firstSample, static_cast<std::int64_t>(k * kFrameLength)) << "frame " << k;
        }
        ASSERT_EQ(recording.Runs().size(), 1u);
        EXPECT_EQ(recording.Runs()[0].frameCount, kFrames);
        EXPECT_EQ(recording.Runs()[0].speed, 1.0);
        for (std::size_t k : c.misread) {
            // The samples of a misread frame carry the run's label, not the one read.
            const auto middle = static_cast<std::int64_t>(k * kFrameLength + kFrameLength / 2);
            EXPECT_EQ(recording.TimecodeAt(middle).value(),
                      Timecode(kStart.Frames() + static_cast<std::int64_t>(k), kRate));
            const Timecode read = recording.Frames()[k].timecode;
            if (read.Frames() != kStart.Frames() + static_cast<std::int64_t>(k)) {
                EXPECT_EQ(recording.SampleOf(read).value(),
                          static_cast<std::int64_t>(kFrameLength) * (read.Frames() - kStart.Frames()))
                    << "a misread label maps to where that label is in the run";
            }
        }
    }
}

TEST(LtcTrust, AFrameThatNoNeighbourFollowsMakesNoRun) {
    const std::vector<float> silence(kSampleRate / 2, 0.0f);
    const struct {
        const char* what;
        std::vector<float> samples;
        std::size_t runs;
    } cases[] = {
        {"one frame alone", Joined(Joined(silence, Ltc(kStart, 1, kSampleRate)), silence), 0},
        {"one frame between two runs",
         Joined(Joined(Joined(Ltc(kStart, 10, kSampleRate), silence), Ltc(At("07:00:00:00", kRate), 1, kSampleRate)),
                Joined(silence, Ltc(At("02:00:00:00", kRate), 10, kSampleRate))),
         2},
        // An edit: the frame after the jump follows the ones after it, so both runs are trusted.
        {"a jump", Joined(Ltc(kStart, 10, kSampleRate), Ltc(At("05:00:00:00", kRate), 10, kSampleRate)), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LtcRecording recording = ReadLtc(c.samples, ReadAt(kSampleRate, kRate)).value();
        EXPECT_EQ(recording.Runs().size(), c.runs);
        std::size_t inRuns = 0;
        for (const LtcRun& run : recording.Runs())
            inRuns += static_cast<std::size_t>(run.frameCount);
        std::size_t suspect = 0;
        for (const LtcFrame& frame : recording.Frames()) {
            suspect += frame.suspect;
            if (frame.suspect) {
                EXPECT_EQ(recording.TimecodeAt((frame.firstSample + frame.lastSample) / 2).error().code,
                          ErrorCode::kNotInRecording);
                EXPECT_EQ(recording.SampleOf(frame.timecode).error().code, ErrorCode::kNotInRecording);
            }
        }
        EXPECT_EQ(inRuns + suspect, recording.Frames().size()) << "every frame in a run or suspect";
    }
}

} // namespace
} // namespace tavro::timecode
