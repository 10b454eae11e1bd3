#pragma once

// An exact ratio of two whole numbers: exact seconds, speed factors, the
// sample rate that material plays at after a speed change. Never a double.

#include <cstdint>
#include <ostream>
#include <string>

#include "Timecode/Export.h"

namespace tavro::timecode {

// In lowest terms, the denominator positive: {1001, 1000}, {-3, 2}, {0, 1}.
struct Ratio {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;

    friend bool operator==(const Ratio&, const Ratio&) = default;
};

// "1001/1000", "-3/2"; a whole number without its denominator: "25", "0".
TAVRO_TIMECODE_API std::string ToString(const Ratio& ratio);
inline std::ostream& operator<<(std::ostream& out, const Ratio& ratio) { return out << ToString(ratio); }

// The ratio as a decimal with `decimals` digits after the point (0 to 18), rounded to the nearest,
// halves away from zero; no point when decimals is 0:
//   ToDecimal({48000000, 1001}, 3) → "47952.048";  ToDecimal({-1, 8}, 2) → "-0.13";  ToDecimal({5, 2}, 0) → "3"
// Out of range decimals are taken as the nearest of 0 and 18.
TAVRO_TIMECODE_API std::string ToDecimal(const Ratio& ratio, int decimals);

} // namespace tavro::timecode
