#pragma once

// Frame rates as exact values: a whole nominal rate N, or N × 1000/1001
// (the NTSC family: 23.976, 29.97, 59.94, ...), with or without drop-frame
// numbering. Never a double.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "Timecode/Export.h"
#include "Timecode/Result.h"

namespace tavro::timecode {

class TAVRO_TIMECODE_API FrameRate {
public:
    // The largest nominal rate: fields and products stay far inside 64 bits.
    static constexpr int kLargestNominal = 1'000'000;

    // 30 frames per second.
    constexpr FrameRate() = default;

    // Reads a rate as people write it:
    //   "24", "25", "30", "48", "50", "60", "96", "100", "120", any other whole number up to kLargestNominal;
    //   "23.976", "23.98", "29.97", "47.952", "59.94", "95.904", "119.88": any decimal that is N × 1000/1001
    //   within its printed precision means that rate ("29.970" too; "29.9" is an error);
    //   "N/D" as a ratio in any terms: "24000/1001", "30000/1001", "50/2" (= 25);
    //   a "df" suffix (either case, after an optional blank) for drop-frame: "29.97df", "59.94 DF",
    //   "30000/1001df". Surrounding blanks are ignored.
    // Drop-frame exists only at multiples of 30 × 1000/1001 (it skips 2 × N/30 labels a minute).
    //   Parse("29.97df")    → 30000/1001, drop-frame
    //   Parse("24000/1001") → 24000/1001
    //   Parse("25df")       → kNoDropFrameAtRate "drop-frame exists only at multiples of 29.97 fps, not at 25"
    //   Parse("29.9")       → kBadFrameRate
    static Result<FrameRate> Parse(std::string_view text);

    // numerator/denominator in any terms; it must reduce to N/1 or N×1000/1001.
    //   FromRatio(30000, 1001, true) → 29.97df;  FromRatio(24, 1) → 24;  FromRatio(25, 2) → kBadFrameRate
    static Result<FrameRate> FromRatio(std::int64_t numerator, std::int64_t denominator, bool dropFrame = false);

    // A whole rate, or its 1000/1001 form. Whole(30) → 30; Whole(30, true) → 29.97.
    static Result<FrameRate> Whole(int nominal, bool fractional = false, bool dropFrame = false);

    // Frames per second as N × 1000 and 1001, or N and 1: 30000 and 1001 for 29.97, 25 and 1 for 25
    // (not reduced further: 77000 and 1001 for the 1000/1001 form of 77).
    std::int64_t Numerator() const { return mFractional ? std::int64_t{mNominal} * 1000 : mNominal; }
    std::int64_t Denominator() const { return mFractional ? 1001 : 1; }
    // Frames that a timecode's frames field counts per second: 30 for 29.97.
    int Nominal() const { return mNominal; }
    // Whether the rate is N × 1000/1001, and whether its labels are drop-frame:
    //   Parse("29.97")->IsFractional() → true;  Parse("29.97")->IsDropFrame() → false
    bool IsFractional() const { return mFractional; }
    bool IsDropFrame() const { return mDropFrame; }

    // The text Parse reads back: "25", "29.97df", "23.976", "59.94", and "N000/1001" for a fractional
    // rate without a customary decimal name ("31000/1001").
    std::string ToString() const;

    // Equal when the same rate with the same labels: Parse("23.98") == Parse("24000/1001").
    friend bool operator==(const FrameRate&, const FrameRate&) = default;

private:
    constexpr FrameRate(int nominal, bool fractional, bool dropFrame)
            : mNominal(nominal), mFractional(fractional), mDropFrame(dropFrame) {}

    // invariant: 1 <= mNominal <= kLargestNominal; mDropFrame implies mFractional and mNominal % 30 == 0.
    int mNominal = 30;
    bool mFractional = false;
    bool mDropFrame = false;
};

// The text of ToString(): "29.97df".
TAVRO_TIMECODE_API std::ostream& operator<<(std::ostream& out, const FrameRate& rate);

} // namespace tavro::timecode
