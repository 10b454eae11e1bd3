#pragma once

// Lenient reading: the host's readers from the time core, which refuse
// nothing but empty and blank text (every non-digit separates fields), with
// one addition: a leading "-" makes the position negative in the displays
// whose host reader takes it for a separator.

#include <cstdint>
#include <string_view>

#include "Timecode/Footage.h"
#include "Timecode/FrameRate.h"

namespace tavro::timecode::detail {

// The frame count of timecode text read as the host's field reader reads it
// (a skipped drop-frame label counts as the first frame of its minute, a
// fraction of a frame is dropped), saturated to 64 bits.
std::int64_t LenientFrameCount(std::string_view text, const FrameRate& rate);

// The frame count of feet+frames text of the gauge: its last two numbers are
// feet and frames, a leading "-" negates, saturated to 64 bits.
std::int64_t LenientFeetAndFrames(std::string_view text, FilmGauge gauge);

} // namespace tavro::timecode::detail
