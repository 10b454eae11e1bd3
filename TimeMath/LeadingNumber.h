#pragma once

// The number at the start of a text, read as users type it: an optional "+"
// or "-", then digits; whatever follows is ignored, and a text that does not
// begin with a number reads as 0. Integers accumulate in unsigned 64-bit
// arithmetic with an overflow check before each step and saturate at their
// type's limits. Doubles also take a "." with digits on either side (".5"),
// and an exponent ("1e6", "2.5E-3"); values beyond a double's range read as
// the largest finite magnitude, values too small for it as 0. Nothing is
// allocated, for texts of any length. Read for char and wchar_t text.
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace tavro::timemath {

template <class CharT>
constexpr bool IsAsciiDigit(CharT inChar) {
    return inChar >= CharT('0') && inChar <= CharT('9');
}

// The decimal number at the start of inText as a double, correctly rounded.
template <class CharT>
double ReadLeadingDouble(std::basic_string_view<CharT> inText);

template <class Integer, class CharT>
Integer ReadLeadingInteger(std::basic_string_view<CharT> inText) {
    static_assert(std::numeric_limits<Integer>::is_signed);
    std::size_t i = 0;
    bool negative = false;
    if (!inText.empty() && (inText[0] == CharT('+') || inText[0] == CharT('-'))) {
        negative = inText[0] == CharT('-');
        i = 1;
    }
    // The magnitude saturates at one past the target's maximum, enough to
    // tell the most negative value from an overflow.
    using Unsigned = std::make_unsigned_t<Integer>;
    constexpr Unsigned kLimit = static_cast<Unsigned>(std::numeric_limits<Integer>::max()) + 1u;
    const std::size_t firstDigit = i;
    Unsigned magnitude = 0;
    for (; i < inText.size() && IsAsciiDigit(inText[i]); ++i) {
        const auto digit = static_cast<Unsigned>(inText[i] - CharT('0'));
        magnitude = magnitude > (kLimit - digit) / 10u ? kLimit : static_cast<Unsigned>(magnitude * 10u + digit);
    }
    if (i == firstDigit)
        return 0;
    if (negative)
        return magnitude == kLimit ? std::numeric_limits<Integer>::min()
                                   : static_cast<Integer>(-static_cast<Integer>(magnitude));
    return magnitude == kLimit ? std::numeric_limits<Integer>::max() : static_cast<Integer>(magnitude);
}

// Number is int, std::int64_t or double.
template <class Number, class CharT>
Number ReadLeadingNumber(std::basic_string_view<CharT> inText) {
    if constexpr (std::is_floating_point_v<Number>)
        return ReadLeadingDouble(inText);
    else
        return ReadLeadingInteger<Number>(inText);
}

} // namespace tavro::timemath
