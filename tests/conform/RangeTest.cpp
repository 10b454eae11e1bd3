// Time ranges: membership and overlap by the instant, the operations that
// build ranges, and conversion of both ends with the shared rounding.
#include <gtest/gtest.h>

#include <string>

#include "Timecode/Range.h"

using namespace tavro::timecode;

namespace {

// Checks TimeRange, a run of frames at one rate that includes its start and excludes its end.
// Membership and overlap compare instants and so work across rates, while intersection, union,
// extension and clamping refuse a second rate. Conversion rounds the two ends separately, which
// keeps neighbouring ranges touching but can leave a short range with no frame. Rate and Frames
// build the operands from literals that are expected to be valid, and operations that can fail
// answer a Result whose error code is compared.
FrameRate Rate(const char* text) { return *FrameRate::Parse(text); }
// Start and duration both count frames at the given rate, so Frames(25, 25) runs from second 1 to
// second 2, and one second at 24 has to be written Frames(0, 24, "24").
TimeRange Frames(std::int64_t start, std::int64_t duration, const char* rate = "25") {
    return TimeRange::Make(Timecode(start, Rate(rate)), duration).value();
}

TEST(TimeRange, RefusesRangesThatAreNone) {
    const FrameRate pal = Rate("25");
    // Only a negative duration is refused; a duration of 0 makes a valid empty range, which later
    // tests rely on.
    EXPECT_EQ(TimeRange::Make(Timecode(0, pal), -1).error().code, ErrorCode::kBadSettings);
    // The one frame of this range could be counted, but its excluded end would be INT64_MAX + 1.
    EXPECT_EQ(TimeRange::Make(Timecode(INT64_MAX, pal), 1).error().code, ErrorCode::kOutOfRange);
    EXPECT_EQ(TimeRange::Between(Timecode(10, pal), Timecode(9, pal)).error().code, ErrorCode::kBadSettings);
    EXPECT_EQ(TimeRange::Between(Timecode(0, pal), Timecode(1, Rate("24"))).error().code, ErrorCode::kRateMismatch);
    // Both ends fit in 64 bits here, but the duration between them, 2^64 - 1, does not.
    EXPECT_EQ(TimeRange::Between(Timecode(INT64_MIN, pal), Timecode(INT64_MAX, pal)).error().code,
              ErrorCode::kOutOfRange);
    // At 25 fps an hour is 90000 frames, so 125 more end the range five seconds later.
    const TimeRange range = TimeRange::Between(Timecode(90000, pal), Timecode(90125, pal)).value();
    EXPECT_EQ(range.ToString(), "[01:00:00:00, 01:00:05:00)");
    EXPECT_EQ(range.Duration(), 125);
    EXPECT_EQ(range.End().Frames(), 90125);
}

TEST(TimeRange, MembershipAndOverlapAreByTheInstant) {
    const TimeRange second = Frames(25, 25); // [1 s, 2 s) at 25
    EXPECT_TRUE(second.Contains(Timecode(25, Rate("25"))));
    // Frame 50 starts exactly at the end, 2 s, and the end does not belong to the range.
    EXPECT_FALSE(second.Contains(Timecode(50, Rate("25"))));
    EXPECT_TRUE(second.Contains(Timecode(30, Rate("30"))));
    EXPECT_TRUE(second.Contains(Timecode(59, Rate("30"))));
    EXPECT_FALSE(second.Contains(Timecode(60, Rate("30"))));
    EXPECT_FALSE(second.Contains(Timecode(29, Rate("29.97")))) << "0.9676 s";
    EXPECT_TRUE(second.Contains(Timecode(30, Rate("29.97")))) << "1.001 s";
    // An empty range holds no instant, not even the one it starts at.
    EXPECT_FALSE(Frames(25, 0).Contains(Timecode(25, Rate("25"))));

    static const struct {
        TimeRange a, b;
        // Containing a range follows other rules than overlapping it. An empty range lies inside
        // another when its position is between the two ends, the end included, yet it overlaps
        // nothing. That is why 10 for 0 frames is contained in 0 to 10 while 11 for 0 frames is
        // not.
        bool overlaps, aContainsB;
    } cases[] = {
        {Frames(0, 10), Frames(5, 10), true, false},
        {Frames(0, 10), Frames(10, 10), false, false},
        {Frames(0, 10), Frames(2, 3), true, true},
        {Frames(0, 10), Frames(0, 10), true, true},
        {Frames(0, 10), Frames(10, 0), false, true}, // an empty range at the edge
        {Frames(0, 10), Frames(11, 0), false, false},
        {Frames(5, 0), Frames(5, 0), false, true},
        {Frames(-10, 10), Frames(-1, 2), true, false},
        {Frames(0, 25), Frames(0, 24, "24"), true, true},  // one second each
        {Frames(0, 25), Frames(0, 25, "24"), true, false}, // 25 frames at 24 are longer
        {Frames(0, 1, "24"), Frames(1, 1, "30"), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " and " + c.b.ToString());
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps);
        // Overlap must not depend on which range asks, so it is tried both ways; containment is
        // tried one way.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps);
        EXPECT_EQ(c.a.Contains(c.b), c.aContainsB);
    }
}

TEST(TimeRange, BuildsRangesAtOneRate) {
    using Operation = Result<TimeRange> (TimeRange::*)(const TimeRange&) const;
    const Operation intersection = &TimeRange::Intersection, join = &TimeRange::Union;
    // Extend also takes a single Timecode, and the declared pointer type is what selects the
    // overload for ranges.
    const Operation extend = &TimeRange::Extend;
    static const struct {
        Operation operation;
        TimeRange a, b;
        // Only the start marks a refusal, so a row cannot expect a result that starts at -1. The
        // row that extends before 0 gives -3 for this reason among its values.
        std::int64_t start, duration; // -1: refused with `code`
        ErrorCode code;
    } cases[] = {
        {intersection, Frames(0, 10), Frames(5, 15), 5, 5, {}},
        {intersection, Frames(0, 10), Frames(2, 3), 2, 3, {}},
        {intersection, Frames(0, 10), Frames(10, 10), -1, 0, ErrorCode::kDisjointRanges},
        {intersection, Frames(0, 10), Frames(5, 0), -1, 0, ErrorCode::kDisjointRanges},
        {intersection, Frames(0, 10), Frames(0, 10, "24"), -1, 0, ErrorCode::kRateMismatch},
        {join, Frames(0, 10), Frames(10, 10), 0, 20, {}},
        {join, Frames(0, 10), Frames(5, 10), 0, 15, {}},
        {join, Frames(0, 10), Frames(10, 0), 0, 10, {}},
        {join, Frames(0, 10), Frames(12, 8), -1, 0, ErrorCode::kDisjointRanges},
        {join, Frames(0, 10), Frames(11, 0), -1, 0, ErrorCode::kDisjointRanges},
        {extend, Frames(0, 10), Frames(12, 8), 0, 20, {}},
        {extend, Frames(12, 8), Frames(-3, 1), -3, 23, {}},
        {extend, Frames(INT64_MIN, 1), Frames(INT64_MAX - 1, 1), -1, 0, ErrorCode::kOutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " and " + c.b.ToString());
        // The parentheses are needed because a call binds tighter than the .* operator.
        const Result<TimeRange> result = (c.a.*c.operation)(c.b);
        if (c.start == -1) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().code, c.code) << result.error().message;
        } else {
            ASSERT_TRUE(result) << result.error().message;
            // The expected range is built at the default 25 fps, so a result at another rate has
            // to come from a change to this line too.
            EXPECT_EQ(*result, Frames(c.start, c.duration));
        }
    }
    const TimeRange tens = Frames(10, 10);
    // Extending to a frame has to include it, so frame 25 moves the end to 26 and the duration to
    // 16.
    EXPECT_EQ(tens.Extend(Timecode(25, Rate("25"))).value(), Frames(10, 16));
    EXPECT_EQ(tens.Extend(Timecode(5, Rate("25"))).value(), Frames(5, 15));
    EXPECT_EQ(tens.Extend(Timecode(15, Rate("25"))).value(), tens);
    // Clamping gives a frame inside the range, so the upper limit is 19, one before the excluded
    // end of 20.
    EXPECT_EQ(tens.Clamp(Timecode(25, Rate("25")))->Frames(), 19);
    EXPECT_EQ(tens.Clamp(Timecode(5, Rate("25")))->Frames(), 10);
    EXPECT_EQ(tens.Clamp(Timecode(12, Rate("25")))->Frames(), 12);
    // With no frame in the range there is nothing to clamp to, even for the position where it
    // starts.
    EXPECT_EQ(Frames(10, 0).Clamp(Timecode(10, Rate("25"))).error().code, ErrorCode::kEmptyRange);
    EXPECT_EQ(tens.Clamp(Timecode(10, Rate("24"))).error().code, ErrorCode::kRateMismatch);
}

TEST(TimeRange, ConvertsBothEndsWithTheSharedRounding) {
    static const struct {
        TimeRange range;
        const char* rate;
        Rounding rounding;
        std::int64_t start, duration;
    } cases[] = {
        {Frames(0, 25), "29.97", Rounding::kNearest, 0, 30},
        {Frames(90000, 125), "24", Rounding::kNearest, 86400, 120},
        // 1 frame at 30 is 0.8 frames at 24: [0.8, 1.6) rounds to [1, 2), down to [0, 1), up to [1, 2).
        {Frames(1, 1, "30"), "24", Rounding::kNearest, 1, 1},
        {Frames(1, 1, "30"), "24", Rounding::kDown, 0, 1},
        {Frames(1, 1, "30"), "24", Rounding::kUp, 1, 1},
        // Halves go to the later frame: frame 1 at 50 is frame 0.5 at 25.
        {Frames(1, 2, "50"), "25", Rounding::kNearest, 1, 1},
        {Frames(-3, 2, "30"), "24", Rounding::kNearest, -2, 1},
        {Frames(7, 0, "30"), "24", Rounding::kNearest, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range.ToString() + " to " + c.rate);
        // The ends are converted, not the duration. Frames -3 and -1 at 30 are -2.4 and -0.8 at
        // 24, which round to -2 and -1 and leave one frame.
        const Result<TimeRange> converted = c.range.ConvertTo(Rate(c.rate), c.rounding);
        ASSERT_TRUE(converted) << converted.error().message;
        EXPECT_EQ(*converted, Frames(c.start, c.duration, c.rate));
    }
    // One frame at 60 ends at 0.4 of a frame at 24, so both ends round to 0. A range that loses
    // its frames this way is refused, whereas one that was empty from the start, such as frame 7
    // for 0 frames above, converts.
    const Result<TimeRange> emptied = Frames(0, 1, "60").ConvertTo(Rate("24"));
    ASSERT_FALSE(emptied);
    EXPECT_EQ(emptied.error().code, ErrorCode::kEmptyRange);
    EXPECT_EQ(emptied.error().message,
              "[00:00:00:00, 00:00:00:01) at 60 fps holds no frame at 24 fps: both ends become 00:00:00:00");
    // The count grows by 25/24, which takes it past 64 bits.
    EXPECT_EQ(Frames(INT64_MAX - 1, 1, "24").ConvertTo(Rate("25")).error().code, ErrorCode::kOutOfRange);
}

// Ranges that touch still touch after conversion, and each end is where the
// exact nearest rounding puts it: a minute of ranges of 1 to 4 frames.
TEST(TimeRange, ConvertedNeighboursStillTouch) {
    for (const char* from : {"23.976", "25", "29.97df", "60"}) {
        for (const char* to : {"24", "29.97", "50"}) {
            const FrameRate source = Rate(from), target = Rate(to);
            std::int64_t start = 0, previousEnd = 0;
            bool first = true;
            // The lengths go 1, 2, 3, 4 and start again, so the boundaries fall at uneven places
            // in the target's frames.
            for (int length = 1; start < source.Nominal() * 60; length = length % 4 + 1) {
                const Result<TimeRange> converted =
                    TimeRange::Make(Timecode(start, source), length).value().ConvertTo(target);
                // The start moves on before the check for refusal, or an emptied range would
                // repeat for ever. From here on it is the end of the range just converted, which
                // the exact calculation below uses.
                start += length;
                if (!converted) {
                    EXPECT_EQ(converted.error().code, ErrorCode::kEmptyRange);
                    // The previous end may stay as it is, because both ends of an emptied range
                    // round to the same frame and the next range begins there.
                    continue;
                }
                if (!first) {
                    EXPECT_EQ(converted->Start().Frames(), previousEnd) << from << " to " << to << " at " << start;
                }
                first = false;
                previousEnd = converted->End().Frames();
                // The nearest boundary: |end × target - exact| <= half a frame, halves later.
                const __int128 exact2 = __int128{start} * source.Denominator() * target.Numerator() * 2;
                // The error is kept in whole numbers, scaled by twice this unit. From 25 to 24, an
                // end at frame 1 is exactly 0.96: the exact value is 48, the unit 25 and the
                // rounded end 50, which gives an error of 2.
                const __int128 unit = __int128{source.Numerator()} * target.Denominator();
                const __int128 error = __int128{previousEnd} * 2 * unit - exact2;
                // The limits are uneven on purpose of the rounding rule: an exact half that went
                // to the later frame gives an error of +unit, which is allowed, and one that went
                // to the earlier frame gives -unit, which is not.
                EXPECT_TRUE(error > -unit && error <= unit) << from << " to " << to << " at " << start;
            }
        }
    }
}

} // namespace
