#pragma once

// Exact division with the interface's rounding rules.

#include "Timecode/Timecode.h"
#include "Timecode/private/Exact.h"

namespace tavro::timecode::detail {

// dividend / divisor rounded as asked; divisor > 0.
inline Int128 DivideRounded(Int128 dividend, Int128 divisor, Rounding rounding) {
    switch (rounding) {
    case Rounding::kDown:
        return FloorDivide(dividend, divisor);
    case Rounding::kUp:
        return CeilDivide(dividend, divisor);
    case Rounding::kNearest:
    default:
        return NearestDivide(dividend, divisor);
    }
}

} // namespace tavro::timecode::detail
