// What Tavro writes, read by libltc: every frame at every LTC rate and sample
// rate, with its label, parity, flags and user bits as written. A writer that
// got the bit layout, the parity or the biphase timing wrong while its own
// reader agreed with it would pass every round trip; it cannot pass this.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Libltc.h"
#include "Signals.h"
#include "Timecode/Ltc.h"

namespace tavro::timecode {
namespace {

using testing::At;
using testing::Rate;

struct Written {
    const char* rate;
    const char* start;
    std::uint32_t userBits;
    bool colourFrame;
};

// Starts before a minute, ten-minute or hour boundary, so that every digit of the label changes.
const Written kWritten[] = {
    {"24", "09:59:59:20", 0x00000000u, false},     {"25", "23:59:59:20", 0xFFFFFFFFu, true},
    {"29.97df", "00:09:59;20", 0x12345678u, true}, {"29.97df", "00:00:59;20", 0x0F0F0F0Fu, false},
    {"29.97", "00:59:59:20", 0x9ABCDEF0u, false},  {"30", "19:59:59:20", 0x80000001u, true},
    {"23.976", "01:59:59:20", 0x76543210u, false},
};
const int kSampleRates[] = {8000, 11025, 22050, 32000, 44100, 48000, 88200, 96000, 192000};

LTC_TV_STANDARD StandardOf(FrameRate rate) {
    return rate.Nominal() == 25 ? LTC_TV_625_50 : rate.Nominal() == 24 ? LTC_TV_FILM_24 : LTC_TV_525_60;
}

TEST(LtcIndependentReading, LibltcReadsEveryFrameAsItWasWritten) {
    constexpr std::int64_t kFrames = 24;
    for (const Written& w : kWritten) {
        for (int sampleRate : kSampleRates) {
            SCOPED_TRACE(std::string(w.rate) + " fps from " + w.start + " at " + std::to_string(sampleRate) + " Hz");
            const FrameRate rate = Rate(w.rate);
            LtcWriteSettings settings = testing::WriteAt(sampleRate, rate);
            settings.userBits = w.userBits;
            settings.colourFrame = w.colourFrame;
            const Timecode start = At(w.start, rate);
            // libltc gives a frame out at the first transition of the next: one more frame is written.
            const std::vector<float> samples = GenerateLtc(start, kFrames + 1, settings).value();
            const std::vector<LTCFrameExt> read = testing::LibltcFrames(
                samples, sampleRate, static_cast<double>(rate.Numerator()) / static_cast<double>(rate.Denominator()));
            ASSERT_GE(read.size(), static_cast<std::size_t>(kFrames));
            // LTC carries on from 00:00:00:00 after midnight.
            const std::int64_t day = rate.IsDropFrame() ? 2589408 : std::int64_t{rate.Nominal()} * 86400;
            for (std::int64_t k = 0; k < kFrames; ++k) {
                LTCFrameExt frame = read[static_cast<std::size_t>(k)];
                SMPTETimecode time;
                ltc_frame_to_time(&time, &frame.ltc, 0);
                char label[16];
                std::snprintf(label, sizeof label, "%02d:%02d:%02d%c%02d", time.hours, time.mins, time.secs,
                              rate.IsDropFrame() ? ';' : ':', time.frame);
                EXPECT_EQ(label, Timecode((start.Frames() + k) % day, rate).ToString()) << "frame " << k;
                unsigned char bits[LTC_FRAME_BIT_COUNT / 8];
                std::memcpy(bits, &frame.ltc, sizeof bits);
                int ones = 0;
                for (unsigned char byte : bits)
                    ones += std::popcount(byte);
                EXPECT_EQ(ones % 2, 0) << "parity of frame " << k;
                EXPECT_EQ(frame.ltc.dfbit, rate.IsDropFrame() ? 1u : 0u) << "frame " << k;
                EXPECT_EQ(frame.ltc.col_frame, w.colourFrame ? 1u : 0u) << "frame " << k;
                EXPECT_EQ(ltc_frame_get_user_bits(&frame.ltc), w.userBits) << "frame " << k;
                EXPECT_EQ(ltc_frame_parse_bcg_flags(&frame.ltc, StandardOf(rate)), 0) << "frame " << k;
                EXPECT_EQ(frame.reverse, 0) << "frame " << k;
            }
        }
    }
}

} // namespace
} // namespace tavro::timecode
