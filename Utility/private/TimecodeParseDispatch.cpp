// Positions are int64 sample counts. Clock-time values (seconds,
// milliseconds, beats) are doubles built from the 32-bit fields of the field
// reader; each becomes an int64 through the saturating conversion, so a NaN
// gives 0 and values beyond the 64-bit range give its nearest limit.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Utility/private/LeadingNumber.h"
#include "Utility/TimeConversionUtils.h"
#include "Utility/private/PreconditionReport.h"
#include "Utility/private/Saturate.h"
#include "Utility/private/TimecodeFields.h"

namespace tavro::utility {

namespace {

constexpr const char* kFunctionName = "tavro::utility::ConvertTimecodeToSamples";
// The milliseconds display writes at most "-1.23457e+15"; longer text is
// not its exponent form (and the core reader would take the heap for it).
constexpr std::size_t kLongestExponentText = 32;

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::size_t SkipDigits(std::wstring_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

// The whole fields one place to the right of timecode: frames hold seconds,
// seconds minutes, minutes hours.
double ReadClockValue(const WideString& text) {
    int unused, hours, minutes, seconds, numerator, denominator;
    detail::ParseTimecodeFields(text, unused, hours, minutes, seconds, numerator, denominator);
    return static_cast<double>(numerator) / denominator + seconds + minutes * 60.0 + hours * 3600.0;
}

// The milliseconds display switches to exponent form from 10^6 ms on
// ("3.6e+06"): an optional "-", digits, an optional "." and digits, "e", an
// optional sign and digits, and nothing else. Like everywhere else in the
// readers, the "-" does not make the value negative.
std::optional<double> ReadExponentForm(std::wstring_view text) {
    if (text.size() > kLongestExponentText)
        return std::nullopt;
    std::size_t start = !text.empty() && text[0] == L'-' ? 1 : 0;
    std::size_t i = SkipDigits(text, start);
    if (i == start)
        return std::nullopt;
    if (i < text.size() && text[i] == L'.') {
        const std::size_t fraction = i + 1;
        i = SkipDigits(text, fraction);
        if (i == fraction)
            return std::nullopt;
    }
    if (i == text.size() || (text[i] != L'e' && text[i] != L'E'))
        return std::nullopt;
    ++i;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        ++i;
    const std::size_t exponent = i;
    if (SkipDigits(text, exponent) != text.size() || exponent == text.size())
        return std::nullopt;
    return detail::ReadLeadingNumber<double>(text.substr(start));
}

double ReadMilliseconds(const WideString& text) {
    if (const std::optional<double> exponentForm = ReadExponentForm(text))
        return *exponentForm;
    return ReadClockValue(text);
}

} // namespace

bool ConvertTimecodeToSamples(std::int64_t& outSamples, const WideString& inTimecode, TimecodeFormat inFormat,
                              int inSampleRate, int inFrameRate, BeatInfo* inBeatInfo, bool inIsDuration) {
    if (inTimecode.empty()) {
        outSamples = -1;
        return true;
    }
    switch (static_cast<unsigned>(inFormat)) {
    case kTimecodeFormat_Decimal:
        outSamples = detail::TruncateToInteger<std::int64_t>(ReadClockValue(inTimecode) * inSampleRate + 0.5);
        return true;
    case kTimecodeFormat_Milliseconds:
        outSamples =
            detail::TruncateToInteger<std::int64_t>(ReadMilliseconds(inTimecode) * inSampleRate / 1000.0 + 0.5);
        return true;
    case kTimecodeFormat_Beats: {
        static bool sBeatsReportSilenced = false;
        if (inBeatInfo == nullptr) {
            detail::ReportPrecondition(sBeatsReportSilenced, "inBeatInfo", "programmer error!", 372, kFunctionName);
            return false;
        }
        outSamples = detail::TruncateToInteger<std::int64_t>(
            inSampleRate * 60.0 / inBeatInfo->dTempo * ReadClockValue(inTimecode) + 0.5);
        return true;
    }
    case kTimecodeFormat_Samples: {
        // Text without a number is position 0, not whatever was there before.
        outSamples = detail::ReadLeadingNumber<std::int64_t>(inTimecode);
        return true;
    }
    case kTimecodeFormat_SMPTE:
    case kTimecodeFormat_Frames:
    case kTimecodeFormat_SMPTECompactSubframes:
        return ConvertTimecodeToSamples(outSamples, inTimecode, inSampleRate, inFrameRate, false, false);
    case kTimecodeFormat_SMPTEFractionalNonDrop:
    case kTimecodeFormat_SMPTEFractionalNonDropAlt1:
    case kTimecodeFormat_SMPTEFractionalNonDropAlt2:
        return ConvertTimecodeToSamples(outSamples, inTimecode, inSampleRate, inFrameRate, true, false);
    case kTimecodeFormat_SMPTEDropFrame:
    case kTimecodeFormat_FramesDropFrame:
    case kTimecodeFormat_SMPTEDropFrameAlt:
        return ConvertTimecodeToSamples(outSamples, inTimecode, inSampleRate, inFrameRate, true, true);
    case kTimecodeFormat_BarsAndBeats: {
        static bool sBarsAndBeatsReportSilenced = false;
        if (inBeatInfo == nullptr) {
            detail::ReportPrecondition(sBarsAndBeatsReportSilenced, "inBeatInfo", "programmer error!", 327,
                                       kFunctionName);
            return false;
        }
        outSamples = ConvertBarsAndBeatsToSamples(inTimecode, inSampleRate, *inBeatInfo, inIsDuration);
        return true;
    }
    default:
        // kTimecodeFormat_Reserved, and every value outside the enumeration.
        outSamples = 0;
        return true;
    }
}

} // namespace tavro::utility
