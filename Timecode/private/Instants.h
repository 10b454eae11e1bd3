#pragma once

// Exact comparison of instants across rates: frames × denominator ×
// the other rate's numerator, in 128 bits (below 2^104).

#include <cstdint>

#include "Timecode/FrameRate.h"
#include "Timecode/private/Exact.h"

namespace tavro::timecode::detail {

// -1, 0 or 1 as the start of frame a at rate ra is before, at or after that of frame b at rate rb.
inline int CompareInstants(std::int64_t a, const FrameRate& ra, std::int64_t b, const FrameRate& rb) {
    if (ra.Numerator() == rb.Numerator() && ra.Denominator() == rb.Denominator())
        return a < b ? -1 : a > b ? 1 : 0;
    const Int128 left = Int128{a} * ra.Denominator() * rb.Numerator();
    const Int128 right = Int128{b} * rb.Denominator() * ra.Numerator();
    return left < right ? -1 : left > right ? 1 : 0;
}

} // namespace tavro::timecode::detail
