// The strict readers: each checks a text against its display's forms, then
// computes the position exactly. Fields are 64-bit digit runs (longer runs
// are kOutOfRange); positions are formed in 128 bits and narrowed once.
//
// A negative text "-T" of a truncating display is read as the sample nearest
// 0 that shows it: those displays show -s as "-" and the text of s, so that
// is -max(first sample of T, 1). The rounding displays read "-T" as the
// sample nearest the negative value (for milliseconds, whose display rounds
// negative values a tenth up, the value a tenth below the one shown).
#include <cmath>
#include <optional>
#include <span>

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
        return MakeError(ErrorCode::kEmptyText, "no " + std::string(what) + " given", text);
    s.body = s.trimmed;
    if (s.body.front() == '-') {
        s.negative = true;
        s.body.remove_prefix(1);
    }
    return s;
}

Error Stray(std::string_view text, const SignedText& s, std::size_t at, std::string_view form) {
    return MakeError(ErrorCode::kStrayCharacter,
                     "stray character '" + Quote(s.body.substr(at, 1)) + "' in " + Quote(s.trimmed) + ": expected " +
                         std::string(form),
                     text);
}

Error BeyondRange(std::string_view text, const SignedText& s) {
    return MakeError(ErrorCode::kOutOfRange, Quote(s.trimmed) + " is beyond the range of a 64-bit sample position",
                     text);
}

// A magnitude's position with the sign applied (see the top of the file).
Result<std::int64_t> Signed(Int128 magnitude, bool shownAsMagnitude, std::string_view text, const SignedText& s) {
    if (s.negative)
        magnitude = -(shownAsMagnitude && magnitude < 1 ? Int128{1} : magnitude);
    const std::optional<std::int64_t> narrow = To64(magnitude);
    if (!narrow)
        return BeyondRange(text, s);
    return *narrow;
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
    return Signed(Int128{run.value}, false, text, *s);
}

Result<std::int64_t> FirstSampleOfCount(std::uint64_t count, const FrameRate& rate, std::string_view text,
                                        const SignedText& s, int sampleRate) {
    if (count > static_cast<std::uint64_t>(INT64_MAX))
        return BeyondRange(text, s);
    return Signed(FirstSampleOfFrame(static_cast<std::int64_t>(count), sampleRate, rate), true, text, s);
}

Result<std::int64_t> ReadFrameCount(std::string_view text, const DisplaySettings& settings, const FrameRate& rate) {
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
    if (run.overflow)
        return BeyondRange(text, *s);
    return FirstSampleOfCount(run.value, rate, text, *s, settings.sampleRate);
}

Result<std::int64_t> ReadSmpte(std::string_view text, const DisplaySettings& settings, const FrameRate& rate) {
    const Result<SignedCount> label = ReadLabel(text, {rate, settings.wrap24Hours});
    if (!label)
        return label.error();
    const SignedText s{TrimBlanks(text), {}, label->negative};
    return Signed(FirstSampleOfFrame(static_cast<std::int64_t>(label->count), settings.sampleRate, rate), true, text,
                  s);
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
std::optional<Error> MinuteOrSecondOutOfRange(std::uint64_t minutes, std::uint64_t seconds, std::string_view text) {
    if (minutes >= 60)
        return MakeError(ErrorCode::kFieldOutOfRange,
                         "minute " + std::to_string(minutes) + " does not exist (minutes run 0 to 59)", text);
    if (seconds >= 60)
        return MakeError(ErrorCode::kFieldOutOfRange,
                         "second " + std::to_string(seconds) + " does not exist (seconds run 0 to 59)", text);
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
    if (const std::optional<Error> wrong = MinuteOrSecondOutOfRange(hms[1], hms[2], text))
        return *wrong;
    if (frames >= nominal)
        return MakeError(ErrorCode::kFieldOutOfRange,
                         "frame " + std::to_string(frames) + " does not exist at " + RateName(rate) +
                             " (frames run 0 to " + std::to_string(nominal - 1) + ")",
                         text);
    const Int128 total = ((Int128{hms[0]} * 60 + hms[1]) * 60 + hms[2]) * nominal + frames;
    if (total > INT64_MAX)
        return BeyondRange(text, *s);
    // The display shows hundredths h when samples × num reaches
    // frames × den + h × den / 100, den = sampleRate × the rate's denominator.
    const Int128 den = Int128{settings.sampleRate} * rate.Denominator();
    const Int128 reach = total * den + CeilDivide(Int128{read->fraction} * den, 100);
    return Signed(CeilDivide(reach, rate.Numerator()), true, text, *s);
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
    if (const std::optional<Error> wrong = MinuteOrSecondOutOfRange(minutes, seconds, text))
        return *wrong;
    const Int128 sampleRate = settings.sampleRate;
    const Int128 wholeSeconds = (Int128{hours} * 60 + minutes) * 60 + seconds;
    Int128 within;
    if (wholeSeconds >= 36000) {
        // Hundredths, truncated from the sample's offset in its second.
        within = CeilDivide(CeilDivide(thousandths, 10) * sampleRate, 100);
    } else {
        // Milliseconds of the middle of the sample, truncated:
        // (2r + 1) × 500 >= ms × sampleRate.
        within = CeilDivide(CeilDivide(Int128{thousandths} * sampleRate, 500) - 1, 2);
        if (within < 0)
            within = 0;
    }
    return Signed(wholeSeconds * sampleRate + within, true, text, *s);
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
    if (s->negative)
        tenthsTimesUnit += unit;
    // samples = tenths × sampleRate / 10000, to the nearest.
    const Int128 sampleRate = settings.sampleRate;
    const Int128 limit = Int128{1} << 100;
    // invariant: tenthsTimesUnit < 10^28, so its product with a sample rate fits.
    if (tenthsTimesUnit / unit > limit / sampleRate)
        return BeyondRange(text, *s);
    return Signed(NearestDivide(tenthsTimesUnit * sampleRate, unit * 10000), false, text, *s);
}

// Beats at the tempo, nearest sample.
Result<std::int64_t> ReadBeats(std::string_view text, const DisplaySettings& settings) {
    const Result<SignedText> s = SplitSign(text, "beats");
    if (!s)
        return s.error();
    const Result<Decimal> d = ReadDecimal(text, *s, false, "beats such as 41.667");
    if (!d)
        return d.error();
    if (TooLong(*d))
        return BeyondRange(text, *s);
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
    // The display rounds the magnitude, so "-0.000" is shown by -1, not by 0.
    return Signed(static_cast<Int128>(samples), true, text, *s);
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
    return Signed(NearestDivide(scaled * settings.sampleRate, unit), false, text, *s);
}

// feet "+" frames, as many frames a foot as that foot of the gauge has.
Result<std::int64_t> ReadFeetAndFrames(std::string_view text, const DisplaySettings& settings) {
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
                         "frame " + std::string(body.substr(start)) + " does not exist in a foot of " +
                             GaugeDescription(settings.gauge),
                         text);
    if (feet.overflow)
        return BeyondRange(text, *s);
    const Result<std::uint64_t> count = JoinFootage(feet.value, frames.value, settings.gauge, text);
    if (!count)
        return count.error().code == ErrorCode::kOutOfRange ? BeyondRange(text, *s) : count.error();
    return FirstSampleOfCount(*count, settings.frameRate, text, *s, settings.sampleRate);
}

} // namespace

Result<std::int64_t> ReadStrict(std::string_view text, const DisplaySettings& settings, const FrameRate& countingRate) {
    switch (settings.display) {
    case Display::kDecimal:
        return ReadClock(text, settings);
    case Display::kSamples:
        return ReadSamples(text);
    case Display::kSmpte:
    case Display::kSmpteFractional:
    case Display::kSmpteDropFrame:
        return ReadSmpte(text, settings, countingRate);
    case Display::kBeats:
        return ReadBeats(text, settings);
    case Display::kBarsAndBeats:
        return ReadBarsAndBeatsStrictly(text, settings);
    case Display::kFrames:
    case Display::kFramesDropFrame:
        return ReadFrameCount(text, settings, countingRate);
    case Display::kSmpteCompact:
        return ReadCompact(text, settings);
    case Display::kMilliseconds:
        return ReadMilliseconds(text, settings);
    case Display::kFeetAndFrames:
        return ReadFeetAndFrames(text, settings);
    case Display::kSeconds:
        return ReadSeconds(text, settings);
    case Display::kReserved:
    default:
        return MakeError(ErrorCode::kBadSettings, "the reserved display has no text to read", text);
    }
}

} // namespace tavro::timecode::detail
