#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "Utility/TimeConversionUtils.h"

namespace tavro::cli {

struct FormatName {
    utility::TimecodeFormat mFormat;
    const char* mName;  // nullptr where the format is known by number only
    const char* mShows;
};

// The fifteen formats in number order.
std::span<const FormatName> AllFormats();

// A format by its short name or its number 0-14.
std::optional<utility::TimecodeFormat> FormatFromText(std::string_view inText);

// The name used in messages: the short name, else the number.
std::string FormatLabel(utility::TimecodeFormat inFormat);

bool IsMusicalFormat(utility::TimecodeFormat inFormat);

} // namespace tavro::cli
