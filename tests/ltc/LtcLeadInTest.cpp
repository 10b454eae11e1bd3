// What a recorder takes before the LTC begins: noise, hum and music at any
// level and length. Every frame after the lead-in must be read, placed where
// it was written, in one run, and nothing read from the lead-in trusted.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Signals.h"
#include "Timecode/Ltc.h"

namespace tavro::timecode {
namespace {

using namespace testing;

constexpr int kSampleRate = 48000;
constexpr std::int64_t kFrames = 30; // a second of 29.97df

struct LeadIn {
    const char* kind;
    std::function<std::vector<float>(std::size_t count, double rmsDbfs, unsigned seed)> make;
};

const LeadIn kLeadIns[] = {
    {"white noise", WhiteNoise},
    {"pink noise", PinkNoise},
    {"hum", [](std::size_t count, double db, unsigned seed) { return Hum(count, kSampleRate, db, seed); }},
    {"music", [](std::size_t count, double db, unsigned seed) { return Music(count, kSampleRate, db, seed); }},
};

struct Case {
    const LeadIn* leadIn;
    double rmsDbfs;
    double seconds;
    unsigned seed;
};

// Every kind at every level, short and long; and many seeds of white noise at the lengths and levels
// where a reader that follows the level of a faint hiss, or carries its bit length over from the noise,
// loses the take.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    unsigned seed = 1;
    for (const LeadIn& leadIn : kLeadIns) {
        for (double db : {-70.0, -60.0, -54.0, -40.0, -34.0, -20.0}) {
            for (double seconds : {0.1, 1.0})
                cases.push_back({&leadIn, db, seconds, seed++});
        }
        cases.push_back({&leadIn, -40.0, 10.0, seed++});
    }
    for (unsigned s = 0; s < 20; ++s)
        cases.push_back({&kLeadIns[0], -54.0, 1.0, 100 + s});
    for (unsigned s = 0; s < 4; ++s) {
        cases.push_back({&kLeadIns[0], -60.0, 3.0, 200 + s});
        cases.push_back({&kLeadIns[0], -34.0, 7.3, 300 + s});
    }
    return cases;
}

TEST(LtcLeadIn, EveryFrameAfterAnyLeadInIsReadWhereItWasWritten) {
    const FrameRate rate = Rate("29.97df");
    const Timecode start = At("01:00:00;00", rate);
    const std::vector<float> ltc = Ltc(start, kFrames, kSampleRate);
    const std::int64_t origin = start.FirstSample(kSampleRate).value();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.leadIn->kind) + " at " + std::to_string(c.rmsDbfs) + " dBFS for " +
                     std::to_string(c.seconds) + " s, seed " + std::to_string(c.seed));
        const auto leadInLength = static_cast<std::size_t>(c.seconds * kSampleRate);
        const std::vector<float> samples = Joined(c.leadIn->make(leadInLength, c.rmsDbfs, c.seed), ltc);
        Result<LtcRecording> recording = ReadLtc(samples, ReadAt(kSampleRate));
        ASSERT_TRUE(recording) << recording.error().message;
        EXPECT_EQ(recording->Rate(), rate);

        std::vector<const LtcFrame*> read;
        for (const LtcFrame& frame : recording->Frames()) {
            if (!frame.suspect)
                read.push_back(&frame);
        }
        ASSERT_EQ(read.size(), static_cast<std::size_t>(kFrames)) << "frames read outside the LTC, or lost";
        for (std::int64_t k = 0; k < kFrames; ++k) {
            const LtcFrame& frame = *read[static_cast<std::size_t>(k)];
            const Timecode label(start.Frames() + k, rate);
            ASSERT_EQ(frame.timecode, label);
            EXPECT_EQ(frame.firstSample,
                      static_cast<std::int64_t>(leadInLength) + label.FirstSample(kSampleRate).value() - origin)
                << "frame " << k;
        }
        ASSERT_EQ(recording->Runs().size(), 1u);
        EXPECT_EQ(recording->Runs()[0].firstSample, static_cast<std::int64_t>(leadInLength));
        EXPECT_EQ(recording->Runs()[0].speed, 1.0);
    }
}

} // namespace
} // namespace tavro::timecode
