#pragma once

// A display text shown in another display, at another frame rate or sample
// rate: what the tavro command's convert answers, for every surface.

#include <optional>
#include <string>
#include <string_view>

#include "Timecode/Display.h"
#include "Timecode/Export.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Range.h"
#include "Timecode/Result.h"
#include "Timecode/SpeedChange.h"
#include "Timecode/Timecode.h"

namespace tavro::timecode {

struct ConvertOptions {
    // How a frame display's frame becomes a frame of the other display's rate; none is the
    // default, Rounding::kNearest (halves to the later frame). Given for a pair that is not frame
    // display to frame display, it is kBadSettings: there is no frame to choose.
    std::optional<Rounding> rounding;
    Reading reading = Reading::kStrict;
    // What a change of frame rate keeps: the instant (the default), or the frames (a speed change,
    // SpeedChange.h): each frame keeps its count from `anchor`, a timecode at from's counting rate whose
    // label is kept (00:00:00:00 when none is given). Keeping the frames needs a frame display on both
    // sides and rounds nothing: a rounding with it is kBadSettings, as an anchor without it is.
    //   Convert("01:00:01:00", smpte at 24, smpte at 25, {.keep = kFrames, .anchor = 01:00:00:00 at 24})
    //     → "01:00:00:24"
    Keep keep = Keep::kInstant;
    std::optional<Timecode> anchor;
};

// The text read in `from` and shown in `to`.
// - Frame display to frame display (kSmpte, kSmpteFractional, kSmpteDropFrame, kFrames,
//   kFramesDropFrame, kFeetAndFrames on both sides): the frame read at from's counting rate moves
//   to a frame at to's counting rate as Timecode::ConvertTo moves it, exactly, with no sample rate
//   in it: an edit point is a frame boundary, and it moves to the nearest boundary.
// - Every other pair: the text's sample position at from's sample rate goes to the first sample
//   at or after that instant at to's sample rate (exactly), and `to` shows it: a sample shows the
//   frame that holds it, a frame is its first sample.
//   Convert("10:09:59:24", smpte at 25, smpte at 29.97df) → "10:10:00;00";  kDown → "10:09:59;29"
//   Convert("00:00:00:01", smpte at 50, smpte at 25) → "00:00:00:01" (half a frame: the later one)
//   Convert("01:00:00:00", smpte at 30, smpte-drop) → "01:00:00;00" (3600 s: frame 107892.1 at 29.97)
//   Convert("48000", samples at 48 kHz, samples at 44.1 kHz) → "44100"
//   Convert("1", samples, smpte, {Rounding::kUp}) → kBadSettings
// Refusals are the reader's, kOutOfRange for a frame beyond ±(2^63 - 1) at the new rate, and the
// target display's.
TAVRO_TIMECODE_API Result<std::string> Convert(std::string_view text, const DisplayFormat& from,
                                               const DisplayFormat& to, const ConvertOptions& options = {});

// A timecode at another rate, as the text form moves a frame display's frame (`reading` is unused):
// keeping the instant, Timecode::ConvertTo with the rounding; keeping the frames, SpeedChange from
// the anchor (00:00:00:00 when none is given), which must be at the timecode's rate. The same
// refusals of the options as the text form: a rounding with keeping the frames, an anchor with
// keeping the instant (kBadSettings).
//   Convert(Parse("01:00:01:00", 24), 25) → 01:00:01:00 (the instant)
//   Convert(Parse("01:00:01:00", 24), 25, {.keep = kFrames}) → 00:57:36:24 (frame 86424 at 25)
TAVRO_TIMECODE_API Result<Timecode> Convert(const Timecode& timecode, FrameRate to, const ConvertOptions& options = {});
// A range at another rate: TimeRange::ConvertTo with the rounding, or keeping the frames from the
// anchor, which is the range's start when none is given (so that its start keeps its label and
// its length in frames stays).
//   Convert([01:00:00:00, 01:00:01:00) at 24, 25, {.keep = kFrames}) → [01:00:00:00, 01:00:00:24)
TAVRO_TIMECODE_API Result<TimeRange> Convert(const TimeRange& range, FrameRate to, const ConvertOptions& options = {});

} // namespace tavro::timecode
