// Fields come from the one label splitter, on the 128-bit magnitude of the
// frame count (so INT64_MIN has fields too). Binary timecode is built from
// and read into fields of at most two decimal digits; reading goes through
// the strict label reader, so that a binary label is refused for the same
// reasons, in the same words, as its text would be.
#include "Timecode/Fields.h"

#include "Timecode/private/Errors.h"
#include "Timecode/private/Labels.h"
#include "Timecode/private/Ratio.h"

namespace tavro::timecode {

namespace {

using detail::Int128;
using detail::MakeError;

// The field bit of the odd frame of a pair, above 30 fps: where FFmpeg puts it.
std::uint32_t FieldBit(const FrameRate& rate) {
    return rate.Nominal() == 50 && !rate.IsFractional() ? 1u << 7 : 1u << 23;
}

std::uint32_t Bcd(int value) { return static_cast<std::uint32_t>(value / 10 << 4 | value % 10); }

std::string Hex(std::uint32_t bits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        text += kDigits[bits >> shift & 0xF];
    return text;
}

void AppendTwoDigits(std::string& out, unsigned value) {
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

} // namespace

TimecodeFields Fields(const Timecode& timecode, bool wrap24Hours) {
    const FrameRate rate = timecode.Rate();
    Int128 frames = timecode.Frames();
    if (wrap24Hours) {
        const Int128 day = detail::LabelsPerDay(rate.Nominal(), rate.IsDropFrame());
        frames %= day;
        if (frames < 0)
            frames += day;
    }
    const bool negative = frames < 0;
    const detail::LabelFields label =
        detail::SplitLabel(negative ? -frames : frames, rate.Nominal(), rate.IsDropFrame());
    // invariant: hours of a 64-bit count at 1 fps or more fit 64 bits.
    return {negative, static_cast<std::int64_t>(label.hours), static_cast<int>(label.minutes),
            static_cast<int>(label.seconds), static_cast<int>(label.frames)};
}

Result<Ratio> ExactSeconds(const Timecode& timecode) {
    const FrameRate rate = timecode.Rate();
    const std::optional<Ratio> seconds =
        detail::ReducedRatio(Int128{timecode.Frames()} * rate.Denominator(), rate.Numerator());
    if (!seconds)
        return MakeError(ErrorCode::kOutOfRange,
                         timecode.ToString() + " is beyond the range of exact seconds in 64-bit terms",
                         timecode.ToString());
    return *seconds;
}

Result<std::uint32_t> ToSmpteBinary(const Timecode& timecode, bool colourFrame) {
    const FrameRate rate = timecode.Rate();
    if (rate.Nominal() > 60)
        return MakeError(ErrorCode::kBadFrameRate,
                         "SMPTE binary timecode holds frame numbers up to 60 fps, not at " + detail::RateName(rate),
                         rate.ToString());
    const TimecodeFields fields = Fields(timecode, true);
    int frames = fields.frames;
    std::uint32_t bits = 0;
    if (rate.Nominal() > 30) {
        if (frames % 2 == 1)
            bits |= FieldBit(rate);
        frames /= 2;
    }
    bits |=
        Bcd(static_cast<int>(fields.hours)) | Bcd(fields.minutes) << 8 | Bcd(fields.seconds) << 16 | Bcd(frames) << 24;
    if (rate.IsDropFrame())
        bits |= 1u << 30;
    if (colourFrame)
        bits |= 1u << 31;
    return bits;
}

Result<SmpteBinary> FromSmpteBinary(std::uint32_t bits, FrameRate rate) {
    if (rate.Nominal() > 60)
        return MakeError(ErrorCode::kBadFrameRate,
                         "SMPTE binary timecode holds frame numbers up to 60 fps, not at " + detail::RateName(rate),
                         rate.ToString());
    const std::string hex = Hex(bits);
    const bool dropFrame = (bits >> 30 & 1) != 0;
    if (dropFrame != rate.IsDropFrame())
        return MakeError(
            ErrorCode::kWrongSeparator,
            hex + (dropFrame
                       ? " has the drop-frame flag set, and " + detail::RateName(rate) + " has no drop-frame labels"
                       : " has the drop-frame flag clear, and " + detail::RateName(rate) + " labels are drop-frame"),
            hex);
    static const struct {
        int shift;
        std::uint32_t tensMask;
        const char* name;
    } kFields[] = {{0, 0x3, "hours"}, {8, 0x7, "minutes"}, {16, 0x7, "seconds"}, {24, 0x3, "frames"}};
    unsigned values[4];
    for (int i = 0; i < 4; ++i) {
        const unsigned units = bits >> kFields[i].shift & 0xF;
        const unsigned tens = bits >> (kFields[i].shift + 4) & kFields[i].tensMask;
        if (units > 9)
            return MakeError(ErrorCode::kFieldOutOfRange,
                             hex + " holds " + std::to_string(units) + " as a decimal digit of its " + kFields[i].name,
                             hex);
        values[i] = tens * 10 + units;
    }
    if (rate.Nominal() > 30)
        values[3] = values[3] * 2 + ((bits & FieldBit(rate)) != 0 ? 1 : 0);
    // Two digits a field, so that the label reader names a field out of range
    // as it would in the label's text.
    std::string label;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            label += i < 3 || !dropFrame ? ':' : ';';
        AppendTwoDigits(label, values[i]);
    }
    const Result<detail::SignedCount> count = detail::ReadLabel(label, {rate, true});
    if (!count) {
        Error error = count.error();
        error.message = hex + ": " + error.message;
        error.text = hex;
        return error;
    }
    return SmpteBinary{Timecode(static_cast<std::int64_t>(count->count), rate), (bits >> 31 & 1) != 0};
}

} // namespace tavro::timecode
