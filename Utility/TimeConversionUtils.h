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

// Text of inSamples in the display inFormat, replacing outTimecode. Formats 7
// and values outside 0 to 14 write nothing and return true. Formats 5 and 6
// need inBeatInfo: without it the call is reported as a programmer error and
// returns false, leaving outTimecode as it was. Format 6 returns the result of
// ConvertSamplesToBarsAndBeats, the SMPTE and frame formats that of the flags
// form; every other format returns true. A sample rate of 0 or below gives
// "0" in formats 0, 5 and 11.
TAVRO_API bool ConvertSamplesToTimecode(WideString& outTimecode, std::int64_t inSamples, int inSampleRate,
                                        TimecodeFormat inFormat, int inFrameRate, const BeatInfo* inBeatInfo,
                                        bool inIsDuration);

// SMPTE timecode or frame count of inSamples at inFrameRate frames per second,
// or at inFrameRate × 1000/1001 with inDropFrame or inFractionalNonDrop. A
// frame count, drop-frame or not, is the exact number of frames before the
// sample's frame ends (1001 samples at 30000 Hz and 29.97 fps are frame 1).
// The frames field has the frame rate's digits (3 from 101 fps on), in the
// drop-frame text too. Returns false, leaving outTimecode as it was, after
// reporting a programmer error when inDropFrame and inFractionalNonDrop are
// both set. A sample rate of 0 or below gives "0" and true; a frame rate of 0
// or below, and with inDropFrame one that is not a multiple of 30 (the only
// rates with drop-frame numbering), gives an empty text and false. Fields too
// large for two digits are written in full; hours never wrap.
TAVRO_API bool ConvertSamplesToTimecode(WideString& outTimecode, std::int64_t inSamples, int inSampleRate,
                                        int inFrameRate, bool inDropFrame, bool inFractionalNonDrop, bool inFramesOnly,
                                        bool inOmitFrames, bool inTrimLeadingZeroFields, bool inShowSubframes,
                                        bool inFoldHoursIntoMinutes);

// Splits a count of frames at inFrameRate × 1000/1001 (inFrameRate 30 or a
// multiple of 30) into drop-frame hours, minutes, seconds and frames. A
// negative count splits like its magnitude; hours do not wrap at 24 and are cut
// to 32 bits. A frame rate that is not a multiple of 30, or below 30, writes 0
// to all four outputs.
TAVRO_API void DropFrameToHMSF(std::int64_t inFrames, int inFrameRate, unsigned int& outHours, unsigned int& outMinutes,
                               unsigned int& outSeconds, unsigned int& outFrames);

// Clock time of inSamples: "   M:SS.mmm" below one hour, "H:MM:SS.mmm" below
// ten hours, "H:MM:SS.hh" from then on; inOmitFraction drops the point and the
// fraction. The milliseconds are truncated, not rounded. A sample rate of 0 or
// below gives "0".
TAVRO_API void ConvertSamplesToDecimalTimecode(WideString& outTimecode, std::int64_t inSamples, int inSampleRate,
                                               bool inOmitFraction);

// Beats since sample 0 at inTempo beats per minute, rounded to thousandths
// ("41.667"); a negative position is written as "-" and its magnitude's text.
// Whole beats beyond the 64-bit range show the 64-bit maximum. A sample rate
// of 0 or below, or a tempo that is not a finite positive number, gives "0".
TAVRO_API void ConvertSamplesToBeats(WideString& outTimecode, std::int64_t inSamples, int inSampleRate, double inTempo);

// Bar, beat and ticks of inSamples in the meter and tempo of inBeatInfo:
// inPrecision 0 writes the bar, 1 adds ":" and the beat, 2 adds "." and the
// ticks (for iTicksPerBeat -1, the beat's fraction in thousandths), 3 or more
// adds "." and thousandths of a tick; below 0 the text is empty. Returns false,
// leaving outTimecode as it was, when iBeatsPerBar is 0 (reported as a
// programmer error), or without a report when iBeatsPerBar is negative,
// iTicksPerBeat is 0 or below -1, the beats per minute or inSampleRate are not
// finite positive numbers, inSamples (or for a position dOffsetMs) is not
// finite, or the position lies 2^62 beats or more from bar 1.
TAVRO_API bool ConvertSamplesToBarsAndBeats(WideString& outTimecode, double inSamples, double inSampleRate,
                                            const BeatInfo& inBeatInfo, bool inIsDuration, int inPrecision);

// ---- Reading display text back into a sample position ----
//
// The readers never refuse text: characters other than the digits 0 to 9 only
// separate fields, so a "-" does not make a position negative. Digit runs are
// read in 64 bits and saturate there.
//
// The round trip: a text that a display writes, read back with the same
// settings, gives a sample that shows the same text. For the truncating
// displays (the SMPTE and drop-frame timecodes, the frame counts, clock time
// and bars|beats|ticks) it is the first sample that shows it; for the
// rounding ones (milliseconds and beats) the sample nearest the value shown
// that shows it (the displays count in double precision, so far out, from
// about 2^31 beats on, the very nearest can show the neighbouring
// thousandth, and the reader takes the next one). The sample count reads
// back exactly. This holds, and is tested, for sample
// rates of 8 kHz to 384 kHz, frame rates of 1 to 120 (drop-frame at 30, 60,
// 90 and 120) and positions from 0 to 2^50 samples, and beyond that wherever
// the arithmetic stays exact. It stops holding:
// - for negative positions in every display but the sample count and
//   bars|beats|ticks, since the "-" only separates: they read back as their
//   magnitude (for milliseconds, whose negative values round toward zero, the
//   magnitude of the text);
// - for bars|beats|ticks from 2^52 samples on, where a double no longer holds
//   the position to the sample, and for meters that the display refuses;
// - for drop-frame displays at rates that are not multiples of 30, which
//   write no text.

// Reads SMPTE-style text, up to four whole fields (hours, minutes, seconds,
// frames, counted from the right; of five the first is dropped) and a decimal
// fraction of a frame behind a ".". The frames run at inFrameRate, or at
// inFrameRate * 1000/1001 with inFractionalRate; inDropFrame reverses
// drop-frame numbering, reading a skipped frame number as the first frame
// that exists in its minute. outSamples is the start of that frame position,
// rounded up to a whole sample, exactly for every position that fits 64 bits.
// Empty text gives -1, a frame rate of 0 gives 0, and positions beyond the
// 64-bit range saturate. Always returns true.
TAVRO_API bool ConvertTimecodeToSamples(std::int64_t& outSamples, const WideString& inTimecode, int inSampleRate,
                                        int inFrameRate, bool inFractionalRate, bool inDropFrame);

// Reads text of the display inFormat. Empty text gives -1 for every format;
// kTimecodeFormat_Reserved and values outside the enumeration give 0; text
// with no number gives 0. Clock time (format 0) reads to the first sample
// that shows it: from ten hours on, where the display truncates hundredths,
// the value rounded up to a sample, below that the first sample whose middle
// reaches the value; milliseconds read to the nearest sample, beats to the
// nearest that shows them.
// Formats 5 and 6 need inBeatInfo: without it the call is reported as a
// programmer error and returns false with outSamples unchanged. Every other
// call returns true.
TAVRO_API bool ConvertTimecodeToSamples(std::int64_t& outSamples, const WideString& inTimecode, TimecodeFormat inFormat,
                                        int inSampleRate, int inFrameRate, BeatInfo* inBeatInfo, bool inIsDuration);

// Reads bar ":" beat "." ticks (or, with iTicksPerBeat -1, bar ":" beat and a
// decimal fraction of a beat) into the first sample that
// ConvertSamplesToBarsAndBeats shows with them: bars and beats count from 1
// after dOffsetMs for a position, from 0 without an offset for a duration
// (inIsDuration). As the display rounds to half a thousandth of its finest
// unit, that sample can lie up to that much before the exact start ("1:1"
// with iTicksPerBeat -1 at 48 kHz and 120 bpm is sample -12). Missing fields
// count as their start; a leading "-" makes the bar negative. Returns 0 when
// iTicksPerBeat is 0 or below -1, when the beats per minute or inSampleRate
// is 0, or when a rate, tempo or offset is not finite; results beyond the
// 64-bit range saturate.
TAVRO_API std::int64_t ConvertBarsAndBeatsToSamples(const WideString& inTimecode, double inSampleRate,
                                                    const BeatInfo& inBeatInfo, bool inIsDuration);

} // namespace tavro::utility
