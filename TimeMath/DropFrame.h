#pragma once

// Drop-frame numbering at 30 × unit × 1000/1001 frames per second: every
// minute but each tenth skips its first 2 × unit frame numbers, so that an
// hour holds 107892 × unit frames. Frame counts are unsigned __int128 (a
// 64-bit position times a 41-bit rate fits); the per-unit constants times a
// unit of at most INT32_MAX / 30 stay below 2^43, so everything below the
// hours is 64-bit. Hours never wrap.
#include <cstdint>

#include "TimeMath/WideArithmetic.h"

namespace tavro::timemath {

// Fields of a drop-frame timecode. invariant: minutes < 60, seconds < 60,
// frames < 30 × unit.
struct DropFrameFields {
    unsigned __int128 hours;
    std::uint64_t minutes;
    std::uint64_t seconds;
    std::uint64_t frames;
};

// The split for one unit; inlined into SplitDropFrame for the common unit
// and count widths, so that at 29.97 frames per second every division below
// the hours is by a constant and takes one word. Every ten-minute block holds
// the same labels: the blocks give the hours and the tens of minutes, and the
// frame within its block the rest, so that three divisions follow one
// another, not four as when hours, ten minutes and minutes are split in turn.
template <class Count>
[[gnu::always_inline]] inline DropFrameFields SplitDropFrameInUnits(Count inFrames, std::uint64_t inUnit) {
    const std::uint64_t framesPerTenMinutes = 17982 * inUnit;
    const std::uint64_t framesPerDroppingMinute = 1798 * inUnit;
    const std::uint64_t framesPerSecond = 30 * inUnit;
    const std::uint64_t dropped = 2 * inUnit;

    const Count tens = inFrames / framesPerTenMinutes;
    const auto inTen = static_cast<std::uint64_t>(inFrames % framesPerTenMinutes);
    // A block is its first 2 × unit frames, which keep their labels, and ten
    // minutes of the dropping length after them, whose labels run from
    // 2 × unit upward: the first of those ten is minute 0's rest.
    std::uint64_t minuteInTen = 0;
    std::uint64_t label = inTen;
    if (inTen >= dropped) {
        minuteInTen = (inTen - dropped) / framesPerDroppingMinute;
        label = (inTen - dropped) % framesPerDroppingMinute + dropped;
    }
    return {tens / 6, static_cast<std::uint64_t>(tens % 6) * 10 + minuteInTen, label / framesPerSecond,
            label % framesPerSecond};
}

// Splits a count of frames into drop-frame fields. inUnit (the frame rate
// over 30) must be at least 1. Example: 17982 frames at unit 1 are
// 00;10;00;00, 1800 frames 00;01;00;02.
[[gnu::always_inline]] inline DropFrameFields SplitDropFrame(unsigned __int128 inFrames, std::uint64_t inUnit) {
    if (inFrames > UINT64_MAX)
        return SplitDropFrameInUnits(inFrames, inUnit);
    const auto frames = static_cast<std::uint64_t>(inFrames);
    // 29.97 frames per second is by far the commonest drop-frame rate.
    return inUnit == 1 ? SplitDropFrameInUnits(frames, 1) : SplitDropFrameInUnits(frames, inUnit);
}

// Whether a label names a frame: the first 2 × unit frame numbers of second
// 0 of every minute not divisible by ten are skipped. Fields out of range
// (minutes or seconds of 60 and more, frames of 30 × unit and more) name none.
constexpr bool DropFrameLabelExists(std::uint64_t inMinutes, std::uint64_t inSeconds, std::uint64_t inFrames,
                                    std::uint64_t inUnit) {
    if (inMinutes >= 60 || inSeconds >= 60 || inFrames >= 30 * inUnit)
        return false;
    return inMinutes % 10 == 0 || inSeconds != 0 || inFrames >= 2 * inUnit;
}

// The frame count of a label, SplitDropFrame's inverse for every label that
// exists. A skipped label counts as the first frame of its minute.
// Example: 00;01;00;02 at unit 1 is frame 1800.
constexpr unsigned __int128 FramesOfDropFrameLabel(unsigned __int128 inHours, std::uint64_t inMinutes,
                                                   std::uint64_t inSeconds, std::uint64_t inFrames,
                                                   std::uint64_t inUnit) {
    const std::uint64_t dropped = 2 * inUnit;
    const std::uint64_t tens = inMinutes / 10;
    const std::uint64_t units = inMinutes % 10;
    const std::uint64_t frames = units != 0 && inSeconds == 0 && inFrames < dropped ? dropped : inFrames;
    return inHours * (107892 * inUnit) + tens * (17982 * inUnit) + units * (1800 * inUnit - dropped) +
           inSeconds * (30 * inUnit) + frames;
}

} // namespace tavro::timemath
