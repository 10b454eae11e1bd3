// The fields of a label, its exact seconds and SMPTE binary timecode, with
// FFmpeg's timecode functions as the independent reference for the binary form.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/timecode.h>
}

#include <string>

#include "Timecode/Fields.h"

using namespace tavro::timecode;

namespace {

// Both helpers dereference the parse result without checking it, so pass them only rates and
// labels that parse. Text meant to be refused needs a call to the parser whose error can be
// inspected.
FrameRate Rate(const char* text) { return *FrameRate::Parse(text); }
Timecode At(const char* label, const char* rate) { return *Timecode::Parse(label, Rate(rate)); }

// With wrap off, a negative position keeps its sign beside the fields of its magnitude, and hours
// may pass 23. With wrap on, the label is taken within the day: at 25 fps, -1 becomes 23:59:59:24
// and 30 hours become 6.
TEST(TimecodeFields, SplitLabelsAsTheyAreWritten) {
    static const struct {
        std::int64_t frames;
        const char* rate;
        bool wrap;
        // An hour of 29.97df is 107892 frames: 30 * 3600 = 108000 labels less 2 in each of 54
        // minutes. Frame 1800 therefore reads 00:01:00;02. The INT64_MIN row needs care because
        // its magnitude, 2562047788015215 * 3600 + 1808 seconds, does not fit a signed 64-bit
        // integer.
        TimecodeFields fields;
    } cases[] = {
        {107892, "29.97df", false, {false, 1, 0, 0, 0}},
        {1800, "29.97df", false, {false, 0, 1, 0, 2}},
        {17981, "29.97df", false, {false, 0, 9, 59, 29}},
        {-1, "25", false, {true, 0, 0, 0, 1}},
        {-1, "25", true, {false, 23, 59, 59, 24}},
        {25 * 3600 * 30, "25", false, {false, 30, 0, 0, 0}},
        {25 * 3600 * 30, "25", true, {false, 6, 0, 0, 0}},
        {119, "120", false, {false, 0, 0, 0, 119}},
        {INT64_MIN, "1", false, {true, 2562047788015215, 30, 8, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fields(Timecode(c.frames, Rate(c.rate)), c.wrap), c.fields) << c.frames << " at " << c.rate;
}

// Seconds are frames times the rate's denominator over its numerator, reduced: 107892 * 1001 /
// 30000 = 107999892 / 30000, and dividing both by 12 gives 8999991/2500.
TEST(TimecodeFields, ExactSecondsAreTheFrameStartInLowestTerms) {
    static const struct {
        std::int64_t frames;
        const char* rate;
        Ratio seconds;
    } cases[] = {
        {107892, "29.97df", {8999991, 2500}},
        {86400, "23.976", {18018, 5}},
        {25, "25", {1, 1}},
        {-1, "25", {-1, 25}},
        {0, "59.94", {0, 1}},
        {INT64_MAX, "1", {INT64_MAX, 1}},
        {INT64_MIN, "2", {INT64_MIN / 2, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExactSeconds(Timecode(c.frames, Rate(c.rate))).value(), c.seconds) << c.frames << " at " << c.rate;
    EXPECT_EQ(ToString(*ExactSeconds(Timecode(107892, Rate("29.97df")))), "8999991/2500");
    EXPECT_EQ(ToDecimal(*ExactSeconds(Timecode(107892, Rate("29.97df"))), 4), "3599.9964");
    // The quotient, about 3.1e17 seconds, would fit, but INT64_MAX * 1001 shares no factor with
    // 30000, so the reduced numerator does not fit 64 bits and an error is expected.
    EXPECT_EQ(ExactSeconds(Timecode(INT64_MAX, Rate("29.97"))).error().code, ErrorCode::kOutOfRange);
}

// Halves round away from zero on both sides: -0.125 gives -0.13 and 2.5 gives 3. A value that
// rounds to zero loses its minus sign, a negative count of decimals acts as 0, and INT64_MIN with
// 18 decimals needs 37 digits, more than 64-bit arithmetic can hold.
TEST(TimecodeFields, RatiosWriteAsDecimals) {
    static const struct {
        Ratio ratio;
        int decimals;
        const char* text;
    } cases[] = {
        {{48000000, 1001}, 3, "47952.048"},
        {{-1, 8}, 2, "-0.13"},
        {{1, 8}, 2, "0.13"},
        {{5, 2}, 0, "3"},
        {{-1, 1000}, 2, "0.00"},
        {{25, 24}, 6, "1.041667"},
        {{INT64_MIN, 1}, 18, "-9223372036854775808.000000000000000000"},
        {{7, 1}, -3, "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToDecimal(c.ratio, c.decimals), c.text) << c.ratio.numerator << "/" << c.ratio.denominator;
}

// From the low byte up, the word holds hours, minutes, seconds and frames, two decimal digits
// each. Bit 30 marks drop-frame and bit 31 the colour frame, so 0xA4 is frame 24 with bit 31 set.
// Above 30 fps the frame digits count pairs and a separate bit holds the odd frame: 49 at 50 fps
// is pair 24 plus bit 7, while 59 at 59.94df is pair 29 plus bit 23.
TEST(SmpteBinary, WritesAndReadsBcdWithTheFlags) {
    static const struct {
        const char* label;
        const char* rate;
        bool colourFrame;
        std::uint32_t bits;
    } cases[] = {
        {"01:02:03;04", "29.97df", false, 0x44030201},
        {"23:59:59:24", "25", true, 0xA4595923},
        {"00:00:00:49", "50", false, 0x24000080},
        {"00:00:00:48", "50", false, 0x24000000},
        {"10:20:30;59", "59.94df", false, 0x69302010 | 1u << 23},
        {"00:00:00:00", "30", false, 0x00000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " at " + c.rate);
        const Timecode timecode = At(c.label, c.rate);
        EXPECT_EQ(ToSmpteBinary(timecode, c.colourFrame).value(), c.bits);
        const Result<SmpteBinary> read = FromSmpteBinary(c.bits, Rate(c.rate));
        // An ASSERT leaves the whole test, so the lines below may dereference the result, and a
        // failure here also skips the remaining rows.
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_EQ(read->timecode.Frames(), timecode.Frames());
        EXPECT_EQ(read->colourFrame, c.colourFrame);
    }
    // A day of labels: positions beyond it and before 0 are written as their label in the day.
    EXPECT_EQ(ToSmpteBinary(Timecode(-1, Rate("25"))).value(), 0x24595923u);
    // A day at 25 fps is 25 * 86400 frames, so this position wraps to frame 1.
    EXPECT_EQ(ToSmpteBinary(Timecode(25 * 86400 + 1, Rate("25"))).value(), 0x01000000u);
    // The binary groups' flags (bits 6, 7, 15, 23 at 30 fps and below) are not part of the label.
    EXPECT_EQ(FromSmpteBinary(0x01000000 | 1u << 6 | 1u << 7 | 1u << 15 | 1u << 23, Rate("25"))->timecode.Frames(), 1);
}

// The drop-frame flag must agree with the rate in both directions, which is why an all-zero word
// is refused at 29.97df. 0x40000100 has the right flag but names 00:01:00;00, one of the two
// labels skipped at that minute.
TEST(SmpteBinary, RefusesWhatIsNoLabelAtTheRate) {
    static const struct {
        std::uint32_t bits;
        const char* rate;
        ErrorCode code;
        const char* message;
    } cases[] = {
        {0x0000000A, "25", ErrorCode::kFieldOutOfRange, "0x0000000A holds 10 as a decimal digit of its hours"},
        {0x00006000, "25", ErrorCode::kFieldOutOfRange, "0x00006000: '00:60:00:00': minute 60 does not exist"},
        {0x25000000, "25", ErrorCode::kFieldOutOfRange, "frame 25 does not exist at 25 fps"},
        {0x00000024, "25", ErrorCode::kFieldOutOfRange, "hour 24 does not exist"},
        {0x40000100, "29.97df", ErrorCode::kNoSuchDropFrameLabel, "minute 1 starts at"},
        {0x40000000, "25", ErrorCode::kWrongSeparator, "drop-frame flag set, and 25 fps has no drop-frame labels"},
        {0x00000000, "29.97df", ErrorCode::kWrongSeparator, "flag clear, and 29.97 drop-frame labels are drop-frame"},
        {0x00000000, "100", ErrorCode::kBadFrameRate, "up to 60 fps, not at 100 fps"},
    };
    for (const auto& c : cases) {
        const Result<SmpteBinary> read = FromSmpteBinary(c.bits, Rate(c.rate));
        ASSERT_FALSE(read) << std::hex << c.bits;
        EXPECT_EQ(read.error().code, c.code) << read.error().message;
        // The expected text is a fragment, so the wording around it may change without breaking
        // the row.
        EXPECT_NE(read.error().message.find(c.message), std::string::npos) << read.error().message;
    }
    EXPECT_EQ(ToSmpteBinary(Timecode(0, Rate("120"))).error().code, ErrorCode::kBadFrameRate);
}

// FFmpeg computes the label of a frame number itself, so this checks the
// fields and the packing at once: every frame of the first eleven minutes
// (both kinds of drop-frame minute and the tenth) and of the last minute of the day.
TEST(SmpteBinary, AgreesWithFfmpegOnEveryFrame) {
    for (const char* rateText : {"24", "25", "29.97", "29.97df", "30", "50", "59.94df", "60"}) {
        SCOPED_TRACE(rateText);
        const FrameRate rate = Rate(rateText);
        const AVRational avRate{static_cast<int>(rate.Numerator()), static_cast<int>(rate.Denominator())};
        AVTimecode ffmpeg;
        ASSERT_EQ(av_timecode_init(&ffmpeg, avRate, rate.IsDropFrame() ? AV_TIMECODE_FLAG_DROPFRAME : 0, 0, nullptr),
                  0);
        // This counts labels at the nominal rate. A drop-frame minute can have 1798 frames instead
        // of 1800, so both ranges below reach slightly past the minutes they target: 11 * 1800 =
        // 19800 frames against 19782 in the first eleven minutes.
        const std::int64_t perMinute = rate.Nominal() * 60;
        // The drop-frame hour of 107892 frames doubles at a nominal 60, giving 5178816 frames a
        // day. The largest frame number still fits the int that FFmpeg takes.
        const std::int64_t day =
            rate.IsDropFrame() ? std::int64_t{107892} * (rate.Nominal() / 30) * 24 : perMinute * 1440;
        int mismatches = 0;
        // FFmpeg's word serves three comparisons: against our packing, through our reader back to
        // the frame number, and as text against our label. The two zeros passed to the string
        // function let it honour the drop-frame flag and the odd-frame bit. The test of back must
        // stay ahead of its dereference.
        const auto check = [&](std::int64_t frame) {
            const std::uint32_t expected = av_timecode_get_smpte_from_framenum(&ffmpeg, static_cast<int>(frame));
            const Timecode timecode(frame, rate);
            char text[AV_TIMECODE_STR_SIZE];
            av_timecode_make_smpte_tc_string2(text, avRate, expected, 0, 0);
            const Result<SmpteBinary> back = FromSmpteBinary(expected, rate);
            if (ToSmpteBinary(timecode).value() != expected || !back || back->timecode.Frames() != frame ||
                timecode.ToString() != text)
                ++mismatches;
        };
        for (std::int64_t frame = 0; frame < 11 * perMinute; ++frame)
            check(frame);
        for (std::int64_t frame = day - perMinute; frame < day; ++frame)
            check(frame);
        // Counting first gives one failure per rate, named by the trace, instead of one for each
        // differing frame.
        EXPECT_EQ(mismatches, 0);
    }
}

} // namespace
