// The display's beat position is a double, accepted below 2^62 beats from
// bar 1; its fields are 64-bit integers from the saturating conversion. The
// reader's bars, beats and ticks are 64-bit values (saturating), its beat
// total 128-bit, which holds any product of a bar count and a 32-bit meter;
// the estimate of the sample is a double, saturated to 64 bits, and then
// checked against the display's own fields.
#include "TimeMath/BarsAndBeats.h"

#include <cmath>
#include <cstddef>

#include "TimeMath/LeadingNumber.h"
#include "TimeMath/Saturate.h"

namespace tavro::timemath {

namespace {

constexpr double kBeatPositionLimit = 4611686018427387904.0; // 2^62
// Enough characters for every digit a double can use.
constexpr std::size_t kLongestFractionText = 64;

double BeatsPerMinute(const Meter& inMeter) { return inMeter.beatUnit * inMeter.tempo * 0.25; }

// The offset in whole samples, rounded as the display and the reader both
// round it.
double OffsetSamples(double inSampleRate, const Meter& inMeter) {
    return std::floor(inSampleRate * inMeter.offsetMs / 1000.0 + 0.5);
}

// What the display needs of a meter and a rate that it can show, worked out
// once for any number of positions.
struct DisplaySteps {
    double sampleRate;
    double beatsPerMinute;
    // Subtracted from a position; 0 for a duration.
    double offsetSamples;
    // Half a thousandth of the finest unit shown, so that the truncations do
    // not show a beat boundary as the end of the beat before it.
    double rounding;
    std::int64_t beatsPerBar;
    // -1 shows the beat's fraction as a decimal number.
    std::int64_t ticksPerBeat;
};

std::optional<DisplaySteps> StepsOf(double inSampleRate, const Meter& inMeter, bool inDuration) {
    const std::int64_t beatsPerBar = inMeter.beatsPerBar;
    const std::int64_t ticksPerBeat = inMeter.ticksPerBeat;
    const bool decimalFraction = ticksPerBeat == -1;
    const double beatsPerMinute = BeatsPerMinute(inMeter);
    if (beatsPerBar <= 0 || (ticksPerBeat <= 0 && !decimalFraction) || !std::isfinite(beatsPerMinute) ||
        beatsPerMinute <= 0 || !std::isfinite(inSampleRate) || inSampleRate <= 0 ||
        (!inDuration && !std::isfinite(inMeter.offsetMs)))
        return std::nullopt;
    return DisplaySteps{inSampleRate,
                        beatsPerMinute,
                        inDuration ? 0.0 : OffsetSamples(inSampleRate, inMeter),
                        decimalFraction ? 0.5 / 1000.0 : 0.5 / static_cast<double>(ticksPerBeat) / 1000.0,
                        beatsPerBar,
                        ticksPerBeat};
}

// A position counted as the display counts it: whole beats from the start,
// moved forward by wrap whole bars before bar 1, and the tick (or
// thousandth of a beat) and thousandth of a tick it shows.
struct BeatCount {
    std::int64_t wholeBeats;
    std::int64_t wrap;
    std::int64_t tick;
    std::int64_t milli;
};

// Always inlined, so that the reader's checks, which call it with the same
// steps, keep them in registers.
[[gnu::always_inline]] inline std::optional<BeatCount> CountBeats(double inSamples, const DisplaySteps& inSteps) {
    if (!std::isfinite(inSamples))
        return std::nullopt;
    const double position = inSamples - inSteps.offsetSamples;
    double beats = inSteps.beatsPerMinute * position / 60.0 / inSteps.sampleRate + inSteps.rounding;
    if (!(std::fabs(beats) < kBeatPositionLimit))
        return std::nullopt;

    // Before bar 1 the position is moved forward by whole bars, so that the
    // beat and tick count forward within the bar; the bar number takes the
    // move back.
    std::int64_t wrap = 0;
    if (beats < 0) {
        wrap = 1 - TruncateToInteger<std::int64_t>(beats / static_cast<double>(inSteps.beatsPerBar));
        beats += static_cast<double>(inSteps.beatsPerBar * wrap);
    }

    const std::int64_t ticksPerBeat = inSteps.ticksPerBeat;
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
    return BeatCount{TruncateToInteger<std::int64_t>(beats), wrap, tick, milli};
}

} // namespace

std::optional<BarsAndBeatsFields> BarsAndBeatsOf(double inSamples, double inSampleRate, const Meter& inMeter,
                                                 bool inDuration) {
    const std::optional<DisplaySteps> steps = StepsOf(inSampleRate, inMeter, inDuration);
    if (!steps)
        return std::nullopt;
    const std::optional<BeatCount> count = CountBeats(inSamples, *steps);
    if (!count)
        return std::nullopt;
    const std::int64_t firstNumber = inDuration ? 0 : 1;
    return BarsAndBeatsFields{count->wholeBeats / steps->beatsPerBar + firstNumber - count->wrap,
                              count->wholeBeats % steps->beatsPerBar + firstNumber, count->tick, count->milli};
}

namespace {

// A shown position in beats from the start, whole and part apart, so that
// positions compare exactly however many bars they lie out. invariant:
// 0 <= part < 1.
struct BeatPosition {
    __int128 whole;
    double part;

    bool operator<(const BeatPosition& inOther) const {
        return whole != inOther.whole ? whole < inOther.whole : part < inOther.part;
    }
};

// The bar and beat shown add up to the whole beats less the wrap.
BeatPosition ShownPosition(const BeatCount& inCount, const DisplaySteps& inSteps) {
    const double part = inSteps.ticksPerBeat == -1 ? static_cast<double>(inCount.tick) / 1000.0
                                                   : static_cast<double>(inCount.tick) / inSteps.ticksPerBeat;
    return {__int128{inCount.wholeBeats} - __int128{inCount.wrap} * inSteps.beatsPerBar, part};
}

// Steps from the estimate to the first sample that shows the text; the
// estimate is within a sample of it wherever a double holds the position to
// better than a sample.
constexpr int kMostSteps = 4;
// How far from a whole sample an estimate is surely on the same side of it
// as the exact value: far more than the few units in the last place (about
// 2^-52 each of the position) that the estimate and the display's count err
// by.
constexpr double kSureDistance = 1e-6;
constexpr double kSureRelativeDistance = 1e-13;

} // namespace

template <class CharT>
std::int64_t ReadBarsAndBeats(std::basic_string_view<CharT> inText, double inSampleRate, const Meter& inMeter,
                              bool inDuration) {
    const std::int64_t ticksPerBeat = inMeter.ticksPerBeat;
    const bool decimalFraction = ticksPerBeat == -1;
    const double beatsPerMinute = BeatsPerMinute(inMeter);
    // Such a meter has no beat of finite length, or no tick of one.
    if (ticksPerBeat == 0 || ticksPerBeat < -1 || !std::isfinite(beatsPerMinute) || beatsPerMinute == 0.0 ||
        !std::isfinite(inSampleRate) || inSampleRate == 0.0 || !std::isfinite(inMeter.offsetMs))
        return 0;

    // Positions count bars and beats from 1, durations from 0.
    const int firstNumber = inDuration ? 0 : 1;
    using View = std::basic_string_view<CharT>;
    const __int128 bars = __int128{ReadLeadingInteger<std::int64_t>(inText)} - firstNumber;
    __int128 beats = 0;
    if (const auto colon = inText.find(CharT(':')); colon != View::npos)
        beats = __int128{ReadLeadingInteger<std::int64_t>(inText.substr(colon + 1))} - firstNumber;
    BeatPosition target{bars * inMeter.beatsPerBar + beats, 0.0};

    // The first "." ends the beat; ticks are a count, not decimal digits,
    // while the -1 resolution reads the decimal number that starts at it.
    double part = 0.0;
    bool comparable = true;
    if (const auto dot = inText.find(CharT('.')); dot != View::npos) {
        if (decimalFraction) {
            part = ReadLeadingDouble(inText.substr(dot, kLongestFractionText));
            // A fraction with an exponent can stand for many beats.
            if (!(part < 1.0)) {
                comparable = part < 4611686018427387904.0;
                const double whole = std::floor(part);
                target.whole += comparable ? static_cast<std::int64_t>(whole) : 0;
                target.part = part - whole;
            } else {
                target.part = part;
            }
        } else {
            const std::int64_t ticks = ReadLeadingInteger<std::int64_t>(inText.substr(dot + 1));
            part = static_cast<double>(ticks) / static_cast<double>(ticksPerBeat);
            // Ticks past a beat carry into the beats, as they would be shown.
            std::int64_t carry = ticks / ticksPerBeat;
            std::int64_t tick = ticks % ticksPerBeat;
            if (tick < 0) {
                tick += ticksPerBeat;
                --carry;
            }
            target.whole += carry;
            target.part = static_cast<double>(tick) / static_cast<double>(ticksPerBeat);
        }
    }
    const double beat = static_cast<double>(bars * inMeter.beatsPerBar + beats) + part;

    // The display adds half a thousandth of its finest unit before it
    // truncates, so a text is shown from that much before its value on; the
    // first sample from there is the estimate.
    const double rounding = decimalFraction ? 0.5 / 1000.0 : 0.5 / static_cast<double>(ticksPerBeat) / 1000.0;
    const double estimate = (beat - rounding) / beatsPerMinute * 60.0 * inSampleRate;
    std::int64_t samples = TruncateToInteger<std::int64_t>(std::ceil(estimate));
    const double offset = inDuration ? 0.0 : OffsetSamples(inSampleRate, inMeter);
    samples = AddSaturating(samples, TruncateToInteger<std::int64_t>(offset));

    // The estimate and the display's own count of a sample each err by a few
    // units in the last place of the position; an estimate farther than that
    // from a whole sample rounds up to the first sample shown, as the display
    // counts it too.
    const double margin = kSureDistance + (std::fabs(estimate) + std::fabs(offset)) * kSureRelativeDistance;
    if (std::fmin(estimate - std::floor(estimate), std::ceil(estimate) - estimate) > margin)
        return samples;

    // The estimate is moved to the first sample whose shown position reaches
    // the text's, as the display computes it, where the display can show it.
    const std::optional<DisplaySteps> steps = StepsOf(inSampleRate, inMeter, inDuration);
    if (!steps)
        return samples;
    const auto shownBefore = [&](std::int64_t inSample) -> std::optional<bool> {
        const std::optional<BeatCount> count = CountBeats(static_cast<double>(inSample), *steps);
        if (!count)
            return std::nullopt;
        return ShownPosition(*count, *steps) < target;
    };
    if (!comparable)
        return samples;
    for (int step = 0; step < kMostSteps && samples < INT64_MAX && shownBefore(samples).value_or(false); ++step)
        ++samples;
    for (int step = 0; step < kMostSteps && samples > INT64_MIN && !shownBefore(samples - 1).value_or(true); ++step)
        --samples;
    return samples;
}

template std::int64_t ReadBarsAndBeats(std::basic_string_view<char>, double, const Meter&, bool);
template std::int64_t ReadBarsAndBeats(std::basic_string_view<wchar_t>, double, const Meter&, bool);

} // namespace tavro::timemath
