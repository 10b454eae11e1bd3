// A rate is a nominal whole rate N (1 to 10^6) and a flag for N × 1000/1001:
// every product formed here, of N, 1000, 1001 and a decimal of at most 18
// digits, is exact in 128 bits.
#include "Timecode/FrameRate.h"

#include <numeric>
#include <ostream>

#include "Timecode/private/Errors.h"
#include "Timecode/private/Exact.h"
#include "Timecode/private/Scan.h"

namespace tavro::timecode {

namespace {

using detail::Int128;
using detail::MakeError;
using detail::Quote;

// Digits of a decimal beyond which its value is no longer exact in 128 bits.
constexpr std::size_t kLongestDecimal = 18;

// The customary decimal names of the 1000/1001 rates.
struct DecimalName {
    int nominal;
    std::string_view name;
};
// Used for writing only. Reading goes through the rounding test in FromDecimal, which accepts
// these names without looking them up; a fractional rate not listed here is written as a ratio by
// ToString.
constexpr DecimalName kDecimalNames[] = {
    {24, "23.976"}, {30, "29.97"}, {48, "47.952"}, {60, "59.94"}, {96, "95.904"}, {120, "119.88"},
};

// The text goes into the error twice, quoted in the message and bare as the offending input, so
// callers pass what the user wrote where they have it.
Error NotARate(std::string_view text, std::string_view reason) {
    return MakeError(ErrorCode::kBadFrameRate, Quote(text) + " is not a frame rate: " + std::string(reason), text);
}

Error NoDropFrame(std::string_view text, std::string_view rateText) {
    return MakeError(
        ErrorCode::kNoDropFrameAtRate,
        Quote(text) + ": drop-frame exists only at multiples of 29.97 fps, not at " + std::string(rateText), text);
}

// A decimal "W.F" within half a unit of its last digit of N × 1000/1001:
// |V / 10^k - N × 1000/1001| <= 1/2 × 10^-k, that is
// |V × 1001 - N × 1000 × 10^k| <= 1001 / 2 for V = the digits as an integer.
Result<FrameRate> FromDecimal(std::string_view text, std::string_view whole, std::string_view fraction, bool dropFrame,
                              std::string_view rateText) {
    // The limit counts whole and fraction digits together, leading zeros included, and is tested
    // before any arithmetic so that the products with 1001 and 1000 below cannot overflow.
    if (whole.size() + fraction.size() > kLongestDecimal)
        return NotARate(text, "too many digits");
    Int128 digits = 0;
    Int128 scale = 1;
    for (const char c : whole)
        digits = digits * 10 + (c - '0');
    // An absent fraction leaves this true, so "25" and "25.000" take the same whole-rate path.
    bool fractionIsZero = true;
    for (const char c : fraction) {
        digits = digits * 10 + (c - '0');
        scale *= 10;
        fractionIsZero = fractionIsZero && c == '0';
    }
    if (fractionIsZero) {
        const Int128 value = digits / scale;
        if (value < 1 || value > FrameRate::kLargestNominal)
            return NotARate(text, "a rate runs from 1 to 1000000 frames per second");
        // Whole would refuse this too, but would name the bare number instead of the text as
        // given. Even 30 is refused: drop-frame needs the 1000/1001 form.
        if (dropFrame)
            return NoDropFrame(text, rateText);
        return FrameRate::Whole(static_cast<int>(value));
    }
    // For "29.97", digits is 2997 and scale 100: 2997 × 1001 = 2999997, and the nearest multiple
    // of 100000 gives nominal 30 with a distance of 3. "29.98" also finds 30, but its distance is
    // 998.
    const Int128 nominal = detail::NearestDivide(digits * 1001, scale * 1000);
    Int128 distance = digits * 1001 - nominal * 1000 * scale;
    if (distance < 0)
        distance = -distance;
    // The distance is doubled rather than 1001 halved, as 1001 is odd and integer division would
    // lose the half. With the numbers above, 6 passes and 1996 is refused.
    if (nominal < 1 || nominal > FrameRate::kLargestNominal || 2 * distance > 1001)
        return NotARate(text,
                        "neither a whole number nor N x 1000/1001 within its printed digits "
                        "(29.97 is 30000/1001, 23.976 is 24000/1001)");
    if (dropFrame && nominal % 30 != 0)
        return NoDropFrame(text, rateText);
    return FrameRate::Whole(static_cast<int>(nominal), true, dropFrame);
}

} // namespace

// FromDecimal and FromRatio both hand over their result here, so the nominal range and the
// drop-frame condition hold for the rates they return.
Result<FrameRate> FrameRate::Whole(int nominal, bool fractional, bool dropFrame) {
    if (nominal < 1 || nominal > kLargestNominal) {
        const std::string asText = std::to_string(nominal);
        return MakeError(ErrorCode::kBadFrameRate,
                         asText + " is not a frame rate: a rate runs from 1 to 1000000 frames per second", asText);
    }
    // The label arithmetic divides the nominal rate by 30 to scale its drop-frame counts, so a
    // drop-frame rate that is not a multiple of 30 would give wrong labels, or a division by zero
    // below 30.
    if (dropFrame && (!fractional || nominal % 30 != 0))
        return NoDropFrame(std::to_string(nominal), FrameRate(nominal, fractional, false).ToString());
    return FrameRate(nominal, fractional, dropFrame);
}

Result<FrameRate> FrameRate::FromRatio(std::int64_t numerator, std::int64_t denominator, bool dropFrame) {
    // Written only for a refusal: most calls succeed.
    const auto asText = [&] { return std::to_string(numerator) + "/" + std::to_string(denominator); };
    // Tested before the gcd, which is undefined when a magnitude is not representable, as with
    // INT64_MIN, and before the divisions that rely on a nonzero divisor.
    if (numerator <= 0 || denominator <= 0)
        return NotARate(asText(), "both terms must be positive");
    const std::int64_t divisor = std::gcd(numerator, denominator);
    const std::int64_t n = numerator / divisor;
    const std::int64_t d = denominator / divisor;
    // N/1 or, in lowest terms, N × 1000/1001 with the factors of N that 1001
    // shares cancelled: exactly when n × 1001 is a multiple of d × 1000.
    if (d == 1) {
        // The range is checked while the value is still 64 bits wide; the cast to int below could
        // otherwise change it.
        if (n > kLargestNominal)
            return NotARate(asText(), "a rate runs from 1 to 1000000 frames per second");
        if (dropFrame)
            return NoDropFrame(asText(), asText());
        return Whole(static_cast<int>(n));
    }
    // The test works on reduced terms: 77 × 1000/1001 reduces to 1000/13, and 1000 × 1001 / (13 ×
    // 1000) gives back 77. Both terms are positive, so an exact quotient is at least 1 and only
    // the upper limit needs a check.
    const Int128 scaled = Int128{n} * 1001;
    const Int128 unit = Int128{d} * 1000;
    if (scaled % unit != 0)
        return NotARate(asText(), "neither a whole number nor N x 1000/1001");
    const Int128 nominal = scaled / unit;
    if (nominal > kLargestNominal)
        return NotARate(asText(), "a rate runs from 1 to 1000000 frames per second");
    if (dropFrame && nominal % 30 != 0)
        return NoDropFrame(asText(), asText());
    return Whole(static_cast<int>(nominal), true, dropFrame);
}

Result<FrameRate> FrameRate::Parse(std::string_view text) {
    std::string_view body = detail::TrimBlanks(text);
    if (body.empty())
        return detail::EmptyText(text, "frame rate");
    // The suffix is cut off first, in either case and with blanks allowed before it, so that the
    // number parsing below sees only digits, a dot or a slash in valid input.
    bool dropFrame = false;
    if (body.size() >= 2) {
        const std::string_view suffix = body.substr(body.size() - 2);
        if ((suffix[0] == 'd' || suffix[0] == 'D') && (suffix[1] == 'f' || suffix[1] == 'F')) {
            dropFrame = true;
            body = detail::TrimBlanks(body.substr(0, body.size() - 2));
        }
    }
    if (const std::size_t slash = body.find('/'); slash != std::string_view::npos) {
        const std::string_view top = detail::TrimBlanks(body.substr(0, slash));
        const std::string_view bottom = detail::TrimBlanks(body.substr(slash + 1));
        if (!detail::IsAllDigits(top) || !detail::IsAllDigits(bottom))
            return NotARate(text, "a ratio is two whole numbers, N/D");
        std::size_t at = 0;
        const detail::DigitRun n = detail::ReadDigitRun(top, at);
        at = 0;
        const detail::DigitRun d = detail::ReadDigitRun(bottom, at);
        // Values above INT64_MAX must be refused before the casts, which would make them negative
        // and draw the wrong message about positive terms.
        if (n.overflow || d.overflow || n.value > INT64_MAX || d.value > INT64_MAX)
            return NotARate(text, "a rate runs from 1 to 1000000 frames per second");
        Result<FrameRate> rate =
            FromRatio(static_cast<std::int64_t>(n.value), static_cast<std::int64_t>(d.value), dropFrame);
        // FromRatio knows only the two numbers, so the error is rebuilt to carry the caller's full
        // text, suffix and blanks included, with the same code and message.
        if (!rate)
            return MakeError(rate.error().code, rate.error().message, text);
        return rate;
    }
    const std::size_t dot = body.find('.');
    const std::string_view whole = body.substr(0, dot);
    // Without a dot the fraction must be set empty explicitly: npos + 1 wraps to 0, and substr
    // would return the whole number again as its own fraction.
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : body.substr(dot + 1);
    if (!detail::IsAllDigits(whole) || (dot != std::string_view::npos && !detail::IsAllDigits(fraction)))
        return NotARate(text, "expected a number such as 25, 29.97 or 24000/1001, with df for drop-frame");
    // The body goes along as the rate's name because it has lost its df suffix: "30df" is refused
    // as having no drop-frame at 30.
    return FromDecimal(text, whole, fraction, dropFrame, body);
}

std::string FrameRate::ToString() const {
    std::string text;
    if (!mFractional) {
        text = std::to_string(mNominal);
    } else {
        for (const DecimalName& name : kDecimalNames)
            if (name.nominal == mNominal)
                text = name.name;
        // This form can be parsed again: nominal 25 is written "25000/1001", which FromRatio turns
        // back into 25.
        if (text.empty())
            text = std::to_string(mNominal) + "000/1001";
    }
    // RateName cuts exactly these two characters off again, so a change of the suffix must be made
    // there too.
    if (mDropFrame)
        text += "df";
    return text;
}

std::ostream& operator<<(std::ostream& out, const FrameRate& rate) { return out << rate.ToString(); }

} // namespace tavro::timecode
