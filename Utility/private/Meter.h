#pragma once

#include "TimeMath/BarsAndBeats.h"
#include "Utility/TimeConversionUtils.h"

namespace tavro::utility::detail {

// The host's BeatInfo in the time core's terms; the fields mean the same.
inline timemath::Meter MeterOf(const BeatInfo& inBeatInfo) {
    return {inBeatInfo.iTicksPerBeat, inBeatInfo.dTempo, inBeatInfo.iBeatsPerBar, inBeatInfo.iBeatUnit,
            inBeatInfo.dOffsetMs};
}

} // namespace tavro::utility::detail
