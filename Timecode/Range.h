#pragma once

// Time ranges: a start and a duration in frames at one rate, the end
// excluded, as every edit event is. An empty range (duration 0) is a place
// between two frames: it holds no frame and overlaps nothing.

#include <cstdint>
#include <ostream>
#include <string>

#include "Timecode/Export.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Result.h"
#include "Timecode/Timecode.h"

namespace tavro::timecode {

class TAVRO_TIMECODE_API TimeRange {
public:
    // The empty range at frame 0, 30 fps.
    TimeRange() = default;

    // `duration` frames from `start`, at its rate. A negative duration is kBadSettings; an end beyond
    // a 64-bit frame count is kOutOfRange.
    //   Make(Parse("01:00:00:00", 25), 125) → [01:00:00:00, 01:00:05:00)
    static Result<TimeRange> Make(const Timecode& start, std::int64_t duration);
    // From `start` up to `end` (excluded), at one rate (kRateMismatch otherwise); an end before the
    // start is kBadSettings.
    static Result<TimeRange> Between(const Timecode& start, const Timecode& end);

    Timecode Start() const { return Timecode(mStart, mRate); }
    std::int64_t Duration() const { return mDuration; }
    // The first frame after the range.
    Timecode End() const { return Timecode(mStart + mDuration, mRate); }
    FrameRate Rate() const { return mRate; }
    bool IsEmpty() const { return mDuration == 0; }

    // Whether the frame (its start) lies in the range. Exact across rates, by the instant:
    //   [00:00:01:00, 00:00:02:00) at 25 contains 00:00:01:00 at 30, not 00:00:02:00 at 30.
    bool Contains(const Timecode& timecode) const;
    // Whether every instant of `other` lies in the range; an empty `other` is contained where its
    // place is inside or at either edge of the range. Exact across rates.
    bool Contains(const TimeRange& other) const;
    // Whether the two share an instant: [0, 10) and [10, 20) do not; an empty range overlaps nothing.
    // Exact across rates.
    bool Overlaps(const TimeRange& other) const;

    // The frames that both hold, at one rate. Ranges that do not overlap are kDisjointRanges.
    //   [0, 10) ∩ [5, 20) → [5, 10);  [0, 10) ∩ [10, 20) → kDisjointRanges
    Result<TimeRange> Intersection(const TimeRange& other) const;
    // Both as one range, at one rate, when they overlap or touch (an empty range at either edge too);
    // a gap between them is kDisjointRanges, since the union is then no range (Extend spans it).
    //   [0, 10) ∪ [10, 20) → [0, 20);  [0, 10) ∪ [12, 20) → kDisjointRanges
    Result<TimeRange> Union(const TimeRange& other) const;
    // The smallest range that holds this one and `other` (and any gap between them), at one rate.
    //   [0, 10) extended by [12, 20) → [0, 20)
    Result<TimeRange> Extend(const TimeRange& other) const;
    // The smallest range that holds this one and the frame, at one rate.
    //   [10, 20) extended by frame 25 → [10, 26);  by frame 5 → [5, 20)
    Result<TimeRange> Extend(const Timecode& timecode) const;
    // The frame of the range nearest the timecode, at one rate: the timecode itself when the range
    // holds it, else the first or the last frame. An empty range holds no frame: kEmptyRange.
    //   [10, 20) clamps 25 to 19 and 5 to 10
    Result<Timecode> Clamp(const Timecode& timecode) const;

    // The same stretch of time at another rate: the start and the end are each converted as
    // Timecode::ConvertTo converts them, with the same rounding, so that ranges that touch still touch.
    // A range that holds frames and would hold none at the new rate is kEmptyRange (an empty range
    // stays empty, at its converted place).
    //   [00:00:00:00, 00:00:01:00) at 25 → [00:00:00:00, 00:00:01:00) at 29.97 (30 frames)
    //   [0, 1) at 60 → kEmptyRange at 24: both ends round to frame 0
    Result<TimeRange> ConvertTo(FrameRate rate, Rounding rounding = Rounding::kNearest) const;

    // "[01:00:00:00, 01:00:05:00)": the start and the end as Timecode::ToString writes them.
    std::string ToString() const;

    // Equal when the same frames at the same rate.
    friend bool operator==(const TimeRange&, const TimeRange&) = default;

private:
    TimeRange(std::int64_t start, std::int64_t duration, FrameRate rate)
            : mStart(start), mDuration(duration), mRate(rate) {}

    // invariant: mDuration >= 0 and mStart + mDuration fits 64 bits.
    std::int64_t mStart = 0;
    std::int64_t mDuration = 0;
    FrameRate mRate;
};

inline std::ostream& operator<<(std::ostream& out, const TimeRange& range) { return out << range.ToString(); }

} // namespace tavro::timecode
