#pragma once

#include <cstdint>

namespace tavro::utility::detail {

// Fields of a drop-frame timecode. invariant: minutes < 60, seconds < 60,
// frames < 30 × unit.
struct DropFrameFields {
    unsigned __int128 hours;
    std::uint64_t minutes;
    std::uint64_t seconds;
    std::uint64_t frames;
};

// Splits a count of frames at 30 × inUnit × 1000/1001 frames per second into
// drop-frame fields; hours never wrap. inUnit must be at least 1.
DropFrameFields SplitDropFrame(unsigned __int128 inFrames, std::uint64_t inUnit);

} // namespace tavro::utility::detail
