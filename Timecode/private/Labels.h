#pragma once

// Timecode labels "HH:MM:SS:FF" as frame counts and back, non-drop and
// drop-frame. A drop-frame label at nominal rate N = 30 × u skips the first
// 2 × u numbers of every minute not divisible by ten. Counts are 128-bit
// (their magnitudes come from 64-bit positions); hours are written in full.

#include <cstdint>
#include <string>
#include <string_view>

#include "TimeMath/HostDisplays.h"
#include "TimeMath/Smpte.h"
#include "Timecode/Display.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Result.h"
#include "Timecode/private/Exact.h"

namespace tavro::timecode::detail {

struct LabelFields {
    Int128 hours = 0;
    std::uint64_t minutes = 0; // invariant: < 60
    std::uint64_t seconds = 0; // invariant: < 60
    std::uint64_t frames = 0;  // invariant: < nominal
};

// The label of a frame count >= 0 at `nominal` frames a second.
LabelFields SplitLabel(Int128 frames, int nominal, bool dropFrame);

// Labels in one day (24 hours of labels).
Int128 LabelsPerDay(int nominal, bool dropFrame);

// The frames field of every label: two digits, or as many as nominal - 1 has
// ("00:00:00:09" at 10 fps, "00:00:00:119" at 120).
constexpr int FramesWidth(int nominal) {
    int width = 2;
    for (int limit = 100; nominal > limit && width < 7; limit *= 10)
        ++width;
    return width;
}

// dropFrame, fractionalNonDrop, framesOnly, omitFrames, trimLeadingZeroFields,
// showSubframes, foldHoursIntoMinutes, colonsAboveFrames:
inline constexpr timemath::TimecodeStyle kDropFrameColonsStyle{true, false, false, false, false, false, false, true};

// The layout of labels at a rate: drop-frame in the style asked for, or non-drop.
constexpr const timemath::TimecodeStyle& LabelStyle(bool dropFrame, DropFrameStyle style) {
    if (!dropFrame)
        return timemath::kSmpteStyle;
    return style == DropFrameStyle::kAllSemicolons ? timemath::kDropFrameStyle : kDropFrameColonsStyle;
}

// The label of a frame count, replacing out's text: "01:02:03:04", drop-frame
// "01:02:03;04" (or in the host's style "01;02;03;04"), "-00:00:00:01" before 0.
template <class String>
void WriteLabel(String& out, Int128 frames, int nominal, bool dropFrame, DropFrameStyle style) {
    const bool negative = frames < 0;
    timemath::WriteTimecodeOfFrames(out, negative, static_cast<unsigned __int128>(negative ? -frames : frames), 0, 1,
                                    nominal, FramesWidth(nominal), LabelStyle(dropFrame, style));
}

// "30 fps", "29.97 fps", "29.97 drop-frame": how messages name a rate.
std::string RateName(const FrameRate& rate);

struct ReadLabelOptions {
    FrameRate rate;           // labels are drop-frame at a drop-frame rate: ";" "," "." are allowed
    bool wrap24Hours = false; // hours run 0 to 23
};

struct SignedCount {
    bool negative = false;
    Int128 count = 0; // the magnitude; below 2^63
};

// Strictly reads "HH:MM:SS:FF" (any number of digits in each field; for
// drop-frame labels ";" throughout or ";" "," "." before the frames) with an
// optional leading "-" and surrounding blanks, into a frame count.
Result<SignedCount> ReadLabel(std::string_view text, const ReadLabelOptions& options);

// The form that the timecode displays write below 100 hours, two digits a
// field and no blanks or sign: "HH:MM:SS:FF", at a drop-frame rate also
// "HH;MM;SS;FF" and "HH:MM:SS;FF" (or "," "." before the frames). Its frame
// count when the label exists, -1 for any other text, which the general
// reader then reads or refuses with its reason.
inline std::int64_t ReadPaddedLabel(std::string_view text, const FrameRate& rate, bool wrap24Hours) {
    if (text.size() != 11)
        return -1;
    const char* c = text.data();
    const auto digit = [c](int i) { return static_cast<unsigned>(static_cast<unsigned char>(c[i])) - '0'; };
    const auto isDigit = [&digit](int i) -> unsigned { return digit(i) <= 9u; };
    const auto is = [c](int i, char wanted) -> unsigned { return c[i] == wanted; };
    // Every test is evaluated; one branch decides.
    const unsigned digits =
        isDigit(0) & isDigit(1) & isDigit(3) & isDigit(4) & isDigit(6) & isDigit(7) & isDigit(9) & isDigit(10);
    const unsigned colons = is(2, ':') & is(5, ':');
    const unsigned plain = colons & is(8, ':');
    const unsigned dropFrameForm =
        (colons & (is(8, ';') | is(8, ',') | is(8, '.'))) | (is(2, ';') & is(5, ';') & is(8, ';'));
    if (!digits || !(plain || (dropFrameForm && rate.IsDropFrame())))
        return -1;
    const std::int64_t hours = digit(0) * 10 + digit(1), minutes = digit(3) * 10 + digit(4);
    const std::int64_t seconds = digit(6) * 10 + digit(7), frames = digit(9) * 10 + digit(10);
    const std::int64_t nominal = rate.Nominal();
    if (minutes >= 60 || seconds >= 60 || frames >= nominal || (wrap24Hours && hours >= 24))
        return -1;
    if (!rate.IsDropFrame())
        return ((hours * 60 + minutes) * 60 + seconds) * nominal + frames;
    const std::int64_t unit = nominal / 30;
    const std::int64_t units = minutes % 10;
    if (units != 0 && seconds == 0 && frames < 2 * unit)
        return -1;
    return hours * 107892 * unit + minutes / 10 * 17982 * unit + units * 1798 * unit + seconds * nominal + frames;
}

} // namespace tavro::timecode::detail
