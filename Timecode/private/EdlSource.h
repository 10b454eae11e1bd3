#pragma once

// The bytes a list was read from and where each part of it lies in them,
// shared by the list and its events (and by their copies), so that the writer
// can write back what was not changed as it was read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Timecode/Edl.h"

namespace tavro::timecode::detail {

inline constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

// An event's lines: [begin, eventLine) the lines before its event line (FCM lines and notes),
// then the event line, then up to end its speed line (at speedLine, if any) and its notes. The
// header's lines are [begin, end): its title line (at titleLine, if any), FCM lines and notes.
// Of several FCM lines in a row the last (at fcmLine) says the labelling; the others are kept as
// they were read.
struct EdlBlock {
    std::size_t begin = 0;
    std::size_t eventLine = kNoLine;
    std::size_t speedLine = kNoLine;
    std::size_t titleLine = kNoLine;
    std::size_t fcmLine = kNoLine;
    std::size_t end = 0;
    FrameRate rate;             // the event's rate, drop-frame as the FCM line in force said
    std::int64_t recordDay = 0; // the days its record labels were placed after the first
    int skippedLabels = 0;      // lenient: timecodes of the event line that named labels drop-frame skips
    std::size_t line = 0;       // of the event line, from 1
};

struct EdlSource {
    std::string bytes;
    Reading reading = Reading::kStrict;
    EdlBlock header;
    std::vector<EdlBlock> events;
};

struct EdlOriginAccess {
    static const EdlSource* Source(const EdlOrigin& origin) { return origin.mSource.get(); }
    static std::size_t Index(const EdlOrigin& origin) { return origin.mIndex; }
    static EdlOrigin Make(std::shared_ptr<const EdlSource> source, std::size_t index) {
        EdlOrigin origin;
        origin.mSource = std::move(source);
        origin.mIndex = index;
        return origin;
    }
};

} // namespace tavro::timecode::detail
