#pragma once

// Sample positions as display text and back, in every display of the host
// application and two more. Text is UTF-8. The texts of the host's displays
// are exactly those of the host library for the same settings.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Timecode/Export.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Result.h"

namespace tavro::timecode {

// The displays. Numbers 0 to 14 are the host's format numbers (12 to 14 are
// the host's other names for 3, 4 and 3, and read as those); 15 and 16 are
// displays the host lacks.
enum class Display : int {
    kDecimal = 0,            // clock time "   1:02.500", "1:00:00.000", from ten hours "10:00:00.00"
    kSamples = 1,            // the sample count "178710400"
    kSmpte = 2,              // "01:02:03:04" at the frame rate as given (drop-frame ";" for a df rate)
    kSmpteFractional = 3,    // "01:02:03:04" at the nominal rate × 1000/1001, no labels dropped
    kSmpteDropFrame = 4,     // "01;02;03;04" drop-frame at the nominal rate × 1000/1001
    kBeats = 5,              // beats at the tempo, thousandths "41.667"
    kBarsAndBeats = 6,       // bar ":" beat "." ticks "4:1.51"
    kReserved = 7,           // writes nothing; reads nothing strictly, 0 leniently (the host's answer)
    kFrames = 8,             // a frame count "107892" at the frame rate as given
    kFramesDropFrame = 9,    // a frame count at the nominal rate × 1000/1001
    kSmpteCompact = 10,      // SMPTE without leading zero fields, with hundredths of a frame "1:00.00"
    kMilliseconds = 11,      // six significant digits "257.2", "3.6e+06"
    kFeetAndFrames = 15,     // 35 mm film, 16 frames a foot: "62+08"
    kSeconds = 16,           // seconds with DisplaySettings::decimals decimals, exact: "3.500"
};

// Tempo and meter of the musical displays.
struct Meter {
    double tempo = 120.0;       // quarter notes per minute
    int beatsPerBar = 4;        // time-signature numerator
    int beatUnit = 4;           // time-signature denominator: 4 counts quarter notes, 8 eighths
    int ticksPerBeat = 100;     // -1 shows and reads the part of a beat as three decimals
    double offsetMs = 0.0;      // where bar 1 beat 1 begins, in milliseconds after sample 0
};

// Everything a display needs; options that travel together.
struct DisplaySettings {
    Display display = Display::kSmpte;
    int sampleRate = 48000;     // samples per second, positive
    FrameRate frameRate;        // 30
    Meter meter;                // beats and bars-beats only
    bool duration = false;      // bars-beats text is a length counted from 0:0, not a position from 1:1
    bool wrap24Hours = false;   // timecode displays show hours modulo 24 (a day of labels), as video does
    int decimals = 3;           // kSeconds: 0 to 9 decimals
};

// How the frame rate and the display combine:
// - kSmpte, kFrames, kSmpteCompact, kFeetAndFrames count at the rate as given: 29.97df shows drop-frame.
// - kSmpteFractional, kSmpteDropFrame and kFramesDropFrame take the rate's nominal N and count at
//   N × 1000/1001 (so "--fps 30 --format smpte-drop" is 29.97 drop-frame, as the host shows it);
//   drop-frame needs N to be a multiple of 30, and kSmpteFractional refuses a drop-frame rate.

// Reading: strict refuses every text that is not one of the display's standard forms, with an Error
// naming the text and the reason; lenient reads as the host's time display does (every non-digit
// separates fields, nothing is refused), except that a leading "-" makes the position negative in
// the displays whose host reader takes "-" for a separator.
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

    const DisplaySettings& Settings() const { return mSettings; }

    // The text of a position. Fails only for bars-beats positions 2^62 beats or more from bar 1.
    //   at 48 kHz, 30 fps, kSmpte: 178710400 → "01:02:03:04"
    //   at 48 kHz, 29.97df, kSmpte: 2882880 → "00;01;00;02"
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
    //   lenient, kSmpte: "1.2.3.4" → the host's answer; "-00:00:01:00" → -48000
    Result<std::int64_t> Parse(std::string_view text, Reading reading = Reading::kStrict) const;

private:
    DisplayFormat(const DisplaySettings& settings, FrameRate countingRate)
        : mSettings(settings), mCountingRate(countingRate) {}
    DisplaySettings mSettings;
    // The rate the display counts frames at: the settings' rate, or for the
    // displays at N × 1000/1001 that rate (drop-frame for smpte-drop).
    FrameRate mCountingRate;
};

// One-call forms of the above, checking the settings at every call.
//   Format(48000, settings with display kSeconds) → "1.000"
TAVRO_TIMECODE_API Result<std::string> Format(std::int64_t samples, const DisplaySettings& settings);
//   Parse("01:00:00:00", DisplaySettings{}) → 172800000
TAVRO_TIMECODE_API Result<std::int64_t> Parse(std::string_view text, const DisplaySettings& settings,
                                              Reading reading = Reading::kStrict);

struct DisplayInfo {
    Display display;
    std::string_view name;         // "smpte-drop"
    std::string_view description;  // one line for listings
};

// Every display in number order, the host's aliases 12-14 left out.
TAVRO_TIMECODE_API std::span<const DisplayInfo> AllDisplays();
// "smpte-drop" for Display::kSmpteDropFrame.
TAVRO_TIMECODE_API std::string_view DisplayName(Display display);
// A display by name ("smpte-drop") or number ("4", and "12" to "14" as the host's aliases).
//   DisplayFromText("frames") → Display::kFrames; DisplayFromText("17") → kBadSettings
TAVRO_TIMECODE_API Result<Display> DisplayFromText(std::string_view text);
// Whether a display needs DisplaySettings::meter (kBeats, kBarsAndBeats).
TAVRO_TIMECODE_API bool IsMusical(Display display);

// The library's version, "1.0.0".
TAVRO_TIMECODE_API std::string_view Version();

} // namespace tavro::timecode
