// Writing LTC and reading it back from buffers: every frame, where it was
// written, with its label, flags and user bits, and the map between them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Signals.h"
#include "Timecode/Ltc.h"

namespace tavro::timecode {
namespace {

using testing::At;
using testing::Ltc;
using testing::Rate;

// One rate and the label to start from, both as text that Rate and At parse. A drop-frame start is
// written with a semicolon before the frames, as in 00:59:59;00.
struct RoundTripCase {
    const char* rate;
    const char* start;
};

// Each start is one nominal second before the hour, so 60 frames carry the label over 01:00:00.
// For 29.97df no labels are skipped there, because minute 0 is a ten-minute boundary.
const RoundTripCase kRates[] = {
    {"24", "00:59:59:00"},    {"25", "00:59:59:00"}, {"29.97df", "00:59:59;00"},
    {"29.97", "00:59:59:00"}, {"30", "00:59:59:00"}, {"23.976", "00:59:59:00"},
};
// 44.1, 48 and 96 kHz, and the ends of the range: at 8 and 11.025 kHz a half bit is two or three samples.
const int kSampleRates[] = {8000, 11025, 44100, 48000, 96000, 192000};

// Two seconds from 00:59:59: the seconds and frame numbers wrap, so the rate is found from the signal.
TEST(LtcRoundTrip, EveryRateAndSampleRateGivesBackEveryFrameWhereItWasWritten) {
    constexpr std::int64_t kFrames = 60;
    for (const RoundTripCase& c : kRates) {
        for (int sampleRate : kSampleRates) {
            SCOPED_TRACE(std::string(c.rate) + " fps at " + std::to_string(sampleRate) + " Hz");
            const FrameRate rate = Rate(c.rate);
            const Timecode start = At(c.start, rate);
            const std::vector<float> samples = Ltc(start, kFrames, sampleRate);
            // No frame rate is passed, so the reader has to tell close pairs such as 24 and
            // 23.976, or 30 and 29.97, apart by itself.
            Result<LtcRecording> recording = ReadLtc(samples, testing::ReadAt(sampleRate));
            // A failed ASSERT leaves the whole test, not just this combination, so the rates and
            // sample rates after it are not tried. It has to come before the first use of
            // recording->.
            ASSERT_TRUE(recording) << recording.error().message;
            EXPECT_EQ(recording->Rate(), rate);
            // The loop below indexes Frames() up to kFrames - 1, so the count must hold before it
            // starts.
            ASSERT_EQ(recording->Frames().size(), static_cast<std::size_t>(kFrames));
            // FirstSample counts from label zero, while the buffer begins at the start label.
            // Subtracting this origin turns label positions into buffer indexes.
            const std::int64_t origin = start.FirstSample(sampleRate).value();
            for (std::int64_t k = 0; k < kFrames; ++k) {
                const LtcFrame& frame = recording->Frames()[static_cast<std::size_t>(k)];
                const Timecode written(start.Frames() + k, rate);
                // The position comes from the label, not from k times a fixed length, because a
                // frame need not be a whole number of samples. At 29.97 fps and 44.1 kHz it is
                // about 1471.47, so frames are 1471 or 1472 samples long.
                const std::int64_t first = written.FirstSample(sampleRate).value() - origin;
                // The end is taken from the next label, so the frames tile the buffer with no gap
                // or overlap. At 25 fps and 48 kHz frame 0 is samples 0 to 1919 and frame 1 begins
                // at 1920.
                const std::int64_t next =
                    Timecode(start.Frames() + k + 1, rate).FirstSample(sampleRate).value() - origin;
                EXPECT_EQ(frame.timecode, written) << "frame " << k;
                // A frame's edges are the transitions that bound it, or the first sample of the signal.
                EXPECT_EQ(frame.firstSample, first) << "frame " << k;
                EXPECT_EQ(frame.lastSample, next - 1) << "frame " << k;
                EXPECT_EQ(frame.direction, LtcDirection::kForward);
                EXPECT_EQ(frame.dropFrameFlag, rate.IsDropFrame());
            }
            ASSERT_EQ(recording->Runs().size(), 1u);
            const LtcRun& run = recording->Runs()[0];
            EXPECT_EQ(run.firstSample, 0);
            // lastSample is inclusive, hence the size less one: the run must reach the very end of
            // the buffer, although no transition follows the last frame.
            EXPECT_EQ(run.lastSample, static_cast<std::int64_t>(samples.size()) - 1);
            EXPECT_EQ(run.firstTimecode, start);
            EXPECT_EQ(run.lastTimecode, Timecode(start.Frames() + kFrames - 1, rate));
            // Compared without a tolerance: even where frame lengths alternate by a sample, the
            // run must come out at exactly 1.
            EXPECT_EQ(run.speed, 1.0);
            // The map both ways, exact at and beside every frame edge.
            for (std::int64_t k = 1; k < kFrames; ++k) {
                // k begins at 1 because the check at first - 1 would ask for sample -1 for frame
                // 0, and that lies outside the recording.
                const Timecode label(start.Frames() + k, rate);
                const std::int64_t first = label.FirstSample(sampleRate).value() - origin;
                EXPECT_EQ(recording->SampleOf(label).value(), first);
                EXPECT_EQ(recording->TimecodeAt(first).value(), label);
                EXPECT_EQ(recording->TimecodeAt(first - 1).value(), Timecode(label.Frames() - 1, rate));
            }
        }
    }
}

TEST(LtcRoundTrip, FlagsAndUserBitsComeBackAsWritten) {
    // All zeros and all ones show stuck bits but not a wrong order. 0x12345678 and 0x9ABCDEF0 have
    // eight different digits, and 0x0000000F and 0xF0000000 fill only the lowest or the highest
    // one, so swapped or reversed digits would show.
    const struct {
        const char* rate;
        std::uint32_t userBits;
        bool colourFrame;
    } cases[] = {
        {"25", 0x00000000u, false}, {"25", 0xFFFFFFFFu, true}, {"29.97df", 0x12345678u, true},
        {"30", 0x9ABCDEF0u, false}, {"24", 0x0000000Fu, true}, {"23.976", 0xF0000000u, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        LtcWriteSettings settings = testing::WriteAt(48000, Rate(c.rate));
        settings.userBits = c.userBits;
        settings.colourFrame = c.colourFrame;
        const std::vector<float> samples = GenerateLtc(Timecode(0, settings.frameRate), 10, settings).value();
        // The rate is passed to the reader here, so this test does not rest on the rate being
        // found from ten frames.
        Result<LtcRecording> recording = ReadLtc(samples, testing::ReadAt(48000, settings.frameRate));
        ASSERT_TRUE(recording);
        ASSERT_EQ(recording->Frames().size(), 10u);
        // The settings hold one user-bits word and one colour flag for the whole signal, so every
        // frame must give back the same values.
        for (const LtcFrame& frame : recording->Frames()) {
            EXPECT_EQ(frame.userBits, c.userBits);
            EXPECT_EQ(frame.colourFrameFlag, c.colourFrame);
            EXPECT_EQ(frame.dropFrameFlag, settings.frameRate.IsDropFrame());
        }
    }
}

// Labels as read back, across the drop-frame minute (two labels skipped) and ten-minute (none skipped)
// boundaries and across midnight, where LTC carries on from 00:00:00:00.
TEST(LtcRoundTrip, DropFrameNumberingAcrossMinutesTenMinutesAndMidnight) {
    const FrameRate df = Rate("29.97df");
    const struct {
        const char* start;
        // The expected labels also set how many frames are written, so adding a label to a row
        // lengthens its signal. From 00:00:59;28 four frames give ;28 and ;29, then 00:01:00;02
        // and ;03, since ;00 and ;01 of that minute do not exist.
        std::vector<std::string> labels;
    } cases[] = {
        {"00:00:59;28", {"00:00:59;28", "00:00:59;29", "00:01:00;02", "00:01:00;03"}},
        {"00:09:59;28", {"00:09:59;28", "00:09:59;29", "00:10:00;00", "00:10:00;01", "00:10:00;02"}},
        {"00:19:59;29", {"00:19:59;29", "00:20:00;00", "00:20:00;01"}},
        {"01:00:59;29", {"01:00:59;29", "01:01:00;02"}},
        {"23:59:59;28", {"23:59:59;28", "23:59:59;29", "00:00:00;00", "00:00:00;01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const Timecode start = At(c.start, df);
        const std::vector<float> samples = Ltc(start, static_cast<std::int64_t>(c.labels.size()), 48000);
        Result<LtcRecording> recording = ReadLtc(samples, testing::ReadAt(48000, df));
        ASSERT_TRUE(recording);
        std::vector<std::string> labels;
        for (const LtcFrame& frame : recording->Frames())
            labels.push_back(frame.timecode.ToString());
        // Comparing the vectors checks the number of frames as well as each label, so a missing or
        // extra frame fails here too.
        EXPECT_EQ(labels, c.labels);
        // Neither the two skipped labels nor the step from 23:59:59;29 to 00:00:00;00 may split
        // the run.
        EXPECT_EQ(recording->Runs().size(), 1u) << "the numbering is continuous";
    }
}

// Pushing a signal in pieces gives exactly what the whole buffer gives: every frame, run and warning, on
// clean and damaged signals, over seeded random splits (pieces of one sample to several frames).
TEST(LtcRoundTrip, ReadingInPiecesGivesExactlyWhatTheWholeBufferGives) {
    const FrameRate rate = Rate("25");
    const std::vector<float> clean = Ltc(At("10:00:00:00", rate), 50, 48000);
    // The clean signal is 50 frames of 1920 samples, 96000 in all. The first dropout, 700 samples
    // from 20000, falls inside frame 10; the second, 3000 samples from 50011, spoils parts of
    // frames 26 and 27.
    const struct {
        const char* what;
        std::vector<float> samples;
    } signals[] = {
        {"clean", clean},
        {"noise at 12 dB SNR", testing::WithNoise(clean, 12.0, 3)},
        {"noise at 6 dB SNR", testing::WithNoise(clean, 6.0, 4)},
        {"dropouts", testing::WithSilence(testing::WithSilence(clean, 20000, 700), 50011, 3000)},
        {"3 % slow with noise", testing::WithNoise(testing::AtSpeed(clean, 0.97), 15.0, 5)},
        {"reverse with noise", testing::WithNoise(testing::Reversed(clean), 10.0, 6)},
        {"after hiss", testing::Joined(testing::WhiteNoise(30000, -50, 7), clean)},
    };
    // One generator serves every signal and split in turn, so adding or moving a signal changes
    // the pieces of those after it. The seed makes runs repeatable, but another standard library
    // may draw other sizes from the same seed.
    std::mt19937 generator(42);
    for (const auto& signal : signals) {
        SCOPED_TRACE(signal.what);
        const LtcRecording whole = ReadLtc(signal.samples, testing::ReadAt(48000)).value();
        // A half bit is 12 samples here, so the odd splits, with pieces of up to 20, cut through
        // bits and half bits. The even ones take up to 9000 samples, more than four frames at a
        // time.
        for (int split = 0; split < 8; ++split) {
            // Short pieces in some splits, long ones in others.
            std::uniform_int_distribution<std::size_t> piece(1, split % 2 ? 20 : 9000);
            // The reader carries its state from one Push to the next, so each split needs a new
            // one.
            LtcReader reader = LtcReader::Make(testing::ReadAt(48000)).value();
            for (std::size_t i = 0; i < signal.samples.size();) {
                // The last piece is cut to what is left, since subspan must not reach past the
                // end. A piece is at least one sample, so the loop always advances.
                const std::size_t count = std::min(piece(generator), signal.samples.size() - i);
                reader.Push(std::span<const float>(signal.samples).subspan(i, count));
                i += count;
            }
            const LtcRecording pieces = reader.Finish().value();
            ASSERT_EQ(pieces.Frames().size(), whole.Frames().size());
            for (std::size_t i = 0; i < pieces.Frames().size(); ++i) {
                const LtcFrame& a = pieces.Frames()[i];
                const LtcFrame& b = whole.Frames()[i];
                // Even damaged frames must match in all these fields, suspect included. They share
                // one check, so a failure names the frame but not the field that differs.
                EXPECT_TRUE(a.timecode == b.timecode && a.userBits == b.userBits && a.firstSample == b.firstSample &&
                            a.lastSample == b.lastSample && a.direction == b.direction && a.suspect == b.suspect &&
                            a.dropFrameFlag == b.dropFrameFlag && a.colourFrameFlag == b.colourFrameFlag)
                    << "frame " << i;
            }
            ASSERT_EQ(pieces.Runs().size(), whole.Runs().size());
            for (std::size_t i = 0; i < pieces.Runs().size(); ++i) {
                const LtcRun& a = pieces.Runs()[i];
                const LtcRun& b = whole.Runs()[i];
                // Speeds are compared with ==, so the reader's arithmetic must not depend on where
                // the pieces were cut; a different order of summing could already break this.
                EXPECT_TRUE(a.firstSample == b.firstSample && a.lastSample == b.lastSample &&
                            a.firstTimecode == b.firstTimecode && a.lastTimecode == b.lastTimecode &&
                            a.frameCount == b.frameCount && a.speed == b.speed && a.direction == b.direction)
                    << "run " << i;
            }
        }
    }
}

TEST(LtcRoundTrip, StreamedBlocksAreTheWholeSignal) {
    const FrameRate rate = Rate("29.97df");
    // Ten frames before the minute, so the 40 frames cross the skipped labels. At 44.1 kHz the
    // frame length is not whole either, and the blocks must still join without a lost or doubled
    // sample.
    const Timecode start = At("00:00:59;20", rate);
    const LtcWriteSettings settings = testing::WriteAt(44100, rate);
    const std::vector<float> whole = GenerateLtc(start, 40, settings).value();
    std::vector<float> streamed;
    // The sink appends each block as it arrives, so order matters as well as content. Returning an
    // empty Status tells the writer to go on.
    ASSERT_TRUE(GenerateLtc(start, 40, settings, [&](std::span<const float> block) {
        streamed.insert(streamed.end(), block.begin(), block.end());
        return Status{};
    }));
    EXPECT_EQ(streamed, whole);
    // The level is the peak of the signal.
    float peak = 0;
    for (float x : whole)
        peak = std::max(peak, std::abs(x));
    // WriteAt leaves the level at its default, so this also pins that default to -6 dBFS. The peak
    // is then about 0.501, and the tolerance admits roughly 0.498 to 0.504.
    EXPECT_NEAR(20 * std::log10(peak), -6.0, 0.05);
}

TEST(LtcRoundTrip, ASinkThatFailsEndsTheWriting) {
    const FrameRate rate = Rate("25");
    int calls = 0;
    // The lambda spells out Status as its return type, since a body that returns only an Error
    // would otherwise deduce Error.
    Status status =
        GenerateLtc(Timecode(0, rate), 100, testing::WriteAt(48000, rate), [&](std::span<const float>) -> Status {
            ++calls;
            return Error{ErrorCode::kAudioFile, "disk full", {}};
        });
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().message, "disk full");
    // The signal would last four seconds, yet the sink is called once: after a failure no further
    // block is offered, and the sink's own error comes back.
    EXPECT_EQ(calls, 1);
}

TEST(LtcSettings, WritingRefusesWhatLtcCannotCarry) {
    const FrameRate r25 = Rate("25");
    const struct {
        const char* what;
        Timecode start;
        std::int64_t frames;
        int sampleRate;
        // The rate for the settings, kept apart from the one the start carries. The 50 and 59.94df
        // rows set both alike, so the refusal is for the rate itself; only the row that starts at
        // 24 makes them differ.
        FrameRate rate;
        double level;
        ErrorCode code;
    } cases[] = {
        {"sample rate too low", Timecode(0, r25), 1, 7999, r25, -6, ErrorCode::kBadSampleRate},
        {"sample rate too high", Timecode(0, r25), 1, 768001, r25, -6, ErrorCode::kBadSampleRate},
        {"50 fps", Timecode(0, Rate("50")), 1, 48000, Rate("50"), -6, ErrorCode::kBadFrameRate},
        {"59.94df", Timecode(0, Rate("59.94df")), 1, 48000, Rate("59.94df"), -6, ErrorCode::kBadFrameRate},
        {"start at another rate", Timecode(0, Rate("24")), 1, 48000, r25, -6, ErrorCode::kBadFrameRate},
        {"level above 0 dBFS", Timecode(0, r25), 1, 48000, r25, 0.5, ErrorCode::kBadSettings},
        {"level NaN", Timecode(0, r25), 1, 48000, r25, std::nan(""), ErrorCode::kBadSettings},
        {"level below -96", Timecode(0, r25), 1, 48000, r25, -97, ErrorCode::kBadSettings},
        {"negative count", Timecode(0, r25), -1, 48000, r25, -6, ErrorCode::kBadSettings},
        {"range beyond 64 bits", Timecode(INT64_MAX - 1, r25), 5, 48000, r25, -6, ErrorCode::kOutOfRange},
        {"beyond a buffer", Timecode(0, r25), 2'000'000, 48000, r25, -6, ErrorCode::kOutOfRange},
    };
    // The two kOutOfRange rows fail for different reasons. INT64_MAX - 1 plus 5 frames overflows
    // the frame count, while 2,000,000 frames of 1920 samples are 3.84 billion floats, about 15
    // GB, which must be refused instead of allocated.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LtcWriteSettings settings = testing::WriteAt(c.sampleRate, c.rate);
        settings.levelDbfs = c.level;
        Result<std::vector<float>> samples = GenerateLtc(c.start, c.frames, settings);
        ASSERT_FALSE(samples);
        EXPECT_EQ(samples.error().code, c.code) << samples.error().message;
        EXPECT_FALSE(samples.error().message.empty());
    }
    // Zero frames is a valid request that gives an empty buffer; only a negative count is an
    // error.
    EXPECT_TRUE(GenerateLtc(Timecode(0, r25), 0, testing::WriteAt(48000, r25)).value().empty());
}

TEST(LtcSettings, ReadingRefusesBadSettingsAndSaysWhenThereIsNoLtc) {
    // Bad settings are refused by Make, before any sample is pushed.
    EXPECT_EQ(LtcReader::Make(testing::ReadAt(0)).error().code, ErrorCode::kBadSampleRate);
    EXPECT_EQ(LtcReader::Make(testing::ReadAt(48000, Rate("60"))).error().code, ErrorCode::kBadFrameRate);
    const std::vector<float> silence(48000, 0.0f);
    EXPECT_EQ(ReadLtc(silence, testing::ReadAt(48000)).error().code, ErrorCode::kNoLtc);
    // An empty buffer gets the same answer as a second of silence: no LTC, not a settings error.
    EXPECT_EQ(ReadLtc({}, testing::ReadAt(48000)).error().code, ErrorCode::kNoLtc);
    std::vector<float> garbage = testing::WithNoise(std::vector<float>(48000, 0.0f), 0);
    for (std::size_t i = 0; i < garbage.size(); i += 3)
        garbage[i] = std::nanf("");
    EXPECT_EQ(ReadLtc(garbage, testing::ReadAt(48000)).error().code, ErrorCode::kNoLtc);
}

// A rate given that the signal does not have: the runs play far from speed 1, and the warning names the
// rate the signal has. A rate given rightly, or one a little off as a pulled-down recording is, says nothing.
TEST(LtcSettings, ARateGivenUnlikeTheSignalsIsWarned) {
    const struct {
        const char* written;
        const char* given;
        const char* warning; // searched in the message; null: no warning
    } cases[] = {
        {"25", "30", "the signal looks like 25 fps LTC"},
        {"30", "25", "the signal looks like 30 fps LTC"},
        {"24", "29.97df", "the signal looks like 24 fps LTC"},
        {"25", "25", nullptr},
        {"29.97df", "29.97df", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.written) + " read as " + c.given);
        const FrameRate written = Rate(c.written);
        // This is a frame count, not a label. At 25 fps 90000 frames are 01:00:00:00, but at
        // 29.97df 108000 frames are 01:00:03;18, because 108 labels are skipped in the first hour.
        const std::vector<float> samples = Ltc(Timecode(written.Nominal() * 3600, written), 100, 48000);
        // The reading must succeed even at the wrong rate: the mismatch is reported as a warning
        // beside the frames, not as an error.
        const LtcRecording recording = ReadLtc(samples, testing::ReadAt(48000, Rate(c.given))).value();
        if (!c.warning) {
            EXPECT_TRUE(recording.Warnings().empty());
            continue;
        }
        ASSERT_EQ(recording.Warnings().size(), 1u);
        EXPECT_EQ(recording.Warnings()[0].code, LtcWarningCode::kRateUnlikeSignal);
        // Only this part of the message is fixed, so the wording around it can change without
        // breaking the test.
        EXPECT_NE(recording.Warnings()[0].message.find(c.warning), std::string::npos)
            << recording.Warnings()[0].message;
    }
}

TEST(LtcMap, OutsideEveryRunAndAtAnotherRateAreErrors) {
    const FrameRate rate = Rate("25");
    const std::vector<float> samples = Ltc(At("01:00:00:00", rate), 10, 48000);
    const LtcRecording recording = ReadLtc(samples, testing::ReadAt(48000)).value();
    EXPECT_EQ(recording.TimecodeAt(-1).error().code, ErrorCode::kNotInRecording);
    // Ten frames are 19200 samples, indexed 0 to 19199, so this asks for the first sample past the
    // end, as -1 above asks for the one before the start.
    EXPECT_EQ(recording.TimecodeAt(static_cast<std::int64_t>(samples.size())).error().code, ErrorCode::kNotInRecording);
    EXPECT_EQ(recording.SampleOf(At("01:00:00:10", rate)).error().code, ErrorCode::kNotInRecording);
    // The same digits do stand in the run, but at 25 fps. The rate is part of a label, so the
    // answer is a mismatch and not a label that was not found.
    EXPECT_EQ(recording.SampleOf(At("01:00:00:00", Rate("24"))).error().code, ErrorCode::kRateMismatch);
    // The last frame still maps: 48000 / 25 is 1920 samples a frame, so frame 9 begins at 17280.
    EXPECT_EQ(recording.SampleOf(At("01:00:00:09", rate)).value(), 9 * 1920);
}

} // namespace
} // namespace tavro::timecode
