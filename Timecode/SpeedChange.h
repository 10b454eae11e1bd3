#pragma once

// Rate changes that keep the frames: the same frames played at another rate,
// as a 23.976 ↔ 24 file workflow or a PAL delivery of 24 fps film at 25 does.
// Each frame keeps its count from an anchor label, so a length in frames
// stays and a length in time changes by the exact speed factor. Keeping the
// instant instead is Timecode::ConvertTo.

#include <cstdint>
#include <string_view>

#include "Timecode/Export.h"
#include "Timecode/FrameRate.h"
#include "Timecode/Range.h"
#include "Timecode/Ratio.h"
#include "Timecode/Result.h"
#include "Timecode/Timecode.h"

namespace tavro::timecode {

// What a change of rate keeps: the instant (Timecode::ConvertTo, the rounding applies) or the
// frames (SpeedChange: every frame stays a frame, the speed changes).
enum class Keep { kInstant, kFrames };

// "instant" and "frames", the names every surface reads them by; any other text is kBadSettings.
TAVRO_TIMECODE_API std::string_view KeepName(Keep keep);
TAVRO_TIMECODE_API Result<Keep> KeepFromText(std::string_view text);

class TAVRO_TIMECODE_API SpeedChange {
public:
    // From one rate to another, with the anchor (a timecode at `from`) keeping its label at `to`;
    // every other frame keeps its distance in frames from it. The anchor's label must exist at `to`:
    // 00:00:00:29 at 30 fps has none at 25 (kFieldOutOfRange), 00:01:00:00 none at 29.97 drop-frame
    // (kNoSuchDropFrameLabel). An anchor at another rate than `from` is kRateMismatch.
    //   Make(24, 25, Parse("01:00:00:00", 24)): 01:00:01:00 at 24 → 01:00:00:24 at 25
    //   Make(23.976, 24, anything): every label stays as it is
    static Result<SpeedChange> Make(FrameRate from, FrameRate to, const Timecode& anchor);
    // With the anchor 00:00:00:00: a frame keeps its count.
    static Result<SpeedChange> Make(FrameRate from, FrameRate to);

    FrameRate From() const { return mFrom; }
    FrameRate To() const { return mTo; }
    // The anchor at `from`, and the same label at `to`.
    Timecode Anchor() const { return Timecode(mAnchor, mFrom); }
    Timecode AnchorAfter() const { return Timecode(mAnchorAfter, mTo); }

    // How many times faster the material plays: to / from, exactly.
    //   24 → 25: 25/24 (4.1667 % faster);  24 → 23.976: 1000/1001;  30 → 24: 4/5
    Ratio Factor() const { return mFactor; }

    // The frame at the new rate: the anchor's new position plus the distance from the anchor.
    // A timecode at another rate than From() is kRateMismatch; beyond 64 bits kOutOfRange.
    Result<Timecode> Apply(const Timecode& timecode) const;
    // Both ends alike: the duration in frames stays.
    Result<TimeRange> Apply(const TimeRange& range) const;

    // A sample position of the material at `sampleRate` before the change, as the position at the same
    // sample rate after it: the instant moves as the frames do (its distance from the anchor's instant
    // divided by Factor()), exact, rounded to a sample as asked (Timecode.h's rounding rules).
    //   24 → 25: sample 48000 (1 s) → 46080 (0.96 s);  24 → 23.976: 48000 → 48048
    Result<std::int64_t> ApplyToSamples(std::int64_t samples, int sampleRate,
                                        Rounding rounding = Rounding::kNearest) const;
    // The sample rate that audio at `sampleRate` plays at when its frames are played at the new rate,
    // so that each sample keeps its count too: sampleRate × Factor(), exact.
    //   48000 at 24 → 23.976: 48000000/1001 (47952.048 Hz);  48000 at 24 → 25: 50000
    Result<Ratio> PlayedSampleRate(int sampleRate) const;

private:
    SpeedChange(FrameRate from, FrameRate to, std::int64_t anchor, std::int64_t anchorAfter, Ratio factor)
            : mFrom(from), mTo(to), mAnchor(anchor), mAnchorAfter(anchorAfter), mFactor(factor) {}

    FrameRate mFrom, mTo;
    std::int64_t mAnchor, mAnchorAfter;
    Ratio mFactor;
};

// One-call forms with the anchors that people mean: a timecode keeps its count from 00:00:00:00,
// a range keeps its start's label (so that only its end moves, by its length in frames).
//   KeepFrames(Parse("01:00:01:00", 24), 25) → 00:57:36:24 (86424 frames either way)
//   KeepFrames([01:00:00:00, 01:00:01:00) at 24, 25) → [01:00:00:00, 01:00:00:24) at 25
TAVRO_TIMECODE_API Result<Timecode> KeepFrames(const Timecode& timecode, FrameRate to);
TAVRO_TIMECODE_API Result<TimeRange> KeepFrames(const TimeRange& range, FrameRate to);

} // namespace tavro::timecode
