// Both timecode readers on any UTF-16 text: the flags form and the clock
// time against exact 128-bit references built on an independent reading of
// the fields, the dispatcher against the reading each format routes to, and
// a missing BeatInfo that fails without touching the result.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "FuzzChecks.h"
#include "FuzzInput.h"
#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;

namespace {

using I128 = __int128;
constexpr std::int64_t kUntouched = 0x5A5A5A5A5A5A;

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The fields as the readers document them: every non-digit separates, the
// first digit run after a "." is the fraction (nine digits kept), at most
// five whole runs are read and the last four count, saturated to 64 bits.
struct Fields {
    std::int64_t hours = 0, minutes = 0, seconds = 0, frames = 0, numerator = 0, denominator = 1;
};

Fields ReadFields(const WideString& inText) {
    Fields f;
    std::vector<std::int64_t> wholes;
    bool dot = false;
    std::size_t i = 0;
    while (wholes.size() < 5) {
        for (; i < inText.size() && !IsDigit(inText[i]); ++i)
            dot = dot || inText[i] == L'.';
        if (i == inText.size())
            break;
        std::int64_t value = 0;
        std::size_t digits = 0;
        for (; i < inText.size() && IsDigit(inText[i]); ++i, ++digits) {
            if (dot) {
                if (digits < 9) {
                    value = value * 10 + (inText[i] - L'0');
                    f.denominator *= 10;
                }
            } else {
                value = static_cast<std::int64_t>(std::min<I128>(I128{value} * 10 + (inText[i] - L'0'), INT64_MAX));
            }
        }
        if (dot) {
            f.numerator = value;
            break;
        }
        wholes.push_back(value);
    }
    std::int64_t* places[] = {&f.frames, &f.seconds, &f.minutes, &f.hours};
    for (std::size_t k = 0; k < 4 && k < wholes.size(); ++k)
        *places[k] = wholes[wholes.size() - 1 - k];
    return f;
}

std::int64_t Saturate(I128 inValue) {
    return inValue > INT64_MAX ? INT64_MAX : inValue < INT64_MIN ? INT64_MIN : static_cast<std::int64_t>(inValue);
}

std::int64_t TruncateSaturating(double inValue) {
    if (std::isnan(inValue))
        return 0;
    if (inValue >= 9223372036854775808.0)
        return INT64_MAX;
    if (inValue <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<std::int64_t>(inValue);
}

// The leading signed integer of the text, saturated to 64 bits; 0 if none.
std::int64_t LeadingInteger(const WideString& inText) {
    std::size_t i = !inText.empty() && (inText[0] == L'-' || inText[0] == L'+') ? 1 : 0;
    const bool negative = i == 1 && inText[0] == L'-';
    I128 value = 0;
    const std::size_t first = i;
    for (; i < inText.size() && IsDigit(inText[i]); ++i)
        value = std::min<I128>(value * 10 + (inText[i] - L'0'), I128{1} << 64);
    if (i == first)
        return 0;
    value = negative ? -value : value;
    return value > INT64_MAX ? INT64_MAX : value < INT64_MIN ? INT64_MIN : static_cast<std::int64_t>(value);
}

void CheckFlagsForm(const WideString& inText, int inSampleRate, int inFrameRate, bool inFractional, bool inDrop) {
    std::int64_t samples = kUntouched;
    Require(ConvertTimecodeToSamples(samples, inText, inSampleRate, inFrameRate, inFractional, inDrop),
            "the flags form always succeeds", inText);
    if (inText.empty()) {
        Require(samples == -1, "empty text gives -1");
        return;
    }
    if (inFrameRate == 0) {
        Require(samples == 0, "frame rate 0 gives 0", inText);
        return;
    }
    if (inSampleRate < 0 || inFrameRate < 0)
        return;
    const Fields f = ReadFields(inText);
    const I128 fps = inFrameRate;
    I128 count;
    if (!inDrop) {
        count = f.hours * fps * 3600 + f.minutes * fps * 60 + f.seconds * fps + f.frames;
    } else {
        const I128 dropped = 2 * fps / 30, perHour = fps * 3600 + (-108 * fps) / 30, perTen = perHour / 6;
        const I128 tens = f.minutes / 10, units = f.minutes % 10;
        I128 frames = f.frames;
        if (units != 0 && f.seconds == 0 && frames < dropped)
            frames = dropped;
        count = f.hours * perHour + tens * perTen + units * fps * 60 + f.seconds * fps - units * dropped + frames;
    }
    const I128 base = inFractional ? fps * 1000 : fps;
    const I128 den = base * f.denominator;
    I128 position, num;
    if (__builtin_mul_overflow(count, I128{f.denominator}, &position) ||
        __builtin_mul_overflow(position + f.numerator, I128{inSampleRate} * (inFractional ? 1001 : 1), &num)) {
        // Beyond 128 bits the reference counts in long double.
        const long double exact = (static_cast<long double>(count) +
                                   static_cast<long double>(f.numerator) / static_cast<long double>(f.denominator)) *
                                  inSampleRate * (inFractional ? 1001 : 1) / static_cast<long double>(base);
        const long double expected = std::min<long double>(exact, static_cast<long double>(INT64_MAX));
        Require(std::fabs(static_cast<long double>(samples) - expected) <= 2.0L + expected * 1e-14L,
                "positions beyond 128 bits on the way", inText);
        return;
    }
    Require(samples == Saturate((num + den - 1) / den), "exact samples, rounded up", inText);
}

// Clock time reads to the first sample that shows it: the value rounded up
// to a sample from ten hours on, and below to the first sample whose middle
// reaches it.
std::int64_t ClockSamples(const Fields& f, int inSampleRate) {
    const I128 whole = I128{f.minutes} * 3600 + I128{f.seconds} * 60 + f.frames;
    // Beyond 64 bits of whole seconds the samples are certainly beyond them.
    if (whole >> 64 != 0)
        return INT64_MAX;
    // The value times 2 × rate × denominator, and the sample's middle moved
    // back half a sample below ten hours.
    const I128 twice = 2 * (whole * f.denominator + f.numerator) * inSampleRate - (whole < 36000 ? f.denominator : 0);
    const I128 scale = 2 * I128{f.denominator};
    I128 first = twice / scale + (twice % scale > 0 ? 1 : 0);
    return Saturate(first < whole * inSampleRate ? whole * inSampleRate : first);
}

void CheckDispatcher(const WideString& inText, int inFormat, int inSampleRate, int inFrameRate, BeatInfo* inBeats,
                     bool inIsDuration) {
    std::int64_t samples = kUntouched;
    const bool ok = ConvertTimecodeToSamples(samples, inText, static_cast<TimecodeFormat>(inFormat), inSampleRate,
                                             inFrameRate, inBeats, inIsDuration);
    const auto format = static_cast<unsigned>(inFormat);
    if (inText.empty()) {
        Require(ok && samples == -1, "empty text gives -1 in every format");
        return;
    }
    if ((format == 5 || format == 6) && inBeats == nullptr) {
        Require(!ok && samples == kUntouched, "a missing BeatInfo fails and keeps the result", inText);
        return;
    }
    Require(ok, "every other call succeeds", inText);
    const auto viaFlags = [&](bool inFractional, bool inDrop) {
        std::int64_t direct = kUntouched;
        ConvertTimecodeToSamples(direct, inText, inSampleRate, inFrameRate, inFractional, inDrop);
        return direct;
    };
    const Fields f = ReadFields(inText);
    // Clock time: the fields one place to the right of timecode.
    const double clock = static_cast<double>(f.numerator) / static_cast<double>(f.denominator) +
                         static_cast<double>(f.frames) + static_cast<double>(f.seconds) * 60.0 +
                         static_cast<double>(f.minutes) * 3600.0;
    switch (format) {
    case 0:
        Require(samples ==
                    (inSampleRate > 0 ? ClockSamples(f, inSampleRate) : TruncateSaturating(clock * inSampleRate + 0.5)),
                "clock time", inText);
        break;
    case 1:
        Require(samples == LeadingInteger(inText), "sample count", inText);
        break;
    case 2:
    case 8:
    case 10:
        Require(samples == viaFlags(false, false), "whole-rate timecode", inText);
        break;
    case 3:
    case 12:
    case 14:
        Require(samples == viaFlags(true, false), "fractional-rate timecode", inText);
        break;
    case 4:
    case 9:
    case 13:
        Require(samples == viaFlags(true, true), "drop-frame timecode", inText);
        break;
    case 5: {
        // The nearest sample, or a neighbour where the nearest shows another
        // thousandth.
        const std::int64_t nearest = TruncateSaturating(inSampleRate * 60.0 / inBeats->dTempo * clock + 0.5);
        Require(samples == nearest ||
                    (nearest > 0 && nearest < INT64_MAX && (samples == nearest - 1 || samples == nearest + 1)),
                "beats", inText);
        break;
    }
    case 6:
        Require(samples == ConvertBarsAndBeatsToSamples(inText, inSampleRate, *inBeats, inIsDuration), "bars and beats",
                inText);
        break;
    case 11:
        // A "-" only separates, in the exponent form too.
        Require(inSampleRate < 0 || samples >= 0, "milliseconds are never negative", inText);
        break;
    default:
        Require(samples == 0, "no display reads as 0", inText);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const auto mode = input.Take<std::uint8_t>();
    int format = input.Take<std::int32_t>();
    int sampleRate = input.Take<std::int32_t>();
    int frameRate = input.Take<std::int32_t>();
    BeatInfo beats;
    beats.iTicksPerBeat = input.Take<std::int32_t>();
    beats.dTempo = input.Take<double>();
    beats.iBeatsPerBar = input.Take<std::int32_t>();
    beats.iBeatUnit = input.Take<std::int32_t>();
    beats.dOffsetMs = input.Take<double>();
    const WideString text = mode & 1 ? input.RestAsUtf16() : input.RestAsBytes();
    if (mode & 32) {
        sampleRate = 1 + static_cast<int>(static_cast<unsigned>(sampleRate) % 400000);
        frameRate = 1 + static_cast<int>(static_cast<unsigned>(frameRate) % 240);
        format = static_cast<int>(static_cast<unsigned>(format) % 16);
    }
    CheckFlagsForm(text, sampleRate, frameRate, mode & 2, mode & 4);
    CheckDispatcher(text, format, sampleRate, frameRate, mode & 16 ? &beats : nullptr, mode & 8);
    return 0;
}
