// Terms are at most 2^127 in magnitude; the greatest common divisor is taken
// of the unsigned magnitudes, so that no negation overflows. Decimals are
// written from |numerator| × 10^decimals, formed in unsigned 128 bits from a
// 64-bit numerator and at most 10^18 (below 2^124).
#include <string>
#include <utility>

#include "Timecode/private/Ratio.h"

#include "TimeMath/TextWriter.h"

namespace tavro::timecode {

namespace {

using Unsigned128 = unsigned __int128;

Unsigned128 Magnitude(detail::Int128 value) {
    return value < 0 ? Unsigned128{0} - static_cast<Unsigned128>(value) : static_cast<Unsigned128>(value);
}

// Euclid's steps while a term needs 128 bits, then the binary method on one word, which takes no division.
Unsigned128 GreatestCommonDivisor(Unsigned128 a, Unsigned128 b) {
    constexpr Unsigned128 kOneWord = UINT64_MAX;
    while (b != 0 && (a > kOneWord || b > kOneWord)) {
        const Unsigned128 rest = a % b;
        a = b;
        b = rest;
    }
    auto u = static_cast<std::uint64_t>(a), v = static_cast<std::uint64_t>(b);
    if (u == 0 || v == 0)
        return u | v;
    const int shift = __builtin_ctzll(u | v);
    u >>= __builtin_ctzll(u);
    do {
        v >>= __builtin_ctzll(v);
        if (u > v)
            std::swap(u, v);
        v -= u;
    } while (v != 0);
    return Unsigned128{u} << shift;
}

} // namespace

namespace detail {

std::optional<Ratio> ReducedRatio(Int128 numerator, Int128 denominator) {
    const bool negative = (numerator < 0) != (denominator < 0);
    Unsigned128 top = Magnitude(numerator), bottom = Magnitude(denominator);
    const Unsigned128 divisor = GreatestCommonDivisor(top, bottom);
    // Most terms fit one word, where a division is many times cheaper than in two.
    if (top <= UINT64_MAX && bottom <= UINT64_MAX) {
        top = static_cast<std::uint64_t>(top) / static_cast<std::uint64_t>(divisor);
        bottom = static_cast<std::uint64_t>(bottom) / static_cast<std::uint64_t>(divisor);
    } else {
        top /= divisor;
        bottom /= divisor;
    }
    if (top > static_cast<Unsigned128>(INT64_MAX) || bottom > static_cast<Unsigned128>(INT64_MAX))
        return std::nullopt;
    const auto n = static_cast<std::int64_t>(top);
    return Ratio{negative ? -n : n, static_cast<std::int64_t>(bottom)};
}

} // namespace detail

std::string ToString(const Ratio& ratio) {
    std::string text = std::to_string(ratio.numerator);
    if (ratio.denominator != 1) {
        text += '/';
        text += std::to_string(ratio.denominator);
    }
    return text;
}

std::string ToDecimal(const Ratio& ratio, int decimals) {
    decimals = decimals < 0 ? 0 : decimals > 18 ? 18 : decimals;
    Unsigned128 unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    const Unsigned128 denominator = Magnitude(ratio.denominator);
    const Unsigned128 scaled = (Magnitude(ratio.numerator) * unit * 2 + denominator) / (denominator * 2);
    timemath::TextBuffer<char> text;
    if (scaled != 0 && (ratio.numerator < 0) != (ratio.denominator < 0))
        timemath::WriteChar(text, '-');
    timemath::WriteWideZeroPadded(text, scaled / unit);
    if (decimals > 0) {
        timemath::WriteChar(text, '.');
        timemath::WriteZeroPadded(text, static_cast<std::uint64_t>(scaled % unit), decimals);
    }
    std::string out;
    timemath::AssignTo(out, text);
    return out;
}

} // namespace tavro::timecode
