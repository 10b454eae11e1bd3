#pragma once

#include <cstdint>

#include "Utility/private/WideArithmetic.h"

namespace tavro::utility::detail {

// Fields of a drop-frame timecode. invariant: minutes < 60, seconds < 60,
// frames < 30 × unit.
struct DropFrameFields {
    unsigned __int128 hours;
    std::uint64_t minutes;
    std::uint64_t seconds;
    std::uint64_t frames;
};

// The split for one unit; inlined into SplitDropFrame twice, so that at
// 29.97 frames per second every division below the hours is by a constant.
[[gnu::always_inline]] inline DropFrameFields SplitDropFrameInUnits(unsigned __int128 inFrames, std::uint64_t inUnit) {
    const std::uint64_t framesPerHour = 107892 * inUnit;
    const std::uint64_t framesPerTenMinutes = 17982 * inUnit;
    const std::uint64_t framesPerFullMinute = 1800 * inUnit;
    const std::uint64_t framesPerSecond = 30 * inUnit;
    const std::uint64_t framesPerDroppingMinute = framesPerFullMinute - 2 * inUnit;

    const auto [hours, inHour] = DivideWide(inFrames, framesPerHour);
    std::uint64_t minutes = inHour / framesPerTenMinutes * 10;
    std::uint64_t r = inHour % framesPerTenMinutes;
    // The first minute of each ten-minute block keeps all its numbers; the
    // nine after it are shorter, and r is moved so that it counts the dropped
    // numbers too: in a dropping minute it then runs from 2 × unit upward.
    if (r >= framesPerFullMinute) {
        const std::uint64_t droppingMinutes = (r - framesPerFullMinute) / framesPerDroppingMinute + 1;
        minutes += droppingMinutes;
        r -= framesPerDroppingMinute * droppingMinutes;
    }
    return {hours, minutes, r / framesPerSecond, r % framesPerSecond};
}

// Splits a count of frames at 30 × inUnit × 1000/1001 frames per second into
// drop-frame fields; hours never wrap. inUnit must be at least 1.
inline DropFrameFields SplitDropFrame(unsigned __int128 inFrames, std::uint64_t inUnit) {
    // 29.97 frames per second is by far the commonest drop-frame rate.
    return inUnit == 1 ? SplitDropFrameInUnits(inFrames, 1) : SplitDropFrameInUnits(inFrames, inUnit);
}

} // namespace tavro::utility::detail
