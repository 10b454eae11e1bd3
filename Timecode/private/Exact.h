#pragma once

// Exact arithmetic of positions. Positions and frame counts are int64; their
// products with rates are formed in signed 128 bits, where every product of
// a 64-bit position, a 32-bit sample rate and a frame rate's terms (at most
// 10^9 and 1001) stays below 2^105. Results are narrowed to 64 bits only
// through To64, which says when they do not fit.

#include <cstdint>
#include <optional>

#include "Timecode/FrameRate.h"

namespace tavro::timecode::detail {

using Int128 = __int128;

// Division rounding toward minus infinity, toward plus infinity, and to the
// nearest with halves going up. divisor > 0.
Int128 FloorDivide(Int128 dividend, Int128 divisor);
Int128 CeilDivide(Int128 dividend, Int128 divisor);
Int128 NearestDivide(Int128 dividend, Int128 divisor);

// The value, if it fits 64 bits.
std::optional<std::int64_t> To64(Int128 value);

// The frame that holds a sample: floor(samples × rate / sampleRate).
// sampleRate > 0. Below 2^94 in magnitude.
Int128 FrameOfSample(std::int64_t samples, int sampleRate, const FrameRate& rate);

// The first sample of a frame: ceil(frames × sampleRate / rate). sampleRate > 0.
Int128 FirstSampleOfFrame(std::int64_t frames, int sampleRate, const FrameRate& rate);

} // namespace tavro::timecode::detail
