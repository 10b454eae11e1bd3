#pragma once

// Feet and frames of 128-bit frame magnitudes, for the footage functions and
// the feet+frames display alike.

#include <cstdint>
#include <string>

#include "Timecode/Footage.h"
#include "Timecode/Result.h"
#include "Timecode/private/Exact.h"

namespace tavro::timecode::detail {

struct FootageSplit {
    Int128 feet;
    int frames;
};

// Whether the gauge is one of FilmGauge's.
bool IsKnownGauge(FilmGauge gauge);

// The frame count at the start of a foot >= 0.
Int128 FirstFrameOfFoot(Int128 feet, FilmGauge gauge);

// The feet and frames of a frame count >= 0.
FootageSplit SplitFootage(Int128 frames, FilmGauge gauge);

// The frame count of feet and frames, at most 2^63 so that either sign can be given to it; text is the
// input named in errors.
Result<std::uint64_t> JoinFootage(std::uint64_t feet, std::uint64_t frames, FilmGauge gauge, std::string_view text);

// "3-perf 35 mm film", as messages name a gauge.
std::string GaugeDescription(FilmGauge gauge);

} // namespace tavro::timecode::detail
