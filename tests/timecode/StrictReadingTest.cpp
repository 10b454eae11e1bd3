/*
 * Pins what strict parsing accepts and refuses for each display, by running tables of texts
 * through Parse with settings built from a display and a rate. A refusal must carry the right
 * error code, a message containing the given words and the unchanged input; an accepted text must
 * give an exact sample position at 48 kHz. Separate tests cover what the tables cannot express:
 * very long input, an embedded NUL, durations and the wrapped day. The tests keep no common state,
 * so each row and each test stands alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "DisplaySettingsAt.h"
#include "Timecode/Display.h"

using namespace tavro::timecode;

namespace {

using timecode_test::Settings;

// One text that Parse must refuse, with the settings it is read under and the error it must
// produce.
struct Rejection {
    Display display;
    // Displays that have no frames, such as samples or beats, get a rate too; it plays no part in
    // their expected answer.
    const char* rate;
    // Being a C string, this cannot hold a NUL inside the text; the test of long text and controls
    // builds a std::string for that case.
    const char* text;
    ErrorCode code;
    const char* message; // a part of the message
};

// Every class of refusal, in every display that can meet it.
TEST(StrictReading, RefusesWithCodeAndReason) {
    using D = Display;
    using E = ErrorCode;
    // Some displays replace the rate of the row: kSmpteDropFrame given "30" answers at 29.97
    // drop-frame, and kSmpteFractional at 29.97 fps. The range limit applies to the resulting
    // sample position as well as to the number read: 9223372036854775807 frames fit 64 bits, but
    // at 1 fps and 48 kHz each frame is 48000 samples, so the position does not. In the same way
    // 99999999999 hours at 30 fps are about 1.08e16 frames, which fit, and about 1.7e19 samples,
    // which do not.
    static const Rejection cases[] = {
        // SMPTE
        {D::kSmpte, "30", "00:00:00:30", E::kFieldOutOfRange,
         "'00:00:00:30': frame 30 does not exist at 30 fps (frames run 0 to 29)"},
        {D::kSmpte, "25", "00:00:00:25", E::kFieldOutOfRange, "frame 25 does not exist at 25 fps"},
        {D::kSmpte, "30", "00:00:60:00", E::kFieldOutOfRange, "second 60 does not exist"},
        {D::kSmpte, "30", "00:60:00:00", E::kFieldOutOfRange, "minute 60 does not exist"},
        {D::kSmpte, "30", "01:00:00", E::kWrongFieldCount, "has 3 fields"},
        {D::kSmpte, "30", "01:00:00:00:00", E::kWrongFieldCount, "more than 4 fields"},
        {D::kSmpte, "30", "01::00:00", E::kWrongFieldCount, "empty field"},
        {D::kSmpte, "30", "01:00:00:", E::kWrongFieldCount, "empty field"},
        {D::kSmpte, "30", "01:00:00;00", E::kWrongSeparator,
         "';' marks a drop-frame timecode, and 30 fps has no drop-frame"},
        {D::kSmpte, "29.97", "01:00:00.00", E::kWrongSeparator, "29.97 fps has no drop-frame"},
        {D::kSmpte, "29.97df", "01;00:00;00", E::kWrongSeparator, "mixes separators"},
        {D::kSmpte, "30", "01:00:00:0x", E::kStrayCharacter, "stray character 'x' in '01:00:00:0x'"},
        {D::kSmpte, "30", "01 00 00 00", E::kStrayCharacter, "stray character ' '"},
        {D::kSmpte, "30", "+01:00:00:00", E::kStrayCharacter, "stray character '+'"},
        {D::kSmpte, "30", "\x1b[31m", E::kStrayCharacter, "\\x1B"},
        {D::kSmpte, "30", "", E::kEmptyText, "no timecode given ('' is empty)"},
        {D::kSmpte, "30", " \t", E::kEmptyText, "no timecode given (' \\x09' is blank)"},
        // a stray character is named as itself, or as its code point where it cannot be printed
        {D::kSmpte, "30", "01:00:00:0\xC3\xA9", E::kStrayCharacter, "stray character '\xC3\xA9' in"},
        {D::kSmpte, "30", "01:00:00:0\xE2\x80\xAE", E::kStrayCharacter,
         "stray character U+202E in '01:00:00:0\\u202E'"},
        {D::kSmpte, "30", "01:00:00:0\x07", E::kStrayCharacter, "stray character U+0007 in '01:00:00:0\\x07'"},
        {D::kSmpte, "30", "01:00:00:0\xC3", E::kStrayCharacter, "stray byte 0xC3 (not UTF-8) in '01:00:00:0\\xC3'"},
        {D::kFrames, "30", "1\xF0\x9F\x98\x80", E::kStrayCharacter, "stray character '\xF0\x9F\x98\x80'"},
        {D::kSmpte, "30", "99999999999999999999:00:00:00", E::kOutOfRange, "beyond the range"},
        {D::kSmpte, "30", "99999999999:00:00:00", E::kOutOfRange, "beyond the range"},
        {D::kSmpte, "29.97df", "00:01:00;00", E::kNoSuchDropFrameLabel,
         "'00:01:00;00' does not exist at 29.97 drop-frame: minute 1 starts at '00:01:00;02'"},
        {D::kSmpte, "59.94df", "00:02:00;03", E::kNoSuchDropFrameLabel, "minute 2 starts at '00:02:00;04'"},
        {D::kSmpteDropFrame, "30", "00;01;00;01", E::kNoSuchDropFrameLabel, "minute 1 starts at '00;01;00;02'"},
        {D::kSmpteDropFrame, "30", "00:00:00:30", E::kFieldOutOfRange, "at 29.97 drop-frame"},
        {D::kSmpteFractional, "30", "00:00:00;05", E::kWrongSeparator, "29.97 fps has no drop-frame"},
        {D::kSmpteCompact, "30", "30.00", E::kFieldOutOfRange, "frame 30 does not exist"},
        {D::kSmpteCompact, "30", "60:00:00.00", E::kFieldOutOfRange, "minute 60"},
        {D::kSmpteCompact, "30", "1:00.5x", E::kStrayCharacter, "'x'"},
        {D::kSmpteCompact, "30", "1:00.123", E::kFieldOutOfRange, "hundredths of a frame"},
        {D::kSmpteCompact, "30", "1:1:1:1:1", E::kWrongFieldCount, "more than 4 fields"},
        // frame counts and samples
        {D::kSamples, "30", "1.5", E::kNotWholeNumber, "'1.5' is not a whole number of samples"},
        {D::kSamples, "30", "12a", E::kStrayCharacter, "'a'"},
        {D::kSamples, "30", "-", E::kEmptyText, "no digits"},
        {D::kSamples, "30", "99999999999999999999", E::kOutOfRange, "beyond the range"},
        {D::kSamples, "30", "9223372036854775808", E::kOutOfRange, "beyond the range"},
        {D::kFrames, "30", "2.5", E::kNotWholeNumber, "not a whole number of frames"},
        {D::kFrames, "30", "0x10", E::kStrayCharacter, "'x'"},
        {D::kFrames, "1", "9223372036854775807", E::kOutOfRange, "beyond the range"},
        {D::kFramesDropFrame, "30", "12:00", E::kStrayCharacter, "':'"},
        {D::kFeetAndFrames, "24", "12+16", E::kFieldOutOfRange,
         "frame 16 does not exist in foot 12 of 4-perf 35 mm film"},
        {D::kFeetAndFrames, "24", "12", E::kWrongFieldCount, "no '+'"},
        {D::kFeetAndFrames, "24", "12+", E::kWrongFieldCount, "no frames"},
        {D::kFeetAndFrames, "24", "a+01", E::kStrayCharacter, "'a'"},
        // clock displays
        {D::kDecimal, "30", "1:60.000", E::kFieldOutOfRange, "second 60"},
        {D::kDecimal, "30", "60:00.000", E::kFieldOutOfRange, "minute 60"},
        {D::kDecimal, "30", "1:00.0000", E::kFieldOutOfRange, "one to three digits"},
        {D::kDecimal, "30", "100", E::kWrongFieldCount, "1 field"},
        {D::kDecimal, "30", "1:2:3:4", E::kWrongFieldCount, "more than 3 fields"},
        {D::kDecimal, "30", "1:00,000", E::kStrayCharacter, "','"},
        {D::kMilliseconds, "30", "12,5", E::kStrayCharacter, "','"},
        {D::kMilliseconds, "30", "1e", E::kStrayCharacter, "no digits in the exponent"},
        {D::kMilliseconds, "30", "1.", E::kStrayCharacter, "no digits after the '.'"},
        {D::kMilliseconds, "30", "1e999", E::kOutOfRange, "beyond the range"},
        {D::kMilliseconds, "30", "ms", E::kStrayCharacter, "'m'"},
        {D::kSeconds, "30", "1.2.3", E::kStrayCharacter, "'.'"},
        {D::kSeconds, "30", "99999999999999999999", E::kOutOfRange, "beyond the range"},
        {D::kBeats, "30", "4.5.6", E::kStrayCharacter, "'.'"},
        {D::kBeats, "30", "1e3", E::kStrayCharacter, "'e'"},
        // bars|beats|ticks in 4/4, 100 ticks
        {D::kBarsAndBeats, "30", "1:5.00", E::kFieldOutOfRange,
         "beat 5 does not exist in a bar of 4 (beats run 1 to 4)"},
        {D::kBarsAndBeats, "30", "1:0.00", E::kFieldOutOfRange, "beat 0 does not exist"},
        {D::kBarsAndBeats, "30", "1:1.100", E::kFieldOutOfRange, "tick 100 does not exist at 100 ticks a beat"},
        {D::kBarsAndBeats, "30", "1:1", E::kWrongFieldCount, "no ticks"},
        {D::kBarsAndBeats, "30", "1", E::kWrongFieldCount, "no beat"},
        {D::kBarsAndBeats, "30", "1:1.00x", E::kStrayCharacter, "'x'"},
        {D::kBarsAndBeats, "30", "--1:1.00", E::kStrayCharacter, "'-'"},
        {D::kBarsAndBeats, "30", "99999999999999999999:1.00", E::kOutOfRange, "beyond the range"},
        {D::kReserved, "30", "0", E::kBadSettings, "no text"},
    };
    // The ASSERT leaves the whole test at the first text that is wrongly accepted, because there
    // is then no error to inspect. The EXPECTs let the remaining rows run.
    for (const Rejection& c : cases) {
        const Result<std::int64_t> read = Parse(c.text, Settings(c.display, c.rate));
        // The streamed part is evaluated just when the assertion fails, which is when read holds a
        // value, so *read is valid there.
        ASSERT_FALSE(read.ok()) << DisplayName(c.display) << " " << c.text << " gave " << *read;
        EXPECT_EQ(read.error().code, c.code) << DisplayName(c.display) << " " << c.text << ": " << read.error().message;
        EXPECT_NE(read.error().message.find(c.message), std::string::npos)
            << DisplayName(c.display) << " " << c.text << ": " << read.error().message;
        // The error keeps the text as it was given, untrimmed and unescaped; just the message
        // shows control characters in escaped form. The blank row must come back as a space and a
        // tab.
        EXPECT_EQ(read.error().text, c.text);
    }
}

// The message is meant for display, so it is shortened and escaped, while the error's text field
// keeps all 5001 characters for the caller.
TEST(StrictReading, MessagesCutLongTextAndEscapeControls) {
    const std::string longText = std::string(5000, '7') + "x";
    const Result<std::int64_t> read = Parse(longText, Settings(Display::kSamples));
    ASSERT_FALSE(read.ok());
    EXPECT_LT(read.error().message.size(), 200u);
    EXPECT_EQ(read.error().text, longText);
    // The explicit length of 3 is needed because the constructor from a C string would stop at the
    // NUL. The literal is split so that the 2 does not join the escape before it: "\02" would be a
    // single character with the value 2.
    const Result<std::int64_t> control = Parse(std::string("1\0"
                                                           "2",
                                                           3),
                                               Settings(Display::kSamples));
    EXPECT_NE(control.error().message.find("\\x00"), std::string::npos) << control.error().message;
}

// In a duration the first bar and the first beat are both 0, so "0:0.00" is sample 0, where a
// position writes "1:1.00". In 4/4 the beats then run 0 to 3, and beat 4 is out of range.
TEST(StrictReading, DurationBeatsCountFromZero) {
    DisplaySettings settings = Settings(Display::kBarsAndBeats);
    settings.duration = true;
    EXPECT_EQ(Parse("0:0.00", settings).value(), 0);
    EXPECT_EQ(Parse("0:4.00", settings).error().code, ErrorCode::kFieldOutOfRange);
    // With -1 the last field is thousandths of a beat instead of ticks. A beat is 24000 samples
    // here, a thousandth 24 and half of that 12, so 1.500 beats start at 36000 - 12 = 35988.
    settings.meter.ticksPerBeat = -1;
    // The display rounds to thousandths: .500 begins half a thousandth early.
    EXPECT_EQ(Parse("0:1.500", settings).value(), 35988);
    // A thousandths field with one digit is refused, while a tick field accepts it: at 100 ticks a
    // beat, "1:1.5" means tick 5, as the table of standard forms shows.
    EXPECT_EQ(Parse("0:1.5", settings).error().code, ErrorCode::kFieldOutOfRange);
}

// Hours are normally unlimited, so "123:00:00:00" is a valid text without wrapping. With the wrap
// on they end at 23. The last label of the day is frame 86400 * 30 - 1 = 2591999, and 1600 samples
// a frame put it at 4147198400.
TEST(StrictReading, WrappedDayHasNoHour24) {
    DisplaySettings settings = Settings(Display::kSmpte);
    settings.wrap24Hours = true;
    EXPECT_EQ(Parse("23:59:59:29", settings).value(), 4'147'198'400);
    const Result<std::int64_t> read = Parse("24:00:00:00", settings);
    EXPECT_EQ(read.error().code, ErrorCode::kFieldOutOfRange);
    EXPECT_NE(read.error().message.find("hour 24"), std::string::npos);
}

// One text that Parse must accept, with the position it stands for. Lookup inside the unnamed
// namespace finds this struct before any Reading of tavro::timecode, because the using directive
// makes those names visible one scope further out.
struct Reading {
    Display display;
    const char* rate;
    // A leading minus negates the whole position, except in bars and beats, where it belongs to
    // the bar number alone. Bars count on through 0: bar 1 starts at sample 0, bar 0 at -96000 and
    // bar -1 at -192000, so "0:4.99" is one tick of 240 samples before the start.
    const char* text;
    std::int64_t samples; // at 48 kHz
};

// The forms the displays write, padded and trimmed, and the other standard forms.
TEST(StrictReading, ReadsTheStandardForms) {
    using D = Display;
    // A frame label stands for the first sample inside its frame, so a fractional start rounds up.
    // At 29.97 fps a frame lasts 1601.6 samples: frame 1 starts at 1602 and frame -1 at -1601,
    // which is why the two are not mirror images. Milliseconds go to the nearest sample instead:
    // 257.2 ms is 12345.6 samples and reads as 12346, and -257.2 ms as -12346. Feet hold 16
    // frames, so "62+08" is 62 * 16 + 8 = 1000 frames, or 2000000 samples at 24 fps.
    static const Reading cases[] = {
        {D::kSmpte, "30", "00:00:01:00", 48000},
        {D::kSmpte, "30", "  00:00:01:00\t", 48000},
        {D::kSmpte, "30", "-00:00:01:00", -48000},
        {D::kSmpte, "30", "-00:00:00:00", 0},
        {D::kSmpte, "30", "-00:00:00:01", -1600},
        {D::kSmpte, "30", "123:00:00:00", 21'254'400'000},
        {D::kSmpte, "30", "1:2:3:4", 178'710'400},
        {D::kSmpte, "120", "00:00:00:119", 47600},
        {D::kSmpte, "29.97df", "00:01:00;02", 2'882'880},
        {D::kSmpte, "29.97df", "00:01:00,02", 2'882'880},
        {D::kSmpte, "29.97df", "00:01:00.02", 2'882'880},
        {D::kSmpte, "29.97df", "00;01;00;02", 2'882'880},
        {D::kSmpte, "29.97df", "-00:00:00;01", -1601},
        {D::kSmpte, "29.97df", "00:01:00:02", 2'882'880},
        {D::kSmpte, "29.97df", "00:10:00;00", 28'799'972},
        {D::kSmpte, "29.97", "00:00:00:01", 1602},
        {D::kSmpteDropFrame, "30", "01;00;00;00", 172'799'828},
        {D::kSmpteFractional, "30", "00:00:01:00", 48048},
        {D::kSmpteCompact, "30", "1:00.00", 48000},
        {D::kSmpteCompact, "30", "5.50", 8800},
        {D::kSmpteCompact, "30", "-0.00", 0},
        {D::kSmpteCompact, "30", "-0.01", -16},
        {D::kSmpteCompact, "30", "-1.01", -1616},
        {D::kSmpteCompact, "30", "01:00:00:00.00", 172'800'000},
        {D::kFrames, "30", "3000000000", 4'800'000'000'000},
        {D::kFrames, "29.97df", "1", 1602},
        {D::kFramesDropFrame, "30", "1", 1602},
        {D::kFeetAndFrames, "24", "62+08", 2'000'000},
        {D::kFeetAndFrames, "24", "-0+01", -2000},
        {D::kFrames, "30", "-1", -1600},
        {D::kSamples, "30", " -42 ", -42},
        {D::kSamples, "30", "-9223372036854775808", INT64_MIN},
        {D::kDecimal, "30", "   1:02.500", 3'000'000},
        {D::kDecimal, "30", "  -1:02.500", -3'000'000},
        {D::kDecimal, "30", "  -0:00.001", -48},
        {D::kDecimal, "30", "-0:00.001", -48},
        {D::kDecimal, "30", "0:01.875", 90'000},
        {D::kDecimal, "30", "-9:59:59.999", -1'727'999'952},
        {D::kDecimal, "30", "-10:00:00.00", -1'728'000'000},
        {D::kDecimal, "30", "1:00:00.000", 172'800'000},
        {D::kDecimal, "30", "10:00:00.01", 1'728'000'480},
        {D::kDecimal, "30", "1:02", 2'976'000},
        {D::kMilliseconds, "30", "257.2", 12346},
        {D::kMilliseconds, "30", "3.6e+06", 172'800'000},
        {D::kMilliseconds, "30", "-0.1", -5},
        {D::kMilliseconds, "30", "-257.2", -12346},
        {D::kMilliseconds, "30", "3599996.4", 172'799'827},
        {D::kMilliseconds, "30", "0", 0},
        {D::kBeats, "30", "41.667", 1'000'008},
        {D::kBeats, "30", "-0.000", 0},
        {D::kBeats, "30", "-0.001", -24},
        {D::kSeconds, "30", "3.500", 168'000},
        {D::kSeconds, "30", "-0.5", -24000},
        {D::kBarsAndBeats, "30", "1:1.00", 0},
        {D::kBarsAndBeats, "30", "2:1.00", 96000},
        {D::kBarsAndBeats, "30", "0:4.99", -240},
        {D::kBarsAndBeats, "30", "-1:1.00", -192'000},
        {D::kBarsAndBeats, "30", "1:1.5", 1200},
    };
    for (const Reading& c : cases) {
        const Result<std::int64_t> read = Parse(c.text, Settings(c.display, c.rate));
        // Stops before a failed result is dereferenced on the next line.
        ASSERT_TRUE(read.ok()) << DisplayName(c.display) << " " << c.text << ": " << read.error().message;
        EXPECT_EQ(*read, c.samples) << DisplayName(c.display) << " " << c.text;
    }
}

} // namespace
