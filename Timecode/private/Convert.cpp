// Conversions between displays. A frame display to a frame display is
// Timecode::ConvertTo, exact rational arithmetic on the frame's start with no
// sample rate in it; every other pair goes through the sample position.
#include "Timecode/Convert.h"

#include "Timecode/private/Displays.h"
#include "Timecode/private/Errors.h"
#include "Timecode/private/Labels.h"
#include "Timecode/private/Lenient.h"
#include "Timecode/private/Scan.h"
#include "Timecode/private/Writers.h"

namespace tavro::timecode {

namespace detail {

// Both readings yield a frame at the format's counting rate, which can differ from the rate in its
// settings: smpte-drop set to a nominal 30 counts at 30000/1001. Convert takes the old rate from
// the frame returned here, so the settings' own rate must not be used instead.
Result<Timecode> ReadFrame(std::string_view text, const DisplayFormat& format, Reading reading) {
    const FrameRate rate = format.CountingRate();
    if (reading == Reading::kLenient) {
        // Blank text has to be refused before the lenient readers run, because their result goes
        // straight into the Timecode with no error check in between.
        if (TrimBlanks(text).empty())
            return EmptyText(text, std::string(DisplayName(format.Settings().display)) + " text");
        return Timecode(format.Settings().display == Display::kFeetAndFrames
                            ? LenientFeetAndFrames(text, format.Settings().gauge)
                            : LenientFrameCount(text, rate),
                        rate);
    }
    const Result<SignedCount> count = ReadFrameCountStrictly(text, format.Settings(), rate);
    if (!count)
        return count.error();
    // The count arrives as a magnitude with a separate sign flag, so a count of 5 with negative
    // set becomes frame -5.
    const auto frames = static_cast<std::int64_t>(count->count);
    return Timecode(count->negative ? -frames : frames, rate);
}

std::string FrameText(const Timecode& frame, const DisplaySettings& settings) {
    std::string text;
    switch (settings.display) {
    case Display::kFrames:
    case Display::kFramesDropFrame:
        text = std::to_string(frame.Frames());
        break;
    case Display::kFeetAndFrames:
        WriteFeetAndFramesOfFrames(text, frame.Frames(), settings.gauge);
        break;
    // Takes the timecode displays, the only ones where the 24-hour wrap and the drop-frame style
    // matter. A display that is not a frame display would also land here and be written as a
    // label, so callers check IsFrameDisplay first.
    default:
        TextOptions options;
        options.wrap24Hours = settings.wrap24Hours;
        options.dropFrameStyle = settings.dropFrameStyle;
        frame.AppendTo(text, options);
        break;
    }
    return text;
}

} // namespace detail

namespace {

// What each way of changing the rate takes: keeping the frames chooses no frame, and keeping the
// instant counts from no anchor, so each refuses the other's option rather than leaving it unused.
Status CheckKept(const ConvertOptions& options) {
    // Presence is what counts, not the value: even an explicit kNearest, the default elsewhere, is
    // refused when the frames are kept.
    if (options.keep == Keep::kFrames && options.rounding)
        return detail::MakeError(ErrorCode::kBadSettings,
                                 "keeping the frames rounds nothing: every frame stays a frame, so a rounding has "
                                 "nothing to choose",
                                 RoundingName(*options.rounding));
    if (options.keep == Keep::kInstant && options.anchor)
        return detail::MakeError(ErrorCode::kBadSettings,
                                 "an anchor is where the frames are counted from, and keeping the instant counts none",
                                 options.anchor->ToString());
    return {};
}

} // namespace

Result<Timecode> Convert(const Timecode& timecode, FrameRate to, const ConvertOptions& options) {
    if (const Status kept = CheckKept(options); !kept)
        return kept.error();
    if (options.keep == Keep::kInstant)
        return timecode.ConvertTo(to, options.rounding.value_or(Rounding::kNearest));
    // With no anchor given, a single timecode is counted from frame 0 at its own rate.
    const Result<SpeedChange> change =
        SpeedChange::Make(timecode.Rate(), to, options.anchor.value_or(Timecode(0, timecode.Rate())));
    if (!change)
        return change.error();
    return change->Apply(timecode);
}

Result<TimeRange> Convert(const TimeRange& range, FrameRate to, const ConvertOptions& options) {
    if (const Status kept = CheckKept(options); !kept)
        return kept.error();
    if (options.keep == Keep::kInstant)
        return range.ConvertTo(to, options.rounding.value_or(Rounding::kNearest));
    // The default anchor is the range's own start, not frame 0 as for a single timecode: a range
    // starting at frame 100 is anchored at 100.
    const Result<SpeedChange> change = SpeedChange::Make(range.Rate(), to, options.anchor.value_or(range.Start()));
    if (!change)
        return change.error();
    return change->Apply(range);
}

Result<std::string> Convert(std::string_view text, const DisplayFormat& from, const DisplayFormat& to,
                            const ConvertOptions& options) {
    const Display fromDisplay = from.Settings().display;
    const Display toDisplay = to.Settings().display;
    const bool frames = detail::IsFrameDisplay(fromDisplay) && detail::IsFrameDisplay(toDisplay);
    if (const Status kept = CheckKept(options); !kept)
        return kept.error();
    // Settled before the text is read, so an impossible pair of displays is reported whatever the
    // text holds.
    if (options.keep == Keep::kFrames && !frames)
        return detail::MakeError(ErrorCode::kBadSettings,
                                 std::string(DisplayName(fromDisplay)) + " to " + std::string(DisplayName(toDisplay)) +
                                     " has no frames to keep: keeping the frames needs a frame display on both sides",
                                 DisplayName(fromDisplay));
    if (frames) {
        const Result<Timecode> read = detail::ReadFrame(text, from, options.reading);
        if (!read)
            return read.error();
        // Converting to the target's counting rate, not its settings' rate, is what lets FrameText
        // write the frame without any further conversion.
        const Result<Timecode> moved = Convert(*read, to.CountingRate(), options);
        if (!moved)
            return moved.error();
        return detail::FrameText(*moved, to.Settings());
    }
    // The sample route below has one fixed rounding, so a caller's choice would have no effect
    // there and is refused.
    if (options.rounding)
        return detail::MakeError(ErrorCode::kBadSettings,
                                 "a rounding chooses a frame at the new frame rate, and " +
                                     std::string(DisplayName(fromDisplay)) + " to " +
                                     std::string(DisplayName(toDisplay)) +
                                     " has none to choose: it needs a frame display on both sides (smpte, "
                                     "smpte-fractional, smpte-drop, frames, frames-drop, feet-frames)",
                                 DisplayName(fromDisplay));
    // Rounding up matters at frame boundaries. At 30000/1001 fps, frame 1 starts 1601.6 samples in
    // at 48000 Hz, so its first sample is 1602. That is 1471.84 at 44100 Hz, where the frame
    // starts at 1471.47: rounding up gives 1472, still in frame 1, while 1471 would fall in frame
    // 0.
    const Result<std::int64_t> position = from.Parse(text, options.reading);
    if (!position)
        return position.error();
    // The first sample at the new rate at or after the instant read, so that a frame's first
    // sample stays in its frame.
    const Result<std::int64_t> shown =
        ConvertSampleRate(*position, from.Settings().sampleRate, to.Settings().sampleRate, Rounding::kUp);
    if (!shown)
        return shown.error();
    return to.Format(*shown);
}

} // namespace tavro::timecode
