#pragma once

#include <cstdint>

#include "Core/WideString.h"
#include "Utility/TavroExport.h"

namespace tavro::utility {

// UTF-16 text of the interface, stored through the core library's allocator.
using WideString = vantrel::utility::WideString;

// The fifteen time displays. Values 12 to 14 are the host's own names for
// displays that this library writes and reads exactly as 3, 4 and 3.
enum TimecodeFormat : int {
    kTimecodeFormat_Decimal = 0,
    kTimecodeFormat_Samples = 1,
    kTimecodeFormat_SMPTE = 2,
    kTimecodeFormat_SMPTEFractionalNonDrop = 3,
    kTimecodeFormat_SMPTEDropFrame = 4,
    kTimecodeFormat_Beats = 5,
    kTimecodeFormat_BarsAndBeats = 6,
    kTimecodeFormat_Reserved = 7,
    kTimecodeFormat_Frames = 8,
    kTimecodeFormat_FramesDropFrame = 9,
    kTimecodeFormat_SMPTECompactSubframes = 10,
    kTimecodeFormat_Milliseconds = 11,
    kTimecodeFormat_SMPTEFractionalNonDropAlt1 = 12,
    kTimecodeFormat_SMPTEDropFrameAlt = 13,
    kTimecodeFormat_SMPTEFractionalNonDropAlt2 = 14,
};

// Tempo and meter of the musical displays.
struct BeatInfo {
    // Ticks of one beat; -1 shows and reads the part of a beat as a decimal
    // fraction instead.
    std::int32_t iTicksPerBeat;
    // Quarter notes per minute.
    double dTempo;
    // Time-signature numerator.
    std::int32_t iBeatsPerBar;
    // Time-signature denominator: 4 counts quarter notes, 8 eighth notes.
    std::int32_t iBeatUnit;
    // Start of bar 1 beat 1, in milliseconds after sample 0.
    double dOffsetMs;
};

// All five fields equal; a NaN field makes a BeatInfo equal to none, itself
// included.
TAVRO_API bool operator==(const BeatInfo& inLeft, const BeatInfo& inRight);
TAVRO_API bool operator!=(const BeatInfo& inLeft, const BeatInfo& inRight);

} // namespace tavro::utility
