// Widths: the position's magnitude is 64-bit unsigned; the frame rate times
// 1000 and the sample rate times 1001 are 64-bit (below 2^41); the product of
// magnitude and rate and the frame count derived from it are 128-bit (below
// 2^104), so every frame count is exact for every input. Fields are written
// with their exact values, however many digits they need. The drop-frame frame
// count is formed in double precision and saturates at INT64_MAX.
#include <type_traits>

#include "Utility/TimeConversionUtils.h"
#include "Utility/private/DropFrame.h"
#include "Utility/private/PreconditionReport.h"
#include "Utility/private/Saturate.h"
#include "Utility/private/TextWriter.h"
#include "Utility/private/WideArithmetic.h"

namespace tavro::utility {

namespace {

using detail::TextBuffer;
using detail::WriteChar;
using detail::WriteWideZeroPadded;
using detail::WriteZeroPadded;

struct NonDropLayout {
    bool omitFrames;
    bool trimLeadingZeroFields;
    bool showSubframes;
    bool foldHoursIntoMinutes;
};

// The host has always shown this count from this double formula, which at an
// exact frame boundary can come out one frame below the integer count.
void WriteDropFrameCount(TextBuffer& ioText, std::uint64_t inMagnitude, int inSampleRate, int inFrameRate) {
    const double unit = inFrameRate / 30.0;
    double x = inFrameRate * 600.0 / 1.001;
    x = x / (unit * 17982.0);
    x = x * static_cast<double>(inMagnitude);
    x = x / inSampleRate;
    x = x * 29.97;
    x = x * unit;
    WriteZeroPadded(ioText, static_cast<std::uint64_t>(detail::TruncateToInteger<std::int64_t>(x)));
}

void WriteDropFrameTimecode(TextBuffer& ioText, unsigned __int128 inFrames, int inFrameRate) {
    const detail::DropFrameFields fields = detail::SplitDropFrame(inFrames, static_cast<std::uint64_t>(inFrameRate / 30));
    WriteWideZeroPadded(ioText, fields.hours, 2);
    WriteChar(ioText, L';');
    WriteZeroPadded(ioText, fields.minutes, 2);
    WriteChar(ioText, L';');
    WriteZeroPadded(ioText, fields.seconds, 2);
    WriteChar(ioText, L';');
    WriteZeroPadded(ioText, fields.frames, 2);
}

template <class Count>
void WriteField(TextBuffer& ioText, Count inValue, int inWidth = 0) {
    if constexpr (std::is_same_v<Count, std::uint64_t>)
        WriteZeroPadded(ioText, inValue, inWidth);
    else
        WriteWideZeroPadded(ioText, inValue, inWidth);
}

// Count is std::uint64_t for every frame count that fits it, so that the
// fields of ordinary positions take single-word arithmetic; only counts at
// absurd rates take unsigned __int128.
template <class Count>
void WriteNonDropTimecode(TextBuffer& ioText, Count inFrames, std::uint64_t inLeftover,
                          std::uint64_t inDenominator, int inFrameRate, const NonDropLayout& inLayout) {
    // Whole seconds first: hours and minutes then follow from divisions by
    // constants, the same fields as dividing the frames by frames per hour
    // and per minute.
    const auto fps = static_cast<std::uint64_t>(inFrameRate);
    const Count totalSeconds = inFrames / fps;
    const auto frames = static_cast<std::uint64_t>(inFrames % fps);
    Count hours = totalSeconds / 3600;
    const auto secondOfHour = static_cast<std::uint64_t>(totalSeconds % 3600);
    // invariant: hours × 60 + minutes fits Count, as hours < Count's maximum
    // / 3600.
    Count minutes = secondOfHour / 60;
    const std::uint64_t seconds = secondOfHour % 60;
    if (inLayout.foldHoursIntoMinutes) {
        minutes += hours * 60;
        hours = 0;
    }
    const bool trim = inLayout.trimLeadingZeroFields;

    const bool writeHours = !inLayout.foldHoursIntoMinutes && (hours != 0 || !trim);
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
    if (inLayout.omitFrames) {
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
    WriteZeroPadded(ioText, frames, framesLead ? 0 : detail::CountFieldWidth(inFrameRate));
    if (inLayout.showSubframes) {
        // The hundredths of the whole count, from the remainder of the frame
        // division; inLeftover < inDenominator < 2^41 keeps the product within
        // 64 bits.
        WriteChar(ioText, L'.');
        WriteZeroPadded(ioText, inLeftover * 100 / inDenominator, 2);
    }
}

} // namespace

bool ConvertSamplesToTimecode(WideString& outTimecode, std::int64_t inSamples, int inSampleRate, int inFrameRate,
                              bool inDropFrame, bool inFractionalNonDrop, bool inFramesOnly, bool inOmitFrames,
                              bool inTrimLeadingZeroFields, bool inShowSubframes, bool inFoldHoursIntoMinutes) {
    if (inDropFrame && inFractionalNonDrop) {
        static bool sBothFractionalFlagsSilenced = false;
        detail::ReportPrecondition(sBothFractionalFlagsSilenced, "false", "ConvertSamplesToTimecode programmer error!",
                                   755, "tavro::utility::ConvertSamplesToTimecode");
        return false;
    }
    // Negative rates are outside the design; they answer as the rate 0 does.
    if (inSampleRate <= 0) {
        outTimecode.assign(1, L'0');
        return true;
    }
    // Drop-frame numbering drops frames in units of 30 frames per second, so
    // slower rates have no drop-frame text.
    if (inFrameRate <= 0 || (inDropFrame && inFrameRate < 30)) {
        outTimecode.clear();
        return false;
    }

    const std::uint64_t magnitude = detail::Magnitude(inSamples);
    const bool fractional = inDropFrame || inFractionalNonDrop;
    const std::uint64_t numerator = static_cast<std::uint64_t>(inFrameRate) * (fractional ? 1000 : 1);
    const std::uint64_t denominator = static_cast<std::uint64_t>(inSampleRate) * (fractional ? 1001 : 1);
    const auto [frames, leftover] =
        detail::DivideWide(static_cast<unsigned __int128>(magnitude) * numerator, denominator);

    TextBuffer text;
    if (inSamples < 0)
        WriteChar(text, L'-');
    if (inDropFrame && inFramesOnly) {
        WriteDropFrameCount(text, magnitude, inSampleRate, inFrameRate);
    } else if (inDropFrame) {
        WriteDropFrameTimecode(text, frames, inFrameRate);
    } else if (inFramesOnly) {
        WriteWideZeroPadded(text, frames);
    } else {
        const NonDropLayout layout{inOmitFrames, inTrimLeadingZeroFields, inShowSubframes, inFoldHoursIntoMinutes};
        if (frames <= UINT64_MAX)
            WriteNonDropTimecode(text, static_cast<std::uint64_t>(frames), leftover, denominator, inFrameRate, layout);
        else
            WriteNonDropTimecode(text, frames, leftover, denominator, inFrameRate, layout);
    }
    detail::AssignTo(outTimecode, text);
    return true;
}

} // namespace tavro::utility
