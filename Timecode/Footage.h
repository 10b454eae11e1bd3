#pragma once

// Film footage: a frame count as feet and frames for the common gauges.
// 35 mm film has 64 perforations a foot, so a 4-perf frame gives 16 frames a
// foot, 2-perf 32 and 3-perf 21⅓; 16 mm film has one perforation a frame and
// 40 frames a foot. 3-perf feet, which hold no whole number of frames, are
// counted short, short, long: every three feet hold 64 frames, as 21, 21 and
// 22 (frames +00 to +20, +00 to +20, +00 to +21), so that a frame belongs to
// the foot that holds its last perforation, and feet 0, 3, 6, ... start on a
// frame line, as the key numbers of 3-perf film are counted.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Timecode/Export.h"
#include "Timecode/Result.h"

namespace tavro::timecode {

enum class FilmGauge {
    k35mm4Perf, // 16 frames a foot
    k35mm3Perf, // 21⅓ frames a foot: feet of 21, 21 and 22 frames
    k35mm2Perf, // 32 frames a foot
    k16mm,      // 40 frames a foot
};

struct Footage {
    bool negative = false; // a count below 0: the feet and frames are those of its magnitude
    std::int64_t feet = 0; // the whole feet before the frame
    int frames = 0;        // the frame's number in its foot: 0 to FramesInFoot(gauge, feet) - 1

    friend bool operator==(const Footage&, const Footage&) = default;
};

// The frames in a foot of the gauge: 16, 32 or 40; at 3-perf 21 or 22 (every third foot, from foot 2).
//   FramesInFoot(FilmGauge::k35mm3Perf, 0) → 21;  FramesInFoot(FilmGauge::k35mm3Perf, 2) → 22
TAVRO_TIMECODE_API int FramesInFoot(FilmGauge gauge, std::int64_t foot);

// The footage of a frame count.
//   FootageOf(1000, k35mm4Perf) → 62+08;  FootageOf(63, k35mm3Perf) → 2+21;  FootageOf(64, k35mm3Perf) → 3+00
//   FootageOf(-17, k35mm4Perf) → -1+01
TAVRO_TIMECODE_API Footage FootageOf(std::int64_t frames, FilmGauge gauge);

// "62+08", "-1+01": feet, "+", and the frames in two digits.
TAVRO_TIMECODE_API std::string ToString(const Footage& footage);

// The frame count of a footage. A frame number beyond its foot is kFieldOutOfRange ("'1+21': frame 21
// does not exist in foot 1 of 3-perf 35 mm film (frames run 0 to 20)"); a count beyond 64 bits kOutOfRange.
TAVRO_TIMECODE_API Result<std::int64_t> FramesOfFootage(const Footage& footage, FilmGauge gauge);

struct GaugeInfo {
    FilmGauge gauge;
    std::string_view name;        // "35mm-3perf"
    std::string_view description; // one line for listings
};

// Every gauge, in the order of the enumeration.
TAVRO_TIMECODE_API std::span<const GaugeInfo> AllGauges();
// "35mm-4perf", "35mm-3perf", "35mm-2perf", "16mm".
TAVRO_TIMECODE_API std::string_view GaugeName(FilmGauge gauge);
// A gauge by its name; kBadSettings naming the gauges otherwise.
TAVRO_TIMECODE_API Result<FilmGauge> GaugeFromText(std::string_view text);

} // namespace tavro::timecode
