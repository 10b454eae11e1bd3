// Widths: the position's magnitude is 64-bit unsigned; the frame rate times
// 1000 and the sample rate times 1001 are 64-bit (below 2^41); the product of
// magnitude and rate and the frame count derived from it are 128-bit (below
// 2^104), so every frame count is exact for every input. Fields are written
// with their exact values, however many digits they need. The drop-frame frame
// count is formed in double precision and saturates at INT64_MAX.
#include "Utility/private/SmpteFormatting.h"

#include <type_traits>

#include "Utility/TimeConversionUtils.h"
#include "Utility/private/DropFrame.h"
#include "Utility/private/PreconditionReport.h"
#include "Utility/private/Saturate.h"
#include "Utility/private/TextWriter.h"
#include "Utility/private/WideArithmetic.h"

namespace tavro::utility {

namespace {

using detail::WriteChar;
using detail::WriteWideZeroPadded;
using detail::WriteZeroPadded;

// The host has always shown this count from this double formula, which at an
// exact frame boundary can come out one frame below the integer count.
std::uint64_t DropFrameCount(std::uint64_t inMagnitude, int inSampleRate, int inFrameRate) {
    const double unit = inFrameRate / 30.0;
    double x = inFrameRate * 600.0 / 1.001;
    x = x / (unit * 17982.0);
    x = x * static_cast<double>(inMagnitude);
    x = x / inSampleRate;
    x = x * 29.97;
    x = x * unit;
    return static_cast<std::uint64_t>(detail::TruncateToInteger<std::int64_t>(x));
}

// Frames of the position, and what the division leaves. The sample rates of
// almost every session, alone and times 1001 for the fractional frame rates,
// divide by constants, which the compiler turns into multiplications.
detail::WideQuotient CountFrames(std::uint64_t inMagnitude, std::uint64_t inNumerator, std::uint64_t inDenominator) {
    const unsigned __int128 product = static_cast<unsigned __int128>(inMagnitude) * inNumerator;
    switch (inDenominator) {
    case 44100:
        return detail::DivideWide(product, 44100);
    case 48000:
        return detail::DivideWide(product, 48000);
    case 96000:
        return detail::DivideWide(product, 96000);
    case 44100 * 1001:
        return detail::DivideWide(product, 44100 * 1001);
    case 48000 * 1001:
        return detail::DivideWide(product, 48000 * 1001);
    case 96000 * 1001:
        return detail::DivideWide(product, 96000 * 1001);
    default:
        return detail::DivideWide(product, inDenominator);
    }
}

template <class Count>
struct NonDropFields {
    Count hours;
    Count minutes;
    std::uint64_t seconds;
    std::uint64_t frames;
};

// Whole seconds first: hours, minutes and seconds then follow from divisions
// by constants, the same fields as dividing the frames by frames per hour and
// per minute. Each field is taken from the whole seconds directly, so that
// the three divisions do not wait for one another.
template <class Count>
[[gnu::always_inline]] inline NonDropFields<Count> SplitNonDropAt(Count inFrames, std::uint64_t inFps) {
    const Count totalSeconds = inFrames / inFps;
    return {totalSeconds / 3600, totalSeconds / 60 % 60, static_cast<std::uint64_t>(totalSeconds % 60),
            static_cast<std::uint64_t>(inFrames % inFps)};
}

// Count is std::uint64_t for every frame count that fits it, so that the
// fields of ordinary positions take single-word arithmetic, and the frame
// rates of almost every project divide by constants; only counts at absurd
// rates take unsigned __int128.
template <class Count>
NonDropFields<Count> SplitNonDrop(Count inFrames, std::uint64_t inFps) {
    if constexpr (std::is_same_v<Count, std::uint64_t>) {
        switch (inFps) {
        case 24:
            return SplitNonDropAt(inFrames, 24);
        case 25:
            return SplitNonDropAt(inFrames, 25);
        case 30:
            return SplitNonDropAt(inFrames, 30);
        case 50:
            return SplitNonDropAt(inFrames, 50);
        case 60:
            return SplitNonDropAt(inFrames, 60);
        }
    }
    return SplitNonDropAt(inFrames, inFps);
}

template <class Text>
void WriteDropFrameTimecode(Text& ioText, const detail::DropFrameFields& inFields) {
    WriteWideZeroPadded(ioText, inFields.hours, 2);
    WriteChar(ioText, L';');
    WriteZeroPadded(ioText, inFields.minutes, 2);
    WriteChar(ioText, L';');
    WriteZeroPadded(ioText, inFields.seconds, 2);
    WriteChar(ioText, L';');
    WriteZeroPadded(ioText, inFields.frames, 2);
}

template <class Text, class Count>
void WriteField(Text& ioText, Count inValue, int inWidth = 0) {
    if constexpr (std::is_same_v<Count, std::uint64_t>)
        WriteZeroPadded(ioText, inValue, inWidth);
    else
        WriteWideZeroPadded(ioText, inValue, inWidth);
}

template <class Text, class Count>
void WriteNonDropTimecode(Text& ioText, const NonDropFields<Count>& inFields, std::uint64_t inLeftover,
                          std::uint64_t inDenominator, int inFramesWidth, const detail::TimecodeStyle& inStyle) {
    Count hours = inFields.hours;
    // invariant: hours × 60 + minutes fits Count, as hours < Count's maximum
    // / 3600.
    Count minutes = inFields.minutes;
    const std::uint64_t seconds = inFields.seconds;
    if (inStyle.foldHoursIntoMinutes) {
        minutes += hours * 60;
        hours = 0;
    }
    const bool trim = inStyle.trimLeadingZeroFields;

    const bool writeHours = !inStyle.foldHoursIntoMinutes && (hours != 0 || !trim);
    if (writeHours) {
        WriteField(ioText, hours, 2);
        WriteChar(ioText, L':');
    }
    // Once trimming has left out the fields above, the first field written is
    // not padded.
    if (!trim || writeHours) {
        WriteField(ioText, minutes, 2);
        WriteChar(ioText, L':');
    } else if (minutes != 0) {
        WriteField(ioText, minutes);
        WriteChar(ioText, L':');
    }
    const bool aboveSecondsShown = hours != 0 || minutes != 0 || !trim;
    if (inStyle.omitFrames) {
        WriteZeroPadded(ioText, seconds, 2);
        return;
    }
    if (aboveSecondsShown) {
        WriteZeroPadded(ioText, seconds, 2);
        WriteChar(ioText, L':');
    } else if (seconds != 0) {
        WriteZeroPadded(ioText, seconds);
        WriteChar(ioText, L':');
    }
    const bool framesLead = !aboveSecondsShown && seconds == 0;
    WriteZeroPadded(ioText, inFields.frames, framesLead ? 0 : inFramesWidth);
    if (inStyle.showSubframes) {
        // The hundredths of the whole count, from the remainder of the frame
        // division; inLeftover < inDenominator < 2^41 keeps the product within
        // 64 bits.
        WriteChar(ioText, L'.');
        WriteZeroPadded(ioText, inLeftover * 100 / inDenominator, 2);
    }
}

// A "-" for a negative position, then inWrite's text, written in place.
template <class Write>
void WriteWithSign(WideString& outTimecode, bool inNegative, const Write& inWrite) {
    detail::WriteInPlace(outTimecode, [&](auto& text) {
        if (inNegative)
            WriteChar(text, L'-');
        inWrite(text);
    });
}

} // namespace

namespace detail {

bool WriteTimecode(WideString& outTimecode, std::int64_t inSamples, int inSampleRate, int inFrameRate,
                   const TimecodeStyle& inStyle) {
    // Negative rates are outside the design; they answer as the rate 0 does.
    if (inSampleRate <= 0) {
        outTimecode.assign(1, L'0');
        return true;
    }
    // Drop-frame numbering drops frames in units of 30 frames per second, so
    // slower rates have no drop-frame text.
    if (inFrameRate <= 0 || (inStyle.dropFrame && inFrameRate < 30)) {
        outTimecode.clear();
        return false;
    }

    const std::uint64_t magnitude = Magnitude(inSamples);
    const bool negative = inSamples < 0;
    const bool fractional = inStyle.dropFrame || inStyle.fractionalNonDrop;
    const std::uint64_t numerator = static_cast<std::uint64_t>(inFrameRate) * (fractional ? 1000 : 1);
    const std::uint64_t denominator = static_cast<std::uint64_t>(inSampleRate) * (fractional ? 1001 : 1);
    // Named, not bound, so that the writers' lambdas can capture them.
    const detail::WideQuotient division = CountFrames(magnitude, numerator, denominator);
    const unsigned __int128 frames = division.quotient;
    const std::uint64_t leftover = division.remainder;

    if (inStyle.dropFrame && inStyle.framesOnly) {
        const std::uint64_t count = DropFrameCount(magnitude, inSampleRate, inFrameRate);
        WriteWithSign(outTimecode, negative, [count](auto& text) { WriteZeroPadded(text, count); });
    } else if (inStyle.dropFrame) {
        const DropFrameFields fields = SplitDropFrame(frames, static_cast<std::uint64_t>(inFrameRate / 30));
        WriteWithSign(outTimecode, negative, [&fields](auto& text) { WriteDropFrameTimecode(text, fields); });
    } else if (inStyle.framesOnly) {
        WriteWithSign(outTimecode, negative, [frames](auto& text) { WriteWideZeroPadded(text, frames); });
    } else {
        const auto fps = static_cast<std::uint64_t>(inFrameRate);
        const int framesWidth = CountFieldWidth(inFrameRate);
        const auto write = [&](const auto& fields) {
            WriteWithSign(outTimecode, negative, [&](auto& text) {
                WriteNonDropTimecode(text, fields, leftover, denominator, framesWidth, inStyle);
            });
        };
        if (frames <= UINT64_MAX)
            write(SplitNonDrop(static_cast<std::uint64_t>(frames), fps));
        else
            write(SplitNonDrop(frames, fps));
    }
    return true;
}

} // namespace detail

bool ConvertSamplesToTimecode(WideString& outTimecode, std::int64_t inSamples, int inSampleRate, int inFrameRate,
                              bool inDropFrame, bool inFractionalNonDrop, bool inFramesOnly, bool inOmitFrames,
                              bool inTrimLeadingZeroFields, bool inShowSubframes, bool inFoldHoursIntoMinutes) {
    if (inDropFrame && inFractionalNonDrop) {
        static bool sBothFractionalFlagsSilenced = false;
        detail::ReportPrecondition(sBothFractionalFlagsSilenced, "false", "ConvertSamplesToTimecode programmer error!",
                                   755, "tavro::utility::ConvertSamplesToTimecode");
        return false;
    }
    const detail::TimecodeStyle style{inDropFrame,           inFractionalNonDrop,     inFramesOnly,
                                      inOmitFrames,          inTrimLeadingZeroFields, inShowSubframes,
                                      inFoldHoursIntoMinutes};
    return detail::WriteTimecode(outTimecode, inSamples, inSampleRate, inFrameRate, style);
}

} // namespace tavro::utility
