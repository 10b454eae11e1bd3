#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tavro::utility::detail {

// Every conversion of a double to an integer goes through here: the value is
// truncated toward zero, a NaN becomes 0, and values beyond the integer's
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

} // namespace tavro::utility::detail
