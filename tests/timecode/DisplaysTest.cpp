/*
 * Checks how sample positions become display text and back, and how unusable settings and meter
 * texts are refused. Most tests walk a static table of rows: a row's settings come from
 * Settings(), are changed where the row needs it, and go through DisplayFormat::Make or straight
 * into Format and Parse, whose result is compared with a literal. The literals rest on the default
 * 48 kHz sample rate and 120 quarter notes a minute, so changing those defaults breaks many rows.
 * Tests further down cover wrapping into a day, positions before 0, the drop-frame style,
 * agreement with Timecode::ToString and lenient reading.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <string>

#include "DisplaySettingsAt.h"
#include "Timecode/Display.h"
#include "Timecode/Timecode.h"

using namespace tavro::timecode;

namespace {

using timecode_test::Settings;

// A row spoils one thing, either through its display and rate or through its change function, so a
// refusal can be traced to that one cause. The refusal has to come from Make, before any position
// is formatted.
TEST(DisplaySettingsCheck, RefusesWhatNoDisplayCanShow) {
    // Static storage lets the lambdas below use nan without capturing it. A lambda with a capture
    // would not convert to the plain function pointer in the table.
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    static const struct {
        Display display;
        const char* rate;
        void (*change)(DisplaySettings&);
        ErrorCode code;
        // Any part of the message will do here, since it is searched for at every place; the
        // tables that compare with rfind need its beginning.
        const char* message;
    } cases[] = {
        {Display::kSmpte, "30", [](DisplaySettings& s) { s.sampleRate = 0; }, ErrorCode::kBadSampleRate, "0 Hz"},
        {Display::kSmpte, "30", [](DisplaySettings& s) { s.sampleRate = -48000; }, ErrorCode::kBadSampleRate,
         "positive"},
        {Display::kSeconds, "30", [](DisplaySettings& s) { s.decimals = 10; }, ErrorCode::kBadSettings, "0 to 9"},
        {Display::kSeconds, "30", [](DisplaySettings& s) { s.decimals = -1; }, ErrorCode::kBadSettings, "0 to 9"},
        {static_cast<Display>(17), "30", [](DisplaySettings&) {}, ErrorCode::kBadSettings, "not a display"},
        {static_cast<Display>(-1), "30", [](DisplaySettings&) {}, ErrorCode::kBadSettings, "not a display"},
        {Display::kSmpteDropFrame, "25", [](DisplaySettings&) {}, ErrorCode::kNoDropFrameAtRate,
         "drop-frame exists only at multiples of 29.97 fps, not at 25"},
        {Display::kFramesDropFrame, "50", [](DisplaySettings&) {}, ErrorCode::kNoDropFrameAtRate, "not at 50"},
        {Display::kSmpteFractional, "29.97df", [](DisplaySettings&) {}, ErrorCode::kBadSettings, "use smpte-drop"},
        {Display::kSmpteCompact, "29.97df", [](DisplaySettings&) {}, ErrorCode::kBadSettings, "no drop-frame form"},
        {Display::kBeats, "30", [](DisplaySettings& s) { s.meter.tempo = 0; }, ErrorCode::kBadMeter, "tempo"},
        {Display::kBeats, "30", [](DisplaySettings& s) { s.meter.tempo = nan; }, ErrorCode::kBadMeter, "tempo"},
        {Display::kBarsAndBeats, "30", [](DisplaySettings& s) { s.meter.beatsPerBar = 0; }, ErrorCode::kBadMeter,
         "0/4 is not a meter"},
        {Display::kBarsAndBeats, "30", [](DisplaySettings& s) { s.meter.beatUnit = -4; }, ErrorCode::kBadMeter,
         "not a meter"},
        {Display::kBarsAndBeats, "30", [](DisplaySettings& s) { s.meter.ticksPerBeat = 0; }, ErrorCode::kBadMeter,
         "ticks a beat"},
        {Display::kBarsAndBeats, "30", [](DisplaySettings& s) { s.meter.ticksPerBeat = -2; }, ErrorCode::kBadMeter,
         "ticks a beat"},
        {Display::kBarsAndBeats, "30", [](DisplaySettings& s) { s.meter.offsetMs = nan; }, ErrorCode::kBadMeter,
         "offset"},
    };
    for (const auto& c : cases) {
        // Settings() dereferences the parsed rate unchecked, so a row's rate must be readable by
        // itself. "29.97df" is a good rate; it is the pairing with kSmpteFractional or
        // kSmpteCompact that is refused.
        DisplaySettings settings = Settings(c.display, c.rate);
        c.change(settings);
        const Result<DisplayFormat> format = DisplayFormat::Make(settings);
        // ASSERT rather than EXPECT, because the next lines read format.error(), which belongs to
        // a failed result. It also ends the whole test, so the rows after a wrongly accepted one
        // are not tried.
        ASSERT_FALSE(format.ok()) << c.message;
        EXPECT_EQ(format.error().code, c.code) << format.error().message;
        EXPECT_NE(format.error().message.find(c.message), std::string::npos) << format.error().message;
    }
    // The meter matters only to the musical displays, the rate's labels only to some.
    DisplaySettings settings = Settings(Display::kSmpte, "29.97df");
    settings.meter.tempo = 0;
    EXPECT_TRUE(DisplayFormat::Make(settings).ok());
    // Plain frame counts and feet have no timecode labels to skip, so a drop-frame rate is
    // accepted here although two of the timecode displays above refuse it.
    EXPECT_TRUE(DisplayFormat::Make(Settings(Display::kFrames, "29.97df")).ok());
    EXPECT_TRUE(DisplayFormat::Make(Settings(Display::kFeetAndFrames, "29.97df")).ok());
}

// Numbers in messages are written as their writer typed them, not as printf's "%f" would.
TEST(DisplaySettingsCheck, WritesNumbersInShortestForm) {
    // With "%f" the second row would read -0.125000 and the third would run to 301 digits before
    // the point. 1.7e308 is still a finite double, the largest being about 1.8e308, so its row
    // meets the refusal for too fast a tempo and not the one for infinity.
    static const struct {
        Display display;
        void (*change)(Meter&);
        const char* message;
    } cases[] = {
        {Display::kBeats, [](Meter& m) { m.tempo = -5; }, "-5 is not a tempo"},
        {Display::kBeats, [](Meter& m) { m.tempo = -0.125; }, "-0.125 is not a tempo"},
        {Display::kBeats, [](Meter& m) { m.tempo = -1e300; }, "-1e+300 is not a tempo"},
        {Display::kBeats, [](Meter& m) { m.tempo = std::numeric_limits<double>::infinity(); }, "inf is not a tempo"},
        {Display::kBarsAndBeats, [](Meter& m) { m.tempo = 1.7e308; }, "1.7e+308 is too fast a tempo"},
        {Display::kBarsAndBeats, [](Meter& m) { m.offsetMs = -std::numeric_limits<double>::infinity(); },
         "-inf ms is not an offset"},
    };
    for (const auto& c : cases) {
        DisplaySettings settings = Settings(c.display);
        c.change(settings.meter);
        const Result<DisplayFormat> format = DisplayFormat::Make(settings);
        ASSERT_FALSE(format.ok()) << c.message;
        // rfind with start position 0 can match only at the very beginning, so this is a prefix
        // test: the message has to open with the number.
        EXPECT_EQ(format.error().message.rfind(c.message, 0), 0u) << format.error().message;
    }
}

TEST(MeterText, ReadsTimeSignaturesTicksAndTheTempo) {
    // Blanks around the terms and leading zeros are accepted: " 3 / 4\t" gives 3 and 4, "004/0016"
    // gives 4 and 16. The row with 2147483647 holds the upper end of the range; the refusal table
    // below has the value one higher.
    static const struct {
        Display display;
        // Without a value the tempo counts as not given. That is an error for the two musical
        // displays, as the next test shows, and gives 120 for kSmpte.
        std::optional<double> tempo;
        const char* meter;
        const char* ticks;
        double tempoRead;
        // A ticksPerBeat of -1 is how a Meter records the word "decimal", meaning thousandths of a
        // beat. The settings test above has 0 and -2 refused, so -1 is a marker and not a count.
        int beatsPerBar, beatUnit, ticksPerBeat;
    } cases[] = {
        {Display::kBarsAndBeats, 140, "6/8", "100", 140, 6, 8, 100},
        {Display::kBarsAndBeats, 97.5, "7/8", "960", 97.5, 7, 8, 960},
        {Display::kBarsAndBeats, 120, "4/4", "decimal", 120, 4, 4, -1},
        {Display::kBeats, 60, " 3 / 4\t", " decimal ", 60, 3, 4, -1},
        {Display::kBarsAndBeats, 120, "004/0016", "0100", 120, 4, 16, 100},
        {Display::kBarsAndBeats, 120, "2147483647/1", "2147483647", 120, INT32_MAX, 1, INT32_MAX},
        // The other displays take the default tempo when none is given.
        {Display::kSmpte, std::nullopt, "4/4", "100", 120, 4, 4, 100},
        {Display::kSamples, 90, "5/4", "4", 90, 5, 4, 4},
    };
    for (const auto& c : cases) {
        const Result<Meter> meter = ReadMeter(c.display, c.tempo, c.meter, c.ticks);
        ASSERT_TRUE(meter.ok()) << c.meter << " " << c.ticks << ": " << meter.error().message;
        // Exact comparison of doubles is right here: the tempo is handed over as a number, not as
        // text, and must come back unchanged.
        EXPECT_EQ(meter->tempo, c.tempoRead) << c.meter;
        EXPECT_EQ(meter->beatsPerBar, c.beatsPerBar) << c.meter;
        EXPECT_EQ(meter->beatUnit, c.beatUnit) << c.meter;
        EXPECT_EQ(meter->ticksPerBeat, c.ticksPerBeat) << c.ticks;
        // ReadMeter is given no offset, so the field must keep the value 0 whatever the row.
        EXPECT_EQ(meter->offsetMs, 0.0);
    }
    // Leaving out both texts must give the values of a default Meter. This ties the defaults of
    // the function to those of the struct, so that one cannot be changed without the other.
    const Result<Meter> defaults = ReadMeter(Display::kSmpte, std::nullopt);
    ASSERT_TRUE(defaults.ok());
    EXPECT_EQ(defaults->beatsPerBar, Meter{}.beatsPerBar);
    EXPECT_EQ(defaults->ticksPerBeat, Meter{}.ticksPerBeat);
}

// Signs, fractions, exponents, missing terms and a third term are refused, not read up to the
// first bad character. "2147483648/4" is one above the largest int, and the term of 23 digits
// would not fit 64 bits either; both must end in the refusal and not in a wrapped number.
TEST(MeterText, RefusesWithTheReason) {
    static const struct {
        Display display;
        std::optional<double> tempo;
        const char* meter;
        const char* ticks;
        // What the error's text field must hold: the display's name when the tempo is missing,
        // otherwise the meter or ticks text exactly as given. In the row with the escape byte the
        // field keeps the raw byte, while the message spells it as the four characters \x1B.
        const char* text;
        const char* message;
    } cases[] = {
        {Display::kBeats, std::nullopt, "4/4", "100", "beats",
         "the beats display needs a tempo: quarter notes per minute, such as 120"},
        {Display::kBarsAndBeats, std::nullopt, "4/4", "100", "bars-beats", "the bars-beats display needs a tempo"},
        {Display::kBarsAndBeats, 120, "4:4", "100", "4:4",
         "meter '4:4' is not a time signature: beats per bar and beat unit, 1 to 2147483647, such as 4/4 or 6/8"},
        {Display::kBarsAndBeats, 120, "4", "100", "4", "meter '4' is not a time signature"},
        {Display::kBarsAndBeats, 120, "", "100", "", "meter '' is not a time signature"},
        {Display::kBarsAndBeats, 120, "4/", "100", "4/", "meter '4/' is not"},
        {Display::kBarsAndBeats, 120, "/4", "100", "/4", "meter '/4' is not"},
        {Display::kBarsAndBeats, 120, "4/4/4", "100", "4/4/4", "meter '4/4/4' is not"},
        {Display::kBarsAndBeats, 120, "0/4", "100", "0/4", "meter '0/4' is not"},
        {Display::kBarsAndBeats, 120, "4/0", "100", "4/0", "meter '4/0' is not"},
        {Display::kBarsAndBeats, 120, "-4/4", "100", "-4/4", "meter '-4/4' is not"},
        {Display::kBarsAndBeats, 120, "+4/4", "100", "+4/4", "meter '+4/4' is not"},
        {Display::kBarsAndBeats, 120, "4.5/4", "100", "4.5/4", "meter '4.5/4' is not"},
        {Display::kBarsAndBeats, 120, "2147483648/4", "100", "2147483648/4", "meter '2147483648/4' is not"},
        {Display::kBarsAndBeats, 120, "4/99999999999999999999999", "100", "4/99999999999999999999999",
         "meter '4/99999999999999999999999' is not"},
        {Display::kBarsAndBeats, 120, "4\x1b[2J/4", "100", "4\x1b[2J/4", "meter '4\\x1B[2J/4' is not"},
        // A mistyped meter is refused whatever the display.
        {Display::kSmpte, std::nullopt, "four", "100", "four", "meter 'four' is not"},
        {Display::kBarsAndBeats, 120, "4/4", "0", "0",
         "ticks '0' is not a number of ticks per beat: give 1 to 2147483647, or decimal for thousandths"},
        {Display::kBarsAndBeats, 120, "4/4", "-1", "-1", "ticks '-1' is not"},
        {Display::kBarsAndBeats, 120, "4/4", "", "", "ticks '' is not"},
        {Display::kBarsAndBeats, 120, "4/4", "Decimal", "Decimal", "ticks 'Decimal' is not"},
        {Display::kBarsAndBeats, 120, "4/4", "2147483648", "2147483648", "ticks '2147483648' is not"},
        {Display::kBarsAndBeats, 120, "4/4", "1e3", "1e3", "ticks '1e3' is not"},
    };
    for (const auto& c : cases) {
        const Result<Meter> meter = ReadMeter(c.display, c.tempo, c.meter, c.ticks);
        ASSERT_FALSE(meter.ok()) << c.meter << " " << c.ticks;
        EXPECT_EQ(meter.error().code, ErrorCode::kBadMeter) << meter.error().message;
        EXPECT_EQ(meter.error().text, c.text);
        // Only the start is compared, so the rows that end in "is not" leave the rest of the
        // sentence to the rows that spell it out.
        EXPECT_EQ(meter.error().message.rfind(c.message, 0), 0u) << meter.error().message;
    }
}

TEST(DisplayNames, ByNameAndByNumber) {
    // Going through AllDisplays() makes a newly listed display subject to the same round trips by
    // name and by number, and to having a description.
    for (const DisplayInfo& info : AllDisplays()) {
        EXPECT_EQ(*DisplayFromText(info.name), info.display);
        EXPECT_EQ(*DisplayFromText(std::to_string(static_cast<int>(info.display))), info.display);
        EXPECT_EQ(DisplayName(info.display), info.name);
        EXPECT_FALSE(info.description.empty());
    }
    // Numbers and displays are not one to one: 12 and 14 both read as kSmpteFractional, with
    // kSmpteDropFrame between them at 13. Code that stores a number and writes it back may
    // therefore see it change.
    EXPECT_EQ(*DisplayFromText("12"), Display::kSmpteFractional);
    EXPECT_EQ(*DisplayFromText("13"), Display::kSmpteDropFrame);
    EXPECT_EQ(*DisplayFromText("14"), Display::kSmpteFractional);
    // Display names must match exactly: "SMPTE" fails for its case and "smpte " for its trailing
    // blank. Frame rate and meter texts are more forgiving about blanks.
    for (const char* text : {"17", "-1", "", "SMPTE", "smpte ", "100"}) {
        const Result<Display> display = DisplayFromText(text);
        ASSERT_FALSE(display.ok()) << text;
        EXPECT_EQ(display.error().code, ErrorCode::kBadSettings);
        // The refusal is expected to list the names to choose from; finding one of them stands for
        // the list.
        EXPECT_NE(display.error().message.find("smpte-drop"), std::string::npos) << display.error().message;
    }
    EXPECT_TRUE(IsMusical(Display::kBarsAndBeats));
    EXPECT_FALSE(IsMusical(Display::kSeconds));
    EXPECT_EQ(Version(), "2.0.0");
}

TEST(DisplayText, WritesTheDisplaysTheHostLacks) {
    // At 24 fps a frame is 2000 samples and a foot 16 frames, so 2,000,000 samples are frame 1000
    // = 62 x 16 + 8, written "62+08". At 23.976 a frame is 2002 samples, and 48,048,000 make
    // 24,000 frames or 1500 feet. The seconds row for INT64_MIN has 18 digits, more than a double
    // can carry, so the value has to be worked out in integers.
    static const struct {
        Display display;
        // The drop-frame displays take "30" as 29.97: 2,882,880 samples are frame 1800 at 1601.6
        // samples each, labelled 00:01:00;02 because ;00 and ;01 are skipped at that minute.
        // Frames of 1600 samples would give frame 1801 and another label. For the same reason 1602
        // is used as the first whole sample inside frame 1.
        const char* rate;
        // Matters to the kSeconds rows, which try both ends of the accepted range, 0 and 9.
        int decimals;
        std::int64_t samples;
        const char* text;
    } cases[] = {
        {Display::kFeetAndFrames, "24", 3, 2'000'000, "62+08"},
        {Display::kFeetAndFrames, "24", 3, 1999, "0+00"},
        {Display::kFeetAndFrames, "24", 3, -2000, "-0+01"},
        {Display::kFeetAndFrames, "23.976", 3, 48048'000, "1500+00"},
        {Display::kSeconds, "30", 3, 168'000, "3.500"},
        {Display::kSeconds, "30", 0, 24'000, "1"}, // halves away from 0
        {Display::kSeconds, "30", 0, -24'000, "-1"},
        {Display::kSeconds, "30", 9, 1, "0.000020833"},
        {Display::kSeconds, "30", 3, -23, "0.000"}, // no "-0.000"
        {Display::kSeconds, "30", 3, INT64_MIN, "-192153584101141.163"},
        {Display::kSmpte, "29.97df", 3, 2'882'880, "00:01:00;02"},
        {Display::kSmpteDropFrame, "30", 3, 2'882'880, "00:01:00;02"},
        {Display::kSmpte, "29.97", 3, 1602, "00:00:00:01"},
        {Display::kSmpteCompact, "29.97", 3, 1602, "1.00"},
        {Display::kFrames, "29.97df", 3, 1602, "1"},
        {Display::kFramesDropFrame, "30", 3, 1602, "1"},
        {Display::kReserved, "30", 3, 1, ""},
    };
    for (const auto& c : cases) {
        DisplaySettings settings = Settings(c.display, c.rate);
        settings.decimals = c.decimals;
        EXPECT_EQ(*Format(c.samples, settings), c.text) << DisplayName(c.display) << " " << c.samples;
    }
}

TEST(DisplayText, WrapsTimecodeIntoADay) {
    DisplaySettings settings = Settings(Display::kSmpte);
    settings.wrap24Hours = true;
    // 86400 x 48000 is 4,147,200,000, too large for a 32-bit int, so the multiplication has to
    // start in 64 bits.
    const std::int64_t day = std::int64_t{86400} * 48000;
    // Wrapping turns a position before 0 into the end of the previous day, without a "-": sample
    // -1 lies in the last of that day's frames. Unwrapped, the same position reads "-00:00:00:01".
    EXPECT_EQ(*Format(-1, settings), "23:59:59:29");
    EXPECT_EQ(*Format(day + 48000, settings), "00:00:01:00");
    EXPECT_EQ(*Format(day * 1000 + 1600, settings), "00:00:00:01");
    settings.wrap24Hours = false;
    // With wrapping off the hours field simply runs on past 23.
    EXPECT_EQ(*Format(day + 48000, settings), "24:00:01:00");
    settings = Settings(Display::kSmpteDropFrame);
    settings.wrap24Hours = true;
    // The last label of a drop-frame day is still ;29, since the skipped labels are ;00 and ;01 at
    // the start of a minute.
    EXPECT_EQ(*Format(-1, settings), "23:59:59;29");
    // The frames field keeps its place within the frame: hundredths survive the wrap.
    settings = Settings(Display::kSmpteCompact);
    settings.wrap24Hours = true;
    // 800 samples are half of a 1600-sample frame, hence 0.50; wrapping a whole frame number
    // instead of the position would lose that half.
    EXPECT_EQ(*Format(day + 800, settings), "0.50");
}

// Before 0 a display shows the frame that holds the position, behind a "-",
// and never "-0"; the compact display the hundredth of a frame that holds it.
// At 48 kHz a frame of 30 fps is 1600 samples, of 24 fps 2000.
TEST(DisplayText, NegativePositionsShowTheUnitThatHoldsThem) {
    using D = Display;
    // The magnitude is rounded up to the unit: -1600 is exactly one frame, -1601 already the
    // second. A hundredth of a frame is 16 samples, so -16 gives 0.01 and -17 gives 0.02. At
    // kSmpteFractional "30" means 29.97 with 1601.6 samples a frame, so -1601 is still in the
    // first frame. The INT64_MIN rows are there because that magnitude does not fit a signed
    // 64-bit integer and cannot be had by plain negation: divided by 1600 it is
    // 5764607523034234.88, shown as frame ...235 and as .88 in the compact display.
    static const struct {
        Display display;
        const char* rate;
        std::int64_t samples;
        // The clock text changes form at ten hours, and the rounded value decides when:
        // -1,727,999,952 is one millisecond short and keeps three decimals, while one sample
        // further rounds up to ten hours and is written with two. The rounding displays go to the
        // nearest step instead: -2 samples are 0.04 ms and give "0", -3 are 0.06 ms and give
        // "-0.1".
        const char* text;
    } cases[] = {
        {D::kSmpte, "30", -1, "-00:00:00:01"},
        {D::kSmpte, "30", -1600, "-00:00:00:01"},
        {D::kSmpte, "30", -1601, "-00:00:00:02"},
        {D::kSmpte, "30", -48000, "-00:00:01:00"},
        {D::kSmpte, "25", -1, "-00:00:00:01"},
        {D::kSmpte, "29.97df", -1, "-00:00:00;01"},
        {D::kSmpte, "29.97df", -2882880, "-00:01:00;02"},
        {D::kSmpte, "29.97df", -2882881, "-00:01:00;03"},
        {D::kSmpteFractional, "30", -1601, "-00:00:00:01"},
        {D::kSmpteFractional, "30", -1602, "-00:00:00:02"},
        {D::kSmpteDropFrame, "30", -1, "-00:00:00;01"},
        {D::kSmpte, "30", INT64_MIN, "-53375995583:39:01:05"},
        {D::kFrames, "30", -1, "-1"},
        {D::kFrames, "30", -1601, "-2"},
        {D::kFrames, "30", INT64_MIN, "-5764607523034235"},
        {D::kFramesDropFrame, "30", -1601, "-1"},
        {D::kFeetAndFrames, "24", -1, "-0+01"},
        {D::kFeetAndFrames, "24", -32001, "-1+01"},
        {D::kSmpteCompact, "30", -1, "-0.01"},
        {D::kSmpteCompact, "30", -16, "-0.01"},
        {D::kSmpteCompact, "30", -17, "-0.02"},
        {D::kSmpteCompact, "30", -1600, "-1.00"},
        {D::kSmpteCompact, "30", -48000, "-1:00.00"},
        {D::kSmpteCompact, "30", INT64_MIN, "-53375995583:39:01:04.88"},
        // The clock's millisecond holds the middle of the sample; from ten hours on its hundredth holds the sample.
        {D::kDecimal, "30", -1, "  -0:00.001"},
        {D::kDecimal, "30", -48, "  -0:00.001"},
        {D::kDecimal, "30", -49, "  -0:00.002"},
        {D::kDecimal, "30", -48000, "  -0:01.000"},
        {D::kDecimal, "30", -1'727'999'952, "-9:59:59.999"},
        {D::kDecimal, "30", -1'727'999'953, "-10:00:00.00"},
        {D::kDecimal, "30", -1'728'000'000, "-10:00:00.00"},
        {D::kDecimal, "30", -1'728'000'001, "-10:00:00.01"},
        {D::kDecimal, "30", INT64_MIN, "-53375995583:39:01.17"},
        // The rounding displays show the magnitude's text, without a "-" where it is 0.
        {D::kMilliseconds, "30", -12345, "-257.2"},
        {D::kMilliseconds, "30", -2, "0"},
        {D::kMilliseconds, "30", -3, "-0.1"},
        {D::kMilliseconds, "30", INT64_MIN, "-1.92154e+17"},
        {D::kBeats, "30", -1, "0.000"},
        {D::kBeats, "30", -12, "-0.001"},
        {D::kBeats, "30", -24000, "-1.000"},
        {D::kSeconds, "30", -23, "0.000"},
        {D::kSeconds, "30", -24, "-0.001"},
    };
    // plainNumbers is not set here, so the clock rows keep their leading blanks and the largest
    // kMilliseconds value its exponent. The next test covers the same displays with it set.
    for (const auto& c : cases)
        EXPECT_EQ(*Format(c.samples, Settings(c.display, c.rate)), c.text)
            << DisplayName(c.display) << " " << c.samples;
}

// Plain numbers: milliseconds in full, with no exponent; clock time without padding blanks.
TEST(DisplayText, PlainNumbers) {
    // Milliseconds are samples / 48 here: 172,799,828 gives 3599996.4, which six significant
    // digits would cut to 3.6e+06. The two limits differ by one sample in magnitude yet print .6
    // and .7, their fractions being 31/48 and 32/48, so rounding has to be exact to the last
    // digit.
    static const struct {
        Display display;
        const char* rate;
        std::int64_t samples;
        const char* text;
    } cases[] = {
        {Display::kMilliseconds, "29.97df", 172'799'828, "3599996.4"},
        {Display::kMilliseconds, "30", 48'000, "1000"},
        {Display::kMilliseconds, "30", 12'345, "257.2"},
        {Display::kMilliseconds, "30", -12'345, "-257.2"},
        {Display::kMilliseconds, "30", -2, "0"},
        {Display::kMilliseconds, "30", INT64_MAX, "192153584101141162.6"},
        {Display::kMilliseconds, "30", INT64_MIN, "-192153584101141162.7"},
        {Display::kDecimal, "30", 90'000, "0:01.875"},
        {Display::kDecimal, "30", -1, "-0:00.001"},
        {Display::kDecimal, "30", 172'800'000, "1:00:00.000"},
        {Display::kSmpte, "30", 178'710'400, "01:02:03:04"},
        {Display::kSmpteCompact, "30", 48'000, "1:00.00"},
    };
    for (const auto& c : cases) {
        DisplaySettings settings = Settings(c.display, c.rate);
        settings.plainNumbers = true;
        EXPECT_EQ(*Format(c.samples, settings), c.text) << DisplayName(c.display) << " " << c.samples;
        // The rounded text of a position next to the 64-bit limits may name a value beyond them.
        if ((c.display == Display::kMilliseconds || c.display == Display::kDecimal) && c.samples != INT64_MAX &&
            c.samples != INT64_MIN) {
            // The round trip is promised for the text, not for the sample. 12,345 prints as 257.2,
            // which stands for 12,345.6 samples, so the number read may be a neighbour of the one
            // written, but it must print the same again.
            const std::int64_t read = *Parse(c.text, settings);
            EXPECT_EQ(*Format(read, settings), c.text)
                << DisplayName(c.display) << " " << c.text << " read as " << read;
        }
    }
}

// Drop-frame text is "HH:MM:SS;FF" unless the host's all-semicolon style is asked for; both read.
TEST(DisplayText, DropFrameStyleAppliesToEveryDropFrameText) {
    // At a drop-frame rate the plain kSmpte display writes drop-frame text too, so both displays
    // have to follow the style.
    for (const Display display : {Display::kSmpte, Display::kSmpteDropFrame}) {
        DisplaySettings settings = Settings(display, "29.97df");
        EXPECT_EQ(*Format(2882880, settings), "00:01:00;02") << DisplayName(display);
        settings.dropFrameStyle = DropFrameStyle::kAllSemicolons;
        EXPECT_EQ(*Format(2882880, settings), "00;01;00;02") << DisplayName(display);
        EXPECT_EQ(*Format(-1, settings), "-00;00;00;01") << DisplayName(display);
        // The style must also survive wrapping, where the sign disappears and the label changes to
        // the end of the day.
        settings.wrap24Hours = true;
        EXPECT_EQ(*Format(-1, settings), "23;59;59;29") << DisplayName(display);
        // Reading ignores which style is set. The result is exact because frame 1800 starts on a
        // whole sample: 1800 x 1601.6 = 2,882,880.
        for (const char* text : {"00:01:00;02", "00;01;00;02"})
            EXPECT_EQ(*Parse(text, settings), 2882880) << text;
    }
    // Displays without drop-frame text are not touched by it.
    DisplaySettings settings = Settings(Display::kSmpte, "30");
    settings.dropFrameStyle = DropFrameStyle::kAllSemicolons;
    EXPECT_EQ(*Format(178710400, settings), "01:02:03:04");
    // The same style is reached without a display, through a Timecode built from the frame number.
    EXPECT_EQ(Timecode(1800, *FrameRate::Parse("29.97df")).ToString({false, DropFrameStyle::kAllSemicolons}),
              "00;01;00;02");
    EXPECT_EQ(*DropFrameStyleFromText("all"), DropFrameStyle::kAllSemicolons);
    EXPECT_EQ(*DropFrameStyleFromText("frames"), DropFrameStyle::kSemicolonBeforeFrames);
    // Style names are matched with their case, as display names are.
    EXPECT_EQ(DropFrameStyleFromText("All").error().code, ErrorCode::kBadSettings);
    EXPECT_EQ(DropFrameStyleName(DropFrameStyle::kAllSemicolons), "all");
}

// One frame, one label: the timecode display of any position is the label of
// the frame that holds it, wrapped or not, at every kind of rate.
TEST(DisplayText, TimecodeDisplayIsTheLabelOfTheFrameThatHoldsThePosition) {
    // The fixed seed repeats the same positions on each run, so a failure can be reproduced.
    std::mt19937_64 random(18);
    std::vector<std::int64_t> positions = {0, 1, -1, INT64_MAX, INT64_MIN, INT64_MIN + 1};
    for (int i = 0; i < 200; ++i) {
        // A shift of 1 to 63 clears the top bit, so the value fits a signed integer and can be
        // negated on the next line. Varying the shift spreads the magnitudes from a few samples up
        // to nearly 2^63; unshifted values would almost all be huge.
        const std::int64_t magnitude = static_cast<std::int64_t>(random() >> (1 + random() % 63));
        positions.push_back(i % 2 == 0 ? magnitude : -magnitude);
    }
    for (const char* rate : {"10", "24", "25", "29.97", "29.97df", "59.94df", "120", "100000"}) {
        // 44100 Hz is the hard case: at 29.97 a frame is 1471.47 samples, so most frame borders
        // fall between samples and a rounding slip shows.
        for (const int sampleRate : {8000, 44100, 48000}) {
            for (const bool wrap : {false, true}) {
                DisplaySettings settings = Settings(Display::kSmpte, rate);
                settings.sampleRate = sampleRate;
                settings.wrap24Hours = wrap;
                // One DisplayFormat serves all the positions; formatting must not depend on the
                // position written before.
                const Result<DisplayFormat> format = DisplayFormat::Make(settings);
                for (const std::int64_t samples : positions) {
                    // Frames beyond 64 bits (100000 fps) are the display's alone.
                    const Result<Timecode> frame = Timecode::FromSamples(samples, sampleRate, settings.frameRate);
                    // At 100000 fps and 8000 Hz one sample spans 12.5 frames, so frame numbers for
                    // positions near the limits overflow and FromSamples refuses them.
                    if (!frame)
                        continue;
                    // ASSERT stops at the first mismatch, which keeps one mistake from being
                    // reported for thousands of positions.
                    ASSERT_EQ(*format->Format(samples), frame->ToString(wrap))
                        << samples << " at " << sampleRate << " Hz, " << rate << (wrap ? ", wrapped" : "");
                }
            }
        }
    }
}

TEST(DisplayText, LenientReadingOfTheNewDisplays) {
    DisplaySettings settings = Settings(Display::kFeetAndFrames, "24");
    // 62 feet and 8 frames are frame 1000 at 2000 samples each. The "+" may be replaced by a blank
    // and the frames may have one digit.
    EXPECT_EQ(*Parse("62+08", settings, Reading::kLenient), 2'000'000);
    EXPECT_EQ(*Parse("62 8", settings, Reading::kLenient), 2'000'000);
    // The sign has to be taken from the text itself: the feet read as a number are 0, and a "-" on
    // 0 would be lost.
    EXPECT_EQ(*Parse("-0+01", settings, Reading::kLenient), -2000);
    // Empty and blank text hold no position, in lenient reading too (the host's -1 is its "no value").
    EXPECT_EQ(Parse("", settings, Reading::kLenient).error().code, ErrorCode::kEmptyText);
    EXPECT_EQ(Parse(" \t ", settings, Reading::kLenient).error().code, ErrorCode::kEmptyText);
    EXPECT_EQ(Timecode::Parse(" ", *FrameRate::Parse("24"), Reading::kLenient).error().code, ErrorCode::kEmptyText);
    settings = Settings(Display::kSeconds);
    EXPECT_EQ(*Parse("3.5", settings, Reading::kLenient), 168'000);
    EXPECT_EQ(*Parse("-0.5s", settings, Reading::kLenient), -24'000);
    // Lenient reading gives 0 for text without a number, and for a reserved display even when
    // there is one. Blank text remains an error, so a caller can tell the two apart.
    EXPECT_EQ(*Parse("x", settings, Reading::kLenient), 0);
    settings = Settings(Display::kReserved);
    EXPECT_EQ(*Parse("12", settings, Reading::kLenient), 0);
}

} // namespace
