// Frame counts are unsigned: up to 128 bits from the SMPTE formatter, 64 bits
// (a magnitude) from DropFrameToHMSF. The per-unit constants times a unit of at
// most INT32_MAX / 30 stay below 2^43, so everything below the hours is 64-bit.
// DropFrameToHMSF cuts each field to 32 bits, as its outputs are 32-bit.
#include "Utility/private/DropFrame.h"

#include "Utility/TimeConversionUtils.h"
#include "Utility/private/WideArithmetic.h"

namespace tavro::utility {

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
