// Positions come from the time core's host readers, which saturate at the
// 64-bit limits; the frame count of timecode text is formed in 128 bits from
// fields below 2^31 and saturated likewise.
#include "Timecode/private/Lenient.h"

#include <cmath>
#include <limits>

#include "TimeMath/DropFrame.h"
#include "TimeMath/HostDisplays.h"
#include "TimeMath/LeadingNumber.h"
#include "TimeMath/Saturate.h"
#include "TimeMath/Smpte.h"
#include "TimeMath/TimecodeFields.h"
#include "Timecode/private/Displays.h"
#include "Timecode/private/Errors.h"
#include "Timecode/private/Exact.h"
#include "Timecode/private/Footage.h"
#include "Timecode/private/Scan.h"

namespace tavro::timecode::detail {

namespace {

// Turns typed text into a 64-bit sample position or frame count, handing the digits to the time
// core and handling the sign here. ReadLenient refuses blank text, strips a leading minus where
// the display allows it, lets ReadWithHost pick the reader for the display, and negates the
// result. Feet and frames take a detour through LenientFeetAndFrames, whose count is then turned
// into a sample. LenientFrameCount follows the same pattern of magnitude first, sign last, but
// stops at frames.
bool TakesLeadingMinus(Display display) {
    return display != Display::kSamples && display != Display::kBarsAndBeats && display != Display::kSeconds;
}

// The lowest int64 has no positive counterpart and negating it would overflow, so it becomes the
// highest value, one short of its true magnitude.
std::int64_t Negated(std::int64_t value) {
    return value == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -value;
}

std::int64_t ReadWithHost(std::string_view text, const DisplaySettings& settings) {
    using timemath::HostFormat;
    const FrameRate rate = settings.frameRate;
    const int sampleRate = settings.sampleRate;
    const int nominal = rate.Nominal();
    const timemath::Meter meter{settings.meter.ticksPerBeat, settings.meter.tempo, settings.meter.beatsPerBar,
                                settings.meter.beatUnit, settings.meter.offsetMs};
    const auto host = [&](HostFormat format) {
        std::int64_t samples = 0;
        timemath::ReadDisplay(samples, text, format, sampleRate, nominal, &meter, settings.duration);
        return samples;
    };
    switch (settings.display) {
    case Display::kDecimal:
        return host(HostFormat::kDecimal);
    case Display::kSamples:
        return host(HostFormat::kSamples);
    case Display::kSmpte:
    case Display::kFrames:
    case Display::kSmpteCompact:
        return timemath::ReadTimecode(text, sampleRate, nominal, rate.IsFractional(), rate.IsDropFrame());
    case Display::kSmpteFractional:
        return host(HostFormat::kSmpteFractionalNonDrop);
    case Display::kSmpteDropFrame:
    case Display::kFramesDropFrame:
        // The format alone asks for drop-frame numbering here; the rate contributes just its
        // nominal value, unlike the timecode case above, which passes the rate's own flags.
        return host(HostFormat::kSmpteDropFrame);
    case Display::kBeats:
        return host(HostFormat::kBeats);
    case Display::kBarsAndBeats:
        return host(HostFormat::kBarsAndBeats);
    case Display::kMilliseconds:
        return host(HostFormat::kMilliseconds);
    case Display::kFeetAndFrames:
        return timemath::SaturateTo64(FirstSampleOfFrame(LenientFeetAndFrames(text, settings.gauge), sampleRate, rate));
    case Display::kSeconds: {
        const double seconds = timemath::ReadLeadingNumber<double>(text);
        // Adding a half before the floor rounds to the nearest sample with halves going up: 1.5
        // samples give 2, and -1.5 give -1.
        return timemath::TruncateToInteger<std::int64_t>(std::floor(seconds * sampleRate + 0.5));
    }
    // An unknown display reads as position 0, not as an error.
    case Display::kReserved:
    default:
        return 0;
    }
}

} // namespace

Result<std::int64_t> ReadLenient(std::string_view text, const DisplaySettings& settings) {
    // The host reads empty text as -1, its "no value", and blank text as 0:
    // neither is a position.
    if (TrimBlanks(text).empty())
        return EmptyText(text, std::string(DisplayName(settings.display)) + " text");
    // The minus must be the very first character, since the text is not trimmed for the readers. A
    // lone "-" has no number to negate and goes to the reader whole.
    if (text.size() > 1 && text.front() == '-' && TakesLeadingMinus(settings.display))
        return Negated(ReadWithHost(text.substr(1), settings));
    return ReadWithHost(text, settings);
}

std::int64_t LenientFeetAndFrames(std::string_view text, FilmGauge gauge) {
    const bool negative = !text.empty() && text.front() == '-';
    // Frames beyond their foot count on, as a host's field reader lets a field run over.
    const timemath::TimecodeFields fields = timemath::ReadTimecodeFields(negative ? text.substr(1) : text);
    // The last two numbers sit in the seconds and frames fields, so feet come from seconds; hours
    // and minutes are ignored.
    const std::int64_t count = timemath::SaturateTo64(FirstFrameOfFoot(fields.seconds, gauge) + fields.frames);
    return negative ? Negated(count) : count;
}

std::int64_t LenientFrameCount(std::string_view text, const FrameRate& rate) {
    const bool negative = !text.empty() && text.front() == '-';
    const timemath::TimecodeFields f = timemath::ReadTimecodeFields(negative ? text.substr(1) : text);
    Int128 frames;
    if (rate.IsDropFrame()) {
        // The host's numbering carries fields beyond their range into the next.
        frames = static_cast<Int128>(timemath::FramesOfDropFrameLabel(
            static_cast<std::uint64_t>(f.hours), static_cast<std::uint64_t>(f.minutes),
            static_cast<std::uint64_t>(f.seconds), static_cast<std::uint64_t>(f.frames),
            static_cast<std::uint64_t>(rate.Nominal() / 30)));
    } else {
        // Out-of-range fields carry by plain arithmetic: "0:0:70:0" at 25 fps gives 70 * 25 =
        // 1750, the same as 0:1:10:0. Widening the hours first makes the whole sum 128-bit.
        frames = ((Int128{f.hours} * 60 + f.minutes) * 60 + f.seconds) * rate.Nominal() + f.frames;
    }
    // Saturation comes before the sign, so negative text beyond the range ends at minus the
    // highest int64.
    const std::int64_t count = timemath::SaturateTo64(frames);
    return negative ? Negated(count) : count;
}

} // namespace tavro::timecode::detail
