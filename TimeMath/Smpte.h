#pragma once

// SMPTE timecode and frame counts of sample positions, written and read.
//
// Widths: a position is a signed 64-bit sample count, handled as its 64-bit
// magnitude and a sign; the frame rate times 1000 and the sample rate times
// 1001 are 64-bit (below 2^41); their product with the magnitude, and every
// frame count derived from it, is 128-bit (below 2^105), so frame counts and
// fields are exact for every input and written with as many digits as they
// need. Frames run at frameRate, or at frameRate × 1000/1001 with the
// drop-frame or fractional flag. A sample shows the frame that holds it; a
// frame starts at its first sample.
//
// Inlining: the packages are built at -O2, where GCC inlines a function only
// when it is small or declared inline, and then only up to limits that a
// display's whole writer passes. Everything from WriteTimecode down is always
// inlined, its lambdas too (TAVRO_ALWAYS_INLINE), so that each caller's layout
// is a constant in one function, its tests fold away and its fields stay in
// registers, at -O2 as at -O3.
//
// Reading: the fields come from ReadTimecodeFields (TimecodeFields.h), 64-bit
// each; the frame count and the sample, the first of that frame position
// (rounded up), are exact in 128-bit arithmetic, and results beyond the
// 64-bit range saturate.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "TimeMath/DropFrame.h"
#include "TimeMath/TextWriter.h"
#include "TimeMath/TimecodeFields.h"
#include "TimeMath/WideArithmetic.h"

namespace tavro::timemath {

// The layout flags of the SMPTE, drop-frame and frame-count displays.
struct TimecodeStyle {
    // Drop-frame numbering at frameRate × 1000/1001, ";" between fields.
    bool dropFrame;
    // Non-drop numbering at frameRate × 1000/1001.
    bool fractionalNonDrop;
    // The frame count alone.
    bool framesOnly;
    // Hours, minutes and seconds without the frames.
    bool omitFrames;
    // Leading zero fields left out, and the first field written unpadded.
    bool trimLeadingZeroFields;
    // "." and the hundredths of a frame behind the frames.
    bool showSubframes;
    // Hours counted into the minutes.
    bool foldHoursIntoMinutes;
    // Drop-frame text with ":" between hours, minutes and seconds and ";"
    // before the frames only ("01:00:00;00"), where the host writes ";"
    // between every field ("01;00;00;00").
    bool colonsAboveFrames;
};

// Frames of a position's magnitude at frameRate (× 1000/1001 with inFractional)
// and the remainder of the division, exact: the quotient is the frame that
// holds the sample, the remainder below the sample rate (× 1001). Rates must
// be positive. Example: 48048 samples at 48 kHz, 30 fps fractional are frame
// 30 with remainder 0.
WideQuotient FramesOfSamples(std::uint64_t inMagnitude, int inSampleRate, int inFrameRate, bool inFractional);

// The first sample of frame inFrame (the sample position rounded up),
// saturated to 64 bits. Rates must be positive. Example: frame 1 at 48 kHz,
// 30 fps fractional starts at sample 1602 (1601.6 rounded up).
std::int64_t FirstSampleOfFrame(std::int64_t inFrame, int inSampleRate, int inFrameRate, bool inFractional);

// Whether drop-frame numbering exists at inFrameRate × 1000/1001: it drops
// frame numbers in units of 30 frames per second, so only multiples of 30 have
// it.
constexpr bool HasDropFrame(int inFrameRate) { return inFrameRate >= 30 && inFrameRate % 30 == 0; }

namespace timecode_detail {

// Frames of the position, and what the division leaves. The sample rates of
// almost every session, alone and times 1001 for the fractional frame rates,
// divide by constants, which the compiler turns into multiplications.
[[gnu::always_inline]] inline WideQuotient CountFrames(std::uint64_t inMagnitude, std::uint64_t inNumerator,
                                                       std::uint64_t inDenominator) {
    const unsigned __int128 product = static_cast<unsigned __int128>(inMagnitude) * inNumerator;
    switch (inDenominator) {
    case 44100:
        return DivideWide(product, 44100);
    case 48000:
        return DivideWide(product, 48000);
    case 96000:
        return DivideWide(product, 96000);
    case 44100 * 1001:
        return DivideWide(product, 44100 * 1001);
    case 48000 * 1001:
        return DivideWide(product, 48000 * 1001);
    case 96000 * 1001:
        return DivideWide(product, 96000 * 1001);
    default:
        return DivideWide(product, inDenominator);
    }
}

template <class Count>
struct NonDropFields {
    Count hours;
    Count minutes;
    std::uint64_t seconds;
    std::uint64_t frames;
};

// Whole seconds first: hours, minutes and seconds then follow from divisions
// by constants, the same fields as dividing the frames by frames per hour and
// per minute. Each field is taken from the whole seconds directly, so that
// the three divisions do not wait for one another.
template <class Count>
[[gnu::always_inline]] inline NonDropFields<Count> SplitNonDropAt(Count inFrames, std::uint64_t inFps) {
    const Count totalSeconds = inFrames / inFps;
    return {totalSeconds / 3600, totalSeconds / 60 % 60, static_cast<std::uint64_t>(totalSeconds % 60),
            static_cast<std::uint64_t>(inFrames % inFps)};
}

// Count is std::uint64_t for every frame count that fits it, so that the
// fields of ordinary positions take single-word arithmetic, and the frame
// rates of almost every project divide by constants; only counts at absurd
// rates take unsigned __int128.
template <class Count>
[[gnu::always_inline]] inline NonDropFields<Count> SplitNonDrop(Count inFrames, std::uint64_t inFps) {
    if constexpr (std::is_same_v<Count, std::uint64_t>) {
        switch (inFps) {
        case 24:
            return SplitNonDropAt(inFrames, 24);
        case 25:
            return SplitNonDropAt(inFrames, 25);
        case 30:
            return SplitNonDropAt(inFrames, 30);
        case 50:
            return SplitNonDropAt(inFrames, 50);
        case 60:
            return SplitNonDropAt(inFrames, 60);
        }
    }
    return SplitNonDropAt(inFrames, inFps);
}

// The writers below are always inlined into WriteTimecode's two passes, as
// each is called from one place there, with the layout known.
template <class Text>
[[gnu::always_inline]] inline void WriteDropFrameTimecode(Text& ioText, const DropFrameFields& inFields,
                                                          int inFramesWidth, bool inColonsAboveFrames) {
    const char above = inColonsAboveFrames ? ':' : ';';
    WriteWideZeroPadded(ioText, inFields.hours, 2);
    WriteChar(ioText, above);
    WriteZeroPadded(ioText, inFields.minutes, 2);
    WriteChar(ioText, above);
    WriteZeroPadded(ioText, inFields.seconds, 2);
    WriteChar(ioText, ';');
    WriteZeroPadded(ioText, inFields.frames, inFramesWidth);
}

template <class Text, class Count>
[[gnu::always_inline]] inline void WriteField(Text& ioText, Count inValue, int inWidth = 0) {
    if constexpr (std::is_same_v<Count, std::uint64_t>)
        WriteZeroPadded(ioText, inValue, inWidth);
    else
        WriteWideZeroPadded(ioText, inValue, inWidth);
}

template <class Text, class Count>
[[gnu::always_inline]] inline void WriteNonDropTimecode(Text& ioText, const NonDropFields<Count>& inFields,
                                                        std::uint64_t inLeftover, std::uint64_t inDenominator,
                                                        int inFramesWidth, const TimecodeStyle& inStyle) {
    Count hours = inFields.hours;
    // invariant: hours × 60 + minutes fits Count, as hours < Count's maximum
    // / 3600.
    Count minutes = inFields.minutes;
    const std::uint64_t seconds = inFields.seconds;
    if (inStyle.foldHoursIntoMinutes) {
        minutes += hours * 60;
        hours = 0;
    }
    const bool trim = inStyle.trimLeadingZeroFields;

    const bool writeHours = !inStyle.foldHoursIntoMinutes && (hours != 0 || !trim);
    if (writeHours) {
        WriteField(ioText, hours, 2);
        WriteChar(ioText, ':');
    }
    // Once trimming has left out the fields above, the first field written is
    // not padded.
    if (!trim || writeHours) {
        WriteField(ioText, minutes, 2);
        WriteChar(ioText, ':');
    } else if (minutes != 0) {
        WriteField(ioText, minutes);
        WriteChar(ioText, ':');
    }
    const bool aboveSecondsShown = hours != 0 || minutes != 0 || !trim;
    if (inStyle.omitFrames) {
        WriteZeroPadded(ioText, seconds, 2);
        return;
    }
    if (aboveSecondsShown) {
        WriteZeroPadded(ioText, seconds, 2);
        WriteChar(ioText, ':');
    } else if (seconds != 0) {
        WriteZeroPadded(ioText, seconds);
        WriteChar(ioText, ':');
    }
    const bool framesLead = !aboveSecondsShown && seconds == 0;
    WriteZeroPadded(ioText, inFields.frames, framesLead ? 0 : inFramesWidth);
    if (inStyle.showSubframes) {
        // The hundredths of the whole count, from the remainder of the frame
        // division; inLeftover < inDenominator < 2^41 keeps the product within
        // 64 bits.
        WriteChar(ioText, '.');
        WriteZeroPadded(ioText, inLeftover * 100 / inDenominator, 2);
    }
}

// A "-" for a negative position, then inWrite's text, written in place.
template <class String, class Write>
[[gnu::always_inline]] inline void WriteWithSign(String& outText, bool inNegative, const Write& inWrite) {
    WriteInPlace(outText, [&](auto& text) TAVRO_ALWAYS_INLINE {
        if (inNegative)
            WriteChar(text, '-');
        inWrite(text);
    });
}

} // namespace timecode_detail

// The digits of the host's frames field: as many as the frame rate needs
// (CountFieldWidth: 1 up to 10 fps, 2 up to 100, 3 up to 1000, then 4), and
// in drop-frame text at least 2.
constexpr int HostFramesWidth(int inFrameRate, const TimecodeStyle& inStyle) {
    return inStyle.dropFrame && inFrameRate <= 100 ? 2 : CountFieldWidth(inFrameRate);
}

// The text of a count of frames in the layout of inStyle, behind one "-"
// when inNegative, replacing outText: fields too large for their width are
// written in full and hours never wrap; the frames field has at least
// inFramesWidth digits. showSubframes writes inLeftover / inDenominator
// (below 1) of a frame in hundredths, truncated. inFrameRate is positive,
// and with dropFrame a multiple of 30 (HasDropFrame).
// Example: 1800 frames at 30, drop-frame, are "00;01;00;02".
template <class String>
[[gnu::always_inline]] inline void WriteTimecodeOfFrames(String& outText, bool inNegative, unsigned __int128 inFrames,
                                                         std::uint64_t inLeftover, std::uint64_t inDenominator,
                                                         int inFrameRate, int inFramesWidth,
                                                         const TimecodeStyle& inStyle) {
    using namespace timecode_detail;
    if (inStyle.dropFrame && !inStyle.framesOnly) {
        const DropFrameFields fields = SplitDropFrame(inFrames, static_cast<std::uint64_t>(inFrameRate / 30));
        const bool colons = inStyle.colonsAboveFrames;
        WriteWithSign(outText, inNegative, [&fields, inFramesWidth, colons](auto& text) TAVRO_ALWAYS_INLINE {
            WriteDropFrameTimecode(text, fields, inFramesWidth, colons);
        });
    } else if (inStyle.framesOnly) {
        WriteWithSign(outText, inNegative,
                      [inFrames](auto& text) TAVRO_ALWAYS_INLINE { WriteWideZeroPadded(text, inFrames); });
    } else {
        const auto fps = static_cast<std::uint64_t>(inFrameRate);
        const auto write = [&](const auto& fields) TAVRO_ALWAYS_INLINE {
            WriteWithSign(outText, inNegative, [&](auto& text) TAVRO_ALWAYS_INLINE {
                WriteNonDropTimecode(text, fields, inLeftover, inDenominator, inFramesWidth, inStyle);
            });
        };
        if (inFrames <= UINT64_MAX)
            write(SplitNonDrop(static_cast<std::uint64_t>(inFrames), fps));
        else
            write(SplitNonDrop(inFrames, fps));
    }
}

// Text of inSamples in the layout of inStyle, replacing outText: the frame
// that holds the magnitude of the position, behind one "-" for a negative
// position, written by WriteTimecodeOfFrames with a frames field of at least
// inFramesWidth digits. A frame count, drop-frame or not, is the exact count
// of the frames before the position. A sample rate of 0 or below gives "0"
// and true; a frame rate of 0 or below, and with dropFrame one that is not a
// multiple of 30 (HasDropFrame), gives an empty text and false. dropFrame
// and fractionalNonDrop must not both be set (the check is
// WriteTimecodeDisplay's, off this hot path); if they are, the text is the
// drop-frame one.
// Example: 48048 samples at 48 kHz, 30 fps drop-frame are "00;00;01;00".
template <class String>
[[gnu::always_inline]] inline bool WriteTimecode(String& outText, std::int64_t inSamples, int inSampleRate,
                                                 int inFrameRate, const TimecodeStyle& inStyle, int inFramesWidth) {
    using namespace timecode_detail;
    // Negative rates are outside the design; they answer as the rate 0 does.
    if (inSampleRate <= 0) {
        AssignChar(outText, '0');
        return true;
    }
    if (inFrameRate <= 0 || (inStyle.dropFrame && !HasDropFrame(inFrameRate))) {
        outText.clear();
        return false;
    }

    const bool fractional = inStyle.dropFrame || inStyle.fractionalNonDrop;
    const std::uint64_t numerator = static_cast<std::uint64_t>(inFrameRate) * (fractional ? 1000 : 1);
    const std::uint64_t denominator = static_cast<std::uint64_t>(inSampleRate) * (fractional ? 1001 : 1);
    const WideQuotient division = CountFrames(Magnitude(inSamples), numerator, denominator);
    WriteTimecodeOfFrames(outText, inSamples < 0, division.quotient, division.remainder, denominator, inFrameRate,
                          inFramesWidth, inStyle);
    return true;
}

// WriteTimecode with the host's frames field (HostFramesWidth).
template <class String>
[[gnu::always_inline]] inline bool WriteTimecode(String& outText, std::int64_t inSamples, int inSampleRate,
                                                 int inFrameRate, const TimecodeStyle& inStyle) {
    return WriteTimecode(outText, inSamples, inSampleRate, inFrameRate, inStyle,
                         inFrameRate > 0 ? HostFramesWidth(inFrameRate, inStyle) : 0);
}

namespace timecode_detail {

// invariant: with |fps| <= this and fields below 2^31, every partial sum of
// the frame count stays below 2^31 × 2^19 × 3665 < 2^62.
inline constexpr std::int64_t kLargestNarrowFrameRate = std::int64_t{1} << 19;

template <class Number>
[[gnu::always_inline]] inline Number CountDropFrames(const TimecodeFields& p, std::int64_t fps) {
    const Number rate = static_cast<Number>(fps);
    // Frame numbers skipped per minute (2 at 30, 4 at 60) and the real frames
    // of an hour and of ten minutes (107892 and 17982 at 30).
    const std::int64_t dropped = 2 * fps / 30;
    const std::int64_t perHour = fps * 3600 + (-108 * fps) / 30;
    const std::int64_t perTen = perHour / 6;
    const std::int64_t tens = p.minutes / 10;
    const std::int64_t units = p.minutes - 10 * tens;
    // A skipped frame number is read as the first frame its minute has.
    std::int64_t frames = p.frames;
    if (units != 0 && p.seconds == 0 && frames < dropped)
        frames = dropped;
    return Number(p.hours) * Number(perHour) + Number(tens) * Number(perTen) + Number(units) * rate * 60 +
           Number(p.seconds) * rate - Number(units) * Number(dropped) + Number(frames);
}

// The frame count of the fields, in Number (std::int64_t for narrow fields at
// rates up to kLargestNarrowFrameRate, __int128 beyond).
template <class Number>
[[gnu::always_inline]] inline Number CountFieldFrames(const TimecodeFields& p, std::int64_t fps, bool dropFrame) {
    const Number rate = static_cast<Number>(fps);
    if (!dropFrame)
        return Number(p.hours) * rate * 3600 + Number(p.minutes) * rate * 60 + Number(p.seconds) * rate +
               Number(p.frames);
    // 29.97 is by far the commonest drop-frame rate: its constants fold.
    return fps == 30 ? CountDropFrames<Number>(p, 30) : CountDropFrames<Number>(p, fps);
}

// SamplesOfTimecodeFields where a step leaves the 64-bit word: in 128 bits,
// out of line.
std::int64_t WideSamplesOfTimecodeFields(const TimecodeFields& inFields, int inSampleRate, int inFrameRate,
                                         bool inFractional, bool inDropFrame);

} // namespace timecode_detail

// The first sample of the frame position that inFields name, read as
// ReadTimecode does after the fields. A frame rate of 0 gives 0. Typed fields
// at the usual rates take one 64-bit word all the way, always inlined into
// the reader, so that the fields it has just read stay in registers.
[[gnu::always_inline]] inline std::int64_t SamplesOfTimecodeFields(const TimecodeFields& inFields, int inSampleRate,
                                                                   int inFrameRate, bool inFractional,
                                                                   bool inDropFrame) {
    using namespace timecode_detail;
    const std::int64_t fps = inFrameRate;
    const std::int64_t base = inFractional ? fps * 1000 : fps;
    // The denominator is at least 1, so den is 0 exactly when the rate is.
    if (base == 0)
        return 0;
    const std::int64_t rate = std::int64_t{inSampleRate} * (inFractional ? 1001 : 1);
    const bool narrowFields =
        static_cast<std::uint64_t>(inFields.hours | inFields.minutes | inFields.seconds | inFields.frames) <= INT32_MAX;
    if (narrowFields && (fps < 0 ? -fps : fps) <= kLargestNarrowFrameRate) {
        // invariant: base is below 2^30 here and the fraction's denominator
        // at most 10^9, so den fits 64 bits.
        const std::int64_t den = base * inFields.denominator;
        const std::int64_t count = CountFieldFrames<std::int64_t>(inFields, fps, inDropFrame);
        std::int64_t position, num, sum;
        if (!__builtin_mul_overflow(count, std::int64_t{inFields.denominator}, &position) &&
            !__builtin_add_overflow(position, std::int64_t{inFields.numerator}, &position) &&
            !__builtin_mul_overflow(position, rate, &num) && !__builtin_add_overflow(num, den - 1, &sum) && den != -1)
            return sum / den;
    }
    return WideSamplesOfTimecodeFields(inFields, inSampleRate, inFrameRate, inFractional, inDropFrame);
}

// Reads SMPTE-style text (the lenient field reader, TimecodeFields.h): up to
// four whole fields and a decimal fraction of a frame. The frames run at
// inFrameRate, or at inFrameRate × 1000/1001 with inFractional; inDropFrame
// reverses drop-frame numbering, reading a skipped frame number as the first
// frame that exists in its minute. The result is the start of that frame
// position, rounded up to a whole sample. Text without a number reads as
// frame 0, a frame rate of 0 gives 0, and results beyond the 64-bit range
// saturate. Example: "00:01:00;02" at 48 kHz, 30 fps drop-frame is 2882880.
template <class CharT>
[[gnu::always_inline]] inline std::int64_t ReadTimecode(std::basic_string_view<CharT> inText, int inSampleRate,
                                                        int inFrameRate, bool inFractional, bool inDropFrame) {
    return SamplesOfTimecodeFields(ReadTimecodeFields(inText), inSampleRate, inFrameRate, inFractional, inDropFrame);
}

} // namespace tavro::timemath
