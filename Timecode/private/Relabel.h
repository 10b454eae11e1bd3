#pragma once

// A label read at another rate: the same hours, minutes, seconds and frame
// number, as the frame count that names it there.

#include "Timecode/FrameRate.h"
#include "Timecode/Result.h"
#include "Timecode/Timecode.h"

namespace tavro::timecode::detail {

// The frame at `rate` whose label is the timecode's: kFieldOutOfRange when its frame number does not
// exist there, kNoSuchDropFrameLabel when drop-frame skips it.
Result<Timecode> Relabel(const Timecode& timecode, const FrameRate& rate);

} // namespace tavro::timecode::detail
