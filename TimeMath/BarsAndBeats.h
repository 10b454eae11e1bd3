#pragma once

// The bars|beats|ticks display of sample positions, written and read.
//
// Widths: the beat position is a double. Positions are shown below 2^62
// beats from bar 1, so that the whole beats, the bar wrap of a negative
// position and its product with the beats per bar (below 2^31) all stay
// within 64-bit integers; bars, beats, ticks and thousandths are 64-bit and
// written exactly. The reader takes bars, beats and ticks as 64-bit values
// (saturating) and finds the first sample that the display shows with them.
#include <cstdint>
#include <optional>
#include <string_view>

#include "TimeMath/TextWriter.h"

namespace tavro::timemath {

// Tempo and meter of the musical displays.
struct Meter {
    // Ticks of one beat; -1 shows and reads the part of a beat as a decimal
    // fraction (thousandths) instead.
    std::int32_t ticksPerBeat;
    // Quarter notes per minute.
    double tempo;
    // Time-signature numerator.
    std::int32_t beatsPerBar;
    // Time-signature denominator: 4 counts quarter notes, 8 eighth notes.
    std::int32_t beatUnit;
    // Start of bar 1 beat 1, in milliseconds after sample 0.
    double offsetMs;
};

// The fields that the display shows. For a position bars and beats count
// from 1, for a duration from 0; before bar 1 the bar is 0 or below and the
// beat counts forward within it. invariant: 0 <= tick < ticksPerBeat,
// 0 <= milli <= 999, 0 <= thousandths <= 999.
struct BarsAndBeatsFields {
    std::int64_t bar;
    std::int64_t beat;
    // Ticks of the beat, or for ticksPerBeat -1 its thousandths.
    std::int64_t tick;
    // Thousandths of the tick.
    std::int64_t milli;
};

// The fields of inSamples, or nothing when iBeatsPerBar is 0 or below,
// ticksPerBeat is 0 or below -1, the beats per minute (beatUnit × tempo / 4)
// or inSampleRate are not finite positive numbers, inSamples (or for a
// position offsetMs) is not finite, or the position lies 2^62 beats or more
// from bar 1.
std::optional<BarsAndBeatsFields> BarsAndBeatsOf(double inSamples, double inSampleRate, const Meter& inMeter,
                                                 bool inDuration);

// Bar, beat and ticks of inSamples: inPrecision 0 writes the bar, 1 adds ":"
// and the beat, 2 adds "." and the ticks (padded to the digits of
// ticksPerBeat; for ticksPerBeat -1 the beat's thousandths), 3 or more adds
// "." and thousandths of a tick; below 0 the text is empty. Returns false,
// leaving outText as it was, where BarsAndBeatsOf gives nothing.
// Example: 48000 samples at 48 kHz, 120 bpm, 4/4, 100 ticks are "1:3.00".
template <class String>
bool WriteBarsAndBeats(String& outText, double inSamples, double inSampleRate, const Meter& inMeter, bool inDuration,
                       int inPrecision) {
    const std::optional<BarsAndBeatsFields> fields = BarsAndBeatsOf(inSamples, inSampleRate, inMeter, inDuration);
    if (!fields)
        return false;
    TextBuffer<typename String::value_type> text;
    if (inPrecision >= 0)
        WriteSigned(text, fields->bar);
    if (inPrecision >= 1) {
        WriteChar(text, ':');
        WriteSigned(text, fields->beat);
    }
    if (inPrecision >= 2) {
        WriteChar(text, '.');
        const bool decimalFraction = inMeter.ticksPerBeat == -1;
        WriteZeroPadded(text, static_cast<std::uint64_t>(fields->tick),
                        decimalFraction ? 3 : CountFieldWidth(inMeter.ticksPerBeat));
    }
    if (inPrecision >= 3) {
        WriteChar(text, '.');
        WriteZeroPadded(text, static_cast<std::uint64_t>(fields->milli), 3);
    }
    AssignTo(outText, text);
    return true;
}

// Reads bar ":" beat "." ticks (or, with ticksPerBeat -1, bar ":" beat and a
// decimal fraction of a beat) into the first sample that WriteBarsAndBeats
// shows with that bar, beat and tick (ticks past a beat carry into the
// beats): bars and beats count from 1 after offsetMs for a position, from 0
// without an offset for a duration. Missing fields count as their start; a
// leading "-" makes the bar negative. Where the display shows no text (a
// meter it refuses), the result is the sample from which the position would
// be shown. Returns 0 when ticksPerBeat is 0 or below -1, when the beats per
// minute or inSampleRate is 0, or when a rate, tempo or offset is not finite;
// results beyond the 64-bit range saturate. The display is matched exactly
// while a double holds the position in samples to better than a sample, that
// is below 2^52 samples. Example: "1:3.00" at 48 kHz, 120 bpm, 4/4 is 48000,
// and "1:1.03" at 140 bpm is 618 (617.04 rounded up), where 617, the
// nearest sample to the tick's exact start, shows "1:1.02".
template <class CharT>
std::int64_t ReadBarsAndBeats(std::basic_string_view<CharT> inText, double inSampleRate, const Meter& inMeter,
                              bool inDuration);

} // namespace tavro::timemath
