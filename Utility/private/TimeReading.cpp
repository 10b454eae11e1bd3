// The host's time readers over the time core: each export keeps the host's
// signature, precondition reports and answers for empty text and for no
// display, and leaves the reading to the core.
#include <string_view>

#include "TimeMath/HostDisplays.h"
#include "Utility/TimeConversionUtils.h"
#include "Utility/private/Meter.h"
#include "Utility/private/PreconditionReport.h"

namespace tavro::utility {

bool ConvertTimecodeToSamples(std::int64_t& outSamples, const WideString& inTimecode, int inSampleRate, int inFrameRate,
                              bool inFractionalRate, bool inDropFrame) {
    // Empty text is a success with the value -1, so a caller has to look at outSamples, not at the
    // result, to notice it.
    if (inTimecode.empty()) {
        outSamples = -1;
        return true;
    }
    outSamples =
        timemath::ReadTimecode(std::wstring_view(inTimecode), inSampleRate, inFrameRate, inFractionalRate, inDropFrame);
    return true;
}

bool ConvertTimecodeToSamples(std::int64_t& outSamples, const WideString& inTimecode, TimecodeFormat inFormat,
                              int inSampleRate, int inFrameRate, BeatInfo* inBeatInfo, bool inIsDuration) {
    // Built for every format, but the default meter stays unused: without beat info the core is
    // handed a null pointer.
    const timemath::Meter meter = inBeatInfo != nullptr ? detail::MeterOf(*inBeatInfo) : timemath::Meter{};
    switch (timemath::ReadDisplay(outSamples, std::wstring_view(inTimecode),
                                  static_cast<timemath::HostFormat>(inFormat), inSampleRate, inFrameRate,
                                  inBeatInfo != nullptr ? &meter : nullptr, inIsDuration)) {
    case timemath::ReadOutcome::kRead:
        return true;
    case timemath::ReadOutcome::kEmptyText:
        outSamples = -1;
        return true;
    // 0 here against -1 for empty text keeps the two successes without a reading apart.
    case timemath::ReadOutcome::kNoDisplay:
        outSamples = 0;
        return true;
    // The one listed outcome that leaves the switch; the others have returned, so everything below
    // deals with missing beat info.
    case timemath::ReadOutcome::kMissingMeter:
        break;
    }
    constexpr const char* kFunctionName = "tavro::utility::ConvertTimecodeToSamples";
    // Each branch has its own static flag and line number, so the two reports are tracked
    // separately. Any format but beats is reported as bars and beats.
    if (inFormat == kTimecodeFormat_Beats) {
        static bool sBeatsReportSilenced = false;
        detail::ReportPrecondition(sBeatsReportSilenced, "inBeatInfo", "programmer error!", 372, kFunctionName);
    } else {
        static bool sBarsAndBeatsReportSilenced = false;
        detail::ReportPrecondition(sBarsAndBeatsReportSilenced, "inBeatInfo", "programmer error!", 327, kFunctionName);
    }
    return false;
}

// Beat info comes by reference, so there is no null case to report, and the core's sample count is
// returned directly instead of through an output and a bool.
std::int64_t ConvertBarsAndBeatsToSamples(const WideString& inTimecode, double inSampleRate, const BeatInfo& inBeatInfo,
                                          bool inIsDuration) {
    return timemath::ReadBarsAndBeats(std::wstring_view(inTimecode), inSampleRate, detail::MeterOf(inBeatInfo),
                                      inIsDuration);
}

} // namespace tavro::utility
