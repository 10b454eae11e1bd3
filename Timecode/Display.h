#pragma once

// Sample positions as display text and back, in every display of the host
// application and two more. Text is UTF-8. The texts of the host's displays
// are exactly those of the host library for the same settings.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Timecode/Export.h"
#include "Timecode/Footage.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Result.h"

namespace tavro::timecode {

// The displays. Numbers 0 to 14 are the host's format numbers (12 to 14 are
// the host's other names for 3, 4 and 3, and read as those); 15 and 16 are
// displays the host lacks.
enum class Display : int {
    kDecimal = 0,         // clock time "   1:02.500", "1:00:00.000", from ten hours "10:00:00.00"
    kSamples = 1,         // the sample count "178710400"
    kSmpte = 2,           // "01:02:03:04" at the frame rate as given ("01:02:03;04" for a df rate)
    kSmpteFractional = 3, // "01:02:03:04" at the nominal rate × 1000/1001, no labels dropped
    kSmpteDropFrame = 4,  // "01:02:03;04" drop-frame at the nominal rate × 1000/1001
    kBeats = 5,           // beats at the tempo, thousandths "41.667"
    kBarsAndBeats = 6,    // bar ":" beat "." ticks "4:1.51"
    kReserved = 7,        // writes nothing; reads nothing strictly, 0 leniently (the host's answer)
    kFrames = 8,          // a frame count "107892" at the frame rate as given
    kFramesDropFrame = 9, // a frame count at the nominal rate × 1000/1001
    kSmpteCompact = 10,   // SMPTE without leading zero fields, with hundredths of a frame "1:00.00"
    kMilliseconds = 11,   // six significant digits "257.2", "3.6e+06"
    kFeetAndFrames = 15,  // film feet+frames of DisplaySettings::gauge, at the frame rate as given: "62+08"
    kSeconds = 16,        // seconds with DisplaySettings::decimals decimals, exact, rounded to the
                          // nearest (halves away from 0): "3.500"
};

// How drop-frame text separates its fields. Both are read, in every mode.
enum class DropFrameStyle {
    kSemicolonBeforeFrames, // "01:00:00;00": ";" before the frames only, as SMPTE timecode is commonly written
    kAllSemicolons,         // "01;00;00;00": ";" between every field, as the host's displays write it
};

// The names every surface gives the styles: "frames" and "all".
//   DropFrameStyleFromText("all") → kAllSemicolons;  DropFrameStyleFromText("x") → kBadSettings
TAVRO_TIMECODE_API Result<DropFrameStyle> DropFrameStyleFromText(std::string_view text);
TAVRO_TIMECODE_API std::string_view DropFrameStyleName(DropFrameStyle style);

// Tempo and meter of the musical displays.
struct Meter {
    double tempo = 120.0;   // quarter notes per minute
    int beatsPerBar = 4;    // time-signature numerator
    int beatUnit = 4;       // time-signature denominator: 4 counts quarter notes, 8 eighths
    int ticksPerBeat = 100; // -1 shows and reads the part of a beat as three decimals
    double offsetMs = 0.0;  // where bar 1 beat 1 begins, in milliseconds after sample 0
};

// The tempo and meter of a display from what people write, as the tavro command's --tempo, --meter
// and --ticks and the bindings' tempo, meter and ticks take them:
// - meter: a time signature, beats per bar "/" beat unit, both positive whole numbers, with blanks
//   allowed around each: "4/4", "6/8", " 7 / 8 ";
// - ticks: ticks per beat, a positive whole number ("100", "960"), or "decimal" for the part of a
//   beat in thousandths (ticksPerBeat -1); blanks allowed around it;
// - tempo: quarter notes per minute. The musical displays (IsMusical) need it given, as a beat
//   position at a tempo nobody chose would be a guess; the others take Meter's 120 when it is not.
// The texts are read whatever the display, so that a mistyped one is never silently passed over;
// offsetMs is left at 0. Whether the tempo is usable (finite, positive) is DisplayFormat::Make's
// check. Errors are kBadMeter, their text the offending text (the display's name for a tempo).
//   ReadMeter(Display::kBarsAndBeats, 140, "6/8", "100") → tempo 140, 6 beats of eighths, 100 ticks
//   ReadMeter(Display::kBarsAndBeats, 120, "4/4", "decimal") → ticksPerBeat -1
//   ReadMeter(Display::kSmpte, std::nullopt) → Meter{}
//   ReadMeter(Display::kBeats, std::nullopt)
//     → "the beats display needs a tempo: quarter notes per minute, such as 120"
//   ReadMeter(Display::kBarsAndBeats, 120, "4:4"), and "0/4" alike
//     → "meter 4:4 is not a time signature: beats per bar and beat unit, 1 to 2147483647, such as 4/4 or 6/8"
//   ReadMeter(Display::kBarsAndBeats, 120, "4/4", "0")
//     → "ticks 0 is not a number of ticks per beat: give 1 to 2147483647, or decimal for thousandths"
TAVRO_TIMECODE_API Result<Meter> ReadMeter(Display display, std::optional<double> tempo, std::string_view meter = "4/4",
                                           std::string_view ticks = "100");

// Everything a display needs; options that travel together.
struct DisplaySettings {
    Display display = Display::kSmpte;
    int sampleRate = 48000;   // samples per second, positive
    FrameRate frameRate;      // 30
    Meter meter;              // beats and bars-beats only
    bool duration = false;    // bars-beats text is a length counted from 0:0, not a position from 1:1
    bool wrap24Hours = false; // timecode displays show hours modulo 24 (a day of labels), as video does
    int decimals = 3;         // kSeconds: 0 to 9 decimals
    // Every drop-frame text of the display: kSmpte at a drop-frame rate and kSmpteDropFrame.
    DropFrameStyle dropFrameStyle = DropFrameStyle::kSemicolonBeforeFrames;
    // Plain numbers where the host's text is terse or padded: kMilliseconds writes its tenths in
    // full, with no exponent and no cut to six digits ("3599996.4" for "3.6e+06", "1000" for
    // "1000"), kDecimal has no blanks before it ("0:01.875" for "   0:01.875"). The other displays
    // are as they are. Both forms are read back.
    bool plainNumbers = false;
    // kFeetAndFrames: how many frames a foot of film holds (Footage.h)
    FilmGauge gauge = FilmGauge::k35mm4Perf;
};

// How the frame rate and the display combine:
// - kSmpte, kFrames, kSmpteCompact, kFeetAndFrames count at the rate as given: 29.97df shows drop-frame.
// - kSmpteFractional, kSmpteDropFrame and kFramesDropFrame take the rate's nominal N and count at
//   N × 1000/1001 (so "--fps 30 --format smpte-drop" is 29.97 drop-frame, as the host shows it);
//   drop-frame needs N to be a multiple of 30, and kSmpteFractional refuses a drop-frame rate.
// - kSmpteCompact has no drop-frame form and refuses a drop-frame rate (kBadSettings).
// - Frame counts (kFrames at a fractional rate, kFramesDropFrame) are exact: frames at
//   N × 1000/1001 are the same count with or without drop-frame labels.

// Reading: strict refuses every text that is not one of the display's standard forms, with an Error
// naming the text and the reason. Lenient reads as the host's time display does: every character
// that is not a digit separates fields; a "." starts a fraction of the last field read, after which
// reading ends; the fields fill frames, seconds, minutes and hours from the right (clock time and
// the musical displays one place further right), missing ones are 0 and a field beyond its range
// carries into the next; nothing else is refused. So "01:00:00.00" is one minute and "1.2.3.4" frame
// 1 and 0.2 of a frame, and at a drop-frame rate "00:01:00.02", a label to strict reading, is second
// 1 and 0.02 of a frame. A leading "-" makes the position negative in the displays whose host reader
// takes it for a separator. Empty and blank text is kEmptyText in both modes (the host reads empty
// text as -1, its "no value").
//
// The strict forms. Every display allows blanks (space, tab) around the text and a leading "-";
// fields are digit runs of any length (a field beyond 64 bits, or a position beyond them, is
// kOutOfRange); nothing else is allowed (kStrayCharacter).
//   kSmpte, kSmpteFractional, kSmpteDropFrame: HH:MM:SS:FF, exactly four fields (kWrongFieldCount);
//     minutes and seconds below 60, frames below the nominal rate, hours below 24 with wrap24Hours
//     (kFieldOutOfRange). At a drop-frame rate also HH:MM:SS;FF (or "," "." before the frames) and
//     HH;MM;SS;FF, and a skipped label is kNoSuchDropFrameLabel; at other rates those separators are
//     kWrongSeparator, as is a mix of them.
//   kSmpteCompact: [[[H:]M:]S:]F with an optional ".hh" (one or two digits of hundredths of a frame).
//   kFrames, kFramesDropFrame, kSamples: a whole number ("1.5" is kNotWholeNumber).
//   kFeetAndFrames: FEET+FF, frames below the frames in that foot of the gauge (16 at 35 mm 4-perf).
//   kDecimal: M:SS or H:MM:SS with an optional fraction of one to three digits (below ten hours
//     thousandths, from ten hours on hundredths, as the display shows them).
//   kMilliseconds: a decimal number with an optional exponent ("257.2", "3.6e+06").
//   kBeats, kSeconds: a decimal number without exponent.
//   kBarsAndBeats: BAR:BEAT.TICKS, all three; beats 1 to beatsPerBar (0 to beatsPerBar - 1 for a
//     duration), ticks below ticksPerBeat, or for ticksPerBeat -1 three digits of thousandths.
//   kReserved reads nothing strictly (kBadSettings).
//
// Reading back (the law the readers keep): a text that a display writes, read strictly with the same
// settings, gives a position that the display shows as that same text; for the truncating displays
// (timecode, frame counts, feet+frames, clock, bars-beats) it is the first such sample, before 0
// too, for the rounding ones (milliseconds, beats, seconds) the sample nearest the value shown
// ("-T" is the negation of T, as the display shows -s as "-" and the text of s). Tested for every
// display at sample rates of 8 kHz to 384 kHz, frame rates 1 to 120 (whole, 1000/1001 and
// drop-frame) and positions up to 2^50 either side of 0. Where it does not hold:
// - a text that no sample shows reads to the first (truncating) or nearest (rounding) sample, which
//   shows another text: frames shorter than a sample (a frame rate above the sample rate), hundredths
//   of a frame shorter than a sample (kSmpteCompact below 100 samples a frame), milliseconds of the
//   clock below 1000 Hz (hundredths below 100 Hz), ticks or thousandths of a beat shorter than a
//   sample;
// - kBeats needs a thousandth of a beat to be at least a sample (sampleRate × 60 / tempo >= 1000);
//   kSeconds needs a sample to be no longer than the last decimal (sampleRate >= 10^decimals);
// - kBeats reads the exact value of a text with up to three decimals (as the display writes them)
//   at every tempo up to 2^53 and every position of 64 bits, and takes the sample nearest it that
//   the display shows as the text (a value half way between two samples: the later one); a text
//   with more decimals far out, or a greater tempo, is computed in double precision, and the
//   sample may then be off by more than one;
// - kBarsAndBeats and kMilliseconds compute in double precision: beyond 2^50 samples, or beyond
//   about 2^52 beats, the nearest sample a text names may be off by more than one sample (plain
//   milliseconds are exact);
// - the rounded text of a position within half a unit of the 64-bit limits may name a value
//   beyond them, which is kOutOfRange;
// - with wrap24Hours a text reads back to a position in the first day, not to the day it came from.
// Lenient reading keeps the host's answers and with them the host's bounds (see the host header).
enum class Reading { kStrict, kLenient };

// A display with its settings checked once, for formatting and reading many positions. Copyable,
// immutable, safe to share between threads.
class TAVRO_TIMECODE_API DisplayFormat {
public:
    // Checks the settings: sample rate positive; the display's frame-rate rules above; for kBeats and
    // kBarsAndBeats a finite positive tempo, beatsPerBar and beatUnit positive, ticksPerBeat positive
    // or -1, a finite offset; decimals 0 to 9.
    //   kSmpteDropFrame at frame rate 25 → kNoDropFrameAtRate
    //     "drop-frame exists only at multiples of 29.97 fps, not at 25"
    static Result<DisplayFormat> Make(const DisplaySettings& settings);

    // The settings as checked; the host's display numbers 12 to 14 become 3, 4 and 3.
    //   Make(settings with display 13)->Settings().display → Display::kSmpteDropFrame
    const DisplaySettings& Settings() const { return mSettings; }
    // The rate the display counts frames at: the settings' rate, or for kSmpteFractional and
    // kFramesDropFrame its nominal rate × 1000/1001, for kSmpteDropFrame that rate with drop-frame.
    //   kSmpteDropFrame at frame rate 30 → 29.97df
    FrameRate CountingRate() const { return mCountingRate; }

    // The text of a position. Fails only far out in the musical displays (kOutOfRange): bars-beats
    // positions 2^62 beats or more from bar 1, beats 2^63 or more from 0. A position shows the unit
    // that holds it, before 0 too: the truncating displays the frame (the hundredth of a frame for
    // kSmpteCompact, the millisecond or hundredth for the clock, the tick for bars-beats), written as
    // "-" and that unit's text; the rounding ones "-" and the text of the magnitude; "-0" is never
    // written. For positions from 0 on, the host's displays write the host's text for the same
    // settings with DropFrameStyle::kAllSemicolons, but for the frames field, which has two digits
    // or as many as the frame rate needs (the host's has one at 10 fps and below). With wrap24Hours
    // the timecode displays move the position by whole days of labels into the first day (keeping
    // its place within its frame), so that hours run 0 to 23 and a negative position shows the time
    // before midnight: the wrap of the frame that holds it.
    //   at 48 kHz, 25 fps, kSmpte: -1 → "-00:00:00:01"; with wrap24Hours "23:59:59:24"
    //   at 48 kHz, 30 fps, kSmpte: 178710400 → "01:02:03:04"
    //   at 48 kHz, 29.97df, kSmpte: 2882880 → "00:01:00;02"; with kAllSemicolons "00;01;00;02"
    Result<std::string> Format(std::int64_t samples) const;

    // Appends the text to out, allocating nothing when out has room for it; on failure out is as it was.
    //   std::string line; line.reserve(64); format.AppendTo(line, 178710400); line += '\n';
    Status AppendTo(std::string& out, std::int64_t samples) const;

    // The sample position of a text: for the truncating displays (timecode, frame counts, clock,
    // bars-beats, feet+frames) the first sample that shows it, for the rounding ones (milliseconds,
    // beats, seconds) the sample nearest the value. Reading back a text this display wrote gives a
    // position that shows the same text (the exceptions are stated below).
    //   strict, 30 fps kSmpte: "00:00:01:00" → 48000; "00:00:00:30" → kFieldOutOfRange
    //     "frame 30 does not exist at 30 fps (frames run 0 to 29)"
    //   strict, 29.97df: "00:01:00;00" → kNoSuchDropFrameLabel
    //     "00:01:00;00 does not exist at 29.97 drop-frame: minute 1 starts at 00:01:00;02"
    //   lenient, kSmpte: "1.2.3.4" → frame 1 and 0.2 of a frame, the host's answer; "-00:00:01:00" → -48000;
    //     "" and "  " → kEmptyText
    Result<std::int64_t> Parse(std::string_view text, Reading reading = Reading::kStrict) const;

private:
    using Appender = Status (*)(std::string& out, std::int64_t samples, const DisplaySettings& settings);
    DisplayFormat(const DisplaySettings& settings, FrameRate countingRate, Appender append)
            : mSettings(settings), mCountingRate(countingRate), mAppend(append) {}
    DisplaySettings mSettings;
    // The rate the display counts frames at: the settings' rate, or for the
    // displays at N × 1000/1001 that rate (drop-frame for smpte-drop).
    FrameRate mCountingRate;
    // The writer of the display's text, chosen once for the settings, so
    // that AppendTo calls it straight away.
    Appender mAppend;
};

// One-call forms of the above, checking the settings at every call.
//   Format(48000, settings with display kSeconds) → "1.000"
TAVRO_TIMECODE_API Result<std::string> Format(std::int64_t samples, const DisplaySettings& settings);
//   Parse("01:00:00:00", DisplaySettings{}) → 172800000
TAVRO_TIMECODE_API Result<std::int64_t> Parse(std::string_view text, const DisplaySettings& settings,
                                              Reading reading = Reading::kStrict);

struct DisplayInfo {
    Display display;
    std::string_view name;        // the id every surface takes: "smpte-drop"
    std::string_view title;       // the name a person reads: "SMPTE drop-frame"
    std::string_view description; // one line for listings
};

// Every display in number order, the host's aliases 12-14 left out.
//   AllDisplays()[2].name → "smpte";  AllDisplays().size() → 14
TAVRO_TIMECODE_API std::span<const DisplayInfo> AllDisplays();
// "smpte-drop" for Display::kSmpteDropFrame.
TAVRO_TIMECODE_API std::string_view DisplayName(Display display);
// A display by name ("smpte-drop") or number ("4", and "12" to "14" as the host's aliases).
//   DisplayFromText("frames") → Display::kFrames; DisplayFromText("17") → kBadSettings
TAVRO_TIMECODE_API Result<Display> DisplayFromText(std::string_view text);
// Whether a display needs DisplaySettings::meter (kBeats, kBarsAndBeats).
//   IsMusical(Display::kBeats) → true;  IsMusical(Display::kSmpte) → false
TAVRO_TIMECODE_API bool IsMusical(Display display);

// The display's name: "smpte-drop".
TAVRO_TIMECODE_API std::ostream& operator<<(std::ostream& out, Display display);

// The library's version, "2.0.0".
TAVRO_TIMECODE_API std::string_view Version();

} // namespace tavro::timecode
