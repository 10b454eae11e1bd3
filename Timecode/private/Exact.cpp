#include "Timecode/private/Exact.h"

#include <limits>

namespace tavro::timecode::detail {

Int128 FloorDivide(Int128 dividend, Int128 divisor) {
    const Int128 quotient = dividend / divisor;
    return quotient * divisor > dividend ? quotient - 1 : quotient;
}

Int128 CeilDivide(Int128 dividend, Int128 divisor) {
    const Int128 quotient = dividend / divisor;
    return quotient * divisor < dividend ? quotient + 1 : quotient;
}

Int128 NearestDivide(Int128 dividend, Int128 divisor) { return FloorDivide(2 * dividend + divisor, 2 * divisor); }

std::optional<std::int64_t> To64(Int128 value) {
    if (value > std::numeric_limits<std::int64_t>::max() || value < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

Int128 FrameOfSample(std::int64_t samples, int sampleRate, const FrameRate& rate) {
    return FloorDivide(Int128{samples} * rate.Numerator(), Int128{sampleRate} * rate.Denominator());
}

Int128 FirstSampleOfFrame(std::int64_t frames, int sampleRate, const FrameRate& rate) {
    return CeilDivide(Int128{frames} * sampleRate * rate.Denominator(), rate.Numerator());
}

} // namespace tavro::timecode::detail
