#pragma once

// A timecode as a value: a frame position (negative allowed) at a frame
// rate, with exact arithmetic, comparison and conversion between rates and
// to and from sample positions.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "Timecode/Display.h"
#include "Timecode/Export.h"
#include "Timecode/Footage.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Result.h"

namespace tavro::timecode {

// How a position that falls between two frames becomes one of them.
enum class Rounding {
    kNearest, // the nearer frame; exactly half way, the later one
    kDown,    // the frame that holds the position (toward minus infinity)
    kUp,      // the first frame that starts at or after the position
};

struct ArithmeticOptions {
    // Results are brought into one day of labels, [00:00:00:00, 24:00:00:00), as video users expect.
    bool wrap24Hours = false;
    // With false, a result before 00:00:00:00 is an error (kNegativeResult) instead of a negative timecode.
    bool allowNegative = true;
};

// How ToString writes a label.
struct TextOptions {
    // Hours modulo 24, a negative position as the time before midnight ("23:59:59:29").
    bool wrap24Hours = false;
    DropFrameStyle dropFrameStyle = DropFrameStyle::kSemicolonBeforeFrames;
};

class TAVRO_TIMECODE_API Timecode {
public:
    // Frame 0 at 30 fps.
    Timecode() = default;
    // Any frame position at any rate; no check can fail.
    //   Timecode(107892, 29.97df).ToString() → "01:00:00;00"
    Timecode(std::int64_t frames, FrameRate rate) : mFrames(frames), mRate(rate) {}

    // Timecode text "HH:MM:SS:FF" (drop-frame separators for a df rate) or, as a second form, a whole
    // frame count; strict as Display::kSmpte reads it, or lenient as the host reads it (the host's
    // field reader, see Reading; a skipped drop-frame label is the first frame of its minute, a
    // fraction of a frame is dropped, a leading "-" negates, counts beyond 64 bits saturate). Empty
    // and blank text is kEmptyText in both modes.
    //   Parse("01:00:00;00", 29.97df) → frame 107892;  Parse("250", 25) → frame 250
    //   Parse("00:00:00:25", 25) → kFieldOutOfRange
    static Result<Timecode> Parse(std::string_view text, FrameRate rate, Reading reading = Reading::kStrict);

    // The frame that holds a sample (frames start at their first sample; negative positions too).
    //   FromSamples(1601, 48000, 30) → frame 1;  FromSamples(-1, 48000, 30) → frame -1
    static Result<Timecode> FromSamples(std::int64_t samples, int sampleRate, FrameRate rate);

    // The frame position and its rate: Parse("00:00:01:00", 25)->Frames() → 25.
    std::int64_t Frames() const { return mFrames; }
    FrameRate Rate() const { return mRate; }

    // The first sample of the frame: the earliest sample that FromSamples maps to it.
    //   Timecode(1, 29.97).FirstSample(48000) → 1602 (1601.6 rounded up)
    Result<std::int64_t> FirstSample(int sampleRate) const;

    // "01:00:00:00"; drop-frame rates "01:00:00;00" (or with kAllSemicolons "01;00;00;00"); negative
    // positions "-00:00:00:01"; hours beyond 99 in full; frames in two digits, or as many as the
    // nominal rate needs ("00:00:00:119" at 120). With wrap24Hours the hours are shown modulo 24 and
    // a negative position as the time before midnight ("23:59:59:29"). The timecode displays write
    // the same label for the frame. Parse reads every such text back to the same frame.
    std::string ToString(const TextOptions& options = {}) const;
    std::string ToString(bool wrap24Hours) const {
        TextOptions options;
        options.wrap24Hours = wrap24Hours;
        return ToString(options);
    }
    // ToString's text appended to out, allocating nothing when out has room for it.
    void AppendTo(std::string& out, const TextOptions& options = {}) const;

    // The text of the timecode in any display, with this timecode's frame rate in place of
    // settings.frameRate: a frame display (timecode, frame counts, feet+frames) writes the frame
    // itself, with no sample rate in it (where the display counts at N × 1000/1001 and the rate is
    // N, the frame ConvertTo gives there: Timecode(30, 30) in kSmpteDropFrame is "00:00:01;00");
    // every other display writes FirstSample(settings.sampleRate).
    //   Timecode(107892, 29.97df).Format(kSmpte) → "01:00:00;00";  Format(kFeetAndFrames) → "6743+04"
    //   Timecode(1, 29.97).Format(kSamples at 48 kHz) → "1602"
    Result<std::string> Format(const DisplaySettings& settings) const;

    // The frame of another rate for this frame's start, by exact rational arithmetic with no sample
    // rate in it (an edit point is a frame boundary): by default the nearest boundary, exactly half
    // way the later one; kDown the frame that holds the instant, kUp the first frame that starts at
    // or after it. A frame beyond ±(2^63 - 1) is kOutOfRange.
    //   Timecode(86400, 24).ConvertTo(25) → frame 90000 ("01:00:00:00" → "01:00:00:00" in time, not labels)
    //   Parse("10:09:59:24", 25)->ConvertTo(29.97df) → "10:10:00;00";  with kDown → "10:09:59;29"
    //   Timecode(1, 50).ConvertTo(25) → frame 1 (half a frame: the later one)
    Result<Timecode> ConvertTo(FrameRate rate, Rounding rounding = Rounding::kNearest) const;

    // Sums and differences at one rate (kRateMismatch otherwise), exact; beyond 64 bits is kOutOfRange.
    //   Parse("01:00:00:00", 25)->Plus(*Parse("00:10:00:00", 25)) → "01:10:00:00"
    Result<Timecode> Plus(const Timecode& other, const ArithmeticOptions& options = {}) const;
    Result<Timecode> Plus(std::int64_t frames, const ArithmeticOptions& options = {}) const;
    Result<Timecode> Minus(const Timecode& other, const ArithmeticOptions& options = {}) const;
    Result<Timecode> Minus(std::int64_t frames, const ArithmeticOptions& options = {}) const;

    // Equal and ordered by the instant, exactly, across rates (as OpenTimelineIO compares times):
    //   Timecode(25, 25) == Timecode(24, 24);  Timecode(0, 29.97) == Timecode(0, 29.97df)
    //   Timecode(1, 30) < Timecode(1, 25);  Timecode(1001, 29.97) > Timecode(1000, 30)
    // Two timecodes of one instant are equivalent, neither less than the other.
    friend TAVRO_TIMECODE_API bool operator==(const Timecode& left, const Timecode& right);
    friend TAVRO_TIMECODE_API std::weak_ordering operator<=>(const Timecode& left, const Timecode& right);

    // The same frame at the same rate (drop-frame numbering included): what == is not.
    //   Timecode(25, 25).Identical(Timecode(24, 24)) → false;  Timecode(0, 29.97).Identical(Timecode(0, 29.97df)) →
    //   false
    bool Identical(const Timecode& other) const { return mFrames == other.mFrames && mRate == other.mRate; }

    // A hash of the instant: equal timecodes hash alike, across rates (std::hash<Timecode> is it).
    //   Timecode(25, 25).Hash() == Timecode(24, 24).Hash()
    std::uint64_t Hash() const;

private:
    std::int64_t mFrames = 0;
    FrameRate mRate;
};

// Frames from `from` to `to` (to - from), at one rate.
//   FramesBetween(Parse("00:59:00;02", 29.97df), Parse("01:00:00;00", 29.97df)) → 1798
TAVRO_TIMECODE_API Result<std::int64_t> FramesBetween(const Timecode& from, const Timecode& to);

// A sample position at another sample rate: samples × toRate / fromRate, exact (in 128 bits, no
// floating point), rounded as asked, negative positions alike. kUp gives the first sample at the new
// rate at or after the instant, so that the first sample of a frame stays in that frame, as the
// tavro command's convert --from-rate/--to-rate does; kDown the sample that holds the instant.
//   ConvertSampleRate(48000, 48000, 44100) → 44100
//   ConvertSampleRate(1, 44100, 48000, Rounding::kUp) → 2 (1.088 rounded up); kDown and kNearest → 1
//   ConvertSampleRate(-1, 44100, 48000, Rounding::kUp) → -1; kDown → -2
//   ConvertSampleRate(3, 48000, 32000) → 2 (exactly);  ConvertSampleRate(3, 48000, 8000) → 1 (a half: the later)
// Rates must be positive (kBadSampleRate); a result beyond 64 bits is kOutOfRange.
//   ConvertSampleRate(INT64_MAX, 44100, 48000) → kOutOfRange
TAVRO_TIMECODE_API Result<std::int64_t> ConvertSampleRate(std::int64_t samples, int fromRate, int toRate,
                                                          Rounding rounding = Rounding::kNearest);

// Evaluates a sum of timecodes and frame counts at one rate: terms joined by "+" and "-", with
// blanks anywhere between them, and a leading "-" allowed. Each term is read as Timecode::Parse
// reads it.
//   Evaluate("01:00:00:00 + 00:10:00:00 - 250", 25) → "01:09:50:00"
//   Evaluate("00:00:10:00 -", 25) → kBadExpression "nothing after '-' at the end of ..."
//   Evaluate("1 + 00:00:00:30", 25) → the term's own Error (kFieldOutOfRange), whose text is the term
// The sum is exact; options apply once, to the result.
TAVRO_TIMECODE_API Result<Timecode> Evaluate(std::string_view expression, FrameRate rate,
                                             const ArithmeticOptions& options = {}, Reading reading = Reading::kStrict);
// The same with feet+frames terms of a film gauge (Footage.h) besides: FEET+FF, digits "+" digits with
// no blank around the "+", as many frames a foot as the gauge's foot has; "1+2" is then 1 foot 2
// frames, while "1 + 2" is still 3 frames.
//   Evaluate("90+08 + 00:00:01:00", 24, {}, Reading::kStrict, FilmGauge::k35mm4Perf) → frame 1472
TAVRO_TIMECODE_API Result<Timecode> Evaluate(std::string_view expression, FrameRate rate,
                                             const ArithmeticOptions& options, Reading reading, FilmGauge footage);

// The text of ToString(): "01:00:00;00", for logs and test messages.
TAVRO_TIMECODE_API std::ostream& operator<<(std::ostream& out, const Timecode& timecode);
// "nearest", "down", "up": the names every surface gives the roundings, and back.
//   RoundingFromText("down") → Rounding::kDown;  RoundingFromText("floor") → kBadSettings
TAVRO_TIMECODE_API std::string_view RoundingName(Rounding rounding);
TAVRO_TIMECODE_API Result<Rounding> RoundingFromText(std::string_view text);
TAVRO_TIMECODE_API std::ostream& operator<<(std::ostream& out, Rounding rounding);

} // namespace tavro::timecode

template <>
struct std::hash<tavro::timecode::Timecode> {
    std::size_t operator()(const tavro::timecode::Timecode& timecode) const {
        return static_cast<std::size_t>(timecode.Hash());
    }
};
