// The sample count is written from its 64-bit value, the milliseconds from a
// double that is finite for every position at a positive sample rate (at most
// about 9.2e21 ms, written in exponent form).
#include <cmath>

#include "Utility/TimeConversionUtils.h"
#include "Utility/private/PreconditionReport.h"
#include "Utility/private/SmpteFormatting.h"
#include "Utility/private/TextWriter.h"

namespace tavro::utility {

namespace {

void WriteSampleCount(WideString& outTimecode, std::int64_t inSamples) {
    detail::TextBuffer text;
    detail::WriteSigned(text, inSamples);
    detail::AssignTo(outTimecode, text);
}

// Rounded to a tenth of a millisecond, half a tenth added before the fraction
// is dropped toward zero; six significant digits leave out the tenth from 100
// seconds on and switch to exponent form from 1000 seconds on, as the host's
// displays have always shown it.
void WriteMilliseconds(WideString& outTimecode, std::int64_t inSamples, int inSampleRate) {
    if (inSampleRate <= 0) {
        outTimecode.assign(1, L'0');
        return;
    }
    const double rounded = static_cast<double>(inSamples) * 10000.0 / inSampleRate + 0.5;
    // Adding +0 makes the -0 of a value just below zero display as "0".
    const double tenths = std::trunc(rounded) + 0.0;
    detail::TextBuffer text;
    detail::WriteGeneral6(text, tenths / 10.0);
    detail::AssignTo(outTimecode, text);
}

// The displays' layouts, as constants: the writer reads them where they are,
// with nothing built on the stack for each call.
// dropFrame, fractionalNonDrop, framesOnly, omitFrames, trimLeadingZeroFields,
// showSubframes, foldHoursIntoMinutes:
constexpr detail::TimecodeStyle kSmpte{false, false, false, false, false, false, false};
constexpr detail::TimecodeStyle kFractionalNonDrop{false, true, false, false, false, false, false};
constexpr detail::TimecodeStyle kDropFrame{true, false, false, false, false, false, false};
constexpr detail::TimecodeStyle kFrames{false, false, true, false, false, false, false};
constexpr detail::TimecodeStyle kDropFrameFrames{true, false, true, false, false, false, false};
constexpr detail::TimecodeStyle kCompactSubframes{false, false, false, false, true, true, false};

bool ReportMissingBeatInfo(bool& ioSiteSilenced, int inLine) {
    detail::ReportPrecondition(ioSiteSilenced, "inBeatInfo", "programmer error!", inLine,
                               "tavro::utility::ConvertSamplesToTimecode");
    return false;
}

} // namespace

bool ConvertSamplesToTimecode(WideString& outTimecode, std::int64_t inSamples, int inSampleRate,
                              TimecodeFormat inFormat, int inFrameRate, const BeatInfo* inBeatInfo,
                              bool inIsDuration) {
    // Straight to the writer: no display sets both fractional flags, so the
    // flags form's check has nothing to catch here.
    const auto timecode = [&](const detail::TimecodeStyle& inStyle) {
        return detail::WriteTimecode(outTimecode, inSamples, inSampleRate, inFrameRate, inStyle);
    };
    // Compared as unsigned, so that negative values count as unknown formats.
    switch (static_cast<unsigned int>(inFormat)) {
    case kTimecodeFormat_Decimal:
        ConvertSamplesToDecimalTimecode(outTimecode, inSamples, inSampleRate, false);
        return true;
    case kTimecodeFormat_Samples:
        WriteSampleCount(outTimecode, inSamples);
        return true;
    case kTimecodeFormat_SMPTE:
        return timecode(kSmpte);
    case kTimecodeFormat_SMPTEFractionalNonDrop:
    case kTimecodeFormat_SMPTEFractionalNonDropAlt1:
    case kTimecodeFormat_SMPTEFractionalNonDropAlt2:
        return timecode(kFractionalNonDrop);
    case kTimecodeFormat_SMPTEDropFrame:
    case kTimecodeFormat_SMPTEDropFrameAlt:
        return timecode(kDropFrame);
    case kTimecodeFormat_Beats:
        if (inBeatInfo == nullptr) {
            static bool sBeatsWithoutBeatInfoSilenced = false;
            return ReportMissingBeatInfo(sBeatsWithoutBeatInfoSilenced, 561);
        }
        ConvertSamplesToBeats(outTimecode, inSamples, inSampleRate, inBeatInfo->dTempo);
        return true;
    case kTimecodeFormat_BarsAndBeats:
        if (inBeatInfo == nullptr) {
            static bool sBarsWithoutBeatInfoSilenced = false;
            return ReportMissingBeatInfo(sBarsWithoutBeatInfoSilenced, 551);
        }
        return ConvertSamplesToBarsAndBeats(outTimecode, static_cast<double>(inSamples),
                                            static_cast<double>(inSampleRate), *inBeatInfo, inIsDuration, 2);
    case kTimecodeFormat_Frames:
        return timecode(kFrames);
    case kTimecodeFormat_FramesDropFrame:
        return timecode(kDropFrameFrames);
    case kTimecodeFormat_SMPTECompactSubframes:
        return timecode(kCompactSubframes);
    case kTimecodeFormat_Milliseconds:
        WriteMilliseconds(outTimecode, inSamples, inSampleRate);
        return true;
    case kTimecodeFormat_Reserved:
    default:
        return true;
    }
}

} // namespace tavro::utility
