#pragma once

#include <cstdint>

namespace tavro::utility::detail {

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

// Frame counts are products of a 64-bit position and a rate of up to 41 bits;
// almost every one fits 64 bits, and those take the single-word division.
// inDivisor must not be 0. Always inlined, so that a constant divisor becomes
// a multiplication.
[[gnu::always_inline]] inline WideQuotient DivideWide(unsigned __int128 inDividend, std::uint64_t inDivisor) {
    if (inDividend <= UINT64_MAX) {
        const auto dividend = static_cast<std::uint64_t>(inDividend);
        return {dividend / inDivisor, dividend % inDivisor};
    }
    return {inDividend / inDivisor, static_cast<std::uint64_t>(inDividend % inDivisor)};
}

} // namespace tavro::utility::detail
