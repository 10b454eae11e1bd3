#pragma once

#include <cstdint>
#include <string_view>

#include "Core/Flags.h"
#include "Core/VantrelExport.h"

namespace vantrel::utility {

enum : unsigned short {
    // A leading "+" or "-" belongs to the number.
    kStringToNumber_AllowSign = 0x2,
    // The number may be followed by other text, which is ignored.
    kStringToNumber_AllowTrailingText = 0x4,
};

// Reads the number at the start of inText. When the text does not begin with
// a number (or, without kStringToNumber_AllowTrailingText, holds anything
// after it), outValue is left as it was. Values beyond the target's range
// saturate to its largest or smallest value; a double accepts ".5", an
// exponent, and saturates to the largest finite magnitude.
VANTREL_API void StringToNumber(int& outValue, std::wstring_view inText, Flags<unsigned short> inFlags);
VANTREL_API void StringToNumber(std::int64_t& outValue, std::wstring_view inText, Flags<unsigned short> inFlags);
VANTREL_API void StringToNumber(double& outValue, std::wstring_view inText, Flags<unsigned short> inFlags);

} // namespace vantrel::utility
