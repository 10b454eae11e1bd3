#pragma once

// Ratios are formed from 128-bit products and reduced before they are
// narrowed to the 64-bit terms of a Ratio; a ratio whose reduced terms do not
// fit is no ratio (the caller reports kOutOfRange).

#include <optional>

#include "Timecode/Ratio.h"
#include "Timecode/private/Exact.h"

namespace tavro::timecode::detail {

// numerator / denominator in lowest terms with a positive denominator, if both
// terms fit 64 bits. denominator != 0.
std::optional<Ratio> ReducedRatio(Int128 numerator, Int128 denominator);

} // namespace tavro::timecode::detail
