// Bars, beats and ticks are read as 32-bit ints (saturating, as the core
// layer's number reading does); bars - 1 and the beat total are then 64-bit,
// which holds any product of two 32-bit values. The beat position and the
// samples are doubles, rounded to the nearest sample (halves up); each
// becomes an int64 through the saturating conversion, and the sum of
// position and offset saturates at the 64-bit limits.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "Utility/TimeConversionUtils.h"
#include "Utility/private/LeadingNumber.h"
#include "Utility/private/Saturate.h"

namespace tavro::utility {

namespace {

// Enough characters for every digit a double can use; the core layer's
// reader takes the heap for longer numbers, and parsing must not allocate.
constexpr std::size_t kLongestFractionText = 64;

double ReadFraction(std::wstring_view fromDot) {
    return detail::ReadLeadingNumber<double>(fromDot.substr(0, kLongestFractionText));
}

std::int64_t AddSaturating(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

} // namespace

std::int64_t ConvertBarsAndBeatsToSamples(const WideString& inTimecode, double inSampleRate,
                                          const BeatInfo& inBeatInfo, bool inIsDuration) {
    const int ticksPerBeat = inBeatInfo.iTicksPerBeat;
    const double beatsPerMinute = inBeatInfo.iBeatUnit * inBeatInfo.dTempo * 0.25;
    // Such a meter has no beat of finite length, or no tick of one.
    if (ticksPerBeat == 0 || ticksPerBeat < -1 || !std::isfinite(beatsPerMinute) || beatsPerMinute == 0.0 ||
        !std::isfinite(inSampleRate) || inSampleRate == 0.0 || !std::isfinite(inBeatInfo.dOffsetMs))
        return 0;

    // Positions count bars and beats from 1, durations from 0.
    const int firstNumber = inIsDuration ? 0 : 1;
    const std::wstring_view text(inTimecode);
    const std::int64_t bars = std::int64_t{detail::ReadLeadingNumber<int>(text)} - firstNumber;
    std::int64_t beats = 0;
    if (const auto colon = text.find(L':'); colon != std::wstring_view::npos)
        beats = std::int64_t{detail::ReadLeadingNumber<int>(text.substr(colon + 1))} - firstNumber;

    double beat = static_cast<double>(std::int64_t{inBeatInfo.iBeatsPerBar} * bars + beats);
    // The first "." ends the beat; ticks are a count, not decimal digits,
    // while the -1 resolution reads the decimal number that starts at it.
    if (const auto dot = text.find(L'.'); dot != std::wstring_view::npos) {
        if (ticksPerBeat == -1)
            beat += ReadFraction(text.substr(dot));
        else
            beat += detail::ReadLeadingNumber<int>(text.substr(dot + 1)) / static_cast<double>(ticksPerBeat);
    }

    // Rounded half up with floor, not by truncation toward zero: positions
    // before bar 1 and negative durations are negative here, and must land
    // on the nearest sample as positive ones do. The offset is rounded as the
    // display rounds it.
    const std::int64_t samples =
        detail::TruncateToInteger<std::int64_t>(std::floor(beat / beatsPerMinute * 60.0 * inSampleRate + 0.5));
    if (inIsDuration)
        return samples;
    return AddSaturating(samples, detail::TruncateToInteger<std::int64_t>(
                                      std::floor(inSampleRate * inBeatInfo.dOffsetMs / 1000.0 + 0.5)));
}

} // namespace tavro::utility
