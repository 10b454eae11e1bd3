// Frame counts are unsigned: up to 128 bits from the SMPTE formatter, 64 bits
// (a magnitude) from DropFrameToHMSF. The per-unit constants times a unit of at
// most INT32_MAX / 30 stay below 2^43, so everything below the hours is 64-bit.
// DropFrameToHMSF cuts each field to 32 bits, as its outputs are 32-bit.
#include "Utility/private/DropFrame.h"

#include "Utility/TimeConversionUtils.h"
#include "Utility/private/WideArithmetic.h"

namespace tavro::utility {

namespace detail {

DropFrameFields SplitDropFrame(unsigned __int128 inFrames, std::uint64_t inUnit) {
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

} // namespace detail

void DropFrameToHMSF(std::int64_t inFrames, int inFrameRate, unsigned int& outHours, unsigned int& outMinutes,
                     unsigned int& outSeconds, unsigned int& outFrames) {
    if (inFrameRate < 30) {
        outHours = outMinutes = outSeconds = outFrames = 0;
        return;
    }
    const detail::DropFrameFields fields =
        detail::SplitDropFrame(detail::Magnitude(inFrames), static_cast<std::uint64_t>(inFrameRate / 30));
    outHours = static_cast<unsigned int>(fields.hours);
    outMinutes = static_cast<unsigned int>(fields.minutes);
    outSeconds = static_cast<unsigned int>(fields.seconds);
    outFrames = static_cast<unsigned int>(fields.frames);
}

} // namespace tavro::utility
