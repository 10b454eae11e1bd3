#pragma once

// What the LTC writer and reader share: the rates LTC exists at, the checks of
// their settings, and the labels of an LTC frame (hours, minutes, seconds and
// frames, two BCD digits each) to and from a Timecode.

#include <ltc.h>

#include <cstdint>
#include <optional>

#include "Timecode/FrameRate.h"
#include "Timecode/Ltc.h"
#include "Timecode/Result.h"
#include "Timecode/Timecode.h"

namespace tavro::timecode::ltc {

// The television standard libltc numbers the frame's flag bits by.
LTC_TV_STANDARD StandardOf(FrameRate rate);

Status CheckSampleRate(int sampleRate);
Status CheckLtcRate(FrameRate rate);

// Frames in one day of labels, 00:00:00:00 to 23:59:59:(last): 2592000 at 30 fps, 2589408 at 29.97df.
std::int64_t FramesPerDay(FrameRate rate);

// Writes the label of `frames` (modulo one day) into the timecode fields of `frame`.
void SetLabel(LTCFrame& frame, std::int64_t frames, FrameRate rate);

// The position in the day of the frame's label, or nothing when a digit is not a decimal digit, the
// hours are 24 or more, or the label does not exist at the rate (frame 25 at 25 fps, a dropped label).
std::optional<std::int64_t> LabelPosition(const LTCFrame& frame, FrameRate rate);

// The first sample of frame position `frames`, for positions within a few days (which cannot overflow).
std::int64_t FirstSampleOf(std::int64_t frames, FrameRate rate, int sampleRate);

} // namespace tavro::timecode::ltc
