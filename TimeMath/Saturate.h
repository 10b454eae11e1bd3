#pragma once

// The time core's conversions that can lose range: every double that becomes
// an integer, and every 64-bit sum that may overflow, goes through here.
// Values that do not fit become the nearest limit; nothing is undefined.
#include <cmath>
#include <cstdint>
#include <limits>

namespace tavro::timemath {

// Truncates toward zero; a NaN becomes 0, and values beyond the integer's
// range (infinities included) become its nearest limit.
template <class Integer>
constexpr Integer TruncateToInteger(double inValue) {
    static_assert(std::numeric_limits<Integer>::is_signed);
    if (std::isnan(inValue))
        return 0;
    // Both limits are powers of two (or one less), so their doubles are exact
    // bounds: the maximum's double is 2^(bits-1), one past the maximum.
    constexpr double kPastMax = -static_cast<double>(std::numeric_limits<Integer>::min());
    if (inValue >= kPastMax)
        return std::numeric_limits<Integer>::max();
    if (inValue <= static_cast<double>(std::numeric_limits<Integer>::min()))
        return std::numeric_limits<Integer>::min();
    return static_cast<Integer>(inValue);
}

// fmod(inValue, 1.0) for finite values, without its cost: the subtraction is
// exact, as trunc(inValue) lies within a factor of two of inValue. Infinities
// and NaN give NaN, as fmod does.
inline double FractionOf(double inValue) { return inValue - std::trunc(inValue); }

// inA + inB, or the 64-bit limit on the side of the overflow.
inline std::int64_t AddSaturating(std::int64_t inA, std::int64_t inB) {
    std::int64_t sum;
    if (!__builtin_add_overflow(inA, inB, &sum))
        return sum;
    return inB > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// A 128-bit value cut to the 64-bit range at its nearest limit.
constexpr std::int64_t SaturateTo64(__int128 inValue) {
    if (inValue > std::numeric_limits<std::int64_t>::max())
        return std::numeric_limits<std::int64_t>::max();
    if (inValue < std::numeric_limits<std::int64_t>::min())
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(inValue);
}

} // namespace tavro::timemath
