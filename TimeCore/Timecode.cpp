// Reading: fields are non-negative 64-bit values from the field reader. The
// frame count is exact in 128 bits up to a frame rate of 2^19 (a field below
// 2^63 times the rate times 3600 stays below 2^94); beyond that rate it is
// counted in double. The samples are num / den rounded up, with den =
// fraction denominator × rate base and num = frame position × sample rate ×
// 1001 (or 1), all in 128 bits, so that a large position at a small (or zero)
// sample rate stays exact; when num would pass 7 × 2^60, a step would leave
// the 128-bit range or the count reaches 2^62, they come from double
// precision instead and saturate at the 64-bit limits.
#include "TimeCore/Timecode.h"

#include <cstdlib>
#include <limits>
#include <optional>

namespace tavro::timecore {

namespace {

// invariant: with |fps| <= this, every partial sum of the frame count fits
// 128 bits.
constexpr std::int64_t kLargestExactFrameRate = std::int64_t{1} << 19;
// Frame counts from here on take the double route.
constexpr __int128 kLargestExactCount = __int128{1} << 62;
// Beyond this estimate of num the integer route is not taken (7 x 2^60).
constexpr double kLargestExactNumerator = 8070450532247928832.0;
constexpr std::int64_t kSurelyBelowEstimateLimit = 7 * (std::int64_t{1} << 60) - (std::int64_t{1} << 20);

// Counted in Number: an integer type within kLargestExactFrameRate, double
// beyond it.
template <class Number>
Number CountFrames(const TimecodeFields& p, std::int64_t fps, bool dropFrame) {
    const Number rate = static_cast<Number>(fps);
    if (!dropFrame)
        return Number(p.hours) * rate * 3600 + Number(p.minutes) * rate * 60 + Number(p.seconds) * rate +
               Number(p.frames);
    // Frame numbers skipped per minute (2 at 30, 4 at 60) and the real frames
    // of an hour and of ten minutes (107892 and 17982 at 30).
    const std::int64_t dropped = 2 * fps / 30;
    const std::int64_t perHour = fps * 3600 + (-108 * fps) / 30;
    const std::int64_t perTen = perHour / 6;
    const std::int64_t tens = p.minutes / 10;
    const std::int64_t units = p.minutes - 10 * tens;
    // A skipped frame number is read as the first frame its minute has.
    std::int64_t frames = p.frames;
    if (units != 0 && p.seconds == 0 && frames < dropped)
        frames = dropped;
    return Number(p.hours) * Number(perHour) + Number(tens) * Number(perTen) + Number(units) * rate * 60 +
           Number(p.seconds) * rate - Number(units) * Number(dropped) + Number(frames);
}

double EstimateNumerator(double count, const TimecodeFields& p, std::int64_t sampleRate, std::int64_t base,
                         std::int64_t mult) {
    const double den = static_cast<double>(base) * p.denominator;
    return ((count * p.denominator + p.numerator) * static_cast<double>(mult)) * static_cast<double>(sampleRate) +
           (den - 1.0);
}

std::int64_t ApproximateSamples(double count, const TimecodeFields& p, std::int64_t sampleRate, std::int64_t base,
                                std::int64_t mult) {
    return TruncateToInteger<std::int64_t>(EstimateNumerator(count, p, sampleRate, base, mult) /
                                           (static_cast<double>(base) * p.denominator));
}

// num / den rounded up, or nothing when a step would leave the 128-bit range,
// the estimate of num passes kLargestExactNumerator or the quotient does not
// fit 64 bits. invariant: |count| < 2^62.
std::optional<std::int64_t> ExactSamples(std::int64_t count, const TimecodeFields& p, std::int64_t sampleRate,
                                         std::int64_t base, std::int64_t mult) {
    // Typed positions at the usual rates fit one 64-bit word all the way.
    // invariant: base and the fraction's denominator are below 2^30 each,
    // so den fits 64 bits.
    std::int64_t position64, num64, sum64;
    const std::int64_t den64 = base * p.denominator;
    if (!__builtin_mul_overflow(count, std::int64_t{p.denominator}, &position64) &&
        !__builtin_add_overflow(position64, std::int64_t{p.numerator}, &position64) &&
        !__builtin_mul_overflow(position64, sampleRate * mult, &num64) &&
        !__builtin_add_overflow(num64, den64 - 1, &sum64) && sum64 <= kSurelyBelowEstimateLimit && den64 != -1)
        return sum64 / den64;

    using Wide = __int128;
    // invariant: |count| < 2^62 and the fraction's parts are below 2^30, so
    // the position and den fit 128 bits without a check.
    const Wide position = Wide{count} * p.denominator + p.numerator;
    const Wide den = Wide{base} * p.denominator;
    Wide num, sum;
    if (__builtin_mul_overflow(position, Wide{sampleRate} * mult, &num) || __builtin_add_overflow(num, den - 1, &sum))
        return std::nullopt;
    // The double estimate is needed only near its limit: it is within a few
    // units in the last place of the exact sum, under 2^13 at this size.
    if (sum > kSurelyBelowEstimateLimit &&
        EstimateNumerator(static_cast<double>(count), p, sampleRate, base, mult) > kLargestExactNumerator)
        return std::nullopt;
    // Almost every sum and den fit 64 bits, and take the single-word
    // division; its one quotient that does not fit, the most negative value
    // over -1, is left to the wide one.
    constexpr Wide kMin = std::numeric_limits<std::int64_t>::min();
    constexpr Wide kMax = std::numeric_limits<std::int64_t>::max();
    if (sum >= kMin && sum <= kMax && den >= kMin && den <= kMax && den != -1)
        return static_cast<std::int64_t>(sum) / static_cast<std::int64_t>(den);
    // Only negative rates can give a quotient beyond the 64-bit range.
    const Wide quotient = sum / den;
    if (quotient > kMax || quotient < kMin)
        return std::nullopt;
    return static_cast<std::int64_t>(quotient);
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

std::int64_t SamplesOfTimecodeFields(const TimecodeFields& inFields, int inSampleRate, int inFrameRate,
                                     bool inFractional, bool inDropFrame) {
    const std::int64_t fps = inFrameRate;
    const std::int64_t base = inFractional ? fps * 1000 : fps;
    const std::int64_t mult = inFractional ? 1001 : 1;
    // The denominator is at least 1, so den is 0 exactly when the rate is.
    if (base == 0)
        return 0;
    if (std::llabs(fps) > kLargestExactFrameRate)
        return ApproximateSamples(CountFrames<double>(inFields, fps, inDropFrame), inFields, inSampleRate, base, mult);
    // Typed fields fit 32 bits, and their count then fits 64 (below 2^31 ×
    // 2^19 × 3665 < 2^62); longer digit runs take 128 bits.
    const bool narrowFields =
        static_cast<std::uint64_t>(inFields.hours | inFields.minutes | inFields.seconds | inFields.frames) <= INT32_MAX;
    const __int128 count = narrowFields ? CountFrames<std::int64_t>(inFields, fps, inDropFrame)
                                        : CountFrames<__int128>(inFields, fps, inDropFrame);
    if (count >= kLargestExactCount || count <= -kLargestExactCount)
        return ApproximateSamples(static_cast<double>(count), inFields, inSampleRate, base, mult);
    const auto count64 = static_cast<std::int64_t>(count);
    const std::optional<std::int64_t> exact = ExactSamples(count64, inFields, inSampleRate, base, mult);
    return exact ? *exact : ApproximateSamples(static_cast<double>(count64), inFields, inSampleRate, base, mult);
}

} // namespace tavro::timecore
