// Reads the leading number of a text. Integers accumulate in unsigned 64-bit
// arithmetic with an overflow check before each step, then clamp to the
// target; doubles are handed to std::from_chars, which is independent of the
// global locale.
#include "Core/StringToNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace vantrel::utility {

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Index after an optional sign, or 0 when signs are not allowed.
std::size_t SkipSign(std::wstring_view text, Flags<unsigned short> flags, bool& negative) {
    negative = false;
    if (!text.empty() && flags.Has(kStringToNumber_AllowSign) && (text[0] == L'+' || text[0] == L'-')) {
        negative = text[0] == L'-';
        return 1;
    }
    return 0;
}

bool TrailingTextAllowed(std::wstring_view text, std::size_t end, Flags<unsigned short> flags) {
    return end == text.size() || flags.Has(kStringToNumber_AllowTrailingText);
}

template <class Integer>
void ReadInteger(Integer& outValue, std::wstring_view text, Flags<unsigned short> flags) {
    bool negative;
    std::size_t i = SkipSign(text, flags, negative);
    const std::size_t firstDigit = i;
    // The magnitude saturates at one past the target's maximum, enough to
    // tell the most negative value from an overflow.
    using Unsigned = std::make_unsigned_t<Integer>;
    constexpr Unsigned kLimit = static_cast<Unsigned>(std::numeric_limits<Integer>::max()) + 1u;
    Unsigned magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const Unsigned digit = static_cast<Unsigned>(text[i] - L'0');
        magnitude = magnitude > (kLimit - digit) / 10u ? kLimit : magnitude * 10u + digit;
    }
    if (i == firstDigit || !TrailingTextAllowed(text, i, flags))
        return;
    if (negative)
        outValue = magnitude == kLimit ? std::numeric_limits<Integer>::min()
                                       : static_cast<Integer>(-static_cast<Integer>(magnitude));
    else
        outValue = magnitude == kLimit ? std::numeric_limits<Integer>::max() : static_cast<Integer>(magnitude);
}

std::size_t SkipDigits(std::wstring_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

// Doubles lie between 10^-324 and 10^309: a magnitude outside certainly
// underflows or overflows.
constexpr long kBelowSmallestDouble = -324;
constexpr long kAboveLargestDouble = 309;

// The power of ten e with the number's magnitude in [0.1, 1) x 10^e, or
// nothing for a number whose digits are all zero: the digits before the
// point count up, the zeros that lead the fraction count down, and the
// exponent adds on (saturated, as beyond a double's range only its sign
// matters).
std::optional<long> DecimalExponent(const char* chars, std::size_t length) {
    long scale = 0;
    bool significant = false;
    bool fraction = false;
    std::size_t i = 0;
    for (; i < length && chars[i] != 'e' && chars[i] != 'E'; ++i) {
        if (chars[i] == '.') {
            fraction = true;
        } else if (significant || chars[i] != '0') {
            significant = true;
            scale += fraction ? 0 : 1;
        } else if (fraction) {
            --scale;
        }
    }
    if (!significant)
        return std::nullopt;
    if (i == length)
        return scale;
    ++i;
    const bool negative = i < length && chars[i] == '-';
    if (i < length && (chars[i] == '-' || chars[i] == '+'))
        ++i;
    long exponent = 0;
    for (; i < length; ++i)
        exponent = std::min(exponent * 10 + (chars[i] - '0'), 1'000'000L);
    return negative ? scale - exponent : scale + exponent;
}

} // namespace

void StringToNumber(int& outValue, std::wstring_view inText, Flags<unsigned short> inFlags) {
    ReadInteger(outValue, inText, inFlags);
}

void StringToNumber(std::int64_t& outValue, std::wstring_view inText, Flags<unsigned short> inFlags) {
    ReadInteger(outValue, inText, inFlags);
}

void StringToNumber(double& outValue, std::wstring_view inText, Flags<unsigned short> inFlags) {
    bool negative;
    const std::size_t start = SkipSign(inText, inFlags, negative);
    std::size_t end = SkipDigits(inText, start);
    bool anyDigit = end > start;
    if (end < inText.size() && inText[end] == L'.') {
        const std::size_t fractionEnd = SkipDigits(inText, end + 1);
        anyDigit = anyDigit || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!anyDigit)
        return;
    if (end < inText.size() && (inText[end] == L'e' || inText[end] == L'E')) {
        std::size_t exponent = end + 1;
        if (exponent < inText.size() && (inText[exponent] == L'+' || inText[exponent] == L'-'))
            ++exponent;
        const std::size_t exponentEnd = SkipDigits(inText, exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    if (!TrailingTextAllowed(inText, end, inFlags))
        return;

    // The number is plain ASCII from here on; long texts are rare enough to
    // take the heap.
    char local[128] = {};
    std::string heap;
    const std::size_t length = end - start;
    char* chars = local;
    if (length > sizeof local) {
        heap.resize(length);
        chars = heap.data();
    }
    for (std::size_t i = 0; i < length; ++i)
        chars[i] = static_cast<char>(inText[start + i]);

    // from_chars is asked only where a double may lie: it misreads exponents
    // too long for its own integers, and on overflow and underflow alike it
    // leaves the value alone.
    const std::optional<long> magnitude = DecimalExponent(chars, length);
    double value = 0.0;
    if (magnitude && *magnitude > kAboveLargestDouble) {
        value = std::numeric_limits<double>::max();
    } else if (magnitude && *magnitude >= kBelowSmallestDouble) {
        const auto [ptr, error] = std::from_chars(chars, chars + length, value, std::chars_format::general);
        if (error == std::errc::result_out_of_range)
            value = *magnitude < 0 ? 0.0 : std::numeric_limits<double>::max();
        else if (error != std::errc())
            return;
    }
    outValue = negative ? -value : value;
}

} // namespace vantrel::utility
