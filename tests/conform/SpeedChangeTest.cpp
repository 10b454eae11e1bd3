// Rate changes that keep the frames: labels from an anchor, exact factors,
// and sample positions and rates moved by the same factor.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Timecode/Convert.h"
#include "Timecode/SpeedChange.h"

using namespace tavro::timecode;

namespace {

// Checks rate changes that keep every frame and let the time move. A SpeedChange joins two rates
// at an anchor, a label that means the same place at both, and moves a position by counting its
// frames from there. The exact ratio of the rates then moves sample positions and sample rates,
// and the tests compare that way with the way over frames. The last tests reach the same behaviour
// through Convert and KeepFrames, including the options that contradict each other and are
// refused.
FrameRate Rate(const char* text) { return *FrameRate::Parse(text); }
// A label has a frame count only together with its rate: 01:00:00:00 is frame 86400 at 24 and
// frame 90000 at 25.
Timecode At(const char* label, const char* rate) { return *Timecode::Parse(label, Rate(rate)); }

TEST(SpeedChange, FramesKeepTheirCountFromTheAnchorLabel) {
    static const struct {
        const char* from;
        const char* to;
        const char* anchor;
        const char* label;
        const char* expected;
    } cases[] = {
        {"24", "25", "01:00:00:00", "01:00:01:00", "01:00:00:24"},
        {"24", "25", "01:00:00:00", "00:59:59:23", "00:59:59:24"},
        {"25", "24", "01:00:00:00", "01:00:00:24", "01:00:01:00"},
        {"24", "25", "00:00:00:00", "01:00:01:00", "00:57:36:24"},
        {"23.976", "24", "00:00:00:00", "13:47:11:23", "13:47:11:23"},
        {"24", "23.976", "10:00:00:00", "01:00:00:00", "01:00:00:00"},
        // Frames are kept, labels are the new rate's: a minute from the anchor is 01:01:00;02 at drop-frame.
        {"30", "29.97df", "01:00:00:00", "01:01:00:00", "01:01:00;02"},
        {"29.97df", "30", "01:00:00;00", "01:01:00;02", "01:01:00:00"},
        {"29.97df", "29.97", "00:00:00;00", "00:10:00;00", "00:09:59:12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " from " + c.from + " to " + c.to + ", anchor " + c.anchor);
        const Result<SpeedChange> change = SpeedChange::Make(Rate(c.from), Rate(c.to), At(c.anchor, c.from));
        ASSERT_TRUE(change) << change.error().message;
        // With the anchor at 0, 01:00:01:00 at 24 is frame 86424, and at 25 that is 3456 seconds
        // and 24 frames, or 00:57:36:24. With the anchor at one hour the position is just 24
        // frames away and becomes 01:00:00:24.
        const Result<Timecode> moved = change->Apply(At(c.label, c.from));
        ASSERT_TRUE(moved) << moved.error().message;
        EXPECT_EQ(moved->ToString(), c.expected);
        // The label cannot show this by itself, since 24 and 23.976 write the same one for the
        // same count.
        EXPECT_EQ(moved->Rate(), Rate(c.to));
    }
}

TEST(SpeedChange, AnAnchorMustBeALabelOfBothRates) {
    static const struct {
        const char* from;
        const char* to;
        const char* anchor;
        ErrorCode code;
    } cases[] = {
        {"30", "25", "00:00:00:29", ErrorCode::kFieldOutOfRange},
        {"30", "29.97df", "00:01:00:00", ErrorCode::kNoSuchDropFrameLabel},
    };
    // The anchor is valid at the first rate in both rows and fails at the second: 25 fps has no
    // frame 29, and drop-frame counting skips the first labels of minute 1.
    for (const auto& c : cases) {
        const Result<SpeedChange> change = SpeedChange::Make(Rate(c.from), Rate(c.to), At(c.anchor, c.from));
        ASSERT_FALSE(change) << c.anchor;
        EXPECT_EQ(change.error().code, c.code) << change.error().message;
        // The message has to quote the anchor, so that the user can tell it from the position
        // being converted.
        EXPECT_NE(change.error().message.find("'" + std::string(c.anchor) + "' at"), std::string::npos)
            << change.error().message;
    }
    // The anchor must be given at the rate the change starts from, not at the one it leads to.
    EXPECT_EQ(SpeedChange::Make(Rate("24"), Rate("25"), At("00:00:00:00", "25")).error().code,
              ErrorCode::kRateMismatch);
    const SpeedChange change = *SpeedChange::Make(Rate("24"), Rate("25"));
    EXPECT_EQ(change.Apply(At("00:00:00:00", "25")).error().code, ErrorCode::kRateMismatch);
    // The anchor 00:00:01:00 is frame 24 before the change and frame 25 after it. The last
    // countable frame would move up by one and no longer fit.
    EXPECT_EQ(SpeedChange::Make(Rate("24"), Rate("25"), Timecode(24, Rate("24")))
                  ->Apply(Timecode(INT64_MAX, Rate("24")))
                  .error()
                  .code,
              ErrorCode::kOutOfRange);
}

TEST(SpeedChange, FactorsAndPlayedSampleRatesAreExact) {
    static const struct {
        const char* from;
        const char* to;
        // The new rate divided by the old one, in lowest terms. Above 1 the frames play faster.
        Ratio factor;
        // The rate at which 48 kHz sound must play to stay with its frames. From 24 to 23.976 it
        // is not a whole number, so it is kept as a ratio.
        Ratio played48k;
    } cases[] = {
        {"24", "25", {25, 24}, {50000, 1}},         {"24", "23.976", {1000, 1001}, {48000000, 1001}},
        {"23.976", "24", {1001, 1000}, {48048, 1}}, {"30", "24", {4, 5}, {38400, 1}},
        {"29.97df", "29.97", {1, 1}, {48000, 1}},
    };
    for (const auto& c : cases) {
        const SpeedChange change = *SpeedChange::Make(Rate(c.from), Rate(c.to));
        EXPECT_EQ(change.Factor(), c.factor) << c.from << " to " << c.to;
        EXPECT_EQ(change.PlayedSampleRate(48000).value(), c.played48k) << c.from << " to " << c.to;
    }
    // The ratio is rounded only when it is written: 48000000/1001 is 47952.047952 and so on.
    EXPECT_EQ(ToDecimal(*SpeedChange::Make(Rate("24"), Rate("23.976"))->PlayedSampleRate(48000), 3), "47952.048");
    // The largest factors (10^6 × 1001 / 1000) times the largest sample rate still fit.
    EXPECT_EQ(SpeedChange::Make(Rate("1000/1001"), Rate("1000000"))->PlayedSampleRate(INT32_MAX).value(),
              (Ratio{INT64_C(2147483647) * 1001000, 1}));
    EXPECT_EQ(SpeedChange::Make(Rate("24"), Rate("25"))->PlayedSampleRate(0).error().code, ErrorCode::kBadSampleRate);
}

// Where frames start on whole samples (2000 samples a frame at 24, 1920 at 25,
// 2002 at 23.976 with 48 kHz), a frame's first sample moves to the first sample
// of the frame it becomes: a minute of frames either side of the anchor.
TEST(SpeedChange, SamplesMoveWithTheirFrames) {
    static const struct {
        const char* from;
        const char* to;
        const char* anchor;
    } cases[] = {
        {"24", "25", "01:00:00:00"},
        {"25", "24", "00:10:00:00"},
        {"23.976", "24", "00:00:00:00"},
        {"24", "23.976", "01:00:00:00"},
    };
    for (const auto& c : cases) {
        const SpeedChange change = *SpeedChange::Make(Rate(c.from), Rate(c.to), At(c.anchor, c.from));
        const std::int64_t anchor = change.Anchor().Frames();
        int mismatches = 0;
        // At 24 fps, 1440 frames are a minute. Both limits are included, and the positions before
        // the anchor test the negative distances.
        for (std::int64_t frame = anchor - 1440; frame <= anchor + 1440; ++frame) {
            const Timecode before(frame, change.From());
            // This way works on samples alone. One second after an anchor at one hour, sample
            // 172848000 lies 48000 samples from it, and 24/25 of that is 46080, so it moves to
            // 172846080.
            const std::int64_t moved = *change.ApplyToSamples(*before.FirstSample(48000), 48000);
            // The other way goes over the frame count and takes the first sample of the moved
            // frame; the two must agree to the sample.
            if (moved != *change.Apply(before)->FirstSample(48000))
                ++mismatches;
        }
        EXPECT_EQ(mismatches, 0) << c.from << " to " << c.to;
    }
    const SpeedChange pal = *SpeedChange::Make(Rate("24"), Rate("25"));
    EXPECT_EQ(pal.ApplyToSamples(48000, 48000).value(), 46080);
    // Without an anchor the change turns about 0, so positions on either side move symmetrically.
    EXPECT_EQ(pal.ApplyToSamples(-48000, 48000).value(), -46080);
    // 1 sample at 24 is 0.96 of one after: nearest 1, down 0, up 1.
    EXPECT_EQ(pal.ApplyToSamples(1, 48000, Rounding::kNearest).value(), 1);
    EXPECT_EQ(pal.ApplyToSamples(1, 48000, Rounding::kDown).value(), 0);
    // The slower rate stretches the second: 24 frames of 2002 samples are 48048.
    EXPECT_EQ(SpeedChange::Make(Rate("24"), Rate("23.976"))->ApplyToSamples(48000, 48000).value(), 48048);
    // Going to the slower rate multiplies the position by 25/24, which no longer fits in 64 bits.
    EXPECT_EQ(SpeedChange::Make(Rate("25"), Rate("24"))->ApplyToSamples(INT64_MAX, 48000).error().code,
              ErrorCode::kOutOfRange);
    EXPECT_EQ(pal.ApplyToSamples(0, 0).error().code, ErrorCode::kBadSampleRate);
}

// Convert between frame displays keeps the frames when asked, and only there.
TEST(SpeedChange, ConvertKeepsTheFramesWhenAsked) {
    // One settings object is changed between the calls, and each format goes on using the values
    // it was made with.
    DisplaySettings settings;
    settings.frameRate = Rate("24");
    const DisplayFormat film = *DisplayFormat::Make(settings);
    settings.frameRate = Rate("25");
    const DisplayFormat pal = *DisplayFormat::Make(settings);
    settings.display = Display::kSamples;
    const DisplayFormat samples = *DisplayFormat::Make(settings);
    ConvertOptions frames;
    frames.keep = Keep::kFrames;
    // No anchor is set yet, so the frames are counted from 0.
    EXPECT_EQ(Convert("01:00:01:00", film, pal, frames).value(), "00:57:36:24");
    frames.anchor = At("01:00:00:00", "24");
    EXPECT_EQ(Convert("01:00:01:00", film, pal, frames).value(), "01:00:00:24");
    EXPECT_EQ(Convert("01:00:01:00", film, pal).value(), "01:00:01:00") << "the instant, by default";
    // A sample display has no frame rate of its own to keep frames from, so the request is refused
    // even though the text is valid.
    EXPECT_EQ(Convert("1", samples, pal, frames).error().code, ErrorCode::kBadSettings);
    frames.rounding = Rounding::kDown;
    // Keeping frames rounds nothing, so asking for a rounding direction is an error and is not
    // ignored.
    EXPECT_EQ(Convert("0", film, pal, frames).error().code, ErrorCode::kBadSettings);
    ConvertOptions instant;
    instant.anchor = At("00:00:00:00", "24");
    // The opposite case: an anchor has no meaning when the instant is kept, which is the default.
    EXPECT_EQ(Convert("0", film, pal, instant).error().code, ErrorCode::kBadSettings);
}

// A timecode and a range take the options of convert and answer as a frame display's text does.
TEST(SpeedChange, ConvertOfTimecodesAndRangesKeepsWhatItIsAsked) {
    ConvertOptions frames;
    frames.keep = Keep::kFrames;
    ConvertOptions anchored = frames;
    anchored.anchor = At("01:00:00:00", "24");
    ConvertOptions down;
    down.rounding = Rounding::kDown;
    const Timecode second = At("01:00:01:00", "24");
    EXPECT_EQ(Convert(second, Rate("25"))->ToString(), "01:00:01:00");
    // Frame 1 at 30 is 0.83 of a frame at 25, so rounding down gives 0 where the nearest would be
    // 1.
    EXPECT_EQ(Convert(At("00:00:00:01", "30"), Rate("25"), down)->ToString(), "00:00:00:00");
    EXPECT_EQ(Convert(second, Rate("25"), frames)->ToString(), "00:57:36:24");
    EXPECT_EQ(Convert(second, Rate("25"), anchored)->ToString(), "01:00:00:24");

    const TimeRange range = *TimeRange::Make(second, 24);
    // A range without an anchor keeps the label of its own start, unlike a single timecode, which
    // counts from 0. Its 24 frames stay 24, so the end is one frame short of a second at 25.
    EXPECT_EQ(Convert(range, Rate("25"), frames)->ToString(), "[01:00:01:00, 01:00:01:24)") << "from its start";
    // With the anchor set, the start is 24 frames from it and the end 48, which at 25 are 00:24
    // and 01:23 past the hour.
    EXPECT_EQ(Convert(range, Rate("25"), anchored)->ToString(), "[01:00:00:24, 01:00:01:23)");
    EXPECT_EQ(Convert(range, Rate("30"))->ToString(), "[01:00:01:00, 01:00:02:00)");

    ConvertOptions roundedFrames = frames;
    roundedFrames.rounding = Rounding::kUp;
    ConvertOptions anchoredInstant;
    anchoredInstant.anchor = At("01:00:00:00", "24");
    ConvertOptions otherRate = frames;
    otherRate.anchor = At("01:00:00:00", "25");
    // The first entry names std::pair so that the type of the list can be deduced; the others are
    // converted to it.
    for (const auto& [options, code] : {std::pair{roundedFrames, ErrorCode::kBadSettings},
                                        {anchoredInstant, ErrorCode::kBadSettings},
                                        {otherRate, ErrorCode::kRateMismatch}}) {
        EXPECT_EQ(Convert(second, Rate("25"), options).error().code, code);
        // The range form must refuse the same options with the same codes as the timecode form.
        EXPECT_EQ(Convert(range, Rate("25"), options).error().code, code);
    }
}

TEST(SpeedChange, KeptQuantitiesAreReadByTheirNames) {
    for (const Keep keep : {Keep::kInstant, Keep::kFrames})
        EXPECT_EQ(KeepFromText(KeepName(keep)).value(), keep);
    const Result<Keep> unknown = KeepFromText("labels");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().code, ErrorCode::kBadSettings);
    // The message names the accepted words, so a new Keep value changes this text as well.
    EXPECT_EQ(unknown.error().message, "'labels' is not what a change of rate keeps: instant or frames");
}

TEST(SpeedChange, OneCallFormsAnchorAtZeroAndAtARangesStart) {
    // A single timecode is anchored at 0, which gives the same answer as Convert with no anchor.
    EXPECT_EQ(KeepFrames(At("01:00:01:00", "24"), Rate("25"))->ToString(), "00:57:36:24");
    const TimeRange second = *TimeRange::Make(At("01:00:00:00", "24"), 24);
    const Result<TimeRange> kept = KeepFrames(second, Rate("25"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->ToString(), "[01:00:00:00, 01:00:00:24)");
    // The start of the range serves as the anchor, so it must exist at both rates, and 25 fps has
    // no frame 29.
    EXPECT_EQ(KeepFrames(*TimeRange::Make(At("00:00:00:29", "30"), 1), Rate("25")).error().code,
              ErrorCode::kFieldOutOfRange);
}

} // namespace
