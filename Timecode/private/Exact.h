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

// The value, if it fits 64 bits. Inline: it is on every path that makes a position.
inline std::optional<std::int64_t> To64(Int128 value) {
    if (value > INT64_MAX || value < INT64_MIN)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

// A frame count, if it lies within ±(2^63 - 1): the counts whose text every
// reader takes back (INT64_MIN has no positive twin).
std::optional<std::int64_t> ToFrameCount(Int128 value);

// The frame that holds a sample: floor(samples × rate / sampleRate).
// sampleRate > 0. Below 2^94 in magnitude.
Int128 FrameOfSample(std::int64_t samples, int sampleRate, const FrameRate& rate);

// ceil(dividend / divisor) for dividend >= 0, divisor > 0, dividend + divisor
// below 2^63; the frame rates of almost every project divide by constants.
inline std::int64_t CeilDivideByRate(std::int64_t dividend, std::int64_t divisor) {
    const auto ceil = [dividend](std::int64_t d) { return (dividend + d - 1) / d; };
    switch (divisor) {
    case 24:
        return ceil(24);
    case 25:
        return ceil(25);
    case 30:
        return ceil(30);
    case 50:
        return ceil(50);
    case 60:
        return ceil(60);
    case 24000:
        return ceil(24000);
    case 30000:
        return ceil(30000);
    case 60000:
        return ceil(60000);
    default:
        return ceil(divisor);
    }
}

// The first sample of a frame: ceil(frames × sampleRate / rate). sampleRate > 0.
inline Int128 FirstSampleOfFrame(std::int64_t frames, int sampleRate, const FrameRate& rate) {
    // invariant: the numerator is at most 10^9, so a product below 2^62 keeps
    // the sum in CeilDivideByRate within 64 bits. Two factors below 2^31 give
    // such a product with no overflow test, which costs a 128-bit multiply
    // where the machine lacks a 64-bit one with overflow (WebAssembly).
    const std::int64_t perFrame = std::int64_t{sampleRate} * rate.Denominator();
    constexpr std::int64_t kSmallFactor = std::int64_t{1} << 31;
    if (frames >= 0 && frames < kSmallFactor && perFrame < kSmallFactor)
        return CeilDivideByRate(frames * perFrame, rate.Numerator());
    std::int64_t product;
    if (frames >= 0 && !__builtin_mul_overflow(frames, perFrame, &product) && product < (std::int64_t{1} << 62))
        return CeilDivideByRate(product, rate.Numerator());
    return CeilDivide(Int128{frames} * perFrame, rate.Numerator());
}

} // namespace tavro::timecode::detail
