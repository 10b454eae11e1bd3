/*
 * Divides 128-bit integers with a chosen rounding direction, and uses that to find the frame
 * holding a sample.
 */
#include "Timecode/private/Exact.h"

#include <limits>

namespace tavro::timecode::detail {

namespace {

// Almost every division of positions fits one 64-bit word, which divides many
// times faster than two.
bool FitsOneWord(Int128 value) { return value >= INT64_MIN && value <= INT64_MAX; }

} // namespace

Int128 FloorDivide(Int128 dividend, Int128 divisor) {
    if (FitsOneWord(dividend) && FitsOneWord(divisor)) {
        const auto a = static_cast<std::int64_t>(dividend), b = static_cast<std::int64_t>(divisor);
        const std::int64_t quotient = a / b;
        // C++ division truncates toward zero and the remainder takes the dividend's sign, so a
        // negative remainder means the quotient is one too high: -7 / 2 gives -3, remainder -1,
        // hence -4.
        return a % b < 0 ? quotient - 1 : quotient;
    }
    const Int128 quotient = dividend / divisor;
    return quotient * divisor > dividend ? quotient - 1 : quotient;
}

Int128 CeilDivide(Int128 dividend, Int128 divisor) {
    if (FitsOneWord(dividend) && FitsOneWord(divisor)) {
        const auto a = static_cast<std::int64_t>(dividend), b = static_cast<std::int64_t>(divisor);
        const std::int64_t quotient = a / b;
        return a % b > 0 ? quotient + 1 : quotient;
    }
    const Int128 quotient = dividend / divisor;
    return quotient * divisor < dividend ? quotient + 1 : quotient;
}

// Adds half before flooring, with everything doubled to stay in integers: 5 / 2 becomes 12 / 4 =
// 3, and -5 / 2 becomes -8 / 4 = -2.
Int128 NearestDivide(Int128 dividend, Int128 divisor) { return FloorDivide(2 * dividend + divisor, 2 * divisor); }

std::optional<std::int64_t> ToFrameCount(Int128 value) {
    if (value < -std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return To64(value);
}

Int128 FrameOfSample(std::int64_t samples, int sampleRate, const FrameRate& rate) {
    // At 48000 Hz and 25 fps, sample 1919 gives 47975 / 48000, frame 0, and sample 1920 gives
    // frame 1.
    return FloorDivide(Int128{samples} * rate.Numerator(), Int128{sampleRate} * rate.Denominator());
}

} // namespace tavro::timecode::detail
