// Readers of the clock-time, milliseconds, beats and sample-count displays.
// Clock time is whole seconds (below 2^75 from 64-bit fields) times the rate
// plus the fraction's share, in 128 bits, saturated to 64. Milliseconds and
// beats are doubles built from the 64-bit fields of the field reader; each
// becomes an int64 through the saturating conversion.
#include "TimeMath/Clock.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "TimeMath/LeadingNumber.h"
#include "TimeMath/TimecodeFields.h"

namespace tavro::timemath {

namespace {

constexpr auto kHundredthsFromSeconds = static_cast<std::int64_t>(kClockHundredthsFromSeconds);

// The milliseconds display writes at most "-1.23457e+15"; longer text is
// not its exponent form.
constexpr std::size_t kLongestExponentText = 32;

template <class CharT>
std::size_t SkipDigits(std::basic_string_view<CharT> text, std::size_t i) {
    while (i < text.size() && IsAsciiDigit(text[i]))
        ++i;
    return i;
}

// The whole fields one place to the right of timecode: frames hold seconds,
// seconds minutes, minutes hours.
template <class CharT>
double ReadClockValue(std::basic_string_view<CharT> text) {
    const TimecodeFields f = ReadTimecodeFields(text);
    return static_cast<double>(f.numerator) / f.denominator + static_cast<double>(f.frames) +
           static_cast<double>(f.seconds) * 60.0 + static_cast<double>(f.minutes) * 3600.0;
}

// The milliseconds display switches to exponent form from 10^6 ms on
// ("3.6e+06"): an optional "-", digits, an optional "." and digits, "e", an
// optional sign and digits, and nothing else. Like everywhere else in the
// readers, the "-" does not make the value negative.
template <class CharT>
std::optional<double> ReadExponentForm(std::basic_string_view<CharT> text) {
    if (text.size() > kLongestExponentText)
        return std::nullopt;
    const std::size_t start = !text.empty() && text[0] == CharT('-') ? 1 : 0;
    std::size_t i = SkipDigits(text, start);
    if (i == start)
        return std::nullopt;
    if (i < text.size() && text[i] == CharT('.')) {
        const std::size_t fraction = i + 1;
        i = SkipDigits(text, fraction);
        if (i == fraction)
            return std::nullopt;
    }
    if (i == text.size() || (text[i] != CharT('e') && text[i] != CharT('E')))
        return std::nullopt;
    ++i;
    if (i < text.size() && (text[i] == CharT('+') || text[i] == CharT('-')))
        ++i;
    const std::size_t exponent = i;
    if (SkipDigits(text, exponent) != text.size() || exponent == text.size())
        return std::nullopt;
    return ReadLeadingDouble(text.substr(start));
}

} // namespace

template <class CharT>
std::int64_t ReadSampleCount(std::basic_string_view<CharT> inText) {
    return ReadLeadingInteger<std::int64_t>(inText);
}

template <class CharT>
std::int64_t ReadDecimalTimecode(std::basic_string_view<CharT> inText, int inSampleRate) {
    // Negative rates are outside the design; they are read as they always
    // have been, from the double value.
    if (inSampleRate <= 0)
        return TruncateToInteger<std::int64_t>(ReadClockValue(inText) * inSampleRate + 0.5);
    const TimecodeFields f = ReadTimecodeFields(inText);
    // invariant: twice the fraction's numerator times the rate stays below
    // 2^62, and twice its denominator below 2^31.
    const std::int64_t twiceFraction = 2 * std::int64_t{f.numerator} * inSampleRate;
    const std::int64_t twiceDenominator = 2 * std::int64_t{f.denominator};
    // From ten hours on the display truncates the exact hundredths, so the
    // text's first sample is its value rounded up; below, it truncates the
    // milliseconds of the middle of a sample, which moves that first sample
    // half a sample earlier.
    const auto withinSecond = [&](bool inHundredths) -> std::int64_t {
        const std::int64_t numerator = inHundredths ? twiceFraction : twiceFraction - f.denominator;
        // Rounded up; the numerator is at least -denominator, so a negative
        // one rounds to 0.
        return numerator <= 0 ? 0 : (numerator + twiceDenominator - 1) / twiceDenominator;
    };
    // Typed times fit one 64-bit word: fields up to INT32_MAX / 3600 keep the
    // whole seconds below 2^32 and their samples below 2^63.
    if ((f.minutes | f.seconds | f.frames) <= INT32_MAX / 3600) {
        const std::int64_t wholeSeconds = f.minutes * 3600 + f.seconds * 60 + f.frames;
        return wholeSeconds * inSampleRate + withinSecond(wholeSeconds >= kHundredthsFromSeconds);
    }
    // invariant: fields below 2^63 keep the whole seconds below 2^75 and
    // their samples below 2^106.
    using Wide = __int128;
    const Wide wholeSeconds = Wide{f.minutes} * 3600 + Wide{f.seconds} * 60 + f.frames;
    return SaturateTo64(wholeSeconds * inSampleRate + withinSecond(wholeSeconds >= kHundredthsFromSeconds));
}

template <class CharT>
std::int64_t ReadMilliseconds(std::basic_string_view<CharT> inText, int inSampleRate) {
    const std::optional<double> exponentForm = ReadExponentForm(inText);
    const double milliseconds = exponentForm ? *exponentForm : ReadClockValue(inText);
    return TruncateToInteger<std::int64_t>(milliseconds * inSampleRate / 1000.0 + 0.5);
}

template <class CharT>
std::int64_t ReadBeats(std::basic_string_view<CharT> inText, int inSampleRate, double inTempo) {
    const TimecodeFields f = ReadTimecodeFields(inText);
    const double value = static_cast<double>(f.numerator) / f.denominator + static_cast<double>(f.frames) +
                         static_cast<double>(f.seconds) * 60.0 + static_cast<double>(f.minutes) * 3600.0;
    const double exact = inSampleRate * 60.0 / inTempo * value;
    const std::int64_t nearest = TruncateToInteger<std::int64_t>(exact + 0.5);
    // Only the display's own form, whole beats and thousandths, is shown by
    // some sample.
    const bool displayable = f.seconds == 0 && f.minutes == 0 && 1000 % f.denominator == 0 && inSampleRate > 0 &&
                             std::isfinite(inTempo) && inTempo > 0 && nearest > 0 && nearest < INT64_MAX;
    if (!displayable)
        return nearest;
    const BeatsFields text{
        static_cast<std::uint64_t>(f.frames),
        static_cast<std::uint64_t>(f.numerator) * (1000 / static_cast<std::uint64_t>(f.denominator))};
    const auto shows = [&](std::int64_t inSample) {
        const BeatsFields shown = BeatsOf(static_cast<std::uint64_t>(inSample), inSampleRate, inTempo);
        return shown.wholeBeats == text.wholeBeats && shown.thousandths == text.thousandths;
    };
    if (shows(nearest))
        return nearest;
    // The neighbour nearer to the value first.
    const std::int64_t step = static_cast<double>(nearest) < exact ? 1 : -1;
    for (const std::int64_t candidate : {nearest + step, nearest - step})
        if (shows(candidate))
            return candidate;
    return nearest;
}

template std::int64_t ReadSampleCount(std::basic_string_view<char>);
template std::int64_t ReadSampleCount(std::basic_string_view<wchar_t>);
template std::int64_t ReadDecimalTimecode(std::basic_string_view<char>, int);
template std::int64_t ReadDecimalTimecode(std::basic_string_view<wchar_t>, int);
template std::int64_t ReadMilliseconds(std::basic_string_view<char>, int);
template std::int64_t ReadMilliseconds(std::basic_string_view<wchar_t>, int);
template std::int64_t ReadBeats(std::basic_string_view<char>, int, double);
template std::int64_t ReadBeats(std::basic_string_view<wchar_t>, int, double);

} // namespace tavro::timemath
