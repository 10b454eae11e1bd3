#pragma once

// A timecode taken apart: the fields of its label, its exact time in
// seconds, and the 32-bit binary timecode of SMPTE 12M that video files,
// DPX and EXR images and FFmpeg's av_timecode_get_smpte carry.

#include <cstdint>

#include "Timecode/Export.h"
#include "Timecode/Ratio.h"
#include "Timecode/Result.h"
#include "Timecode/Timecode.h"

namespace tavro::timecode {

// The fields of a label, as Timecode::ToString writes them.
struct TimecodeFields {
    bool negative = false;  // a position before 00:00:00:00: the fields are those of its distance from it
    std::int64_t hours = 0; // any number of hours, or 0 to 23 with wrap24Hours
    int minutes = 0;        // 0 to 59
    int seconds = 0;        // 0 to 59
    int frames = 0;         // 0 to the nominal rate - 1; at drop-frame rates the label's number, not a count

    friend bool operator==(const TimecodeFields&, const TimecodeFields&) = default;
};

// The fields of the timecode's label; wrap24Hours as in Timecode::ToString.
//   Fields(Timecode(107892, 29.97df)) → 1 h 0 min 0 s frame 0
//   Fields(Timecode(1800, 29.97df)) → 0 h 1 min 0 s frame 2 (the label 00:01:00;02)
//   Fields(Timecode(-1, 25)) → negative, frame 1;  with wrap24Hours → 23 h 59 min 59 s frame 24
TAVRO_TIMECODE_API TimecodeFields Fields(const Timecode& timecode, bool wrap24Hours = false);

// When the frame starts, in seconds: frames × denominator / numerator of the rate, in lowest terms.
//   ExactSeconds(Timecode(107892, 29.97df)) → 8999991/2500 (3599.9964 s)
//   ExactSeconds(Timecode(-1, 25)) → -1/25
// kOutOfRange when the reduced terms do not fit 64 bits (frames beyond about 2^53 at a 1000/1001 rate).
TAVRO_TIMECODE_API Result<Ratio> ExactSeconds(const Timecode& timecode);

// The label as SMPTE 12M binary timecode, bit for bit as FFmpeg's av_timecode_get_smpte writes it:
// bits 0-5 hours, 8-14 minutes, 16-22 seconds and 24-29 frames in BCD (units in the low four bits,
// tens above them), bit 30 the drop-frame flag, and bit 31 the colour-frame flag (which FFmpeg
// leaves clear). The binary groups' flag bits are clear. Above 30 fps the frames field holds pairs
// of frames, and the odd frame of a pair sets the field bit: bit 7 at 50 fps, bit 23 at the others.
// The label is that of the day (as wrap24Hours writes it), since the hours field runs 0 to 23.
//   ToSmpteBinary(Parse("01:02:03;04", 29.97df)) → 0x44030201
//   ToSmpteBinary(Parse("00:00:00:49", 50)) → 0x24000080
// Rates above 60 fps have frame numbers that the field cannot hold: kBadFrameRate.
TAVRO_TIMECODE_API Result<std::uint32_t> ToSmpteBinary(const Timecode& timecode, bool colourFrame = false);

struct SmpteBinary {
    Timecode timecode;
    bool colourFrame = false;
};

// Reads SMPTE 12M binary timecode at a rate, the other way: the binary groups' flag bits are
// ignored (and above 30 fps the one that is the field bit read). Refused: a digit above 9 or a field
// out of range (kFieldOutOfRange), a label that drop-frame skips (kNoSuchDropFrameLabel), and a
// drop-frame flag that does not match the rate (kWrongSeparator, as a ";" would be).
//   FromSmpteBinary(0x44030201, 29.97df) → 01:02:03;04
//   FromSmpteBinary(0x00000001, 29.97df) → kWrongSeparator: the drop-frame flag is clear
TAVRO_TIMECODE_API Result<SmpteBinary> FromSmpteBinary(std::uint32_t bits, FrameRate rate);

} // namespace tavro::timecode
