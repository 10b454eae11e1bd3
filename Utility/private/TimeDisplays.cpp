// The host's time displays over the time core: each export keeps the host's
// signature, precondition reports and answers, and leaves the arithmetic and
// the text to the core, which writes straight into the host's WideString.
#include "TimeMath/DropFrame.h"
#include "TimeMath/HostDisplays.h"
#include "TimeMath/Smpte.h"
#include "Utility/TimeConversionUtils.h"
#include "Utility/private/Meter.h"
#include "Utility/private/PreconditionReport.h"

namespace tavro::utility {

namespace {

// Flag and line number come from the caller, so the beats and the bars sites each keep their own
// flag and report their own line. The false returned here becomes the export's answer.
bool ReportMissingBeatInfo(bool& ioSiteSilenced, int inLine) {
    detail::ReportPrecondition(ioSiteSilenced, "inBeatInfo", "programmer error!", inLine,
                               "tavro::utility::ConvertSamplesToTimecode");
    return false;
}

// One site for both ways into the bars and beats display.
bool ReportZeroBeatsPerBar() {
    static bool sZeroBeatsPerBarSilenced = false;
    detail::ReportPrecondition(sZeroBeatsPerBarSilenced, "inBeatInfo.iBeatsPerBar != 0", "programmer error!", 993,
                               "tavro::utility::ConvertSamplesToBarsAndBeats");
    return false;
}

} // namespace

// Folds the core's outcome into the host's bool: true for written text and for a format with no
// display, false for the rest, with a precondition report only where beat info is missing or has
// no beats per bar.
bool ConvertSamplesToTimecode(WideString& outTimecode, std::int64_t inSamples, int inSampleRate,
                              TimecodeFormat inFormat, int inFrameRate, const BeatInfo* inBeatInfo, bool inIsDuration) {
    // Only the musical displays read the meter, so only they copy it.
    timemath::Meter meter;
    // Null stands for two cases: a display that needs no meter, and a musical display whose caller
    // gave no beat info. The core's outcome tells them apart.
    const timemath::Meter* meterOrNull = nullptr;
    if (inBeatInfo != nullptr && (inFormat == kTimecodeFormat_Beats || inFormat == kTimecodeFormat_BarsAndBeats)) {
        meter = detail::MeterOf(*inBeatInfo);
        // meter is declared outside this block because the call below still reads it through the
        // pointer after the block has ended.
        meterOrNull = &meter;
    }
    // The cast carries the number over unchanged, so both enumerations must give each display the
    // same value.
    switch (timemath::WriteDisplay(outTimecode, inSamples, inSampleRate, static_cast<timemath::HostFormat>(inFormat),
                                   inFrameRate, meterOrNull, inIsDuration)) {
    case timemath::DisplayOutcome::kWritten:
    case timemath::DisplayOutcome::kNoDisplay:
        return true;
    case timemath::DisplayOutcome::kMissingMeter:
        // The else branch takes every format but beats for bars and beats, which holds as long as
        // the core asks for a meter for these two alone.
        if (inFormat == kTimecodeFormat_Beats) {
            static bool sBeatsWithoutBeatInfoSilenced = false;
            return ReportMissingBeatInfo(sBeatsWithoutBeatInfoSilenced, 561);
        } else {
            static bool sBarsWithoutBeatInfoSilenced = false;
            return ReportMissingBeatInfo(sBarsWithoutBeatInfoSilenced, 551);
        }
    case timemath::DisplayOutcome::kNoBeatsPerBar:
        return ReportZeroBeatsPerBar();
    // These outcomes fail without a report. They are listed instead of caught by a default label,
    // so that a compiler that checks enum switches can point out an outcome added later.
    case timemath::DisplayOutcome::kNoFrames:
    case timemath::DisplayOutcome::kMeterRefused:
    case timemath::DisplayOutcome::kBothFractionalFlags:
        break;
    }
    return false;
}

bool ConvertSamplesToTimecode(WideString& outTimecode, std::int64_t inSamples, int inSampleRate, int inFrameRate,
                              bool inDropFrame, bool inFractionalNonDrop, bool inFramesOnly, bool inOmitFrames,
                              bool inTrimLeadingZeroFields, bool inShowSubframes, bool inFoldHoursIntoMinutes) {
    // Checked before the core is called, so outTimecode keeps its old text when both flags are
    // set.
    if (inDropFrame && inFractionalNonDrop) {
        static bool sBothFractionalFlagsSilenced = false;
        detail::ReportPrecondition(sBothFractionalFlagsSilenced, "false", "ConvertSamplesToTimecode programmer error!",
                                   755, "tavro::utility::ConvertSamplesToTimecode");
        return false;
    }
    // Filled by position, and all the values are bools: a swapped pair would still compile, so the
    // order must follow the members of TimecodeStyle. The closing false has no parameter in this
    // signature.
    const timemath::TimecodeStyle style{
        inDropFrame,     inFractionalNonDrop,    inFramesOnly, inOmitFrames, inTrimLeadingZeroFields,
        inShowSubframes, inFoldHoursIntoMinutes, false};
    return timemath::WriteTimecode(outTimecode, inSamples, inSampleRate, inFrameRate, style);
}

// The sign is dropped, so -1800 gives the same fields as 1800. The core gets the rate as a
// multiple of 30: 1 for 30, 2 for 60.
void DropFrameToHMSF(std::int64_t inFrames, int inFrameRate, unsigned int& outHours, unsigned int& outMinutes,
                     unsigned int& outSeconds, unsigned int& outFrames) {
    // All four outputs are set here too, to the same zeros that frame 0 gives; a caller that must
    // tell the two apart has to check the rate itself.
    if (!timemath::HasDropFrame(inFrameRate)) {
        outHours = outMinutes = outSeconds = outFrames = 0;
        return;
    }
    // Each field is cut to the 32 bits of its output.
    const timemath::DropFrameFields fields =
        timemath::SplitDropFrame(timemath::Magnitude(inFrames), static_cast<std::uint64_t>(inFrameRate / 30));
    outHours = static_cast<unsigned int>(fields.hours);
    outMinutes = static_cast<unsigned int>(fields.minutes);
    outSeconds = static_cast<unsigned int>(fields.seconds);
    outFrames = static_cast<unsigned int>(fields.frames);
}

void ConvertSamplesToDecimalTimecode(WideString& outTimecode, std::int64_t inSamples, int inSampleRate,
                                     bool inOmitFraction) {
    timemath::WriteDecimalTimecode(outTimecode, inSamples, inSampleRate, inOmitFraction);
}

void ConvertSamplesToBeats(WideString& outTimecode, std::int64_t inSamples, int inSampleRate, double inTempo) {
    timemath::WriteBeats(outTimecode, inSamples, inSampleRate, inTempo);
}

bool ConvertSamplesToBarsAndBeats(WideString& outTimecode, double inSamples, double inSampleRate,
                                  const BeatInfo& inBeatInfo, bool inIsDuration, int inPrecision) {
    // Tested ahead of the core because its plain bool could not say which condition failed. The
    // format overload above learns the same from kNoBeatsPerBar, and both end in the same report.
    if (inBeatInfo.iBeatsPerBar == 0)
        return ReportZeroBeatsPerBar();
    return timemath::WriteBarsAndBeats(outTimecode, inSamples, inSampleRate, detail::MeterOf(inBeatInfo), inIsDuration,
                                       inPrecision);
}

} // namespace tavro::utility
