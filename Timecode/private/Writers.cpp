// Display text comes from the time core's writers, the same code as the
// host's displays, appended in place to the caller's string. A position
// before 0 shows the unit that holds it (the frame, or the hundredth of a
// frame of the compact display), counted exactly in 128 bits (|samples| ×
// rate × 100 < 2^100), behind a "-". The two displays the host lacks are
// written here with the core's digit writer: feet+frames from the exact
// 128-bit frame count, seconds from the magnitude × 10^decimals / sample rate
// rounded to the nearest (halves away from 0), below 2^94.
#include "Timecode/private/Writers.h"

#include <cmath>
#include <string>

#include "TimeMath/BarsAndBeats.h"
#include "TimeMath/Clock.h"
#include "TimeMath/HostDisplays.h"
#include "TimeMath/Saturate.h"
#include "TimeMath/Smpte.h"
#include "TimeMath/TextWriter.h"
#include "Timecode/private/Displays.h"
#include "Timecode/private/Errors.h"
#include "Timecode/private/Exact.h"
#include "Timecode/private/Footage.h"
#include "Timecode/private/Labels.h"
#include "Timecode/private/Scan.h"

namespace tavro::timecode::detail {

namespace {

timemath::Meter CoreMeter(const Meter& meter) {
    return {meter.ticksPerBeat, meter.tempo, meter.beatsPerBar, meter.beatUnit, meter.offsetMs};
}

// The layouts at N × 1000/1001 that the host's displays lack.
// dropFrame, fractionalNonDrop, framesOnly, omitFrames, trimLeadingZeroFields,
// showSubframes, foldHoursIntoMinutes, colonsAboveFrames:
constexpr timemath::TimecodeStyle kFractionalFramesStyle{false, true, true, false, false, false, false, false};
constexpr timemath::TimecodeStyle kFractionalCompactStyle{false, true, false, false, true, true, false, false};

// A position moved by whole days of labels into the first day, keeping its
// offset within its frame (cut to the target frame's length, which may be a
// sample shorter), so that the timecode displays show hours modulo 24 and a
// negative position as the time before midnight.
std::int64_t IntoFirstDay(std::int64_t samples, int sampleRate, int nominal, bool fractional, bool dropFrame) {
    const FrameRate counting = *FrameRate::Whole(nominal, fractional, dropFrame);
    const Int128 frame = FrameOfSample(samples, sampleRate, counting);
    const Int128 day = LabelsPerDay(counting.Nominal(), counting.IsDropFrame());
    Int128 wrapped = frame % day;
    if (wrapped < 0)
        wrapped += day;
    if (wrapped == frame)
        return samples;
    const auto frame64 = static_cast<std::int64_t>(frame);
    const auto wrapped64 = static_cast<std::int64_t>(wrapped);
    const Int128 offset = Int128{samples} - FirstSampleOfFrame(frame64, sampleRate, counting);
    const Int128 start = FirstSampleOfFrame(wrapped64, sampleRate, counting);
    const Int128 length = FirstSampleOfFrame(wrapped64 + 1, sampleRate, counting) - start;
    return static_cast<std::int64_t>(start + (offset < length ? offset : length - 1));
}

std::uint64_t Magnitude(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Clock time. Before 0 it shows the millisecond that holds the middle of the
// sample ((2 × samples + 1) × 500 / sampleRate, floored), or from ten hours on
// the hundredth that holds the sample, behind a "-", as the core shows the
// millisecond and hundredth of positions from 0 on.
template <class String>
void WriteClock(String& out, std::int64_t samples, int sampleRate, bool plain) {
    if (samples >= 0) {
        timemath::WriteClockTime(out, false, timemath::ClockFieldsOf(static_cast<std::uint64_t>(samples), sampleRate),
                                 false, !plain);
        return;
    }
    constexpr Int128 kHundredthsFromMilliseconds = Int128{timemath::kClockHundredthsFromSeconds} * 1000;
    const Int128 milliseconds = -FloorDivide((2 * Int128{samples} + 1) * 500, sampleRate);
    timemath::ClockFields fields;
    if (milliseconds < kHundredthsFromMilliseconds) {
        fields = {static_cast<std::uint64_t>(milliseconds / 1000), static_cast<std::uint64_t>(milliseconds % 1000)};
    } else {
        const Int128 hundredths = -FloorDivide(Int128{samples} * 100, sampleRate);
        fields = {static_cast<std::uint64_t>(hundredths / 100), static_cast<std::uint64_t>(hundredths % 100)};
    }
    timemath::WriteClockTime(out, true, fields, false, !plain);
}

// Milliseconds: the tenths of the magnitude, rounded as the host rounds them,
// behind a "-" unless they are 0. Plain, the tenths are exact, the nearest
// (halves away from 0) to |samples| × 10000 / sampleRate, below 2^77.
template <class String>
void WriteMilliseconds(String& out, std::int64_t samples, int sampleRate, bool plain) {
    if (!plain) {
        const double magnitude = timemath::TenthsOfMilliseconds(
            samples < 0 ? -static_cast<double>(samples) : static_cast<double>(samples), sampleRate);
        timemath::WriteMillisecondsOfTenths(out, samples < 0 && magnitude != 0 ? -magnitude : magnitude);
        return;
    }
    const Int128 tenths = NearestDivide(Int128{Magnitude(samples)} * 10000, sampleRate);
    timemath::TextBuffer<char> text;
    if (samples < 0 && tenths != 0)
        timemath::WriteChar(text, '-');
    timemath::WriteWideZeroPadded(text, static_cast<unsigned __int128>(tenths / 10));
    if (tenths % 10 != 0) {
        timemath::WriteChar(text, '.');
        timemath::WriteChar(text, static_cast<char>('0' + static_cast<int>(tenths % 10)));
    }
    timemath::AssignTo(out, text);
}

// Beats, rounded in magnitude; "-0.000" is not written. False where the whole
// beats pass the 64-bit range, which the display cannot show.
template <class String>
bool WriteBeatsOf(String& out, std::int64_t samples, int sampleRate, double tempo) {
    const std::uint64_t magnitude = Magnitude(samples);
    if (!(timemath::BeatsValue(magnitude, sampleRate, tempo) < 9223372036854775808.0))
        return false;
    const timemath::BeatsFields fields = timemath::BeatsOf(magnitude, sampleRate, tempo);
    timemath::WriteBeats(out, fields.wholeBeats == 0 && fields.thousandths == 0 ? 0 : samples, sampleRate, tempo);
    return true;
}

template <class String>
void WriteFeetAndFramesOf(String& out, Int128 frames, FilmGauge gauge) {
    const FootageSplit footage = SplitFootage(frames < 0 ? -frames : frames, gauge);
    timemath::TextBuffer<char> text;
    if (frames < 0)
        timemath::WriteChar(text, '-');
    timemath::WriteWideZeroPadded(text, static_cast<unsigned __int128>(footage.feet));
    timemath::WriteChar(text, '+');
    timemath::WriteZeroPadded(text, static_cast<std::uint64_t>(footage.frames), 2);
    timemath::AssignTo(out, text);
}

template <class String>
void WriteFeetAndFrames(String& out, std::int64_t samples, int sampleRate, const FrameRate& rate, FilmGauge gauge) {
    WriteFeetAndFramesOf(out, FloorDivide(Int128{samples} * rate.Numerator(), Int128{sampleRate} * rate.Denominator()),
                         gauge);
}

template <class String>
void WriteSeconds(String& out, std::int64_t samples, int sampleRate, int decimals) {
    std::uint64_t unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    const Int128 units = NearestDivide(Int128{Magnitude(samples)} * unit, sampleRate);
    timemath::TextBuffer<char> text;
    if (samples < 0 && units != 0)
        timemath::WriteChar(text, '-');
    timemath::WriteWideZeroPadded(text, static_cast<unsigned __int128>(units / unit));
    if (decimals > 0) {
        timemath::WriteChar(text, '.');
        timemath::WriteZeroPadded(text, static_cast<std::uint64_t>(units % unit), decimals);
    }
    timemath::AssignTo(out, text);
}

// The timecode writer with its layout as a constant. A position from 0 on is
// the core's, as the host shows it but for the frames field (FramesWidth);
// one before 0 shows the frame, or with subframes the hundredth of a frame,
// that holds it.
template <const timemath::TimecodeStyle& Style, class String>
void WriteTimecodeIn(String& out, std::int64_t samples, int sampleRate, int frameRate) {
    if (samples >= 0) {
        timemath::WriteTimecode(out, samples, sampleRate, frameRate, Style, FramesWidth(frameRate));
        return;
    }
    const bool fractional = Style.dropFrame || Style.fractionalNonDrop;
    const int units = Style.showSubframes ? 100 : 1;
    const Int128 count = FloorDivide(Int128{samples} * frameRate * (fractional ? 1000 : 1) * units,
                                     Int128{sampleRate} * (fractional ? 1001 : 1));
    const auto magnitude = static_cast<unsigned __int128>(-count);
    timemath::WriteTimecodeOfFrames(out, true, magnitude / units, static_cast<std::uint64_t>(magnitude % units),
                                    static_cast<std::uint64_t>(units), frameRate, FramesWidth(frameRate), Style);
}

// A timecode display's text, its layout a constant so that the writer is
// specialised for it. The frame rate counts as the layout says (N, or
// N × 1000/1001 with the fractional and drop-frame layouts); the timecodes
// wrap at 24 hours on request (Wraps), the frame counts never.
template <const timemath::TimecodeStyle& Style, bool Wraps>
Status AppendTimecode(std::string& out, std::int64_t samples, const DisplaySettings& settings) {
    AppendingText tail(out);
    const int sampleRate = settings.sampleRate;
    const int nominal = settings.frameRate.Nominal();
    if (Wraps && settings.wrap24Hours)
        samples =
            IntoFirstDay(samples, sampleRate, nominal, Style.dropFrame || Style.fractionalNonDrop, Style.dropFrame);
    WriteTimecodeIn<Style>(tail, samples, sampleRate, nominal);
    return {};
}

// Apart from the writers, so that the strings of its message are no part of
// a call that succeeds.
[[gnu::noinline]] Error NoTextFor(std::int64_t samples, const DisplaySettings& settings) {
    const std::string position = std::to_string(samples);
    if (settings.display == Display::kBeats)
        return MakeError(ErrorCode::kOutOfRange,
                         "sample " + position + " lies 2^63 beats or more from 0 at tempo " +
                             ShortestText(settings.meter.tempo) + ": beats cannot show it",
                         position);
    return MakeError(ErrorCode::kOutOfRange,
                     "sample " + position + " lies 2^62 beats or more from bar 1: bars-beats cannot show it", position);
}

// The text of every display that is not a timecode or a frame count.
Status AppendOther(std::string& out, std::int64_t samples, const DisplaySettings& settings) {
    AppendingText tail(out);
    const int sampleRate = settings.sampleRate;
    bool written = true;
    switch (settings.display) {
    case Display::kDecimal:
        WriteClock(tail, samples, sampleRate, settings.plainNumbers);
        break;
    case Display::kSamples:
        timemath::WriteSampleCount(tail, samples);
        break;
    case Display::kBeats:
        written = WriteBeatsOf(tail, samples, sampleRate, settings.meter.tempo);
        break;
    case Display::kBarsAndBeats:
        written = timemath::WriteBarsAndBeats(tail, static_cast<double>(samples), static_cast<double>(sampleRate),
                                              CoreMeter(settings.meter), settings.duration, 2);
        break;
    case Display::kMilliseconds:
        detail::WriteMilliseconds(tail, samples, sampleRate, settings.plainNumbers);
        break;
    case Display::kFeetAndFrames:
        WriteFeetAndFrames(tail, samples, sampleRate, settings.frameRate, settings.gauge);
        break;
    case Display::kSeconds:
        WriteSeconds(tail, samples, sampleRate, settings.decimals);
        break;
    default:
        tail.clear();
        break;
    }
    if (written)
        return {};
    return NoTextFor(samples, settings);
}

} // namespace

Appender AppenderOf(const DisplaySettings& settings) {
    using namespace timemath;
    const FrameRate rate = settings.frameRate;
    const Appender dropFrame = settings.dropFrameStyle == DropFrameStyle::kAllSemicolons
                                   ? AppendTimecode<kDropFrameStyle, true>
                                   : AppendTimecode<kDropFrameColonsStyle, true>;
    switch (settings.display) {
    case Display::kSmpte:
        if (rate.IsDropFrame())
            return dropFrame;
        if (rate.IsFractional())
            return AppendTimecode<kFractionalNonDropStyle, true>;
        return AppendTimecode<kSmpteStyle, true>;
    case Display::kSmpteFractional:
        return AppendTimecode<kFractionalNonDropStyle, true>;
    case Display::kSmpteDropFrame:
        return dropFrame;
    case Display::kSmpteCompact:
        if (rate.IsFractional())
            return AppendTimecode<kFractionalCompactStyle, true>;
        return AppendTimecode<kCompactSubframesStyle, true>;
    case Display::kFrames:
        // A frame count has no labels to drop: at a drop-frame rate it counts
        // the frames at N × 1000/1001, exactly.
        if (rate.IsFractional())
            return AppendTimecode<kFractionalFramesStyle, false>;
        return AppendTimecode<kFramesStyle, false>;
    case Display::kFramesDropFrame:
        // The exact count of frames at N × 1000/1001, which drop-frame
        // numbering leaves as it is.
        return AppendTimecode<kFractionalFramesStyle, false>;
    default:
        return AppendOther;
    }
}

void WriteFeetAndFramesOfFrames(std::string& out, Int128 frames, FilmGauge gauge) {
    WriteFeetAndFramesOf(out, frames, gauge);
}

bool BeatsShow(std::int64_t samples, const DisplaySettings& settings, std::string_view text) {
    StackText shown;
    return WriteBeatsOf(shown, samples, settings.sampleRate, settings.meter.tempo) && shown.view() == text;
}

Result<std::int64_t> ReadBarsAndBeatsStrictly(std::string_view text, const DisplaySettings& settings) {
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty())
        return EmptyText(text, "bars-beats position");
    const Meter& meter = settings.meter;
    const bool decimalFraction = meter.ticksPerBeat == -1;
    const std::string form = decimalFraction ? "BAR:BEAT.mmm" : "BAR:BEAT.TICKS";
    const auto stray = [&](std::size_t at) {
        return MakeError(ErrorCode::kStrayCharacter,
                         StrayCharacter(trimmed, at) + " in " + Quote(trimmed) + ": expected " + form, text);
    };
    const auto fieldCount = [&](std::string_view what) {
        return MakeError(ErrorCode::kWrongFieldCount, Quote(trimmed) + " " + std::string(what) + ": expected " + form,
                         text);
    };
    std::size_t at = 0;
    const bool negative = trimmed[0] == '-';
    if (negative)
        ++at;
    const DigitRun bar = ReadDigitRun(trimmed, at);
    if (bar.length == 0)
        return at < trimmed.size() ? stray(at) : fieldCount("has no bar");
    if (at == trimmed.size())
        return fieldCount("has no beat");
    if (trimmed[at] != ':')
        return stray(at);
    std::size_t start = ++at;
    const DigitRun beat = ReadDigitRun(trimmed, at);
    if (at == start)
        return at < trimmed.size() ? stray(at) : fieldCount("has no beat");
    if (at == trimmed.size())
        return fieldCount("has no ticks");
    if (trimmed[at] != '.')
        return stray(at);
    start = ++at;
    const DigitRun ticks = ReadDigitRun(trimmed, at);
    if (at == start)
        return at < trimmed.size() ? stray(at) : fieldCount("has no ticks");
    if (at < trimmed.size())
        return stray(at);

    const std::int64_t first = settings.duration ? 0 : 1;
    const std::int64_t lastBeat = first + meter.beatsPerBar - 1;
    // The display shows positions below 2^62 beats from bar 1.
    if (bar.overflow || bar.value > (std::uint64_t{1} << 62) / static_cast<std::uint64_t>(meter.beatsPerBar) + 1)
        return MakeError(ErrorCode::kOutOfRange, Quote(trimmed) + " is beyond the range of a position", text);
    if (beat.overflow || beat.value < static_cast<std::uint64_t>(first) ||
        beat.value > static_cast<std::uint64_t>(lastBeat))
        return MakeError(ErrorCode::kFieldOutOfRange,
                         Quote(trimmed) + ": beat " +
                             std::string(trimmed.substr(start - beat.length - 1, beat.length)) +
                             " does not exist in a bar of " + std::to_string(meter.beatsPerBar) + " (beats run " +
                             std::to_string(first) + " to " + std::to_string(lastBeat) + ")",
                         text);
    const std::uint64_t tickLimit = decimalFraction ? 1000 : static_cast<std::uint64_t>(meter.ticksPerBeat);
    if (ticks.overflow || ticks.value >= tickLimit)
        return MakeError(ErrorCode::kFieldOutOfRange,
                         decimalFraction ? Quote(trimmed) + ": thousandths of a beat run 0 to 999"
                                         : Quote(trimmed) + ": tick " + std::to_string(ticks.value) +
                                               " does not exist at " + std::to_string(meter.ticksPerBeat) +
                                               " ticks a beat (ticks run 0 to " + std::to_string(tickLimit - 1) + ")",
                         text);
    if (decimalFraction && ticks.value != 0 && at - start != 3)
        return MakeError(ErrorCode::kFieldOutOfRange,
                         Quote(trimmed) + ": the part of a beat is written as three digits, thousandths", text);

    // The text as the display writes it; the reader's first sample is checked
    // against it and moved to the first sample that shows it.
    timemath::TextBuffer<char> canonical;
    timemath::WriteSigned(canonical,
                          negative ? -static_cast<std::int64_t>(bar.value) : static_cast<std::int64_t>(bar.value));
    timemath::WriteChar(canonical, ':');
    timemath::WriteZeroPadded(canonical, beat.value);
    timemath::WriteChar(canonical, '.');
    timemath::WriteZeroPadded(canonical, ticks.value,
                              decimalFraction ? 3 : timemath::CountFieldWidth(meter.ticksPerBeat));
    const std::string_view wanted(canonical.chars, canonical.length);
    const timemath::Meter coreMeter = CoreMeter(meter);
    // The start of the text as the host's reader computes it, with the bar in
    // 64 bits: the nearest sample to the beat position, then the offset.
    const double beatsPerMinute = meter.beatUnit * meter.tempo * 0.25;
    const double barNumber = negative ? -static_cast<double>(bar.value) : static_cast<double>(bar.value);
    const double beats = (barNumber - static_cast<double>(first)) * meter.beatsPerBar +
                         static_cast<double>(static_cast<std::int64_t>(beat.value) - first) +
                         static_cast<double>(ticks.value) / static_cast<double>(tickLimit);
    const double sampleRate = settings.sampleRate;
    const double offset = settings.duration ? 0.0 : std::floor(sampleRate * meter.offsetMs / 1000.0 + 0.5);
    const std::int64_t guess = timemath::TruncateToInteger<std::int64_t>(
        std::floor(beats / beatsPerMinute * 60.0 * sampleRate + 0.5) + offset);
    StackText shown;
    const auto shows = [&](std::int64_t position) {
        return timemath::WriteBarsAndBeats(shown, static_cast<double>(position),
                                           static_cast<double>(settings.sampleRate), coreMeter, settings.duration, 2) &&
               shown.view() == wanted;
    };
    // The reader lands within a sample or two of the start of the text.
    for (const std::int64_t step : {0, 1, -1, 2, -2}) {
        std::int64_t position;
        if (__builtin_add_overflow(guess, step, &position))
            continue;
        if (!shows(position))
            continue;
        while (position > INT64_MIN && shows(position - 1))
            --position;
        return position;
    }
    // A tick shorter than a sample may be shown by none: its nearest sample.
    return guess;
}

} // namespace tavro::timecode::detail

namespace tavro::timecode {

Status DisplayFormat::AppendTo(std::string& out, std::int64_t samples) const {
    return mAppend(out, samples, mSettings);
}

} // namespace tavro::timecode
