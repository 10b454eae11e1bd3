#pragma once

// The clock-time, milliseconds, beats and sample-count displays of sample
// positions, written and read.
//
// Widths: positions are signed 64-bit sample counts; the clock's whole
// seconds, minutes and hours are 64-bit unsigned and exact for every input,
// the part below one second is below the 32-bit sample rate. Milliseconds and
// beats are doubles (finite for every position at a positive rate: at most
// about 9.2e21 ms); whole beats beyond the 64-bit range show its maximum.
// Readers take the lenient fields of TimecodeFields.h, one place to the right
// of timecode (frames hold seconds, seconds minutes, minutes hours). Clock
// time is read exactly in 128 bits; milliseconds and beats are doubles that
// become samples through the saturating conversion, so a NaN gives 0 and
// values beyond the 64-bit range give its nearest limit.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "TimeMath/Saturate.h"
#include "TimeMath/TextWriter.h"
#include "TimeMath/WideArithmetic.h"

namespace tavro::timemath {

// The position as a signed decimal integer. Example: -48000 is "-48000".
template <class String>
void WriteSampleCount(String& outText, std::int64_t inSamples) {
    TextBuffer<typename String::value_type> text;
    WriteSigned(text, inSamples);
    AssignTo(outText, text);
}

// The fields of a clock time: whole seconds, and the part of a second in
// thousandths below ten hours (36000 seconds) and in hundredths from then on.
struct ClockFields {
    std::uint64_t seconds;
    std::uint64_t fraction;
};

// The clock display has room for hundredths only from ten hours on.
inline constexpr std::uint64_t kClockHundredthsFromSeconds = 36000;

// The clock fields of a position's magnitude at a positive sample rate: the
// milliseconds of the middle of the sample, truncated, so one sample before a
// whole second shows ".999"; from ten hours on the hundredths, truncated.
inline ClockFields ClockFieldsOf(std::uint64_t inMagnitude, int inSampleRate) {
    const auto sampleRate = static_cast<std::uint64_t>(inSampleRate);
    const std::uint64_t seconds = inMagnitude / sampleRate;
    const std::uint64_t remainder = inMagnitude - seconds * sampleRate;
    if (seconds >= kClockHundredthsFromSeconds)
        return {seconds, remainder * 100 / sampleRate};
    // Half a sample, not half a millisecond: the milliseconds are those of the
    // middle of the sample, truncated.
    const double milliseconds = (static_cast<double>(remainder) + 0.5) * 1000.0 / inSampleRate;
    return {seconds, static_cast<std::uint64_t>(TruncateToInteger<std::int64_t>(milliseconds))};
}

// Clock time from its fields: "   M:SS.mmm" below one hour, "H:MM:SS.mmm"
// below ten hours, "H:MM:SS.hh" from then on; inOmitFraction drops the point
// and the fraction, and without inPadSign the short form has no blanks before
// it ("0:01.875"). A negative time is "-" and the magnitude's text.
template <class String>
void WriteClockTime(String& outText, bool inNegative, const ClockFields& inFields, bool inOmitFraction,
                    bool inPadSign) {
    const std::uint64_t minutes = inFields.seconds / 60;
    TextBuffer<typename String::value_type> text;
    if (minutes >= 60) {
        if (inNegative)
            WriteChar(text, '-');
        WriteZeroPadded(text, minutes / 60);
        WriteChar(text, ':');
        WriteZeroPadded(text, minutes % 60, 2);
    } else {
        // A sign field of three characters keeps the short form aligned with
        // the hours form in a column of displays.
        WriteSpacePadded(text, inNegative ? "-" : "", inPadSign ? 3 : 0);
        WriteZeroPadded(text, minutes);
    }
    WriteChar(text, ':');
    WriteZeroPadded(text, inFields.seconds % 60, 2);
    if (!inOmitFraction) {
        WriteChar(text, '.');
        WriteZeroPadded(text, inFields.fraction, inFields.seconds >= kClockHundredthsFromSeconds ? 2 : 3);
    }
    AssignTo(outText, text);
}

// Clock time of a position (ClockFieldsOf its magnitude, WriteClockTime with
// the sign field). A sample rate of 0 or below gives "0".
// Example: 90000 samples at 48 kHz are "   0:01.875".
template <class String>
void WriteDecimalTimecode(String& outText, std::int64_t inSamples, int inSampleRate, bool inOmitFraction) {
    // Negative rates are outside the design; they answer as the rate 0 does.
    if (inSampleRate <= 0) {
        AssignChar(outText, '0');
        return;
    }
    WriteClockTime(outText, inSamples < 0, ClockFieldsOf(Magnitude(inSamples), inSampleRate), inOmitFraction, true);
}

// The tenths of a millisecond that the milliseconds display shows for a
// position: half a tenth added before the fraction is dropped toward zero.
// Adding +0 makes the -0 of a value just below zero display as "0". The
// sample rate is positive.
inline double TenthsOfMilliseconds(double inSamples, int inSampleRate) {
    return std::trunc(inSamples * 10000.0 / inSampleRate + 0.5) + 0.0;
}

// Milliseconds with six significant digits (FormatGeneral6) of a count of
// tenths: the tenth is left out from 100 seconds on, and exponent form is
// used from 1000 seconds on ("3.6e+06"), as the host's displays have always
// shown it.
template <class String>
void WriteMillisecondsOfTenths(String& outText, double inTenths) {
    TextBuffer<typename String::value_type> text;
    WriteGeneral6(text, inTenths / 10.0);
    AssignTo(outText, text);
}

// Milliseconds of a position (TenthsOfMilliseconds, WriteMillisecondsOfTenths).
// A sample rate of 0 or below gives "0".
// Example: 12345 samples at 48 kHz are "257.2".
template <class String>
void WriteMilliseconds(String& outText, std::int64_t inSamples, int inSampleRate) {
    if (inSampleRate <= 0) {
        AssignChar(outText, '0');
        return;
    }
    WriteMillisecondsOfTenths(outText, TenthsOfMilliseconds(static_cast<double>(inSamples), inSampleRate));
}

// The whole beats and thousandths that WriteBeats shows for a position's
// magnitude. invariant: thousandths < 1000.
struct BeatsFields {
    std::uint64_t wholeBeats;
    std::uint64_t thousandths;
};

// The beats that the display rounds to thousandths for a position's
// magnitude, half a thousandth added. The rate and tempo must be positive and
// the tempo finite.
inline double BeatsValue(std::uint64_t inMagnitude, int inSampleRate, double inTempo) {
    const double samplesPerBeat = inSampleRate * 60.0 / inTempo;
    // Adding half a thousandth rounds to the nearest thousandth, halves away
    // from zero.
    return static_cast<double>(inMagnitude) / samplesPerBeat + 0.0005;
}

// The rate and tempo must be positive and the tempo finite; whole beats
// beyond the 64-bit range are its maximum.
inline BeatsFields BeatsOf(std::uint64_t inMagnitude, int inSampleRate, double inTempo) {
    const double beats = BeatsValue(inMagnitude, inSampleRate, inTempo);
    return {static_cast<std::uint64_t>(TruncateToInteger<std::int64_t>(beats)),
            static_cast<std::uint64_t>(TruncateToInteger<std::int64_t>(FractionOf(beats) * 1000.0))};
}

// Beats since sample 0 at inTempo beats per minute, rounded to thousandths,
// halves away from zero; a negative position is "-" and its magnitude's
// text. Whole beats beyond the 64-bit range show its maximum. A sample rate
// of 0 or below, or a tempo that is not a finite positive number, gives "0".
// Example: 1000000 samples at 48 kHz, 120 bpm are "41.667".
template <class String>
void WriteBeats(String& outText, std::int64_t inSamples, int inSampleRate, double inTempo) {
    if (inSampleRate <= 0 || !std::isfinite(inTempo) || inTempo <= 0) {
        AssignChar(outText, '0');
        return;
    }
    // The magnitude is rounded, so that a negative position reads as its
    // positive counterpart behind one "-".
    const BeatsFields fields = BeatsOf(Magnitude(inSamples), inSampleRate, inTempo);
    TextBuffer<typename String::value_type> text;
    if (inSamples < 0)
        WriteChar(text, '-');
    WriteZeroPadded(text, fields.wholeBeats);
    WriteChar(text, '.');
    WriteZeroPadded(text, fields.thousandths, 3);
    AssignTo(outText, text);
}

// The leading signed integer of the text, saturated to 64 bits; text that
// does not begin with a number is 0. Example: "-48000 samples" is -48000.
template <class CharT>
std::int64_t ReadSampleCount(std::basic_string_view<CharT> inText);

// Clock time (fields as hours, minutes, seconds and a decimal fraction of a
// second) read to the first sample that WriteDecimalTimecode shows with that
// value, exactly: from ten hours on the value rounded up to a sample, below
// it the first sample whose middle reaches the value. A "-" only separates;
// results beyond the 64-bit range saturate. A sample rate of 0 or below
// reads the value times the rate, rounded half up (0 at rate 0).
// Example: "0:01.875" at 48 kHz is 90000; "10:00:00.01" at 11025 Hz is
// 396900111.
template <class CharT>
std::int64_t ReadDecimalTimecode(std::basic_string_view<CharT> inText, int inSampleRate);

// Milliseconds: the exponent form that the display writes from 10^6 ms on
// ("3.6e+06", an optional "-" that does not make it negative), or otherwise
// clock-time fields read as for ReadDecimalTimecode; rounded to the nearest
// sample, halves up. Example: "257.2" at 48 kHz is 12346 (12345.6 rounded).
template <class CharT>
std::int64_t ReadMilliseconds(std::basic_string_view<CharT> inText, int inSampleRate);

// Beats at inTempo beats per minute, clock-time fields read as a count of
// beats and a fraction; rounded to the nearest sample, halves up. For text
// that WriteBeats can show, that sample is moved by one where the display,
// counting in double precision far out, shows it as the neighbouring
// thousandth and the neighbour shows the text. Example: "41.667" at 48 kHz,
// 120 bpm is 1000008.
template <class CharT>
std::int64_t ReadBeats(std::basic_string_view<CharT> inText, int inSampleRate, double inTempo);

} // namespace tavro::timemath
