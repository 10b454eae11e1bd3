// Widths: the position's magnitude, its whole seconds, minutes and hours are
// 64-bit unsigned and exact for every input; the remainder below one second is
// below the 32-bit sample rate. Beats are counted in double precision; whole
// beats beyond the 64-bit range saturate at INT64_MAX.
#include <cmath>

#include "Utility/TimeConversionUtils.h"
#include "Utility/private/Saturate.h"
#include "Utility/private/TextWriter.h"
#include "Utility/private/WideArithmetic.h"

namespace tavro::utility {

using detail::TextBuffer;
using detail::WriteChar;
using detail::WriteZeroPadded;

void ConvertSamplesToDecimalTimecode(WideString& outTimecode, std::int64_t inSamples, int inSampleRate,
                                     bool inOmitFraction) {
    // Negative rates are outside the design; they answer as the rate 0 does.
    if (inSampleRate <= 0) {
        outTimecode.assign(1, L'0');
        return;
    }
    const auto sampleRate = static_cast<std::uint64_t>(inSampleRate);
    const std::uint64_t magnitude = detail::Magnitude(inSamples);
    const std::uint64_t seconds = magnitude / sampleRate;
    const std::uint64_t remainder = magnitude - seconds * sampleRate;
    const std::uint64_t minutes = seconds / 60;

    TextBuffer text;
    if (minutes >= 60) {
        if (inSamples < 0)
            WriteChar(text, L'-');
        WriteZeroPadded(text, minutes / 60);
        WriteChar(text, L':');
        WriteZeroPadded(text, minutes % 60, 2);
    } else {
        // A sign field of three characters keeps the short form aligned with
        // the hours form in a column of displays.
        detail::WriteSpacePadded(text, inSamples < 0 ? L"-" : L"", 3);
        WriteZeroPadded(text, minutes);
    }
    WriteChar(text, L':');
    WriteZeroPadded(text, seconds % 60, 2);
    if (!inOmitFraction) {
        WriteChar(text, L'.');
        // From ten hours on the display has room for hundredths only.
        if (minutes >= 600) {
            WriteZeroPadded(text, remainder * 100 / sampleRate, 2);
        } else {
            // Half a sample, not half a millisecond: the milliseconds are
            // those of the middle of the sample, truncated, so one sample
            // before a whole second shows ".999".
            const double milliseconds = (static_cast<double>(remainder) + 0.5) * 1000.0 / inSampleRate;
            WriteZeroPadded(text, static_cast<std::uint64_t>(detail::TruncateToInteger<std::int64_t>(milliseconds)), 3);
        }
    }
    detail::AssignTo(outTimecode, text);
}

void ConvertSamplesToBeats(WideString& outTimecode, std::int64_t inSamples, int inSampleRate, double inTempo) {
    if (inSampleRate <= 0 || !std::isfinite(inTempo) || inTempo <= 0) {
        outTimecode.assign(1, L'0');
        return;
    }
    const double samplesPerBeat = inSampleRate * 60.0 / inTempo;
    // The magnitude is rounded, so that a negative position reads as its
    // positive counterpart behind one "-"; adding half a thousandth rounds to
    // the nearest thousandth, halves away from zero.
    const double beats = static_cast<double>(detail::Magnitude(inSamples)) / samplesPerBeat + 0.0005;
    const auto wholeBeats = static_cast<std::uint64_t>(detail::TruncateToInteger<std::int64_t>(beats));
    const auto thousandths =
        static_cast<std::uint64_t>(detail::TruncateToInteger<std::int64_t>(detail::FractionOf(beats) * 1000.0));

    TextBuffer text;
    if (inSamples < 0)
        WriteChar(text, L'-');
    WriteZeroPadded(text, wholeBeats);
    WriteChar(text, L'.');
    WriteZeroPadded(text, thousandths, 3);
    detail::AssignTo(outTimecode, text);
}

} // namespace tavro::utility
