// Doubles are read by std::from_chars, which is independent of the global
// locale (in the WebAssembly build, whose libc++ lacks it for doubles, by
// strtod of emscripten's libc, musl, which reads "." in every locale and
// rounds correctly), from a normalized copy of the number: its significant digits (at
// most kKeptDigits of them, and a sticky "1" for any nonzero digit beyond)
// behind "0." and a decimal exponent. No double lies between the kept digits
// and the full ones, as every boundary between two doubles has at most 767
// significant digits, so the copy rounds exactly as the text does. The
// exponent saturates at about a million in size, far beyond a double's range.
#include "TimeMath/LeadingNumber.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#ifdef __EMSCRIPTEN__
#include <cerrno>
#include <cmath>
#include <cstdlib>
#endif

namespace tavro::timemath {

namespace {

constexpr std::size_t kKeptDigits = 780;
// "0.", the kept digits, a sticky digit, "e" and the exponent, with room to spare.
constexpr std::size_t kNormalizedSize = kKeptDigits + 32;
constexpr long kExponentLimit = 1'000'000;
// Magnitudes in [0.1, 1) x 10^e with e outside these bounds certainly
// underflow or overflow.
constexpr long kBelowSmallestDouble = -324;
constexpr long kAboveLargestDouble = 309;

long AddBounded(long inExponent, long inStep) {
    return std::clamp(inExponent + inStep, -4 * kExponentLimit, 4 * kExponentLimit);
}

// The only place that reads a double from text. inChars is "0." followed by
// digits, "e" and an exponent.
double FromDecimalText(const char* inChars, std::size_t inLength, long inExponent) {
#ifdef __EMSCRIPTEN__
    // inChars is not terminated: strtod reads a terminated copy. As from_chars, a result that
    // underflows to zero or overflows is out of range, and a subnormal one is kept.
    char terminated[kNormalizedSize + 1];
    std::copy(inChars, inChars + inLength, terminated);
    terminated[inLength] = '\0';
    errno = 0;
    const double value = std::strtod(terminated, nullptr);
    const bool outOfRange = errno == ERANGE && (value == 0.0 || std::isinf(value));
#else
    double value = 0.0;
    const auto [ptr, error] = std::from_chars(inChars, inChars + inLength, value, std::chars_format::general);
    const bool outOfRange = error == std::errc::result_out_of_range;
#endif
    if (outOfRange)
        return inExponent < 0 ? 0.0 : std::numeric_limits<double>::max();
    return value;
}

} // namespace

template <class CharT>
double ReadLeadingDouble(std::basic_string_view<CharT> inText) {
    std::size_t i = 0;
    bool negative = false;
    if (!inText.empty() && (inText[0] == CharT('+') || inText[0] == CharT('-'))) {
        negative = inText[0] == CharT('-');
        i = 1;
    }
    char chars[kNormalizedSize] = {'0', '.'};
    std::size_t length = 2;
    bool anyDigit = false;
    bool significant = false;
    bool dropped = false;
    bool fraction = false;
    long exponent = 0;
    for (; i < inText.size(); ++i) {
        const CharT c = inText[i];
        if (c == CharT('.') && !fraction) {
            fraction = true;
            continue;
        }
        if (!IsAsciiDigit(c))
            break;
        anyDigit = true;
        if (!significant && c == CharT('0')) {
            // Leading zeros of the fraction move the number down.
            if (fraction)
                exponent = AddBounded(exponent, -1);
            continue;
        }
        significant = true;
        if (!fraction)
            exponent = AddBounded(exponent, 1);
        if (length - 2 < kKeptDigits)
            chars[length++] = static_cast<char>(c);
        else
            dropped = dropped || c != CharT('0');
    }
    if (!anyDigit)
        return 0.0;
    if (i < inText.size() && (inText[i] == CharT('e') || inText[i] == CharT('E'))) {
        std::size_t j = i + 1;
        const bool negativeExponent = j < inText.size() && inText[j] == CharT('-');
        if (j < inText.size() && (inText[j] == CharT('+') || inText[j] == CharT('-')))
            ++j;
        long written = 0;
        const std::size_t firstDigit = j;
        for (; j < inText.size() && IsAsciiDigit(inText[j]); ++j)
            written = std::min(written * 10 + static_cast<long>(inText[j] - CharT('0')), kExponentLimit);
        if (j > firstDigit)
            exponent = AddBounded(exponent, negativeExponent ? -written : written);
    }
    double value = 0.0;
    if (significant && exponent > kAboveLargestDouble) {
        value = std::numeric_limits<double>::max();
    } else if (significant && exponent >= kBelowSmallestDouble) {
        if (dropped)
            chars[length++] = '1';
        chars[length++] = 'e';
        length = static_cast<std::size_t>(std::to_chars(chars + length, chars + sizeof chars, exponent).ptr - chars);
        value = FromDecimalText(chars, length, exponent);
    }
    return negative ? -value : value;
}

template double ReadLeadingDouble(std::basic_string_view<char>);
template double ReadLeadingDouble(std::basic_string_view<wchar_t>);

} // namespace tavro::timemath
