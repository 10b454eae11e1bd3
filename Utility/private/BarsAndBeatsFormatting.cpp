// The beat position is a double. Positions are accepted below 2^62 beats from
// bar 1, so that the whole beats, the bar wrap of a negative position and its
// product with the beats per bar (below 2^31) all stay within 64-bit integers;
// bars, beats, ticks and thousandths are 64-bit and written exactly. Positions
// farther out, and non-finite ones, are rejected.
#include <cmath>

#include "Utility/TimeConversionUtils.h"
#include "Utility/private/PreconditionReport.h"
#include "Utility/private/Saturate.h"
#include "Utility/private/TextWriter.h"

namespace tavro::utility {

namespace {
constexpr double kBeatPositionLimit = 4611686018427387904.0;  // 2^62
} // namespace

bool ConvertSamplesToBarsAndBeats(WideString& outTimecode, double inSamples, double inSampleRate,
                                  const BeatInfo& inBeatInfo, bool inIsDuration, int inPrecision) {
    using detail::TruncateToInteger;
    const std::int64_t beatsPerBar = inBeatInfo.iBeatsPerBar;
    if (beatsPerBar == 0) {
        static bool sZeroBeatsPerBarSilenced = false;
        detail::ReportPrecondition(sZeroBeatsPerBarSilenced, "inBeatInfo.iBeatsPerBar != 0", "programmer error!", 993,
                                   "tavro::utility::ConvertSamplesToBarsAndBeats");
        return false;
    }
    const std::int64_t ticksPerBeat = inBeatInfo.iTicksPerBeat;
    // -1 ticks per beat asks for the beat's fraction as a decimal number.
    const bool decimalFraction = ticksPerBeat == -1;
    const double beatsPerMinute = inBeatInfo.iBeatUnit * inBeatInfo.dTempo * 0.25;
    if (beatsPerBar < 0 || (ticksPerBeat <= 0 && !decimalFraction) || !std::isfinite(beatsPerMinute) ||
        beatsPerMinute <= 0 || !std::isfinite(inSampleRate) || inSampleRate <= 0 || !std::isfinite(inSamples))
        return false;

    double position = inSamples;
    if (!inIsDuration) {
        if (!std::isfinite(inBeatInfo.dOffsetMs))
            return false;
        position -= std::floor(inSampleRate * inBeatInfo.dOffsetMs / 1000.0 + 0.5);
    }
    double beats = beatsPerMinute * position / 60.0 / inSampleRate;
    // Half a thousandth of the finest unit shown, so that the truncations
    // below do not show a beat boundary as the end of the beat before it.
    beats += decimalFraction ? 0.5 / 1000.0 : 0.5 / static_cast<double>(ticksPerBeat) / 1000.0;
    if (!(std::fabs(beats) < kBeatPositionLimit))
        return false;

    // Before bar 1 the position is moved forward by whole bars, so that the
    // beat and tick count forward within the bar; the bar number takes the
    // move back.
    std::int64_t wrap = 0;
    if (beats < 0) {
        wrap = 1 - TruncateToInteger<std::int64_t>(beats / static_cast<double>(beatsPerBar));
        beats += static_cast<double>(beatsPerBar * wrap);
    }

    std::int64_t tick = 0;
    std::int64_t milli = 0;
    if (ticksPerBeat > 0) {
        const double ticks = detail::FractionOf(beats) * static_cast<double>(ticksPerBeat);
        tick = TruncateToInteger<std::int64_t>(ticks);
        if (tick == ticksPerBeat) {
            // The fraction was so close to 1 that the product rounded up to a
            // full beat: carry into the next one.
            tick = 0;
            beats += 1.0 / static_cast<double>(ticksPerBeat);
        } else {
            // invariant: 0 <= milli <= 999. ticks lies at least (tick + 1)
            // × 2^-53 below tick + 1, more than half a unit in the last place
            // of 1000 × (tick + 1), which is never a power of two; so the
            // product rounds below the next whole tick.
            milli = TruncateToInteger<std::int64_t>(ticks * 1000.0) - tick * 1000;
        }
    }
    const std::int64_t wholeBeats = TruncateToInteger<std::int64_t>(beats);
    const std::int64_t firstNumber = inIsDuration ? 0 : 1;
    const std::int64_t bar = wholeBeats / beatsPerBar + firstNumber - wrap;
    const std::int64_t beat = wholeBeats % beatsPerBar + firstNumber;

    detail::TextBuffer text;
    if (inPrecision >= 0)
        detail::WriteSigned(text, bar);
    if (inPrecision >= 1) {
        detail::WriteChar(text, L':');
        detail::WriteSigned(text, beat);
    }
    if (inPrecision >= 2) {
        detail::WriteChar(text, L'.');
        // invariant: the thousandths stay below 1000, as the thousandths of a
        // tick do.
        if (decimalFraction)
            detail::WriteZeroPadded(
                text, static_cast<std::uint64_t>(TruncateToInteger<std::int64_t>(detail::FractionOf(beats) * 1000.0)), 3);
        else
            detail::WriteZeroPadded(text, static_cast<std::uint64_t>(tick), detail::CountFieldWidth(ticksPerBeat));
    }
    if (inPrecision >= 3) {
        detail::WriteChar(text, L'.');
        detail::WriteZeroPadded(text, static_cast<std::uint64_t>(milli), 3);
    }
    detail::AssignTo(outTimecode, text);
    return true;
}

} // namespace tavro::utility
