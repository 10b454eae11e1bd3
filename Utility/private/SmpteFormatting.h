#pragma once

#include <cstdint>

#include "Core/WideString.h"

namespace tavro::utility::detail {

// The layout flags of the SMPTE, drop-frame and frame-count displays.
struct TimecodeStyle {
    bool dropFrame;
    bool fractionalNonDrop;
    bool framesOnly;
    bool omitFrames;
    bool trimLeadingZeroFields;
    bool showSubframes;
    bool foldHoursIntoMinutes;
};

// The flags form of ConvertSamplesToTimecode without its report:
// inStyle.dropFrame and inStyle.fractionalNonDrop must not both be set.
bool WriteTimecode(vantrel::utility::WideString& outTimecode, std::int64_t inSamples, int inSampleRate,
                   int inFrameRate, const TimecodeStyle& inStyle);

} // namespace tavro::utility::detail
