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

// ---- Reading display text back into a sample position ----
//
// The readers never refuse text: characters other than the digits 0 to 9 only
// separate fields, so a "-" does not make a position negative.

// Reads SMPTE-style text, up to four whole fields (hours, minutes, seconds,
// frames, counted from the right; of five the first is dropped) and a decimal
// fraction of a frame behind a ".". The frames run at inFrameRate, or at
// inFrameRate * 1000/1001 with inFractionalRate; inDropFrame reverses
// drop-frame numbering, reading a skipped frame number as the first frame
// that exists in its minute. outSamples is the start of that frame position,
// rounded up to a whole sample. Empty text gives -1, a frame rate of 0 gives
// 0, and positions beyond the 64-bit range saturate. Always returns true.
TAVRO_API bool ConvertTimecodeToSamples(std::int64_t& outSamples, const WideString& inTimecode, int inSampleRate,
                                        int inFrameRate, bool inFractionalRate, bool inDropFrame);

// Reads text of the display inFormat. Empty text gives -1 for every format;
// kTimecodeFormat_Reserved and values outside the enumeration give 0; text
// with no number gives 0. Formats 5 and 6 need inBeatInfo: without it the
// call is reported as a programmer error and returns false with outSamples
// unchanged. Every other call returns true.
TAVRO_API bool ConvertTimecodeToSamples(std::int64_t& outSamples, const WideString& inTimecode,
                                        TimecodeFormat inFormat, int inSampleRate, int inFrameRate,
                                        BeatInfo* inBeatInfo, bool inIsDuration);

// Reads bar ":" beat "." ticks (or, with iTicksPerBeat -1, bar ":" beat and a
// decimal fraction of a beat) into the sample position of its start: bars
// and beats count from 1 after dOffsetMs for a position, from 0 without an
// offset for a duration (inIsDuration). Missing fields count as their start.
// Returns 0 when iTicksPerBeat is 0 or below -1, when the beats per minute or
// inSampleRate is 0, or when a rate, tempo or offset is not finite; results
// beyond the 64-bit range saturate.
TAVRO_API std::int64_t ConvertBarsAndBeatsToSamples(const WideString& inTimecode, double inSampleRate,
                                                    const BeatInfo& inBeatInfo, bool inIsDuration);

} // namespace tavro::utility
