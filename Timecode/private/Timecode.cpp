// Frame positions are int64 at a rate of N or N × 1000/1001 frames a second.
// Instants are compared and converted as frames × denominator / numerator in
// 128 bits (below 2^104), sample positions between sample rates as
// samples × toRate / fromRate (below 2^94); sums are checked for 64-bit
// overflow. Nothing saturates: a result that does not fit is kOutOfRange.
#include "Timecode/Timecode.h"

#include <numeric>
#include <ostream>

#include "Timecode/private/Displays.h"
#include "Timecode/private/Errors.h"
#include "Timecode/private/Exact.h"
#include "Timecode/private/Labels.h"
#include "Timecode/private/Lenient.h"
#include "Timecode/private/Rounded.h"
#include "Timecode/private/Scan.h"

namespace tavro::timecode {

namespace {

using detail::Int128;
using detail::MakeError;
using detail::Quote;

// The text is both quoted in the message and handed on as the error's subject, so callers pass the
// input or the operation that failed, not the result that did not fit.
Error OutOfRange(std::string_view what) {
    return MakeError(ErrorCode::kOutOfRange,
                     Quote(what) + " is beyond the range of a frame count, -(2^63 - 1) to 2^63 - 1", what);
}

// The options' rules applied to an exact result. describe() names the
// operation in a refusal; it is called only then.
template <class Describe>
Result<Timecode> Finish(Int128 frames, FrameRate rate, const ArithmeticOptions& options, const Describe& describe) {
    // Wrapping comes before the two checks below. A wrapped result is never negative, so it cannot
    // be refused for its sign, and a sum too large for 64 bits can still come back into range.
    if (options.wrap24Hours) {
        const Int128 day = detail::LabelsPerDay(rate.Nominal(), rate.IsDropFrame());
        // C++ gives the remainder the sign of the dividend, so it lies strictly between -day and
        // day and one addition is enough. With a day of 25 × 86,400 = 2,160,000 labels, frame -1
        // becomes 2,159,999.
        frames %= day;
        if (frames < 0)
            frames += day;
    }
    // This runs on the 128-bit value, before narrowing, so a refused negative result is reported
    // as kNegativeResult even where it would not fit in 64 bits either.
    if (!options.allowNegative && frames < 0) {
        const std::string what = describe();
        std::string text;
        detail::WriteLabel(text, frames, rate.Nominal(), rate.IsDropFrame(), DropFrameStyle::kSemicolonBeforeFrames);
        return MakeError(ErrorCode::kNegativeResult,
                         Quote(what) + " gives " + text + ", before 00:00:00:00, and negative results are refused",
                         what);
    }
    // Narrowing comes last, since the steps above need the exact sum.
    const std::optional<std::int64_t> narrow = detail::ToFrameCount(frames);
    if (!narrow)
        return OutOfRange(describe());
    return Timecode(*narrow, rate);
}

Error BadSampleRate(int sampleRate) {
    return MakeError(ErrorCode::kBadSampleRate,
                     "sample rate " + std::to_string(sampleRate) + " is not a positive number of samples a second",
                     std::to_string(sampleRate));
}

// Each label is given with its rate because two labels can read the same and differ in rate alone.
Error RateMismatch(const Timecode& left, const Timecode& right) {
    const std::string what = left.ToString() + " at " + detail::RateName(left.Rate()) + " and " + right.ToString() +
                             " at " + detail::RateName(right.Rate());
    return MakeError(ErrorCode::kRateMismatch,
                     what + ": timecodes of different rates cannot be combined (convert one to the other's rate first)",
                     what);
}

} // namespace

// Tries the forms in order: the padded label, the lenient reading, a bare frame count, then a full
// label. The first two depend on the reading asked for. The lenient branch always returns, so
// everything after it is the strict reading.
Result<Timecode> Timecode::Parse(std::string_view text, FrameRate rate, Reading reading) {
    // The padded label that ToString writes, read without a call.
    if (reading == Reading::kStrict)
        if (const std::int64_t count = detail::ReadPaddedLabel(text, rate, false); count >= 0)
            return Timecode(count, rate);
    const std::string_view trimmed = detail::TrimBlanks(text);
    // Blank text is the one input refused here. Anything else takes whatever count
    // LenientFrameCount gives, with no error to pass on.
    if (reading == Reading::kLenient)
        return trimmed.empty() ? detail::EmptyText(text, "timecode")
                               : Result<Timecode>(Timecode(detail::LenientFrameCount(text, rate), rate));
    // One leading minus is set aside so that the digits can be tested alone. The difference in
    // length between digits and trimmed then records the sign.
    const std::string_view digits = !trimmed.empty() && trimmed.front() == '-' ? trimmed.substr(1) : trimmed;
    // Digits without separators are a count of frames, not a label: "100" is frame 100 and "-100"
    // is frame -100.
    if (detail::IsAllDigits(digits)) {
        std::size_t at = 0;
        const detail::DigitRun run = detail::ReadDigitRun(digits, at);
        // The overflow flag covers values too big for the unsigned run, and the comparison covers
        // 2^63 to 2^64 - 1. It also refuses "-9223372036854775808", which keeps the range
        // symmetric and the negation below free of overflow.
        if (run.overflow || run.value > static_cast<std::uint64_t>(INT64_MAX))
            return MakeError(ErrorCode::kOutOfRange,
                             Quote(trimmed) + " is beyond the range of a frame count, -(2^63 - 1) to 2^63 - 1", text);
        const auto magnitude = static_cast<std::int64_t>(run.value);
        return Timecode(digits.size() == trimmed.size() ? magnitude : -magnitude, rate);
    }
    const Result<detail::SignedCount> label = detail::ReadLabel(text, {rate, false});
    if (!label)
        return label.error();
    // As with bare counts, the sign is held apart from the magnitude and applied last.
    const auto count = static_cast<std::int64_t>(label->count);
    return Timecode(label->negative ? -count : count, rate);
}

// The sample rate is checked before any arithmetic uses it. A negative sample position is not
// refused here.
Result<Timecode> Timecode::FromSamples(std::int64_t samples, int sampleRate, FrameRate rate) {
    if (sampleRate <= 0)
        return BadSampleRate(sampleRate);
    const std::optional<std::int64_t> frames = detail::ToFrameCount(detail::FrameOfSample(samples, sampleRate, rate));
    if (!frames)
        return OutOfRange(std::to_string(samples));
    return Timecode(*frames, rate);
}

Result<std::int64_t> Timecode::FirstSample(int sampleRate) const {
    if (sampleRate <= 0)
        return BadSampleRate(sampleRate);
    // The result is a sample position, hence To64 and its own message rather than a frame count's.
    // At 25 frames a second and 48,000 Hz a frame spans 1,920 samples, so counts above about 4.8 ×
    // 10^15 do not fit.
    const std::optional<std::int64_t> first = detail::To64(detail::FirstSampleOfFrame(mFrames, sampleRate, mRate));
    if (!first)
        return MakeError(
            ErrorCode::kOutOfRange,
            ToString() + " is beyond the range of a 64-bit sample position at " + std::to_string(sampleRate) + " Hz",
            ToString());
    return *first;
}

std::string Timecode::ToString(const TextOptions& options) const {
    std::string text;
    AppendTo(text, options);
    return text;
}

void Timecode::AppendTo(std::string& out, const TextOptions& options) const {
    // Works on a copy: wrapping changes the text written, not the stored frame.
    Int128 frames = mFrames;
    if (options.wrap24Hours) {
        const Int128 day = detail::LabelsPerDay(mRate.Nominal(), mRate.IsDropFrame());
        frames %= day;
        if (frames < 0)
            frames += day;
    }
    detail::AppendingText tail(out);
    detail::WriteLabel(tail, frames, mRate.Nominal(), mRate.IsDropFrame(), options.dropFrameStyle);
}

// The frame rate in the settings is overwritten with this timecode's own, so a caller's value
// there has no effect. The remaining settings are used as given.
Result<std::string> Timecode::Format(const DisplaySettings& settings) const {
    DisplaySettings atThisRate = settings;
    atThisRate.frameRate = mRate;
    const Result<DisplayFormat> format = DisplayFormat::Make(atThisRate);
    if (!format)
        return format.error();
    // Frame displays are written from the frame count and skip the sample position, so no rounding
    // to a sample comes in. Where the counting rate equals this rate, the conversion is exact.
    if (detail::IsFrameDisplay(format->Settings().display)) {
        // The frame itself, at the nearest frame where the display counts at another rate.
        const Result<Timecode> frame = ConvertTo(format->CountingRate());
        if (!frame)
            return frame.error();
        return detail::FrameText(*frame, format->Settings());
    }
    const Result<std::int64_t> first = FirstSample(settings.sampleRate);
    if (!first)
        return first.error();
    return format->Format(*first);
}

// Keeps the instant, not the label. 1001 frames at 30 become 1001 × 30000 / (30 × 1001) = 1000
// frames at 30000/1001. Negative frames are converted too, without wrapping or refusal.
Result<Timecode> Timecode::ConvertTo(FrameRate rate, Rounding rounding) const {
    // frames × (den₁ / num₁) seconds × (num₂ / den₂) frames a second.
    const Int128 dividend = Int128{mFrames} * mRate.Denominator() * rate.Numerator();
    const Int128 divisor = Int128{mRate.Numerator()} * rate.Denominator();
    // Both products are formed in full before this single division, so the result is rounded once.
    const std::optional<std::int64_t> narrow = detail::ToFrameCount(detail::DivideRounded(dividend, divisor, rounding));
    if (!narrow)
        return OutOfRange(ToString() + " at " + detail::RateName(mRate) + " to " + detail::RateName(rate));
    return Timecode(*narrow, rate);
}

// Counts can be added directly only when both stand for frames of the same length, so the rates
// must match first. Two 64-bit counts cannot overflow the 128-bit sum; Finish decides whether it
// fits.
Result<Timecode> Timecode::Plus(const Timecode& other, const ArithmeticOptions& options) const {
    if (!(mRate == other.mRate))
        return RateMismatch(*this, other);
    return Finish(Int128{mFrames} + other.mFrames, mRate, options,
                  [&] { return ToString() + " + " + other.ToString(); });
}

// A bare number of frames is taken at this timecode's rate, so there is no mismatch to check.
Result<Timecode> Timecode::Plus(std::int64_t frames, const ArithmeticOptions& options) const {
    return Finish(Int128{mFrames} + frames, mRate, options,
                  [&] { return ToString() + " + " + std::to_string(frames); });
}

Result<Timecode> Timecode::Minus(const Timecode& other, const ArithmeticOptions& options) const {
    if (!(mRate == other.mRate))
        return RateMismatch(*this, other);
    return Finish(Int128{mFrames} - other.mFrames, mRate, options,
                  [&] { return ToString() + " - " + other.ToString(); });
}

// Subtracts in 128 bits instead of adding -frames, which would overflow for INT64_MIN.
Result<Timecode> Timecode::Minus(std::int64_t frames, const ArithmeticOptions& options) const {
    return Finish(Int128{mFrames} - frames, mRate, options,
                  [&] { return ToString() + " - " + std::to_string(frames); });
}

// Cross-multiplying avoids rounding and keeps the order because the numerators are positive. The
// ordering is weak because distinct values can be equivalent: 25 frames at 25 and 30 frames at 30
// both give 750.
std::weak_ordering operator<=>(const Timecode& left, const Timecode& right) {
    // frames₁ × den₁ / num₁ against frames₂ × den₂ / num₂, both sides times num₁ × num₂.
    const Int128 a = Int128{left.Frames()} * left.Rate().Denominator() * right.Rate().Numerator();
    const Int128 b = Int128{right.Frames()} * right.Rate().Denominator() * left.Rate().Numerator();
    return a < b ? std::weak_ordering::less : a > b ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

// Equality means the same instant, so timecodes that Plus refuses to combine can still be equal.
// Hash must change together with this rule.
bool operator==(const Timecode& left, const Timecode& right) { return (left <=> right) == 0; }

std::uint64_t Timecode::Hash() const {
    // The instant frames × den / num in lowest terms, so that every rate gives
    // the same pair for the same instant. num <= 10^9: its gcd with the
    // 128-bit numerator is taken through the remainder, in 64 bits.
    const Int128 seconds = Int128{mFrames} * mRate.Denominator();
    const auto num = static_cast<std::uint64_t>(mRate.Numerator());
    const Int128 remainder = seconds % static_cast<Int128>(num);
    // gcd(num, seconds) equals gcd(num, seconds mod num). The remainder can be negative, so its
    // sign is dropped before the unsigned cast. 50 frames at 25 and 60 at 30 both reduce to 2/1,
    // and frame 0 gives 0/1 at any rate, since gcd(num, 0) is num.
    const std::uint64_t divisor = std::gcd(num, static_cast<std::uint64_t>(remainder < 0 ? -remainder : remainder));
    const Int128 top = seconds / static_cast<Int128>(divisor);
    const auto mix = [](std::uint64_t h, std::uint64_t word) {
        // splitmix64's finaliser over the running value and the next word.
        h ^= word + 0x9E3779B97F4A7C15 + (h << 6) + (h >> 2);
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EB;
        return h ^ (h >> 31);
    };
    // The unsigned cast lets a negative value be split into its low and high 64-bit words. Both
    // are mixed in, followed by the reduced denominator.
    const auto bits = static_cast<unsigned __int128>(top);
    return mix(mix(mix(0, static_cast<std::uint64_t>(bits)), static_cast<std::uint64_t>(bits >> 64)), num / divisor);
}

std::ostream& operator<<(std::ostream& out, const Timecode& timecode) { return out << timecode.ToString(); }

// A value outside the three enumerators also leaves the switch and reads as "nearest".
std::string_view RoundingName(Rounding rounding) {
    switch (rounding) {
    case Rounding::kDown:
        return "down";
    case Rounding::kUp:
        return "up";
    case Rounding::kNearest:
        break;
    }
    return "nearest";
}

// Compares against RoundingName, so both directions share one set of names. The match is exact:
// "Up" or " up" is refused. A new rounding has to be added to this list and to the message.
Result<Rounding> RoundingFromText(std::string_view text) {
    for (const Rounding rounding : {Rounding::kNearest, Rounding::kDown, Rounding::kUp})
        if (text == RoundingName(rounding))
            return rounding;
    return MakeError(ErrorCode::kBadSettings, Quote(text) + " is not a rounding: nearest, down or up", text);
}

std::ostream& operator<<(std::ostream& out, Rounding rounding) { return out << RoundingName(rounding); }

// The result is signed: from frame 100 to frame 40 is -60. The difference of two 64-bit counts may
// need 65 bits, so it is taken in 128 and then narrowed.
Result<std::int64_t> FramesBetween(const Timecode& from, const Timecode& to) {
    if (!(from.Rate() == to.Rate()))
        return RateMismatch(from, to);
    const std::optional<std::int64_t> difference = detail::ToFrameCount(Int128{to.Frames()} - from.Frames());
    if (!difference)
        return OutOfRange(to.ToString() + " - " + from.ToString());
    return *difference;
}

// Both rates must be positive, as fromRate becomes the divisor. 100 samples from 44,100 to 48,000
// Hz are 4,800,000 / 44,100, about 108.84: 109 to the nearest, 108 down.
Result<std::int64_t> ConvertSampleRate(std::int64_t samples, int fromRate, int toRate, Rounding rounding) {
    if (fromRate <= 0)
        return BadSampleRate(fromRate);
    if (toRate <= 0)
        return BadSampleRate(toRate);
    // invariant: |samples × toRate| < 2^94.
    const std::optional<std::int64_t> converted =
        detail::To64(detail::DivideRounded(Int128{samples} * toRate, fromRate, rounding));
    if (!converted)
        return MakeError(ErrorCode::kOutOfRange,
                         std::to_string(samples) + " samples at " + std::to_string(fromRate) +
                             " Hz are beyond the range of a 64-bit sample position at " + std::to_string(toRate) +
                             " Hz",
                         std::to_string(samples));
    return *converted;
}

} // namespace tavro::timecode
