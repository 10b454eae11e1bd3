#pragma once

// The host's 19 native media handlers: GUID texts and short names, both ways.

#include <span>
#include <string>
#include <string_view>

#include "Timecode/Export.h"
#include "Timecode/Result.h"

namespace tavro::timecode {

struct MediaHandler {
    std::string_view guid; // upper case, no braces, as the host writes it
    std::string_view name; // "CodecWav"
};

// All 19, in the host's index order.
//   NativeMediaHandlers()[12].name → "CodecWav"
TAVRO_TIMECODE_API std::span<const MediaHandler> NativeMediaHandlers();

// A GUID (either letter case) gives its handler's name, a name (exact, letter case included) its GUID;
// anything else is kNoSuchHandler.
//   TranslateMediaHandler("CodecWav") → its GUID;  TranslateMediaHandler(that GUID) → "CodecWav"
TAVRO_TIMECODE_API Result<std::string> TranslateMediaHandler(std::string_view nameOrGuid);

} // namespace tavro::timecode
