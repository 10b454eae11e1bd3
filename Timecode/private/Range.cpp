// A range is an int64 start and a duration >= 0 whose end fits 64 bits;
// every result is checked for that before it is made. Comparisons across
// rates are exact (in 128 bits); operations that build a range need one rate.
#include "Timecode/Range.h"

#include <algorithm>

#include "Timecode/private/Errors.h"
#include "Timecode/private/Instants.h"
#include "Timecode/private/Labels.h"

namespace tavro::timecode {

namespace {

using detail::CompareInstants;
using detail::MakeError;

Error RateMismatch(const std::string& what, const FrameRate& left, const FrameRate& right) {
    const std::string text = what + " at " + detail::RateName(left) + " and " + detail::RateName(right);
    return MakeError(ErrorCode::kRateMismatch, text + ": ranges of different rates cannot be combined", text);
}

Error Beyond(const std::string& what) {
    return MakeError(ErrorCode::kOutOfRange, what + " ends beyond the range of a 64-bit frame count", what);
}

} // namespace

Result<TimeRange> TimeRange::Make(const Timecode& start, std::int64_t duration) {
    const std::string what = start.ToString() + " + " + std::to_string(duration) + " frames";
    if (duration < 0)
        return MakeError(ErrorCode::kBadSettings, what + ": a range cannot last less than nothing", what);
    std::int64_t end;
    // The end is not stored, but other methods form mStart + mDuration unchecked and rely on this
    // test. A start at INT64_MAX still allows a duration of 0.
    if (__builtin_add_overflow(start.Frames(), duration, &end))
        return Beyond(what);
    return TimeRange(start.Frames(), duration, start.Rate());
}

Result<TimeRange> TimeRange::Between(const Timecode& start, const Timecode& end) {
    const std::string what = std::string("[") + start.ToString() + ", " + end.ToString() + ")";
    if (!(start.Rate() == end.Rate()))
        return RateMismatch(what, start.Rate(), end.Rate());
    if (end.Frames() < start.Frames())
        return MakeError(ErrorCode::kBadSettings, what + " ends before it starts", what);
    std::int64_t duration;
    // Two counts can each fit while their distance does not: from INT64_MIN to 0 is 2^63 frames,
    // one more than INT64_MAX.
    if (__builtin_sub_overflow(end.Frames(), start.Frames(), &duration))
        return Beyond(what);
    return TimeRange(start.Frames(), duration, start.Rate());
}

// The start belongs to the range and the end does not, compared as instants: 24 frames at 24 fps
// from 0 contain frame 29 at 30 fps but not frame 30.
bool TimeRange::Contains(const Timecode& timecode) const {
    return !IsEmpty() && CompareInstants(mStart, mRate, timecode.Frames(), timecode.Rate()) <= 0 &&
           CompareInstants(timecode.Frames(), timecode.Rate(), mStart + mDuration, mRate) < 0;
}

// An empty range counts as contained wherever its position lies from start to end, the end
// included, so [0, 10) contains [10, 10).
bool TimeRange::Contains(const TimeRange& other) const {
    return CompareInstants(mStart, mRate, other.mStart, other.mRate) <= 0 &&
           CompareInstants(other.mStart + other.mDuration, other.mRate, mStart + mDuration, mRate) <= 0;
}

bool TimeRange::Overlaps(const TimeRange& other) const {
    // The emptiness tests are needed: [5, 5) inside [0, 10) would pass both comparisons without
    // holding a frame. Ranges that only touch fail a strict comparison.
    return !IsEmpty() && !other.IsEmpty() &&
           CompareInstants(mStart, mRate, other.mStart + other.mDuration, other.mRate) < 0 &&
           CompareInstants(other.mStart, other.mRate, mStart + mDuration, mRate) < 0;
}

Result<TimeRange> TimeRange::Intersection(const TimeRange& other) const {
    if (!(mRate == other.mRate))
        return RateMismatch(ToString() + " ∩ " + other.ToString(), mRate, other.mRate);
    if (!Overlaps(other)) {
        const std::string what = ToString() + " ∩ " + other.ToString();
        return MakeError(ErrorCode::kDisjointRanges, what + ": the ranges have no frame in common", what);
    }
    // Overlaps has ensured that the later start lies before the earlier end, so the duration is at
    // least 1: [0, 10) and [5, 20) give start 5 and duration 10 - 5.
    const std::int64_t start = std::max(mStart, other.mStart);
    return TimeRange(start, std::min(mStart + mDuration, other.mStart + other.mDuration) - start, mRate);
}

Result<TimeRange> TimeRange::Union(const TimeRange& other) const {
    if (!(mRate == other.mRate))
        return RateMismatch(ToString() + " ∪ " + other.ToString(), mRate, other.mRate);
    // Strict comparisons let touching ranges through: [0, 5) and [5, 9) join to [0, 9), while [0,
    // 5) and [6, 9) are refused for the missing frame 5. With no gap, the span that Extend builds
    // holds only frames of the two ranges.
    if (mStart > other.mStart + other.mDuration || other.mStart > mStart + mDuration) {
        const std::string what = ToString() + " ∪ " + other.ToString();
        return MakeError(ErrorCode::kDisjointRanges, what + ": the ranges neither overlap nor touch", what);
    }
    return Extend(other);
}

// Covers a gap between the two as well, so [0, 5) extended by [8, 10) is [0, 10). An empty range
// still counts with its position: [3, 3) extended by [8, 10) starts at 3.
Result<TimeRange> TimeRange::Extend(const TimeRange& other) const {
    if (!(mRate == other.mRate))
        return RateMismatch(ToString() + " extended by " + other.ToString(), mRate, other.mRate);
    const std::int64_t start = std::min(mStart, other.mStart);
    // invariant: both ends fit 64 bits, and so does their difference, the ends being on either side of start.
    const std::int64_t end = std::max(mStart + mDuration, other.mStart + other.mDuration);
    std::int64_t duration;
    if (__builtin_sub_overflow(end, start, &duration))
        return Beyond(ToString() + " extended by " + other.ToString());
    return TimeRange(start, duration, mRate);
}

Result<TimeRange> TimeRange::Extend(const Timecode& timecode) const {
    if (!(mRate == timecode.Rate()))
        return RateMismatch(ToString() + " extended by " + timecode.ToString(), mRate, timecode.Rate());
    // The one-frame range below is built without Make, and its end, the count + 1, would overflow
    // here.
    if (timecode.Frames() == INT64_MAX)
        return Beyond(ToString() + " extended by " + timecode.ToString());
    return Extend(TimeRange(timecode.Frames(), 1, mRate));
}

Result<Timecode> TimeRange::Clamp(const Timecode& timecode) const {
    if (!(mRate == timecode.Rate()))
        return RateMismatch(ToString() + " clamping " + timecode.ToString(), mRate, timecode.Rate());
    if (IsEmpty())
        return MakeError(ErrorCode::kEmptyRange, ToString() + " is empty: it has no frame to clamp to", ToString());
    // The end is exclusive, so the last frame is one before it: [10, 20) clamps 25 to 19 and 3 to
    // 10. An empty range would put the upper bound below the lower one, which std::clamp does not
    // allow.
    return Timecode(std::clamp(timecode.Frames(), mStart, mStart + mDuration - 1), mRate);
}

Result<TimeRange> TimeRange::ConvertTo(FrameRate rate, Rounding rounding) const {
    // Both ends are converted, not the duration, so that ranges which touch still touch after a
    // conversion with the same rounding.
    const Result<Timecode> start = Start().ConvertTo(rate, rounding);
    if (!start)
        return start.error();
    const Result<Timecode> end = End().ConvertTo(rate, rounding);
    if (!end)
        return end.error();
    // A range that was empty already may stay so; only one that loses its last frame to rounding
    // is an error.
    if (!IsEmpty() && end->Frames() == start->Frames())
        return MakeError(ErrorCode::kEmptyRange,
                         ToString() + " at " + detail::RateName(mRate) + " holds no frame at " +
                             detail::RateName(rate) + ": both ends become " + start->ToString(),
                         ToString());
    // invariant: conversion keeps the order of positions, so the end is at or after the start.
    return Between(*start, *end);
}

std::string TimeRange::ToString() const {
    return std::string("[") + Start().ToString() + ", " + End().ToString() + ")";
}

} // namespace tavro::timecode
