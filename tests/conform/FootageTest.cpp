// Feet and frames of every gauge; 3-perf feet of 21, 21 and 22 frames.
#include <gtest/gtest.h>

#include <string>

#include "Timecode/Display.h"
#include "Timecode/Footage.h"
#include "Timecode/Timecode.h"

using namespace tavro::timecode;

namespace {

// Checks how frame counts turn into feet and frames and back for the film gauges, from the bare
// conversion up to sums and the feet+frames display. FootageOf splits a count and FramesOfFootage
// joins it again, so the tests run one against the other and both against fixed texts. Text gives
// those texts a form that does not depend on the library's own ToString. It takes the sign from a
// flag, since a foot number of 0 could not carry one, and pads the frames to two digits, so 17
// frames before 0 on 4-perf read -1+01.
std::string Text(const Footage& footage) {
    std::string frames = std::to_string(footage.frames);
    return (footage.negative ? "-" : "") + std::to_string(footage.feet) + "+" + (frames.size() < 2 ? "0" : "") + frames;
}

TEST(Footage, FeetAndFramesOfEachGauge) {
    static const struct {
        FilmGauge gauge;
        std::int64_t frames;
        // The expected footage in Text's form, worked out apart from the code. On 3-perf, 1000
        // frames are 15 times 64 plus 40: 45 feet, then a foot of 21, which leaves 46+19.
        const char* footage;
    } cases[] = {
        {FilmGauge::k35mm4Perf, 0, "0+00"},
        {FilmGauge::k35mm4Perf, 15, "0+15"},
        {FilmGauge::k35mm4Perf, 1000, "62+08"},
        {FilmGauge::k35mm4Perf, -17, "-1+01"},
        {FilmGauge::k35mm2Perf, 31, "0+31"},
        {FilmGauge::k35mm2Perf, 32, "1+00"},
        {FilmGauge::k16mm, 39, "0+39"},
        {FilmGauge::k16mm, 1000, "25+00"},
        {FilmGauge::k35mm3Perf, 20, "0+20"},
        {FilmGauge::k35mm3Perf, 21, "1+00"},
        {FilmGauge::k35mm3Perf, 41, "1+20"},
        {FilmGauge::k35mm3Perf, 42, "2+00"},
        {FilmGauge::k35mm3Perf, 63, "2+21"},
        {FilmGauge::k35mm3Perf, 64, "3+00"},
        {FilmGauge::k35mm3Perf, 1000, "46+19"},
        {FilmGauge::k35mm3Perf, -64, "-3+00"},
        {FilmGauge::k35mm4Perf, INT64_MIN, "-576460752303423488+00"},
        {FilmGauge::k35mm3Perf, INT64_MAX, "432345564227567615+21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(GaugeName(c.gauge)) + " " + std::to_string(c.frames));
        // The INT64_MIN row has a magnitude of 2^63, which does not fit in a signed 64-bit count,
        // so the split must not simply negate the count. At 16 frames a foot the feet are 2^59,
        // which does fit.
        const Footage footage = FootageOf(c.frames, c.gauge);
        EXPECT_EQ(Text(footage), c.footage);
        EXPECT_EQ(FramesOfFootage(footage, c.gauge).value(), c.frames);
    }
}

// Every three feet of 3-perf hold 64 frames, short, short, long; each foot of
// the others its fixed count; every count reads back, before 0 too.
TEST(Footage, FeetHoldTheirFramesAndCountsComeBack) {
    static const int kThreePerf[] = {21, 21, 22};
    // The % operator keeps the sign of the foot, so 3 is added before the second %. Foot -1 gives
    // -1, then 2, and so the long foot of 22, which keeps the pattern unbroken across 0.
    for (std::int64_t foot = -6; foot < 30; ++foot)
        EXPECT_EQ(FramesInFoot(FilmGauge::k35mm3Perf, foot), kThreePerf[(foot % 3 + 3) % 3]) << foot;
    EXPECT_EQ(FramesInFoot(FilmGauge::k16mm, 7), 40);
    for (const GaugeInfo& gauge : AllGauges()) {
        // The expected footage is counted up frame by frame, so it shares no division with
        // FootageOf.
        std::int64_t feet = 0, frames = 0;
        // Mismatches are counted and checked once per gauge, so a broken conversion gives one
        // failure and not thousands.
        int mismatches = 0;
        for (std::int64_t count = 0; count < 2000; ++count) {
            const Footage footage = FootageOf(count, gauge.gauge);
            // The negative count takes the same way there and back, so the sign must survive as
            // well. At count 0 both directions test the same value.
            if (footage.feet != feet || footage.frames != frames || *FramesOfFootage(footage, gauge.gauge) != count ||
                *FramesOfFootage(FootageOf(-count, gauge.gauge), gauge.gauge) != -count)
                ++mismatches;
            // The frame is advanced before it is compared with the length of the current foot. On
            // 3-perf, foot 2 begins at count 42 and rolls over after 22 frames, at count 64.
            if (++frames == FramesInFoot(gauge.gauge, feet)) {
                frames = 0;
                ++feet;
            }
        }
        EXPECT_EQ(mismatches, 0) << gauge.name;
    }
}

TEST(Footage, RefusesFramesBeyondTheirFoot) {
    static const struct {
        // The initialisers give the sign flag, the feet and the frames in that order.
        Footage footage;
        FilmGauge gauge;
        ErrorCode code;
        // A part of the message is enough, because the check below searches for it in the whole
        // text.
        const char* message;
    } cases[] = {
        {{false, 1, 21},
         FilmGauge::k35mm3Perf,
         ErrorCode::kFieldOutOfRange,
         "frame 21 does not exist in foot 1 of 3-perf 35 mm film (frames run 0 to 20)"},
        {{false, 0, 16},
         FilmGauge::k35mm4Perf,
         ErrorCode::kFieldOutOfRange,
         "frame 16 does not exist in foot 0 of 4-perf 35 mm film (frames run 0 to 15)"},
        {{false, -1, 0}, FilmGauge::k16mm, ErrorCode::kFieldOutOfRange, "counted from 0"},
        {{false, INT64_MAX, 0}, FilmGauge::k35mm4Perf, ErrorCode::kOutOfRange, "beyond the range"},
    };
    // The row of INT64_MAX feet is well formed, but 16 times that overflows the count. It is
    // therefore refused as kOutOfRange, while a bad foot or frame number is kFieldOutOfRange.
    for (const auto& c : cases) {
        const Result<std::int64_t> count = FramesOfFootage(c.footage, c.gauge);
        ASSERT_FALSE(count) << Text(c.footage);
        EXPECT_EQ(count.error().code, c.code);
        EXPECT_NE(count.error().message.find(c.message), std::string::npos) << count.error().message;
    }
    EXPECT_EQ(GaugeFromText("16mm").value(), FilmGauge::k16mm);
    // The width alone does not choose a gauge, as three gauges are 35 mm wide, and the message
    // lists the accepted names.
    EXPECT_EQ(GaugeFromText("35mm").error().message,
              "gauge '35mm' is not a film gauge: 35mm-4perf, 35mm-3perf, 35mm-2perf, 16mm");
}

// With a gauge, Evaluate reads FEET+FF terms (no blank around their "+"); without one, "1+2" is a sum.
TEST(Footage, SumsTakeFeetAndFramesTerms) {
    const FrameRate film = *FrameRate::Parse("24");
    static const struct {
        const char* expression;
        FilmGauge gauge;
        std::int64_t frames; // -1: refused with `code`
        // Left at its default and not read in rows that give a sum.
        ErrorCode code;
    } cases[] = {
        {"90+08 + 00:00:01:00", FilmGauge::k35mm4Perf, 1472, {}},
        {"1+2", FilmGauge::k16mm, 42, {}},
        {"1 + 2", FilmGauge::k16mm, 3, {}},
        {"2+21 - 1", FilmGauge::k35mm3Perf, 62, {}},
        {"-1+00", FilmGauge::k35mm4Perf, -16, {}},
        {"1+21", FilmGauge::k35mm3Perf, -1, ErrorCode::kFieldOutOfRange},
        {"99999999999999999999+00", FilmGauge::k35mm4Perf, -1, ErrorCode::kOutOfRange},
    };
    for (const auto& c : cases) {
        // The first row adds 90 times 16 plus 8, which is 1448 frames, and one second of 24 frames
        // to reach 1472. A frame beyond its foot is refused here because the reading is strict.
        const Result<Timecode> sum = Evaluate(c.expression, film, {}, Reading::kStrict, c.gauge);
        // The marker works as long as no row expects a sum of exactly -1 frame.
        if (c.frames == -1) {
            ASSERT_FALSE(sum) << c.expression;
            EXPECT_EQ(sum.error().code, c.code) << sum.error().message;
        } else {
            ASSERT_TRUE(sum) << c.expression << ": " << sum.error().message;
            EXPECT_EQ(sum->Frames(), c.frames) << c.expression;
        }
    }
    // The same text without a gauge gives 3, where 16 mm film gave 42.
    EXPECT_EQ(Evaluate("1+2", film)->Frames(), 3);
    EXPECT_EQ(ToString(FootageOf(-17, FilmGauge::k35mm4Perf)), "-1+01");
}

// The feet+frames display of each gauge writes a frame's footage and reads it
// back to the frame's first sample; a frame beyond its foot is
// refused strictly and counts on leniently, as the host's readers let fields run.
TEST(Footage, TheFeetAndFramesDisplayHasEveryGauge) {
    for (const GaugeInfo& gauge : AllGauges()) {
        DisplaySettings settings;
        settings.display = Display::kFeetAndFrames;
        settings.frameRate = *FrameRate::Parse("24");
        settings.gauge = gauge.gauge;
        const DisplayFormat format = *DisplayFormat::Make(settings);
        int mismatches = 0;
        for (std::int64_t frame = 0; frame < 400; ++frame) {
            const std::int64_t first = frame * 2000; // 48 kHz at 24 fps
            // The last sample of the frame is formatted, so the display has to name the frame that
            // holds the sample; rounding to the nearest frame would give the next one.
            const std::string text = *format.Format(first + 1999);
            if (text != Text(FootageOf(frame, gauge.gauge)) || *format.Parse(text) != first)
                ++mismatches;
        }
        EXPECT_EQ(mismatches, 0) << gauge.name;
    }
    DisplaySettings settings;
    settings.display = Display::kFeetAndFrames;
    settings.frameRate = *FrameRate::Parse("24");
    settings.gauge = FilmGauge::k35mm3Perf;
    const DisplayFormat threePerf = *DisplayFormat::Make(settings);
    EXPECT_EQ(threePerf.Parse("2+21").value(), 63 * 2000);
    const Result<std::int64_t> refused = threePerf.Parse("1+21");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message,
              "'1+21': frame 21 does not exist in foot 1 of 3-perf 35 mm film (frames run 0 to 20)");
    // Leniently the 21 frames are added to the start of foot 1, which is also 21, so the text
    // means frame 42, the first of foot 2.
    EXPECT_EQ(threePerf.Parse("1+21", Reading::kLenient).value(), 42 * 2000);
    // Make itself refuses a value that is no known gauge, so the error comes before anything is
    // formatted or parsed.
    settings.gauge = static_cast<FilmGauge>(7);
    EXPECT_EQ(DisplayFormat::Make(settings).error().code, ErrorCode::kBadSettings);
}

} // namespace
