// What a recording does to an LTC track, and what must still come out: every
// frame that is read carries the label written where it was read, the runs
// break where the timecode does, and their speeds are the speeds played.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Libltc.h"
#include "Signals.h"
#include "Timecode/Ltc.h"

namespace tavro::timecode {
namespace {

using namespace testing;

constexpr int kSampleRate = 48000;
constexpr std::int64_t kFrames = 75; // three seconds at 25 fps
constexpr std::int64_t kFrameLength = 1920;

const FrameRate kRate = Rate("25");
const Timecode kStart = At("01:00:00:00", kRate);

// The label written at a sample of the clean signal.
std::int64_t WrittenAt(double sample) { return kStart.Frames() + static_cast<std::int64_t>(sample) / kFrameLength; }

struct Row {
    const char* name;
    std::function<std::vector<float>()> signal;
    // The label written at a sample of the signal as read.
    std::function<std::int64_t(std::int64_t)> truth;
    std::vector<double> speeds; // of the runs, in order
    std::size_t framesRead;     // the fewest frames that must be read
    bool exactMap;              // TimecodeAt agrees with truth at every sample of every run
};

std::vector<float> Clean() { return Ltc(kStart, kFrames, kSampleRate); }

const std::int64_t kCleanLength = kFrames * kFrameLength;

std::vector<Row> Rows() {
    const auto same = [](std::int64_t s) { return WrittenAt(static_cast<double>(s)); };
    return {
        {"inverted polarity", [] { return Inverted(Clean()); }, same, {1.0}, 75, true},
        {"-40 dBFS", [] { return Ltc(kStart, kFrames, kSampleRate, -40.0); }, same, {1.0}, 75, true},
        {"white noise at 20 dB SNR", [] { return WithNoise(Clean(), 20.0); }, same, {1.0}, 75, true},
        {"-40 dBFS with noise at 20 dB SNR",
         [] { return WithNoise(Ltc(kStart, kFrames, kSampleRate, -40.0), 20.0, 7); },
         same,
         {1.0},
         75,
         true},
        {"5 % fast",
         [] { return AtSpeed(Clean(), 1.05); },
         [](std::int64_t s) { return WrittenAt(s * 1.05); },
         {1.05},
         75,
         false},
        {"5 % slow",
         [] { return AtSpeed(Clean(), 0.95); },
         [](std::int64_t s) { return WrittenAt(s * 0.95); },
         {0.95},
         75,
         false},
        {"10 % fast",
         [] { return AtSpeed(Clean(), 1.10); },
         [](std::int64_t s) { return WrittenAt(s * 1.10); },
         {1.10},
         75,
         false},
        {"10 % slow",
         [] { return AtSpeed(Clean(), 0.90); },
         [](std::int64_t s) { return WrittenAt(s * 0.90); },
         {0.90},
         75,
         false},
        // 200 ms from 1.5 s: the frames it touches are lost, 10 or 11 of them.
        {"200 ms dropout", [] { return WithSilence(Clean(), 72000, 9600); }, same, {1.0, 1.0}, 63, true},
        {"timecode jump",
         [] { return Joined(Ltc(kStart, 40, kSampleRate), Ltc(At("02:00:00:00", kRate), 35, kSampleRate)); },
         [](std::int64_t s) {
             return s < 40 * kFrameLength ? WrittenAt(static_cast<double>(s))
                                          : At("02:00:00:00", kRate).Frames() + (s - 40 * kFrameLength) / kFrameLength;
         },
         {1.0, 1.0},
         75,
         true},
        {"repeated frame",
         [] {
             return Joined(Ltc(kStart, 40, kSampleRate), Ltc(Timecode(kStart.Frames() + 39, kRate), 36, kSampleRate));
         },
         [](std::int64_t s) {
             return s < 40 * kFrameLength ? WrittenAt(static_cast<double>(s))
                                          : WrittenAt(static_cast<double>(s - kFrameLength));
         },
         {1.0, 1.0},
         76,
         true},
        {"reverse play",
         [] { return Reversed(Clean()); },
         [](std::int64_t s) { return WrittenAt(static_cast<double>(kCleanLength - 1 - s)); },
         {-1.0},
         75,
         true},
    };
}

TEST(LtcRobustness, EachDisturbanceGivesWhatMustComeOut) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        const std::vector<float> samples = row.signal();
        Result<LtcRecording> recording = ReadLtc(samples, testing::ReadAt(kSampleRate));
        ASSERT_TRUE(recording) << recording.error().message;
        EXPECT_EQ(recording->Rate(), kRate);

        EXPECT_GE(recording->Frames().size(), row.framesRead) << recording->Frames().size() << " frames read";
        for (const LtcFrame& frame : recording->Frames()) {
            const std::int64_t middle = (frame.firstSample + frame.lastSample) / 2;
            EXPECT_EQ(frame.timecode.Frames(), row.truth(middle)) << "frame read at " << frame.firstSample;
            if (row.exactMap) {
                // Where the signal is whole, each frame is exactly the block of samples it was written as:
                // one frame long, with its label at both ends.
                EXPECT_EQ(frame.lastSample - frame.firstSample + 1, kFrameLength)
                    << "frame read at " << frame.firstSample;
                EXPECT_EQ(row.truth(frame.firstSample), frame.timecode.Frames());
                EXPECT_EQ(row.truth(frame.lastSample), frame.timecode.Frames());
            }
            EXPECT_EQ(frame.direction, row.speeds[0] < 0 ? LtcDirection::kReverse : LtcDirection::kForward);
        }

        ASSERT_EQ(recording->Runs().size(), row.speeds.size());
        for (std::size_t r = 0; r < row.speeds.size(); ++r) {
            const LtcRun& run = recording->Runs()[r];
            SCOPED_TRACE("run " + std::to_string(r));
            if (row.exactMap) {
                EXPECT_EQ(run.speed, row.speeds[r]);
            } else {
                EXPECT_NEAR(run.speed, row.speeds[r], 0.002);
            }
            EXPECT_EQ(run.firstTimecode.Frames(), row.truth(run.firstSample));
            // Exact to the sample where the signal is whole; within one frame where it was resampled.
            const std::int64_t step = row.exactMap ? 97 : kFrameLength / 2;
            for (std::int64_t s = run.firstSample; s <= run.lastSample; s += step) {
                const std::int64_t label = recording->TimecodeAt(s).value().Frames();
                if (row.exactMap) {
                    ASSERT_EQ(label, row.truth(s)) << "at sample " << s;
                } else {
                    ASSERT_NEAR(label, row.truth(s), 1) << "at sample " << s;
                }
            }
            const Timecode middle(run.firstTimecode.Frames() + (row.speeds[r] < 0 ? -1 : 1) * run.frameCount / 2,
                                  kRate);
            const std::int64_t sample = recording->SampleOf(middle).value();
            if (row.exactMap) {
                EXPECT_EQ(row.truth(sample), middle.Frames());
                EXPECT_NE(row.truth(sample + (row.speeds[r] < 0 ? 1 : -1)), middle.Frames()) << "where it begins";
            } else {
                EXPECT_NEAR(static_cast<double>(row.truth(sample)), static_cast<double>(middle.Frames()), 1);
            }
        }
    }
}

// A generator off its clock by 100 ppm: over 20 s its frames drift 96 samples from their nominal ones,
// so the run keeps its measured speed and maps each label to where it was recorded.
TEST(LtcRobustness, ARunThatDriftsKeepsItsMeasuredSpeed) {
    constexpr double kSpeed = 1.0001;
    const std::vector<float> samples = AtSpeed(Ltc(kStart, 500, kSampleRate), kSpeed);
    const LtcRecording recording = ReadLtc(samples, testing::ReadAt(kSampleRate)).value();
    ASSERT_EQ(recording.Runs().size(), 1u);
    EXPECT_NEAR(recording.Runs()[0].speed, kSpeed, 1e-5);
    EXPECT_NE(recording.Runs()[0].speed, 1.0);
    for (std::int64_t k : {100, 300, 499}) {
        const double recorded = static_cast<double>(k * kFrameLength) / kSpeed;
        EXPECT_NEAR(static_cast<double>(recording.SampleOf(Timecode(kStart.Frames() + k, kRate)).value()), recorded,
                    2.0)
            << "frame " << k;
    }
}

TEST(LtcRobustness, TheDropoutIsInNoRun) {
    const LtcRecording recording = ReadLtc(WithSilence(Clean(), 72000, 9600), testing::ReadAt(kSampleRate)).value();
    EXPECT_EQ(recording.TimecodeAt(72000 + 4800).error().code, ErrorCode::kNotInRecording);
    EXPECT_EQ(recording.SampleOf(Timecode(kStart.Frames() + 39, kRate)).error().code, ErrorCode::kNotInRecording);
}

// Noise, hum and music under the LTC, loud enough to cost frames: never more frames lost than libltc loses
// of the same samples, and none read wrongly trusted.
TEST(LtcRobustness, UnderNoiseHumOrMusicNoFewerFramesThanLibltc) {
    const auto added = [](std::vector<float> signal, const std::vector<float>& sound) {
        for (std::size_t i = 0; i < signal.size(); ++i)
            signal[i] += sound[i];
        return signal;
    };
    for (int sampleRate : {44100, 96000}) {
        const std::vector<float> clean = Ltc(kStart, 50, sampleRate);
        const std::size_t n = clean.size();
        const struct {
            const char* what;
            std::vector<float> samples;
        } cases[] = {
            {"white noise at 9 dB SNR", WithNoise(clean, 9.0, 11)},
            {"white noise at 6 dB SNR", WithNoise(clean, 6.0, 12)},
            {"pink noise at -14 dBFS", added(clean, PinkNoise(n, -14, 13))},
            {"hum at -10 dBFS", added(clean, Hum(n, sampleRate, -10, 14))},
            {"music at -18 dBFS", added(clean, Music(n, sampleRate, -18, 15))},
            {"music at -14 dBFS", added(clean, Music(n, sampleRate, -14, 16))},
        };
        const double frameLength = sampleRate / 25.0;
        const auto truth = [&](double sample) {
            return kStart.Frames() + static_cast<std::int64_t>((sample + frameLength / 2) / frameLength);
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(sampleRate) + " Hz");
            int ours = 0;
            Result<LtcRecording> recording = ReadLtc(c.samples, testing::ReadAt(sampleRate, kRate));
            for (const LtcFrame& frame : recording ? recording->Frames() : std::vector<LtcFrame>{}) {
                const bool right = frame.timecode.Frames() == truth(static_cast<double>(frame.firstSample));
                ours += right;
                EXPECT_TRUE(right || frame.suspect) << "a frame read wrongly at " << frame.firstSample;
            }
            int peer = 0;
            for (LTCFrameExt frame : LibltcFrames(c.samples, sampleRate, 25.0)) {
                SMPTETimecode time;
                ltc_frame_to_time(&time, &frame.ltc, 0);
                const std::int64_t label = ((time.hours * 60 + time.mins) * 60 + time.secs) * 25 + time.frame;
                peer += label == truth(static_cast<double>(frame.off_start));
            }
            EXPECT_GE(ours, peer);
        }
    }
}

// A frame ends where its last bit does when the signal stops after it, whatever follows: its first and
// last samples are where it was written, and the sample after it has no timecode unless LTC goes on there.
TEST(LtcSignalStop, FramesEndWhereTheSignalEndsWhateverFollows) {
    constexpr std::size_t kSecond = kSampleRate;
    const std::vector<float> twenty = Ltc(kStart, 20, kSampleRate);
    const std::int64_t end = 20 * kFrameLength;
    const struct {
        const char* what;
        std::vector<float> after;
        bool ltcFollows; // the samples after the frames are LTC of another run
    } cases[] = {
        {"silence", std::vector<float>(kSecond, 0.0f), false},
        {"white noise at -40 dBFS", WhiteNoise(kSecond, -40, 3), false},
        {"white noise at -20 dBFS", WhiteNoise(kSecond, -20, 4), false},
        {"pink noise at -30 dBFS", PinkNoise(kSecond, -30, 5), false},
        {"hum at -30 dBFS", Hum(kSecond, kSampleRate, -30, 6), false},
        {"music at -20 dBFS", Music(kSecond, kSampleRate, -20, 7), false},
        {"a cut to other LTC", Ltc(At("05:00:00:00", kRate), 10, kSampleRate), true},
        {"a cut to other LTC of opposite polarity", Inverted(Ltc(At("05:00:00:00", kRate), 10, kSampleRate)), true},
        {"nothing: the recording ends", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LtcRecording recording = ReadLtc(Joined(twenty, c.after), testing::ReadAt(kSampleRate)).value();
        ASSERT_GE(recording.Frames().size(), 20u);
        for (std::int64_t k = 0; k < 20; ++k) {
            const LtcFrame& frame = recording.Frames()[static_cast<std::size_t>(k)];
            EXPECT_EQ(frame.timecode.Frames(), kStart.Frames() + k);
            EXPECT_EQ(frame.firstSample, k * kFrameLength) << "frame " << k;
            EXPECT_EQ(frame.lastSample, (k + 1) * kFrameLength - 1) << "frame " << k;
            EXPECT_FALSE(frame.suspect);
        }
        EXPECT_EQ(recording.Runs().front().lastSample, end - 1);
        EXPECT_EQ(recording.TimecodeAt(end - 1).value().Frames(), kStart.Frames() + 19);
        if (c.ltcFollows)
            EXPECT_EQ(recording.TimecodeAt(end).value(), At("05:00:00:00", kRate));
        else
            EXPECT_EQ(recording.TimecodeAt(end).error().code, ErrorCode::kNotInRecording);
    }
}

// LTC that stops on a frame boundary and resumes: the frames on both sides of the gap are where they were
// written, the gap is in no run, and each timecode maps to where it was recorded (forward and in reverse).
TEST(LtcSignalStop, LtcResumingAfterAGapIsPlacedOnBothSides) {
    const std::int64_t gap = kSampleRate / 2;
    const std::vector<float> before = Ltc(kStart, 10, kSampleRate);
    const std::vector<float> after = Ltc(Timecode(kStart.Frames() + 10, kRate), 10, kSampleRate);
    const std::vector<float> forward = Joined(Joined(before, std::vector<float>(gap, 0.0f)), after);
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "reverse" : "forward");
        const std::vector<float> samples = reverse ? Reversed(forward) : forward;
        const auto length = static_cast<std::int64_t>(samples.size());
        const LtcRecording recording = ReadLtc(samples, testing::ReadAt(kSampleRate)).value();
        ASSERT_EQ(recording.Frames().size(), 20u);
        ASSERT_EQ(recording.Runs().size(), 2u);
        for (std::int64_t k = 0; k < 20; ++k) {
            // Where frame k was written in the forward signal, and so where it is in this one.
            const std::int64_t first = k * kFrameLength + (k >= 10 ? gap : 0);
            const std::int64_t last = first + kFrameLength - 1;
            const LtcFrame& frame = recording.Frames()[static_cast<std::size_t>(reverse ? 19 - k : k)];
            EXPECT_EQ(frame.timecode.Frames(), kStart.Frames() + k);
            EXPECT_EQ(frame.firstSample, reverse ? length - 1 - last : first) << "frame " << k;
            EXPECT_EQ(frame.lastSample, reverse ? length - 1 - first : last) << "frame " << k;
        }
        const std::int64_t frameNine = reverse ? length - 10 * kFrameLength : 9 * kFrameLength;
        EXPECT_EQ(recording.SampleOf(Timecode(kStart.Frames() + 9, kRate)).value(),
                  reverse ? frameNine + kFrameLength - 1 : frameNine);
        EXPECT_EQ(recording.TimecodeAt(reverse ? length - 1 - 10 * kFrameLength : 10 * kFrameLength).error().code,
                  ErrorCode::kNotInRecording);
    }
}

} // namespace
} // namespace tavro::timecode
