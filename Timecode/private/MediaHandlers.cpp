// The time core's handler table in the interface's types; GUID texts are kept
// in upper case, as the host writes them, built once on first use.
#include "Timecode/MediaHandlers.h"

#include <array>

#include "TimeMath/HandlerTable.h"
#include "Timecode/private/Errors.h"

namespace tavro::timecode {

namespace {

constexpr std::size_t kGuidLength = 36;

// The core's table with its GUIDs in upper case, as the host writes them.
struct Table {
    std::array<std::array<char, kGuidLength>, timemath::kMediaHandlerCount> guids{};
    std::array<MediaHandler, timemath::kMediaHandlerCount> handlers{};

    Table() {
        for (int i = 0; i < timemath::kMediaHandlerCount; ++i) {
            const std::string_view guid = timemath::MediaHandlerGuidText(i);
            auto& upper = guids[static_cast<std::size_t>(i)];
            for (std::size_t c = 0; c < kGuidLength; ++c)
                upper[c] = guid[c] >= 'a' && guid[c] <= 'f' ? static_cast<char>(guid[c] - 'a' + 'A') : guid[c];
            handlers[static_cast<std::size_t>(i)] = {std::string_view(upper.data(), kGuidLength),
                                                     timemath::MediaHandlerName(i)};
        }
    }
};

const Table& TheTable() {
    static const Table sTable;
    return sTable;
}

} // namespace

std::span<const MediaHandler> NativeMediaHandlers() { return TheTable().handlers; }

Result<std::string> TranslateMediaHandler(std::string_view nameOrGuid) {
    const auto& handlers = TheTable().handlers;
    if (const std::optional<int> index = timemath::MediaHandlerOfGuidText(nameOrGuid))
        return std::string(handlers[static_cast<std::size_t>(*index)].name);
    if (const std::optional<int> index = timemath::MediaHandlerOfName(nameOrGuid))
        return std::string(handlers[static_cast<std::size_t>(*index)].guid);
    return detail::MakeError(ErrorCode::kNoSuchHandler,
                             detail::Quote(nameOrGuid) + " is neither a native media handler's GUID nor its name",
                             nameOrGuid);
}

} // namespace tavro::timecode
