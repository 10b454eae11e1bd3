// Fields are 32-bit ints from the field reader, never negative. The frame
// count is an exact 64-bit integer up to a frame rate of 2^19, where no term
// of it can reach 2^63; beyond that rate it is counted in double. The
// samples are num / den rounded up, with den = fraction denominator x rate
// base and num = frame position x sample rate x 1001 (or 1), all in 128 bits,
// so that a large position at a small (or zero) sample rate stays exact;
// when num would pass 7 x 2^60, or a step would leave the 128-bit range, they
// come from double precision instead and saturate at the 64-bit limits.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include "Utility/TimeConversionUtils.h"
#include "Utility/private/Saturate.h"
#include "Utility/private/TimecodeFields.h"

namespace tavro::utility {

namespace {

// invariant: with |fps| <= this, fields below 2^31 keep every partial sum
// of the frame count below 2^31 * 2^19 * 3665 < 2^62.
constexpr std::int64_t kLargestExactFrameRate = std::int64_t{1} << 19;
// Beyond this estimate of num the integer route is not taken (7 x 2^60).
constexpr double kLargestExactNumerator = 8070450532247928832.0;
constexpr std::int64_t kSurelyBelowEstimateLimit = 7 * (std::int64_t{1} << 60) - (std::int64_t{1} << 20);

struct FramePosition {
    int hours, minutes, seconds, frames;
    int fractionNumerator, fractionDenominator;
};

// Counted in Number: std::int64_t within kLargestExactFrameRate, double
// beyond it.
template <class Number>
Number CountFrames(const FramePosition& p, std::int64_t fps, bool dropFrame) {
    const Number rate = static_cast<Number>(fps);
    if (!dropFrame)
        return Number(p.hours) * rate * 3600 + Number(p.minutes) * rate * 60 + Number(p.seconds) * rate +
               Number(p.frames);
    // Frame numbers skipped per minute (2 at 30, 4 at 60) and the real frames
    // of an hour and of ten minutes (107892 and 17982 at 30).
    const std::int64_t dropped = 2 * fps / 30;
    const std::int64_t perHour = fps * 3600 + (-108 * fps) / 30;
    const std::int64_t perTen = perHour / 6;
    const int tens = p.minutes / 10;
    const int units = p.minutes - 10 * tens;
    // A skipped frame number is read as the first frame its minute has.
    std::int64_t frames = p.frames;
    if (units != 0 && p.seconds == 0 && frames < dropped)
        frames = dropped;
    return Number(p.hours) * Number(perHour) + Number(tens) * Number(perTen) + Number(units) * rate * 60 +
           Number(p.seconds) * rate - Number(units) * Number(dropped) + Number(frames);
}

double EstimateNumerator(double count, const FramePosition& p, std::int64_t sampleRate, std::int64_t base,
                         std::int64_t mult) {
    const double den = static_cast<double>(base) * p.fractionDenominator;
    return ((count * p.fractionDenominator + p.fractionNumerator) * static_cast<double>(mult)) *
               static_cast<double>(sampleRate) +
           (den - 1.0);
}

std::int64_t ApproximateSamples(double count, const FramePosition& p, std::int64_t sampleRate, std::int64_t base,
                                std::int64_t mult) {
    return detail::TruncateToInteger<std::int64_t>(EstimateNumerator(count, p, sampleRate, base, mult) /
                                                   (static_cast<double>(base) * p.fractionDenominator));
}

// num / den rounded up, or nothing when a step would leave the 128-bit range,
// the estimate of num passes kLargestExactNumerator or the quotient does not
// fit 64 bits.
std::optional<std::int64_t> ExactSamples(std::int64_t count, const FramePosition& p, std::int64_t sampleRate,
                                         std::int64_t base, std::int64_t mult) {
    // Typed positions at the usual rates fit one 64-bit word all the way.
    // invariant: base and the fraction's denominator are below 2^30 each,
    // so den fits 64 bits.
    std::int64_t position64, num64, sum64;
    const std::int64_t den64 = base * p.fractionDenominator;
    if (!__builtin_mul_overflow(count, std::int64_t{p.fractionDenominator}, &position64) &&
        !__builtin_add_overflow(position64, std::int64_t{p.fractionNumerator}, &position64) &&
        !__builtin_mul_overflow(position64, sampleRate * mult, &num64) &&
        !__builtin_add_overflow(num64, den64 - 1, &sum64) && sum64 <= kSurelyBelowEstimateLimit && den64 != -1)
        return sum64 / den64;

    using Wide = __int128;
    // invariant: |count| < 2^62 and the fraction's parts are below 2^30, so
    // the position and den fit 128 bits without a check.
    const Wide position = Wide{count} * p.fractionDenominator + p.fractionNumerator;
    const Wide den = Wide{base} * p.fractionDenominator;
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
    if (quotient > std::numeric_limits<std::int64_t>::max() || quotient < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return static_cast<std::int64_t>(quotient);
}

} // namespace

bool ConvertTimecodeToSamples(std::int64_t& outSamples, const WideString& inTimecode, int inSampleRate,
                              int inFrameRate, bool inFractionalRate, bool inDropFrame) {
    if (inTimecode.empty()) {
        outSamples = -1;
        return true;
    }
    FramePosition p;
    detail::ParseTimecodeFields(inTimecode, p.hours, p.minutes, p.seconds, p.frames, p.fractionNumerator,
                                p.fractionDenominator);

    const std::int64_t fps = inFrameRate;
    const std::int64_t base = inFractionalRate ? fps * 1000 : fps;
    const std::int64_t mult = inFractionalRate ? 1001 : 1;
    // The denominator is at least 1, so den is 0 exactly when the rate is.
    if (base == 0) {
        outSamples = 0;
        return true;
    }
    if (std::llabs(fps) > kLargestExactFrameRate) {
        outSamples = ApproximateSamples(CountFrames<double>(p, fps, inDropFrame), p, inSampleRate, base, mult);
        return true;
    }
    const std::int64_t count = CountFrames<std::int64_t>(p, fps, inDropFrame);
    const std::optional<std::int64_t> exact = ExactSamples(count, p, inSampleRate, base, mult);
    outSamples = exact ? *exact : ApproximateSamples(static_cast<double>(count), p, inSampleRate, base, mult);
    return true;
}

} // namespace tavro::utility
