#pragma once

// The fifteen time displays of the host, by number: one writer and one
// reader that route each display to its formatter and field reader, and say
// why a call wrote or read nothing, so that each caller can report it in its
// own way.
//
// The round trip: a text that WriteDisplay writes, read back by ReadDisplay
// with the same settings, gives a sample that shows the same text. For the
// truncating displays (timecode, frame counts, clock time, bars|beats|ticks)
// it is the first sample that shows it, for the rounding ones (milliseconds,
// beats) the sample nearest the value shown that shows it; a sample count
// reads back exactly. Tested for sample rates of 8 kHz to 384 kHz, frame
// rates of 1 to 120 and positions up to 2^50 samples; the timecode, frame
// and clock readers are exact for every position that fits 64 bits. It does
// not hold for negative positions outside the sample count and
// bars|beats|ticks (the readers take a "-" as a separator and read the
// magnitude), for bars|beats|ticks from 2^52 samples on (the display's
// double no longer resolves a sample), nor for drop-frame displays at rates
// without drop-frame numbering (HasDropFrame), which write no text.
#include <cstdint>
#include <string_view>

#include "TimeMath/BarsAndBeats.h"
#include "TimeMath/Clock.h"
#include "TimeMath/Smpte.h"

namespace tavro::timemath {

// The host's display numbers. 12 to 14 are the host's own names for displays
// written and read exactly as 3, 4 and 3; 7 is no display.
enum class HostFormat : int {
    kDecimal = 0,
    kSamples = 1,
    kSmpte = 2,
    kSmpteFractionalNonDrop = 3,
    kSmpteDropFrame = 4,
    kBeats = 5,
    kBarsAndBeats = 6,
    kReserved = 7,
    kFrames = 8,
    kFramesDropFrame = 9,
    kSmpteCompactSubframes = 10,
    kMilliseconds = 11,
    kSmpteFractionalNonDropAlt1 = 12,
    kSmpteDropFrameAlt = 13,
    kSmpteFractionalNonDropAlt2 = 14,
};

enum class DisplayOutcome {
    // The text was written.
    kWritten,
    // Format 7 or a number outside 0 to 14: nothing was written.
    kNoDisplay,
    // Formats 5 and 6 without a meter: nothing was written.
    kMissingMeter,
    // A timecode or frame display at a frame rate of 0 or below, or a
    // drop-frame one at a rate without drop-frame numbering: the text was
    // emptied.
    kNoFrames,
    // Bars and beats with beatsPerBar 0: nothing was written.
    kNoBeatsPerBar,
    // Bars and beats refused the meter, the rate or the position (see
    // BarsAndBeatsOf): nothing was written.
    kMeterRefused,
    // Both fractional flags of a TimecodeStyle: nothing was written.
    kBothFractionalFlags,
};

// The layouts of the host's timecode and frame displays.
// dropFrame, fractionalNonDrop, framesOnly, omitFrames, trimLeadingZeroFields,
// showSubframes, foldHoursIntoMinutes, colonsAboveFrames:
inline constexpr TimecodeStyle kSmpteStyle{false, false, false, false, false, false, false, false};
inline constexpr TimecodeStyle kFractionalNonDropStyle{false, true, false, false, false, false, false, false};
inline constexpr TimecodeStyle kDropFrameStyle{true, false, false, false, false, false, false, false};
inline constexpr TimecodeStyle kFramesStyle{false, false, true, false, false, false, false, false};
inline constexpr TimecodeStyle kDropFrameFramesStyle{true, false, true, false, false, false, false, false};
inline constexpr TimecodeStyle kCompactSubframesStyle{false, false, false, false, true, true, false, false};

// WriteTimecode with the reason for a false answer, and the check that the
// two fractional flags are not both set.
template <class String>
[[gnu::always_inline]] inline DisplayOutcome WriteTimecodeDisplay(String& outText, std::int64_t inSamples,
                                                                  int inSampleRate, int inFrameRate,
                                                                  const TimecodeStyle& inStyle) {
    if (inStyle.dropFrame && inStyle.fractionalNonDrop)
        return DisplayOutcome::kBothFractionalFlags;
    return WriteTimecode(outText, inSamples, inSampleRate, inFrameRate, inStyle) ? DisplayOutcome::kWritten
                                                                                 : DisplayOutcome::kNoFrames;
}

// Text of inSamples in the display inFormat, replacing outText when written.
// Always inlined into the host's function, as is the timecode writer into
// each of its cases, so that each layout is a constant there (Smpte.h).
// Bars and beats are written at precision 2 (ticks). inMeter is used by
// formats 5 (its tempo) and 6. A sample rate of 0 or below gives "0" in
// formats 0, 2 to 4, 5 and 8 to 14.
// Example: format 2 of 48000 samples at 48 kHz, 25 fps is "00:00:01:00".
template <class String>
[[gnu::always_inline]] inline DisplayOutcome WriteDisplay(String& outText, std::int64_t inSamples, int inSampleRate,
                                                          HostFormat inFormat, int inFrameRate, const Meter* inMeter,
                                                          bool inDuration) {
    const auto timecode = [&](const TimecodeStyle& inStyle) TAVRO_ALWAYS_INLINE {
        return WriteTimecodeDisplay(outText, inSamples, inSampleRate, inFrameRate, inStyle);
    };
    switch (inFormat) {
    case HostFormat::kDecimal:
        WriteDecimalTimecode(outText, inSamples, inSampleRate, false);
        return DisplayOutcome::kWritten;
    case HostFormat::kSamples:
        WriteSampleCount(outText, inSamples);
        return DisplayOutcome::kWritten;
    case HostFormat::kSmpte:
        return timecode(kSmpteStyle);
    case HostFormat::kSmpteFractionalNonDrop:
    case HostFormat::kSmpteFractionalNonDropAlt1:
    case HostFormat::kSmpteFractionalNonDropAlt2:
        return timecode(kFractionalNonDropStyle);
    case HostFormat::kSmpteDropFrame:
    case HostFormat::kSmpteDropFrameAlt:
        return timecode(kDropFrameStyle);
    case HostFormat::kBeats:
        if (inMeter == nullptr)
            return DisplayOutcome::kMissingMeter;
        WriteBeats(outText, inSamples, inSampleRate, inMeter->tempo);
        return DisplayOutcome::kWritten;
    case HostFormat::kBarsAndBeats:
        if (inMeter == nullptr)
            return DisplayOutcome::kMissingMeter;
        if (inMeter->beatsPerBar == 0)
            return DisplayOutcome::kNoBeatsPerBar;
        return WriteBarsAndBeats(outText, static_cast<double>(inSamples), static_cast<double>(inSampleRate), *inMeter,
                                 inDuration, 2)
                   ? DisplayOutcome::kWritten
                   : DisplayOutcome::kMeterRefused;
    case HostFormat::kFrames:
        return timecode(kFramesStyle);
    case HostFormat::kFramesDropFrame:
        return timecode(kDropFrameFramesStyle);
    case HostFormat::kSmpteCompactSubframes:
        return timecode(kCompactSubframesStyle);
    case HostFormat::kMilliseconds:
        WriteMilliseconds(outText, inSamples, inSampleRate);
        return DisplayOutcome::kWritten;
    case HostFormat::kReserved:
        break;
    }
    return DisplayOutcome::kNoDisplay;
}

enum class ReadOutcome {
    // outSamples holds the position.
    kRead,
    // Empty text: outSamples is unchanged (the host reads it as -1).
    kEmptyText,
    // Format 7 or a number outside 0 to 14: outSamples is unchanged (the host
    // reads it as 0).
    kNoDisplay,
    // Formats 5 and 6 without a meter: outSamples is unchanged.
    kMissingMeter,
};

// Reads text of the display inFormat with the lenient readers: ReadTimecode
// for formats 2 to 4 and 8 to 14 (the frame counts as one field, drop-frame
// numbering for 4, 9 and 13), ReadDecimalTimecode, ReadSampleCount, ReadBeats
// (inMeter's tempo), ReadBarsAndBeats and ReadMilliseconds. Text with no
// number reads as 0. Example: "00:00:01:00" in format 2 at 48 kHz, 25 fps is
// 48000. Always inlined into the host's function, with the timecode reader
// and its field reader, which at -O2 would each be a call of their own.
template <class CharT>
[[gnu::always_inline]] inline ReadOutcome ReadDisplay(std::int64_t& outSamples, std::basic_string_view<CharT> inText,
                                                      HostFormat inFormat, int inSampleRate, int inFrameRate,
                                                      const Meter* inMeter, bool inDuration) {
    if (inText.empty())
        return ReadOutcome::kEmptyText;
    bool fractional = false;
    bool dropFrame = false;
    switch (inFormat) {
    case HostFormat::kDecimal:
        outSamples = ReadDecimalTimecode(inText, inSampleRate);
        return ReadOutcome::kRead;
    case HostFormat::kMilliseconds:
        outSamples = ReadMilliseconds(inText, inSampleRate);
        return ReadOutcome::kRead;
    case HostFormat::kBeats:
        if (inMeter == nullptr)
            return ReadOutcome::kMissingMeter;
        outSamples = ReadBeats(inText, inSampleRate, inMeter->tempo);
        return ReadOutcome::kRead;
    case HostFormat::kSamples:
        outSamples = ReadSampleCount(inText);
        return ReadOutcome::kRead;
    // One call for every timecode display, so that the field reader is
    // inlined once.
    case HostFormat::kSmpteDropFrame:
    case HostFormat::kFramesDropFrame:
    case HostFormat::kSmpteDropFrameAlt:
        dropFrame = true;
        [[fallthrough]];
    case HostFormat::kSmpteFractionalNonDrop:
    case HostFormat::kSmpteFractionalNonDropAlt1:
    case HostFormat::kSmpteFractionalNonDropAlt2:
        fractional = true;
        [[fallthrough]];
    case HostFormat::kSmpte:
    case HostFormat::kFrames:
    case HostFormat::kSmpteCompactSubframes:
        outSamples = ReadTimecode(inText, inSampleRate, inFrameRate, fractional, dropFrame);
        return ReadOutcome::kRead;
    case HostFormat::kBarsAndBeats:
        if (inMeter == nullptr)
            return ReadOutcome::kMissingMeter;
        outSamples = ReadBarsAndBeats(inText, static_cast<double>(inSampleRate), *inMeter, inDuration);
        return ReadOutcome::kRead;
    case HostFormat::kReserved:
        break;
    }
    return ReadOutcome::kNoDisplay;
}

} // namespace tavro::timemath
