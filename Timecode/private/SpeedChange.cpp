// Frame positions are int64; the speed factor's terms are at most 10^9 × 1001.
// Sample positions are moved as
//   (samples × n₁ × d₂ + sampleRate × (A₂ - A₁) × d₁ × d₂) / (d₁ × n₂)
// for rates n₁/d₁ → n₂/d₂ and anchors A₁ → A₂, whose products stay below
// 2^116 in 128 bits. Results that do not fit 64 bits are kOutOfRange.
#include "Timecode/SpeedChange.h"

#include <algorithm>

#include "Timecode/private/Errors.h"
#include "Timecode/private/Labels.h"
#include "Timecode/private/Ratio.h"
#include "Timecode/private/Relabel.h"
#include "Timecode/private/Rounded.h"

namespace tavro::timecode {

namespace {

using detail::Int128;
using detail::MakeError;

Error RateMismatch(const std::string& what, const FrameRate& expected) {
    return MakeError(ErrorCode::kRateMismatch, what + ": the speed change is from " + detail::RateName(expected), what);
}

} // namespace

namespace detail {

Result<Timecode> Relabel(const Timecode& timecode, const FrameRate& rate) {
    const FrameRate from = timecode.Rate();
    const Int128 frames = timecode.Frames();
    const bool negative = frames < 0;
    const LabelFields fields = SplitLabel(negative ? -frames : frames, from.Nominal(), from.IsDropFrame());
    // Labels of two digits a field, the most common, go through the padded form's reader.
    if (!negative && fields.hours < 100 && fields.frames < 100) {
        char padded[11];
        const unsigned values[] = {static_cast<unsigned>(fields.hours), static_cast<unsigned>(fields.minutes),
                                   static_cast<unsigned>(fields.seconds), static_cast<unsigned>(fields.frames)};
        for (int i = 0; i < 4; ++i) {
            padded[i * 3] = static_cast<char>('0' + values[i] / 10);
            padded[i * 3 + 1] = static_cast<char>('0' + values[i] % 10);
            if (i < 3)
                padded[i * 3 + 2] = ':';
        }
        const std::int64_t count = ReadPaddedLabel(std::string_view(padded, 11), rate, false);
        if (count >= 0)
            return Timecode(count, rate);
    }
    // The label's own text, in colons throughout where the new rate has no drop-frame.
    std::string label;
    WriteLabel(label, frames, from.Nominal(), from.IsDropFrame(), DropFrameStyle::kSemicolonBeforeFrames);
    if (!rate.IsDropFrame())
        std::replace(label.begin(), label.end(), ';', ':');
    const Result<SignedCount> count = ReadLabel(label, {rate, false});
    if (!count) {
        // The reason without the label's quote, which the timecode's takes the place of.
        Error error = count.error();
        const std::string quoted = Quote(label) + ": ";
        const std::string reason =
            error.message.starts_with(quoted) ? error.message.substr(quoted.size()) : error.message;
        error.text = timecode.ToString();
        error.message =
            Quote(error.text) + " at " + RateName(from) + " has no label at " + RateName(rate) + ": " + reason;
        return error;
    }
    const auto magnitude = static_cast<std::int64_t>(count->count);
    return Timecode(count->negative ? -magnitude : magnitude, rate);
}

} // namespace detail

Result<SpeedChange> SpeedChange::Make(FrameRate from, FrameRate to, const Timecode& anchor) {
    if (!(anchor.Rate() == from))
        return RateMismatch("the anchor " + anchor.ToString() + " at " + detail::RateName(anchor.Rate()), from);
    const Result<Timecode> after = detail::Relabel(anchor, to);
    if (!after)
        return after.error();
    // invariant: each term is at most 10^9 × 1001, so the reduced ratio fits.
    const Ratio factor =
        *detail::ReducedRatio(Int128{to.Numerator()} * from.Denominator(), Int128{to.Denominator()} * from.Numerator());
    return SpeedChange(from, to, anchor.Frames(), after->Frames(), factor);
}

Result<SpeedChange> SpeedChange::Make(FrameRate from, FrameRate to) { return Make(from, to, Timecode(0, from)); }

Result<Timecode> SpeedChange::Apply(const Timecode& timecode) const {
    if (!(timecode.Rate() == mFrom))
        return RateMismatch(timecode.ToString() + " at " + detail::RateName(timecode.Rate()), mFrom);
    const std::optional<std::int64_t> frames = detail::To64(Int128{mAnchorAfter} + timecode.Frames() - mAnchor);
    if (!frames)
        return MakeError(
            ErrorCode::kOutOfRange,
            timecode.ToString() + " is beyond the range of a 64-bit frame count at " + detail::RateName(mTo),
            timecode.ToString());
    return Timecode(*frames, mTo);
}

Result<TimeRange> SpeedChange::Apply(const TimeRange& range) const {
    const Result<Timecode> start = Apply(range.Start());
    if (!start)
        return start.error();
    return TimeRange::Make(*start, range.Duration());
}

Result<std::int64_t> SpeedChange::ApplyToSamples(std::int64_t samples, int sampleRate, Rounding rounding) const {
    if (sampleRate <= 0)
        return MakeError(ErrorCode::kBadSampleRate,
                         "sample rate " + std::to_string(sampleRate) + " is not a positive number of samples a second",
                         std::to_string(sampleRate));
    const Int128 n1 = mFrom.Numerator(), d1 = mFrom.Denominator(), n2 = mTo.Numerator(), d2 = mTo.Denominator();
    const Int128 dividend = Int128{samples} * n1 * d2 + Int128{sampleRate} * (Int128{mAnchorAfter} - mAnchor) * d1 * d2;
    const std::optional<std::int64_t> moved = detail::To64(detail::DivideRounded(dividend, d1 * n2, rounding));
    if (!moved)
        return MakeError(ErrorCode::kOutOfRange,
                         std::to_string(samples) + " samples at " + std::to_string(sampleRate) +
                             " Hz are beyond the range of a 64-bit sample position after the change",
                         std::to_string(samples));
    return *moved;
}

Result<Ratio> SpeedChange::PlayedSampleRate(int sampleRate) const {
    if (sampleRate <= 0)
        return MakeError(ErrorCode::kBadSampleRate,
                         "sample rate " + std::to_string(sampleRate) + " is not a positive number of samples a second",
                         std::to_string(sampleRate));
    // invariant: the factor's reduced numerator is at most 10^6 × 1001 (a whole rate over a 1000/1001 one)
    // or 10^9 (two 1000/1001 rates), so times a 31-bit rate it fits 64 bits.
    return *detail::ReducedRatio(Int128{sampleRate} * mFactor.numerator, mFactor.denominator);
}

std::string_view KeepName(Keep keep) { return keep == Keep::kFrames ? "frames" : "instant"; }

Result<Keep> KeepFromText(std::string_view text) {
    for (const Keep keep : {Keep::kInstant, Keep::kFrames})
        if (text == KeepName(keep))
            return keep;
    return MakeError(ErrorCode::kBadSettings,
                     detail::Quote(text) + " is not what a change of rate keeps: instant or frames", text);
}

Result<Timecode> KeepFrames(const Timecode& timecode, FrameRate to) {
    const Result<SpeedChange> change = SpeedChange::Make(timecode.Rate(), to);
    if (!change)
        return change.error();
    return change->Apply(timecode);
}

Result<TimeRange> KeepFrames(const TimeRange& range, FrameRate to) {
    const Result<SpeedChange> change = SpeedChange::Make(range.Rate(), to, range.Start());
    if (!change)
        return change.error();
    return change->Apply(range);
}

} // namespace tavro::timecode
