// The displays' names, the checks of their settings, and the calls that
// route each display to its writer (Writers.cpp) and readers
// (StrictReaders.cpp, Lenient.cpp).
#include <array>
#include <cmath>
#include <ostream>

#include "Timecode/Display.h"
#include "Timecode/private/Displays.h"
#include "Timecode/private/Errors.h"
#include "Timecode/private/Exact.h"
#include "Timecode/private/Footage.h"
#include "Timecode/private/Labels.h"
#include "Timecode/private/Scan.h"
#include "Timecode/private/Writers.h"

namespace tavro::timecode {

namespace {

using detail::MakeError;

// Lookups search this table by display or by name, never by index, so the order of rows only
// affects AllDisplays and the list in DisplayFromText's error. The names are also the words
// DisplayFromText accepts, so renaming one changes the input it takes. The array size must match
// the rows: a larger one would leave blank entries at the end.
constexpr std::array<DisplayInfo, 14> kDisplays{{
    {Display::kDecimal, "decimal", "clock time", "clock time M:SS.mmm, H:MM:SS.mmm, from ten hours H:MM:SS.hh"},
    {Display::kSamples, "samples", "samples", "the sample count itself"},
    {Display::kSmpte, "smpte", "SMPTE timecode",
     "SMPTE HH:MM:SS:FF at the frame rate (HH:MM:SS;FF for a drop-frame rate)"},
    {Display::kSmpteFractional, "smpte-fractional", "SMPTE at 1000/1001, non-drop",
     "HH:MM:SS:FF at the nominal rate x 1000/1001, no labels dropped"},
    {Display::kSmpteDropFrame, "smpte-drop", "SMPTE drop-frame",
     "drop-frame HH:MM:SS;FF at the nominal rate x 1000/1001"},
    {Display::kBeats, "beats", "beats", "beats at the tempo, three decimals"},
    {Display::kBarsAndBeats, "bars-beats", "bars, beats and ticks", "bar:beat.ticks of the meter at the tempo"},
    {Display::kReserved, "reserved", "reserved", "the host's reserved display: no text"},
    {Display::kFrames, "frames", "frame count", "the position as a count of frames at the frame rate"},
    {Display::kFramesDropFrame, "frames-drop", "frame count at 1000/1001",
     "a count of frames at the nominal rate x 1000/1001"},
    {Display::kSmpteCompact, "smpte-compact", "compact SMPTE with hundredths",
     "SMPTE without leading zero fields, with hundredths of a frame"},
    {Display::kMilliseconds, "ms", "milliseconds", "milliseconds, six significant digits"},
    {Display::kFeetAndFrames, "feet-frames", "feet + frames", "film feet+frames, 16 frames a foot at 35 mm 4-perf"},
    {Display::kSeconds, "seconds", "seconds", "seconds with a chosen number of decimals, exact"},
}};

// A Display can be cast from any integer, so membership in the table decides. Callers apply
// Canonical first, since the host's alternative numbers are accepted only through that mapping.
bool IsKnown(Display display) {
    for (const DisplayInfo& info : kDisplays)
        if (info.display == display)
            return true;
    return false;
}

// The host's other numbers for two displays.
Display Canonical(Display display) {
    // Folding 12 and 14 into one display and 13 into another lets later switches handle a single
    // value for each.
    switch (static_cast<int>(display)) {
    case 12:
    case 14:
        return Display::kSmpteFractional;
    case 13:
        return Display::kSmpteDropFrame;
    default:
        return display;
    }
}

Error BadSettings(ErrorCode code, std::string message) {
    // The first word of the message becomes the error's quoted text, so a message has to open with
    // the word to report: "12 decimals: seconds take 0 to 9 decimals" yields "12". The word is
    // copied out before the message is moved from.
    std::string text = message.substr(0, message.find(' '));
    return MakeError(code, std::move(message), text);
}

// Writes the canonical display back into its argument, then returns the first failure it meets.
// The checks before the switch apply to every display, so 12 decimals are refused even for a
// display that shows none; the switch adds what a particular display needs.
Status CheckSettings(DisplaySettings& settings) {
    settings.display = Canonical(settings.display);
    if (!IsKnown(settings.display))
        return BadSettings(ErrorCode::kBadSettings,
                           std::to_string(static_cast<int>(settings.display)) + " is not a display number");
    if (settings.sampleRate <= 0)
        return BadSettings(ErrorCode::kBadSampleRate,
                           std::to_string(settings.sampleRate) + " Hz is not a sample rate: it must be positive");
    if (settings.dropFrameStyle != DropFrameStyle::kSemicolonBeforeFrames &&
        settings.dropFrameStyle != DropFrameStyle::kAllSemicolons)
        return BadSettings(ErrorCode::kBadSettings,
                           std::to_string(static_cast<int>(settings.dropFrameStyle)) + " is not a drop-frame style");
    if (settings.decimals < 0 || settings.decimals > 9)
        return BadSettings(ErrorCode::kBadSettings,
                           std::to_string(settings.decimals) + " decimals: seconds take 0 to 9 decimals");
    if (!detail::IsKnownGauge(settings.gauge))
        return BadSettings(ErrorCode::kBadSettings,
                           std::to_string(static_cast<int>(settings.gauge)) + " is not a film gauge");
    const FrameRate rate = settings.frameRate;
    const std::string name(DisplayName(settings.display));
    switch (settings.display) {
    case Display::kSmpteDropFrame:
    case Display::kFramesDropFrame:
        // Only the nominal rate is tested, as Make builds the 1000/1001 rate itself: 30 and 60
        // pass, 24 and 25 do not. Make uses the rate it builds without checking for an error, so
        // the refusal has to happen here.
        if (rate.Nominal() % 30 != 0)
            return BadSettings(ErrorCode::kNoDropFrameAtRate,
                               "drop-frame exists only at multiples of 29.97 fps, not at " + rate.ToString());
        break;
    case Display::kSmpteFractional:
        if (rate.IsDropFrame())
            return BadSettings(ErrorCode::kBadSettings,
                               rate.ToString() + " is a drop-frame rate, and " + name +
                                   " numbers every frame: give the rate without df, or use smpte-drop");
        break;
    case Display::kSmpteCompact:
        if (rate.IsDropFrame())
            return BadSettings(ErrorCode::kBadSettings, rate.ToString() + " is a drop-frame rate, and " + name +
                                                            " has no drop-frame form: use smpte or smpte-drop");
        break;
    case Display::kBeats:
    case Display::kBarsAndBeats: {
        const Meter& m = settings.meter;
        // The finiteness test is needed besides the comparison: NaN <= 0 is false, so NaN would
        // otherwise pass as a tempo.
        if (!std::isfinite(m.tempo) || m.tempo <= 0)
            return BadSettings(ErrorCode::kBadMeter, detail::ShortestText(m.tempo) +
                                                         " is not a tempo: it must be a "
                                                         "positive number of beats a minute");
        // Plain beats need only the tempo, so the bar, tick and offset settings go unchecked for
        // that display.
        if (settings.display == Display::kBeats)
            break;
        if (m.beatsPerBar <= 0 || m.beatUnit <= 0)
            return BadSettings(ErrorCode::kBadMeter, std::to_string(m.beatsPerBar) + "/" + std::to_string(m.beatUnit) +
                                                         " is not a meter: both numbers must be positive");
        // -1 is a marker for thousandths of a beat, not a count, so it passes while 0 and -2 are
        // refused.
        if (m.ticksPerBeat <= 0 && m.ticksPerBeat != -1)
            return BadSettings(ErrorCode::kBadMeter,
                               std::to_string(m.ticksPerBeat) +
                                   " ticks a beat: give a positive number, or -1 for thousandths of a beat");
        if (!std::isfinite(m.offsetMs))
            return BadSettings(ErrorCode::kBadMeter, detail::ShortestText(m.offsetMs) + " ms is not an offset");
        // Two finite, positive factors can still multiply to infinity, so the product needs its
        // own test.
        if (!std::isfinite(m.tempo * m.beatUnit))
            return BadSettings(ErrorCode::kBadMeter, detail::ShortestText(m.tempo) + " is too fast a tempo");
        break;
    }
    default:
        break;
    }
    return {};
}

} // namespace

Result<DisplayFormat> DisplayFormat::Make(const DisplaySettings& settings) {
    // Working on a copy leaves the caller's settings alone, while the format keeps the canonical
    // display that CheckSettings stores.
    DisplaySettings checked = settings;
    if (Status status = CheckSettings(checked); !status)
        return status.error();
    const FrameRate rate = checked.frameRate;
    FrameRate counting = rate;
    switch (checked.display) {
    case Display::kSmpteFractional:
    case Display::kFramesDropFrame:
        // A frame count takes the non-drop rate even for frames-drop: drop-frame skips labels, not
        // frames, so the count is the same. A nominal 24 under smpte-fractional counts at
        // 24000/1001.
        counting = *FrameRate::Whole(rate.Nominal(), true, false);
        break;
    case Display::kSmpteDropFrame:
        counting = *FrameRate::Whole(rate.Nominal(), true, true);
        break;
    default:
        break;
    }
    // The writer is picked once, from the checked settings, so it matches the canonical display
    // rather than the number the caller passed.
    return DisplayFormat(checked, counting, detail::AppenderOf(checked));
}

Result<std::string> DisplayFormat::Format(std::int64_t samples) const {
    std::string text;
    if (Status status = AppendTo(text, samples); !status)
        return status.error();
    return text;
}

Result<std::int64_t> DisplayFormat::Parse(std::string_view text, Reading reading) const {
    // The padded label that the timecode displays write, read without a call.
    const Display display = mSettings.display;
    // A negative count means the quick reader did not take the text, and the full strict reader
    // below then decides, including which error to give. Zero is a real frame, hence the test for
    // >= 0.
    if (reading == Reading::kStrict &&
        (display == Display::kSmpte || display == Display::kSmpteFractional || display == Display::kSmpteDropFrame))
        if (const std::int64_t count = detail::ReadPaddedLabel(text, mCountingRate, mSettings.wrap24Hours); count >= 0)
            return static_cast<std::int64_t>(detail::FirstSampleOfFrame(count, mSettings.sampleRate, mCountingRate));
    return reading == Reading::kLenient ? detail::ReadLenient(text, mSettings)
                                        : detail::ReadStrict(text, mSettings, mCountingRate);
}

// Checks the settings and builds a format on each call; code that writes many positions with the
// same settings does less work by keeping one DisplayFormat.
Result<std::string> Format(std::int64_t samples, const DisplaySettings& settings) {
    const Result<DisplayFormat> format = DisplayFormat::Make(settings);
    if (!format)
        return format.error();
    return format->Format(samples);
}

Result<std::int64_t> Parse(std::string_view text, const DisplaySettings& settings, Reading reading) {
    const Result<DisplayFormat> format = DisplayFormat::Make(settings);
    if (!format)
        return format.error();
    return format->Parse(text, reading);
}

// The span views a table that lives as long as the program, so callers may keep it.
std::span<const DisplayInfo> AllDisplays() { return kDisplays; }

// An unknown number gives an empty view, which operator<< relies on to fall back to the number.
// The host's alternative numbers get the name of the display they stand for.
std::string_view DisplayName(Display display) {
    display = Canonical(display);
    for (const DisplayInfo& info : kDisplays)
        if (info.display == display)
            return info.name;
    return {};
}

Result<Display> DisplayFromText(std::string_view text) {
    // Names are matched exactly, case included, before the text is tried as a number.
    for (const DisplayInfo& info : kDisplays)
        if (info.name == text)
            return info.display;
    if (detail::IsAllDigits(text) && text.size() <= 2) {
        // The two-digit limit keeps the sum from overflowing and lets "07" mean 7, while "007" is
        // refused. "12" becomes 1 * 10 + 2, which Canonical turns into smpte-fractional.
        const int number = text.size() == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
        const auto display = static_cast<Display>(number);
        if (IsKnown(Canonical(display)))
            return Canonical(display);
    }
    std::string names;
    // The names come from the table, so a new row appears in the message by itself; the range 0 to
    // 16 is written by hand and has to be kept in step.
    for (const DisplayInfo& info : kDisplays)
        names += (names.empty() ? "" : ", ") + std::string(info.name);
    return MakeError(ErrorCode::kBadSettings,
                     detail::Quote(text) + " is not a display: use one of " + names + ", or a number 0 to 16", text);
}

std::ostream& operator<<(std::ostream& out, Display display) {
    const std::string_view name = DisplayName(display);
    // The cast to int picks the stream's integer output; without it the call would come back to
    // this operator.
    return name.empty() ? out << static_cast<int>(display) : out << name;
}

Result<DropFrameStyle> DropFrameStyleFromText(std::string_view text) {
    // Comparing with DropFrameStyleName keeps reading and writing in agreement, but a new style
    // must also be added to this list and to the message below.
    for (const DropFrameStyle style : {DropFrameStyle::kSemicolonBeforeFrames, DropFrameStyle::kAllSemicolons})
        if (text == DropFrameStyleName(style))
            return style;
    return MakeError(
        ErrorCode::kBadSettings,
        detail::Quote(text) + " is not a drop-frame style: frames (HH:MM:SS;FF) or all (HH;MM;SS;FF, the host's)",
        text);
}

std::string_view DropFrameStyleName(DropFrameStyle style) {
    // Anything other than kAllSemicolons reads as "frames", even a number that CheckSettings would
    // refuse.
    return style == DropFrameStyle::kAllSemicolons ? "all" : "frames";
}

bool IsMusical(Display display) { return display == Display::kBeats || display == Display::kBarsAndBeats; }

std::string_view Version() { return TAVRO_TIMECODE_VERSION; }

} // namespace tavro::timecode
