#pragma once

#include <string_view>

#include "Core/StringToNumber.h"

namespace tavro::utility::detail {

// The number at the start of inText, read by the core layer with a sign
// allowed and whatever follows ignored; 0 when the text does not begin with
// a number. Integers saturate at their type's limits.
template <class Number>
Number ReadLeadingNumber(std::wstring_view inText) {
    Number value = 0;
    vantrel::utility::StringToNumber(
        value, inText, vantrel::utility::kStringToNumber_AllowSign | vantrel::utility::kStringToNumber_AllowTrailingText);
    return value;
}

} // namespace tavro::utility::detail
