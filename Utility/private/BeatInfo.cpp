/*
 * Compares beat settings field by field, with inequality defined as the negation of equality.
 */
#include "Utility/TimeConversionUtils.h"

namespace tavro::utility {

bool operator==(const BeatInfo& inLeft, const BeatInfo& inRight) {
    // Tempo and offset match without tolerance; a NaN in either makes a value unequal to itself.
    return inLeft.iTicksPerBeat == inRight.iTicksPerBeat && inLeft.dTempo == inRight.dTempo &&
           inLeft.iBeatsPerBar == inRight.iBeatsPerBar && inLeft.iBeatUnit == inRight.iBeatUnit &&
           inLeft.dOffsetMs == inRight.dOffsetMs;
}

bool operator!=(const BeatInfo& inLeft, const BeatInfo& inRight) { return !(inLeft == inRight); }

} // namespace tavro::utility
