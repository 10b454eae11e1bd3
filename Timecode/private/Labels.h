#pragma once

// Timecode labels "HH:MM:SS:FF" as frame counts and back, non-drop and
// drop-frame. A drop-frame label at nominal rate N = 30 × u skips the first
// 2 × u numbers of every minute not divisible by ten. Counts are 128-bit
// (their magnitudes come from 64-bit positions); hours are written in full.

#include <cstdint>
#include <string>
#include <string_view>

#include "Timecode/FrameRate.h"
#include "Timecode/Result.h"
#include "Timecode/private/Exact.h"

namespace tavro::timecode::detail {

struct LabelFields {
    Int128 hours = 0;
    std::uint64_t minutes = 0;  // invariant: < 60
    std::uint64_t seconds = 0;  // invariant: < 60
    std::uint64_t frames = 0;   // invariant: < nominal
};

// The label of a frame count >= 0 at `nominal` frames a second.
LabelFields SplitLabel(Int128 frames, int nominal, bool dropFrame);

// Labels in one day (24 hours of labels).
Int128 LabelsPerDay(int nominal, bool dropFrame);

// "01:02:03:04"; drop-frame "01:02:03;04". Frames take at least two digits,
// as many as nominal - 1 has.
void AppendLabel(std::string& out, bool negative, const LabelFields& fields, int nominal, bool dropFrame);

// "30 fps", "29.97 fps", "29.97 drop-frame": how messages name a rate.
std::string RateName(const FrameRate& rate);

struct ReadLabelOptions {
    FrameRate rate;            // labels are drop-frame at a drop-frame rate: ";" "," "." are allowed
    bool wrap24Hours = false;  // hours run 0 to 23
};

struct SignedCount {
    bool negative = false;
    Int128 count = 0;  // the magnitude; below 2^63
};

// Strictly reads "HH:MM:SS:FF" (any number of digits in each field; for
// drop-frame labels ";" throughout or ";" "," "." before the frames) with an
// optional leading "-" and surrounding blanks, into a frame count.
Result<SignedCount> ReadLabel(std::string_view text, const ReadLabelOptions& options);

} // namespace tavro::timecode::detail
