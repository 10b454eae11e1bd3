// Reading: fields are non-negative 64-bit values from the field reader. The
// frame count is exact in 128 bits (a field below 2^63 times a rate below
// 2^31 times 3600 stays below 2^106). The samples are num / den rounded up,
// with den = fraction denominator × rate base and num = frame position ×
// sample rate × 1001 (or 1): in one 64-bit word when every step fits it, in
// 128 bits otherwise (the whole frames' share divided before the fraction's
// where the product would pass 128 bits), so that every position whose
// samples fit 64 bits is exact at non-negative rates; results beyond the
// 64-bit range saturate, and at negative rates a product beyond 128 bits
// takes its value from a double estimate.
#include "TimeMath/Smpte.h"

#include <limits>

#include "TimeMath/Saturate.h"

namespace tavro::timemath {

namespace {

// Only for products beyond 128 bits at negative rates, outside the design:
// their sign and size come from double precision.
std::int64_t ApproximateSamples(double count, const TimecodeFields& p, std::int64_t sampleRate, std::int64_t base,
                                std::int64_t mult) {
    const double den = static_cast<double>(base) * p.denominator;
    const double num =
        ((count * p.denominator + p.numerator) * static_cast<double>(mult)) * static_cast<double>(sampleRate) +
        (den - 1.0);
    return TruncateToInteger<std::int64_t>(num / den);
}

} // namespace

WideQuotient FramesOfSamples(std::uint64_t inMagnitude, int inSampleRate, int inFrameRate, bool inFractional) {
    const std::uint64_t numerator = static_cast<std::uint64_t>(inFrameRate) * (inFractional ? 1000 : 1);
    const std::uint64_t denominator = static_cast<std::uint64_t>(inSampleRate) * (inFractional ? 1001 : 1);
    return timecode_detail::CountFrames(inMagnitude, numerator, denominator);
}

std::int64_t FirstSampleOfFrame(std::int64_t inFrame, int inSampleRate, int inFrameRate, bool inFractional) {
    // |frame| × rate × 1001 < 2^63 × 2^41 fits 128 bits.
    const __int128 num = __int128{inFrame} * inSampleRate * (inFractional ? 1001 : 1);
    const __int128 den = __int128{inFrameRate} * (inFractional ? 1000 : 1);
    // Rounded up: toward zero for a negative numerator, one more for a
    // positive one that does not divide.
    const __int128 quotient = num / den;
    return SaturateTo64(quotient + (num % den > 0 ? 1 : 0));
}

std::int64_t timecode_detail::WideSamplesOfTimecodeFields(const TimecodeFields& inFields, int inSampleRate,
                                                          int inFrameRate, bool inFractional, bool inDropFrame) {
    const std::int64_t fps = inFrameRate;
    const std::int64_t base = inFractional ? fps * 1000 : fps;
    const std::int64_t mult = inFractional ? 1001 : 1;
    const std::int64_t rate = inSampleRate * mult;
    using Wide = __int128;
    const Wide den = Wide{base} * inFields.denominator;
    const Wide count = timecode_detail::CountFieldFrames<Wide>(inFields, fps, inDropFrame);
    Wide position, num, sum;
    if (__builtin_mul_overflow(count, Wide{inFields.denominator}, &position) ||
        __builtin_add_overflow(position, Wide{inFields.numerator}, &position) ||
        __builtin_mul_overflow(position, Wide{rate}, &num) || __builtin_add_overflow(num, den - 1, &sum)) {
        if (count < 0 || rate <= 0 || base <= 0)
            return ApproximateSamples(static_cast<double>(count), inFields, inSampleRate, base, mult);
        // num passes 128 bits though the samples may not: the whole frames'
        // share is divided first, and the rest (below 2^72, over den below
        // 2^71) after.
        Wide scaled;
        if (__builtin_mul_overflow(count, Wide{rate}, &scaled))
            return std::numeric_limits<std::int64_t>::max();
        const Wide rest = scaled % base * inFields.denominator + Wide{inFields.numerator} * rate;
        return SaturateTo64(scaled / base + (rest + den - 1) / den);
    }
    return SaturateTo64(sum / den);
}

} // namespace tavro::timemath
