// The strict readers: each checks a text against its display's forms, then
// computes the position exactly. Fields are 64-bit digit runs (longer runs
// are kOutOfRange); positions are formed in 128 bits and narrowed once.
//
// A negative text "-T" of a truncating display is the unit -T (a frame, a
// hundredth of a frame, a millisecond or hundredth of the clock) and reads as
// its first sample, as T does: counts below 2^70 times the sample rate and
// the rate's denominator stay below 2^111. Bars-beats reads its bar as a
// signed number. The rounding displays show a negative position as "-" and
// its magnitude's text, so they read "-T" as the negation of T.
#include <cmath>
#include <optional>
#include <span>

#include "TimeMath/Clock.h"
#include "Timecode/private/Displays.h"
#include "Timecode/private/Errors.h"
#include "Timecode/private/Exact.h"
#include "Timecode/private/Footage.h"
#include "Timecode/private/Labels.h"
#include "Timecode/private/Scan.h"
#include "Timecode/private/Writers.h"

namespace tavro::timecode::detail {

namespace {

// Digits of a decimal beyond which its exact products may leave 128 bits: a
// value below 10^28 times a 31-bit sample rate, doubled, stays below 2^127.
// The seconds display writes at most 19 digits and 9 decimals.
constexpr std::size_t kLongestNumber = 28;

struct SignedText {
    std::string_view trimmed; // without surrounding blanks
    std::string_view body;    // without the sign
    bool negative = false;
};

Result<SignedText> SplitSign(std::string_view text, std::string_view what) {
    SignedText s;
    s.trimmed = TrimBlanks(text);
    if (s.trimmed.empty())
        return EmptyText(text, what);
    s.body = s.trimmed;
    if (s.body.front() == '-') {
        s.negative = true;
        s.body.remove_prefix(1);
    }
    return s;
}

Error Stray(std::string_view text, const SignedText& s, std::size_t at, std::string_view form) {
    return MakeError(ErrorCode::kStrayCharacter,
                     StrayCharacter(s.body, at) + " in " + Quote(s.trimmed) + ": expected " + std::string(form), text);
}

Error BeyondRange(std::string_view text, const SignedText& s) {
    return MakeError(ErrorCode::kOutOfRange, Quote(s.trimmed) + " is beyond the range of a 64-bit sample position",
                     text);
}

// A position, narrowed to 64 bits.
Result<std::int64_t> Narrowed(Int128 position, std::string_view text, const SignedText& s) {
    const std::optional<std::int64_t> narrow = To64(position);
    if (!narrow)
        return BeyondRange(text, s);
    return *narrow;
}

// The position of a magnitude with the text's sign (see the top of the file).
Result<std::int64_t> Signed(Int128 magnitude, std::string_view text, const SignedText& s) {
    return Narrowed(s.negative ? -magnitude : magnitude, text, s);
}

// "digits[.digits][e[+-]digits]", the exponent only where allowed.
struct Decimal {
    std::string_view whole, fraction;
    bool hasPoint = false;
    std::int64_t exponent = 0; // saturated at ±10^6: larger ones are out of range anyway
};

Result<Decimal> ReadDecimal(std::string_view text, const SignedText& s, bool allowExponent, std::string_view form) {
    Decimal d;
    std::size_t at = 0;
    const std::string_view body = s.body;
    ReadDigitRun(body, at);
    d.whole = body.substr(0, at);
    if (d.whole.empty())
        return at < body.size() ? Stray(text, s, at, form)
                                : MakeError(ErrorCode::kEmptyText, Quote(s.trimmed) + " has no digits", text);
    if (at < body.size() && body[at] == '.') {
        d.hasPoint = true;
        const std::size_t start = ++at;
        ReadDigitRun(body, at);
        d.fraction = body.substr(start, at - start);
        if (d.fraction.empty())
            return MakeError(ErrorCode::kStrayCharacter, Quote(s.trimmed) + ": no digits after the '.'", text);
    }
    if (allowExponent && at < body.size() && (body[at] == 'e' || body[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < body.size() && (body[at] == '+' || body[at] == '-'))
            negativeExponent = body[at++] == '-';
        const std::size_t start = at;
        const DigitRun run = ReadDigitRun(body, at);
        if (at == start)
            return MakeError(ErrorCode::kStrayCharacter, Quote(s.trimmed) + ": no digits in the exponent", text);
        const std::int64_t magnitude =
            run.overflow || run.value > 1'000'000 ? 1'000'000 : static_cast<std::int64_t>(run.value);
        d.exponent = negativeExponent ? -magnitude : magnitude;
    }
    if (at < body.size())
        return Stray(text, s, at, form);
    return d;
}

// Leading zeros do not count towards a number's length.
std::string_view WithoutLeadingZeros(std::string_view digits) {
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

Int128 PowerOfTen(std::int64_t exponent) {
    Int128 power = 1;
    for (std::int64_t i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// The digits of whole and fraction as one integer, scaled by 10^fraction digits.
Int128 DigitsOf(std::string_view whole, std::string_view fraction) {
    Int128 value = 0;
    for (const char c : whole)
        value = value * 10 + (c - '0');
    for (const char c : fraction)
        value = value * 10 + (c - '0');
    return value;
}

bool TooLong(const Decimal& d) { return WithoutLeadingZeros(d.whole).size() + d.fraction.size() > kLongestNumber; }

// ---- the readers ----

Result<std::int64_t> ReadSamples(std::string_view text) {
    const Result<SignedText> s = SplitSign(text, "sample count");
    if (!s)
        return s.error();
    std::size_t at = 0;
    const DigitRun run = ReadDigitRun(s->body, at);
    if (at == 0 || at < s->body.size()) {
        if (at < s->body.size() && s->body[at] == '.' && at > 0)
            return MakeError(ErrorCode::kNotWholeNumber, Quote(s->trimmed) + " is not a whole number of samples", text);
        return at < s->body.size() ? Stray(text, *s, at, "a whole number of samples")
                                   : MakeError(ErrorCode::kEmptyText, Quote(s->trimmed) + " has no digits", text);
    }
    if (run.overflow)
        return BeyondRange(text, *s);
    return Signed(Int128{run.value}, text, *s);
}

// The first sample of the unit -count or count (frames, or hundredths of a
// frame for units 100) at the rate.
Result<std::int64_t> FirstSampleOfUnit(Int128 count, int units, const FrameRate& rate, std::string_view text,
                                       const SignedText& s, int sampleRate) {
    return Narrowed(
        CeilDivide((s.negative ? -count : count) * sampleRate * rate.Denominator(), rate.Numerator() * units), text, s);
}

// A whole number of frames.
Result<SignedCount> FrameCountOf(std::string_view text) {
    const Result<SignedText> s = SplitSign(text, "frame count");
    if (!s)
        return s.error();
    std::size_t at = 0;
    const DigitRun run = ReadDigitRun(s->body, at);
    if (at == 0 || at < s->body.size()) {
        if (at < s->body.size() && s->body[at] == '.' && at > 0)
            return MakeError(ErrorCode::kNotWholeNumber, Quote(s->trimmed) + " is not a whole number of frames", text);
        return at < s->body.size() ? Stray(text, *s, at, "a whole number of frames")
                                   : MakeError(ErrorCode::kEmptyText, Quote(s->trimmed) + " has no digits", text);
    }
    if (run.overflow || run.value > static_cast<std::uint64_t>(INT64_MAX))
        return BeyondRange(text, *s);
    return SignedCount{s->negative, run.value};
}

struct ColonFields {
    std::size_t count = 0;      // digit runs read into the caller's fields
    std::uint64_t fraction = 0; // in 10^-places; 0 without a '.'
};

// The whole body: colon-separated digit runs, at most fields.size() of them,
// then an optional "." and one to `places` digits (".5" with two places is
// 50); tooLong says why more digits are refused.
Result<ColonFields> ReadColonFields(std::string_view text, const SignedText& s, std::span<std::uint64_t> fields,
                                    std::size_t places, std::string_view form, std::string_view tooLong) {
    ColonFields read;
    const std::string_view body = s.body;
    std::size_t at = 0;
    while (true) {
        const std::size_t start = at;
        const DigitRun run = ReadDigitRun(body, at);
        if (at == start)
            return at < body.size()
                       ? Stray(text, s, at, form)
                       : MakeError(ErrorCode::kWrongFieldCount,
                                   Quote(s.trimmed) + " has an empty field: expected " + std::string(form), text);
        if (read.count == fields.size())
            return MakeError(ErrorCode::kWrongFieldCount,
                             Quote(s.trimmed) + " has more than " + std::to_string(fields.size()) +
                                 " fields: expected " + std::string(form),
                             text);
        if (run.length > 18)
            return BeyondRange(text, s);
        fields[read.count++] = run.value;
        if (at == body.size() || body[at] != ':')
            break;
        ++at;
    }
    if (at < body.size() && body[at] == '.') {
        const std::size_t start = ++at;
        const DigitRun run = ReadDigitRun(body, at);
        if (at == start || at - start > places)
            return MakeError(ErrorCode::kFieldOutOfRange, Quote(s.trimmed) + ": " + std::string(tooLong), text);
        read.fraction = run.value;
        for (std::size_t digits = at - start; digits < places; ++digits)
            read.fraction *= 10;
    }
    if (at < body.size())
        return Stray(text, s, at, form);
    return read;
}

// Minutes and seconds of a time of day run 0 to 59.
std::optional<Error> MinuteOrSecondOutOfRange(std::uint64_t minutes, std::uint64_t seconds, std::string_view text,
                                              const SignedText& s) {
    if (minutes >= 60)
        return MakeError(
            ErrorCode::kFieldOutOfRange,
            Quote(s.trimmed) + ": minute " + std::to_string(minutes) + " does not exist (minutes run 0 to 59)", text);
    if (seconds >= 60)
        return MakeError(
            ErrorCode::kFieldOutOfRange,
            Quote(s.trimmed) + ": second " + std::to_string(seconds) + " does not exist (seconds run 0 to 59)", text);
    return std::nullopt;
}

// [[[H:]M:]S:]F[.hh]: the trimmed timecode with hundredths of a frame.
Result<std::int64_t> ReadCompact(std::string_view text, const DisplaySettings& settings) {
    const Result<SignedText> s = SplitSign(text, "timecode");
    if (!s)
        return s.error();
    constexpr std::string_view kForm = "[[[H:]M:]S:]F.hh";
    const FrameRate rate = settings.frameRate;
    std::uint64_t fields[4] = {};
    const Result<ColonFields> read =
        ReadColonFields(text, *s, fields, 2, kForm, "hundredths of a frame take one or two digits");
    if (!read)
        return read.error();
    const std::size_t count = read->count;

    // From the right: frames, seconds, minutes, hours.
    std::uint64_t hms[3] = {}; // hours, minutes, seconds
    for (std::size_t i = 0; i + 1 < count; ++i)
        hms[3 - (count - 1) + i] = fields[i];
    const std::uint64_t frames = fields[count - 1];
    const auto nominal = static_cast<std::uint64_t>(rate.Nominal());
    if (const std::optional<Error> wrong = MinuteOrSecondOutOfRange(hms[1], hms[2], text, *s))
        return *wrong;
    if (frames >= nominal)
        return MakeError(ErrorCode::kFieldOutOfRange,
                         Quote(s->trimmed) + ": frame " + std::to_string(frames) + " does not exist at " +
                             RateName(rate) + " (frames run 0 to " + std::to_string(nominal - 1) + ")",
                         text);
    const Int128 total = ((Int128{hms[0]} * 60 + hms[1]) * 60 + hms[2]) * nominal + frames;
    if (total > INT64_MAX)
        return BeyondRange(text, *s);
    return FirstSampleOfUnit(total * 100 + read->fraction, 100, rate, text, *s, settings.sampleRate);
}

// "M:SS.mmm", "H:MM:SS.mmm", from ten hours "H:MM:SS.hh"; the fraction may be
// left out or shorter.
Result<std::int64_t> ReadClock(std::string_view text, const DisplaySettings& settings) {
    const Result<SignedText> s = SplitSign(text, "clock time");
    if (!s)
        return s.error();
    constexpr std::string_view kForm = "M:SS.mmm or H:MM:SS.mmm";
    std::uint64_t fields[3] = {};
    const Result<ColonFields> read =
        ReadColonFields(text, *s, fields, 3, kForm, "the fraction of a second takes one to three digits");
    if (!read)
        return read.error();
    const std::size_t count = read->count;
    const std::uint64_t thousandths = read->fraction;
    if (count < 2)
        return MakeError(ErrorCode::kWrongFieldCount,
                         Quote(s->trimmed) + " has 1 field: expected " + std::string(kForm), text);
    const std::uint64_t hours = count == 3 ? fields[0] : 0;
    const std::uint64_t minutes = fields[count - 2];
    const std::uint64_t seconds = fields[count - 1];
    if (const std::optional<Error> wrong = MinuteOrSecondOutOfRange(minutes, seconds, text, *s))
        return *wrong;
    const Int128 sampleRate = settings.sampleRate;
    const Int128 wholeSeconds = (Int128{hours} * 60 + minutes) * 60 + seconds;
    const Int128 sign = s->negative ? -1 : 1;
    Int128 first;
    if (wholeSeconds >= static_cast<Int128>(timemath::kClockHundredthsFromSeconds)) {
        // The first sample of the hundredth: hundredths × sampleRate / 100, rounded up.
        const Int128 hundredths = sign * (wholeSeconds * 100 + CeilDivide(thousandths, 10));
        first = CeilDivide(hundredths * sampleRate, 100);
    } else {
        // The first sample whose middle reaches the millisecond:
        // (2 × sample + 1) × 500 >= milliseconds × sampleRate.
        const Int128 milliseconds = sign * (wholeSeconds * 1000 + thousandths);
        first = CeilDivide(milliseconds * sampleRate - 500, 1000);
    }
    return Narrowed(first, text, *s);
}

// Six significant digits of the display's tenths, exponent form included.
Result<std::int64_t> ReadMilliseconds(std::string_view text, const DisplaySettings& settings) {
    const Result<SignedText> s = SplitSign(text, "milliseconds");
    if (!s)
        return s.error();
    const Result<Decimal> d = ReadDecimal(text, *s, true, "milliseconds such as 257.2 or 3.6e+06");
    if (!d)
        return d.error();
    if (TooLong(*d))
        return BeyondRange(text, *s);
    // tenths = digits × 10^scale, scale = exponent + 1 - fraction digits;
    // digits < 10^28; a value beyond 10^36 tenths is far beyond any position,
    // and a scale below -30 gives less than a thousandth of a tenth, read as 0.
    const Int128 digits = DigitsOf(d->whole, d->fraction);
    const std::int64_t scale = d->exponent + 1 - static_cast<std::int64_t>(d->fraction.size());
    const std::size_t digitCount = WithoutLeadingZeros(d->whole).size() + d->fraction.size();
    if (digits != 0 && static_cast<std::int64_t>(digitCount) + scale > 36)
        return BeyondRange(text, *s);
    Int128 tenthsTimesUnit; // tenths × unit
    Int128 unit = 1;
    if (digits == 0 || scale < -30) {
        tenthsTimesUnit = 0;
    } else if (scale >= 0) {
        tenthsTimesUnit = digits * PowerOfTen(scale);
    } else {
        unit = PowerOfTen(-scale);
        tenthsTimesUnit = digits;
    }
    // samples = tenths × sampleRate / 10000, to the nearest.
    const Int128 sampleRate = settings.sampleRate;
    const Int128 limit = Int128{1} << 100;
    // invariant: tenthsTimesUnit < 10^28, so its product with a sample rate fits.
    if (tenthsTimesUnit / unit > limit / sampleRate)
        return BeyondRange(text, *s);
    return Signed(NearestDivide(tenthsTimesUnit * sampleRate, unit * 10000), text, *s);
}

// The exact position of beats × 60 × sampleRate / tempo as numerator and
// denominator, the tempo a double m × 2^e with m odd: none where a product
// leaves 127 bits (more than three decimals far out, or a tempo far from
// 1), and the reader then counts in double precision.
struct Ratio {
    Int128 numerator, denominator;
};

std::optional<Ratio> ExactBeatPosition(const Decimal& d, int sampleRate, double tempo) {
    int exponent = 0;
    const double fraction = std::frexp(tempo, &exponent);
    auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    while (mantissa % 2 == 0) {
        mantissa /= 2;
        ++exponent;
    }
    Ratio r{DigitsOf(d.whole, d.fraction), mantissa};
    const auto times = [](Int128& value, Int128 factor) { return !__builtin_mul_overflow(value, factor, &value); };
    bool fits = times(r.numerator, Int128{60} * sampleRate);
    for (std::size_t i = 0; fits && i < d.fraction.size(); ++i)
        fits = times(r.denominator, 10);
    for (int i = 0; fits && i < (exponent < 0 ? -exponent : exponent); ++i)
        fits = times(exponent < 0 ? r.numerator : r.denominator, 2);
    // Below 2^126, so that the nearest division's doubling cannot overflow.
    if (!fits || r.numerator >> 126 != 0 || r.denominator >> 126 != 0)
        return std::nullopt;
    return r;
}

// Beats at the tempo: the sample nearest the value that the display shows as
// the text, or where none near it does, the sample nearest the value.
Result<std::int64_t> ReadBeats(std::string_view text, const DisplaySettings& settings) {
    const Result<SignedText> s = SplitSign(text, "beats");
    if (!s)
        return s.error();
    const Result<Decimal> d = ReadDecimal(text, *s, false, "beats such as 41.667");
    if (!d)
        return d.error();
    if (TooLong(*d))
        return BeyondRange(text, *s);
    Int128 nearest;
    bool aboveNearest = false; // whether the value lies above the nearest sample
    if (const std::optional<Ratio> exact = ExactBeatPosition(*d, settings.sampleRate, settings.meter.tempo)) {
        nearest = NearestDivide(exact->numerator, exact->denominator);
        aboveNearest = exact->numerator > nearest * exact->denominator;
    } else {
        double beats = static_cast<double>(DigitsOf(d->whole, {}));
        double place = 1.0;
        for (const char c : d->fraction) {
            place /= 10.0;
            beats += (c - '0') * place;
        }
        const double samples = std::floor(beats * 60.0 * settings.sampleRate / settings.meter.tempo + 0.5);
        // 2^63 and beyond do not fit a position.
        if (!(samples < 9223372036854775808.0))
            return BeyondRange(text, *s);
        nearest = static_cast<Int128>(samples);
    }
    if (nearest > INT64_MAX)
        return BeyondRange(text, *s);
    // The display rounds in double precision, so far out the nearest sample
    // may show a neighbouring thousandth: then the nearest one that shows the
    // text, of the samples next to it, in order of their distance.
    const int side = aboveNearest ? 1 : -1;
    for (const int step : {0, side, -side, 2 * side, -2 * side}) {
        const Int128 candidate = nearest + step;
        if (candidate >= 0 && candidate <= INT64_MAX &&
            BeatsShow(static_cast<std::int64_t>(candidate), settings, s->body))
            return Signed(candidate, text, *s);
    }
    return Signed(nearest, text, *s);
}

// Seconds with decimals, nearest sample, exact.
Result<std::int64_t> ReadSeconds(std::string_view text, const DisplaySettings& settings) {
    const Result<SignedText> s = SplitSign(text, "seconds");
    if (!s)
        return s.error();
    const Result<Decimal> d = ReadDecimal(text, *s, false, "seconds such as 3.500");
    if (!d)
        return d.error();
    if (TooLong(*d))
        return BeyondRange(text, *s);
    const Int128 scaled = DigitsOf(WithoutLeadingZeros(d->whole), d->fraction);
    const Int128 unit = PowerOfTen(static_cast<std::int64_t>(d->fraction.size()));
    return Signed(NearestDivide(scaled * settings.sampleRate, unit), text, *s);
}

// feet "+" frames, as many frames a foot as that foot of the gauge has.
Result<SignedCount> FeetAndFramesOf(std::string_view text, FilmGauge gauge) {
    const Result<SignedText> s = SplitSign(text, "feet+frames");
    if (!s)
        return s.error();
    constexpr std::string_view kForm = "FEET+FF";
    std::size_t at = 0;
    const std::string_view body = s->body;
    const DigitRun feet = ReadDigitRun(body, at);
    if (at == 0)
        return at < body.size() ? Stray(text, *s, at, kForm)
                                : MakeError(ErrorCode::kEmptyText, Quote(s->trimmed) + " has no digits", text);
    if (at == body.size())
        return MakeError(ErrorCode::kWrongFieldCount, Quote(s->trimmed) + " has no '+' and frames: expected FEET+FF",
                         text);
    if (body[at] != '+')
        return Stray(text, *s, at, kForm);
    const std::size_t start = ++at;
    const DigitRun frames = ReadDigitRun(body, at);
    if (at == start)
        return at < body.size() ? Stray(text, *s, at, kForm)
                                : MakeError(ErrorCode::kWrongFieldCount,
                                            Quote(s->trimmed) + " has no frames after '+': expected FEET+FF", text);
    if (at < body.size())
        return Stray(text, *s, at, kForm);
    if (frames.overflow)
        return MakeError(ErrorCode::kFieldOutOfRange,
                         Quote(s->trimmed) + ": frame " + std::string(body.substr(start)) +
                             " does not exist in a foot of " + GaugeDescription(gauge),
                         text);
    if (feet.overflow)
        return BeyondRange(text, *s);
    const Result<std::uint64_t> count = JoinFootage(feet.value, frames.value, gauge, text);
    if (!count) {
        if (count.error().code == ErrorCode::kOutOfRange)
            return BeyondRange(text, *s);
        return MakeError(count.error().code, Quote(s->trimmed) + ": " + count.error().message, text);
    }
    if (*count > static_cast<std::uint64_t>(INT64_MAX))
        return BeyondRange(text, *s);
    return SignedCount{s->negative, *count};
}

} // namespace

Result<SignedCount> ReadFrameCountStrictly(std::string_view text, const DisplaySettings& settings,
                                           const FrameRate& countingRate) {
    switch (settings.display) {
    case Display::kFrames:
    case Display::kFramesDropFrame:
        return FrameCountOf(text);
    case Display::kFeetAndFrames:
        return FeetAndFramesOf(text, settings.gauge);
    default:
        return ReadLabel(text, {countingRate, settings.wrap24Hours});
    }
}

Result<std::int64_t> ReadStrict(std::string_view text, const DisplaySettings& settings, const FrameRate& countingRate) {
    switch (settings.display) {
    case Display::kDecimal:
        return ReadClock(text, settings);
    case Display::kSamples:
        return ReadSamples(text);
    case Display::kSmpte:
    case Display::kSmpteFractional:
    case Display::kSmpteDropFrame:
    case Display::kFrames:
    case Display::kFramesDropFrame:
    case Display::kFeetAndFrames: {
        const Result<SignedCount> count = ReadFrameCountStrictly(text, settings, countingRate);
        if (!count)
            return count.error();
        return FirstSampleOfUnit(count->count, 1, countingRate, text, {TrimBlanks(text), {}, count->negative},
                                 settings.sampleRate);
    }
    case Display::kBeats:
        return ReadBeats(text, settings);
    case Display::kBarsAndBeats:
        return ReadBarsAndBeatsStrictly(text, settings);
    case Display::kSmpteCompact:
        return ReadCompact(text, settings);
    case Display::kMilliseconds:
        return ReadMilliseconds(text, settings);
    case Display::kSeconds:
        return ReadSeconds(text, settings);
    case Display::kReserved:
    default:
        return MakeError(ErrorCode::kBadSettings, "the reserved display has no text to read", text);
    }
}

} // namespace tavro::timecode::detail
