#pragma once

// Magnitudes of signed positions and the division of 128-bit frame products:
// a 64-bit position times a rate of up to 41 bits is below 2^105, so frame
// counts are exact in unsigned __int128 for every input.
#include <cstdint>

namespace tavro::timemath {

// Magnitude of a signed position, in unsigned arithmetic so that INT64_MIN
// has one too.
constexpr std::uint64_t Magnitude(std::int64_t inValue) {
    const auto bits = static_cast<std::uint64_t>(inValue);
    return inValue < 0 ? 0 - bits : bits;
}

struct WideQuotient {
    unsigned __int128 quotient;
    std::uint64_t remainder;
};

// Almost every frame product fits 64 bits, and those take the single-word
// division. inDivisor must not be 0. Always inlined, so that a constant
// divisor becomes a multiplication.
[[gnu::always_inline]] inline WideQuotient DivideWide(unsigned __int128 inDividend, std::uint64_t inDivisor) {
    if (inDividend <= UINT64_MAX) {
        const auto dividend = static_cast<std::uint64_t>(inDividend);
        return {dividend / inDivisor, dividend % inDivisor};
    }
    return {inDividend / inDivisor, static_cast<std::uint64_t>(inDividend % inDivisor)};
}

} // namespace tavro::timemath
