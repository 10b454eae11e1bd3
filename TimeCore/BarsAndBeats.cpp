// The display's beat position is a double, accepted below 2^62 beats from
// bar 1; its fields are 64-bit integers from the saturating conversion. The
// reader's bars, beats and ticks are 32-bit values (bars - 1 and the beat
// total 64-bit, which holds any product of two 32-bit values); the beat
// position and the samples are doubles, rounded to the nearest sample (halves
// up), and the sum of position and offset saturates at the 64-bit limits.
#include "TimeCore/BarsAndBeats.h"

#include <cmath>
#include <cstddef>

#include "TimeCore/LeadingNumber.h"
#include "TimeCore/Saturate.h"

namespace tavro::timecore {

namespace {

constexpr double kBeatPositionLimit = 4611686018427387904.0;  // 2^62
// Enough characters for every digit a double can use.
constexpr std::size_t kLongestFractionText = 64;

double BeatsPerMinute(const Meter& inMeter) { return inMeter.beatUnit * inMeter.tempo * 0.25; }

// The offset in whole samples, rounded as the display and the reader both
// round it.
double OffsetSamples(double inSampleRate, const Meter& inMeter) {
    return std::floor(inSampleRate * inMeter.offsetMs / 1000.0 + 0.5);
}

} // namespace

std::optional<BarsAndBeatsFields> BarsAndBeatsOf(double inSamples, double inSampleRate, const Meter& inMeter,
                                                 bool inDuration) {
    const std::int64_t beatsPerBar = inMeter.beatsPerBar;
    const std::int64_t ticksPerBeat = inMeter.ticksPerBeat;
    // -1 ticks per beat asks for the beat's fraction as a decimal number.
    const bool decimalFraction = ticksPerBeat == -1;
    const double beatsPerMinute = BeatsPerMinute(inMeter);
    if (beatsPerBar <= 0 || (ticksPerBeat <= 0 && !decimalFraction) || !std::isfinite(beatsPerMinute) ||
        beatsPerMinute <= 0 || !std::isfinite(inSampleRate) || inSampleRate <= 0 || !std::isfinite(inSamples))
        return std::nullopt;

    double position = inSamples;
    if (!inDuration) {
        if (!std::isfinite(inMeter.offsetMs))
            return std::nullopt;
        position -= OffsetSamples(inSampleRate, inMeter);
    }
    double beats = beatsPerMinute * position / 60.0 / inSampleRate;
    // Half a thousandth of the finest unit shown, so that the truncations
    // below do not show a beat boundary as the end of the beat before it.
    beats += decimalFraction ? 0.5 / 1000.0 : 0.5 / static_cast<double>(ticksPerBeat) / 1000.0;
    if (!(std::fabs(beats) < kBeatPositionLimit))
        return std::nullopt;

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
        const double ticks = FractionOf(beats) * static_cast<double>(ticksPerBeat);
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
    } else {
        // invariant: the thousandths stay below 1000, as the thousandths of a
        // tick do.
        tick = TruncateToInteger<std::int64_t>(FractionOf(beats) * 1000.0);
    }
    const std::int64_t wholeBeats = TruncateToInteger<std::int64_t>(beats);
    const std::int64_t firstNumber = inDuration ? 0 : 1;
    return BarsAndBeatsFields{wholeBeats / beatsPerBar + firstNumber - wrap, wholeBeats % beatsPerBar + firstNumber,
                              tick, milli};
}

template <class CharT>
std::int64_t ReadBarsAndBeats(std::basic_string_view<CharT> inText, double inSampleRate, const Meter& inMeter,
                              bool inDuration) {
    const int ticksPerBeat = inMeter.ticksPerBeat;
    const double beatsPerMinute = BeatsPerMinute(inMeter);
    // Such a meter has no beat of finite length, or no tick of one.
    if (ticksPerBeat == 0 || ticksPerBeat < -1 || !std::isfinite(beatsPerMinute) || beatsPerMinute == 0.0 ||
        !std::isfinite(inSampleRate) || inSampleRate == 0.0 || !std::isfinite(inMeter.offsetMs))
        return 0;

    // Positions count bars and beats from 1, durations from 0.
    const int firstNumber = inDuration ? 0 : 1;
    using View = std::basic_string_view<CharT>;
    const std::int64_t bars = std::int64_t{ReadLeadingInteger<std::int32_t>(inText)} - firstNumber;
    std::int64_t beats = 0;
    if (const auto colon = inText.find(CharT(':')); colon != View::npos)
        beats = std::int64_t{ReadLeadingInteger<std::int32_t>(inText.substr(colon + 1))} - firstNumber;

    double beat = static_cast<double>(std::int64_t{inMeter.beatsPerBar} * bars + beats);
    // The first "." ends the beat; ticks are a count, not decimal digits,
    // while the -1 resolution reads the decimal number that starts at it.
    if (const auto dot = inText.find(CharT('.')); dot != View::npos) {
        if (ticksPerBeat == -1)
            beat += ReadLeadingDouble(inText.substr(dot, kLongestFractionText));
        else
            beat += ReadLeadingInteger<std::int32_t>(inText.substr(dot + 1)) / static_cast<double>(ticksPerBeat);
    }

    // Rounded half up with floor, not by truncation toward zero: positions
    // before bar 1 and negative durations are negative here, and must land
    // on the nearest sample as positive ones do.
    const std::int64_t samples =
        TruncateToInteger<std::int64_t>(std::floor(beat / beatsPerMinute * 60.0 * inSampleRate + 0.5));
    if (inDuration)
        return samples;
    return AddSaturating(samples, TruncateToInteger<std::int64_t>(OffsetSamples(inSampleRate, inMeter)));
}

template std::int64_t ReadBarsAndBeats(std::basic_string_view<char>, double, const Meter&, bool);
template std::int64_t ReadBarsAndBeats(std::basic_string_view<wchar_t>, double, const Meter&, bool);

} // namespace tavro::timecore
