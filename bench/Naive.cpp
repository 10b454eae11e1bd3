// Positions are non-negative 64-bit sample counts below one day at 48 kHz;
// fields are 64-bit values written by the stream's inserters.
#include "Naive.h"

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

namespace bench::naive {

namespace {

// str() returns a fresh copy on each call, so the named copy gives data() and size() one owner
// that lives until the characters are in out.
void Assign(WideString& out, const std::wostringstream& stream) {
    const std::wstring text = stream.str();
    out.assign(text.data(), text.size());
}

// The fill stays set on the stream, but a width holds for one insertion only, so each field sets
// its own. It is a minimum: 100 hours would print all three digits.
void WriteFields(WideString& out, std::int64_t h, std::int64_t m, std::int64_t s, std::int64_t f, wchar_t sep) {
    std::wostringstream stream;
    stream << std::setfill(L'0') << std::setw(2) << h << sep << std::setw(2) << m << sep << std::setw(2) << s << sep
           << std::setw(2) << f;
    Assign(out, stream);
}

struct Fields {
    std::int64_t h = 0, m = 0, s = 0, f = 0;
};

// The separators are read but not compared, so one reader serves both ':' and ';' texts. Numbers
// are read as decimal, so "08" gives 8. Once the text runs out the stream fails and the later
// fields keep their 0: "12:34" gives 12 h 34 min.
Fields ReadFields(const WideString& text) {
    std::wistringstream stream(std::wstring(text.data(), text.size()));
    Fields f;
    wchar_t separator;
    stream >> f.h >> separator >> f.m >> separator >> f.s >> separator >> f.f;
    return f;
}

} // namespace

void WriteSmpte(WideString& outText, std::int64_t inSamples, int inSampleRate, int inFrameRate) {
    // Multiplying before dividing keeps the frame exact: at 48 kHz and 30 fps, sample 1599 is
    // still in frame 0 and 1600 starts frame 1.
    const std::int64_t frames = inSamples * inFrameRate / inSampleRate;
    const std::int64_t seconds = frames / inFrameRate;
    WriteFields(outText, seconds / 3600, seconds / 60 % 60, seconds % 60, frames % inFrameRate, L':');
}

void WriteDropFrame(WideString& outText, std::int64_t inSamples, int inSampleRate) {
    // The rate is exactly 30000/1001 frames a second. The divisor is widened first so that a high
    // sample rate cannot overflow int.
    std::int64_t frames = inSamples * 30000 / (std::int64_t{inSampleRate} * 1001);
    const std::int64_t tens = frames / 17982;
    const std::int64_t inTen = frames % 17982;
    // Turns a count of real frames into a frame number with the skipped ones put back: 18 for each
    // full ten minutes, then 2 for each later minute begun. Frame 1799 stays 1799, 00;00;59;29,
    // while frame 1800 becomes 1802, 00;01;00;02.
    frames += 18 * tens + (inTen > 1 ? 2 * ((inTen - 2) / 1798) : 0);
    WriteFields(outText, frames / 108000, frames / 1800 % 60, frames / 30 % 60, frames % 30, L';');
}

void WriteFrames(WideString& outText, std::int64_t inSamples, int inSampleRate, int inFrameRate) {
    std::wostringstream stream;
    stream << inSamples * inFrameRate / inSampleRate;
    Assign(outText, stream);
}

void WriteDecimal(WideString& outText, std::int64_t inSamples, int inSampleRate) {
    const std::int64_t seconds = inSamples / inSampleRate;
    const std::int64_t minutes = seconds / 60;
    const std::int64_t remainder = inSamples - seconds * inSampleRate;
    std::wostringstream stream;
    // Below an hour three spaces stand where the hours would be and the minutes are not padded, as
    // in "   5:07.250"; from an hour on it is "1:05:07.250".
    if (minutes >= 60)
        stream << minutes / 60 << L':' << std::setfill(L'0') << std::setw(2) << minutes % 60;
    else
        stream << L"   " << minutes;
    // The fill is set again because the branch below an hour has not set it. It then holds for the
    // fraction too.
    stream << L':' << std::setfill(L'0') << std::setw(2) << seconds % 60 << L'.';
    // From ten hours on the fraction has two digits, cut off. Below that it has three, with half a
    // sample added: the last sample of a second at 48 kHz gives 999.99, cut to 999, so it cannot
    // carry into the seconds.
    if (minutes >= 600)
        stream << std::setw(2) << remainder * 100 / inSampleRate;
    else
        stream << std::setw(3)
               << static_cast<std::int64_t>((static_cast<double>(remainder) + 0.5) * 1000.0 / inSampleRate);
    Assign(outText, stream);
}

void WriteMilliseconds(WideString& outText, std::int64_t inSamples, int inSampleRate) {
    // Rounds to the nearest tenth of a millisecond: 100 samples at 48 kHz are 20.83 tenths, so 21,
    // printed as 2.1. A whole millisecond prints without a decimal.
    const double tenths = std::trunc(static_cast<double>(inSamples) * 10000.0 / inSampleRate + 0.5);
    std::wostringstream stream;
    stream << tenths / 10.0;
    Assign(outText, stream);
}

void WriteBeats(WideString& outText, std::int64_t inSamples, int inSampleRate, double inTempo) {
    // Half a thousandth is added before the split, so that rounding carries into the whole beats:
    // 1.9996 becomes 2.0001 and prints "2.000".
    const double beats = static_cast<double>(inSamples) / (inSampleRate * 60.0 / inTempo) + 0.0005;
    std::wostringstream stream;
    stream << static_cast<std::int64_t>(beats) << L'.' << std::setfill(L'0') << std::setw(3)
           << static_cast<std::int64_t>(std::fmod(beats, 1.0) * 1000.0);
    Assign(outText, stream);
}

void WriteBarsAndBeats(WideString& outText, std::int64_t inSamples, int inSampleRate, double inTempo) {
    // The small addition, 0.000005 beat, is far below the hundredth shown: it lifts products that
    // fall just short of a step, and the text is otherwise cut off, not rounded.
    const double beats = inTempo * static_cast<double>(inSamples) / 60.0 / inSampleRate + 0.5 / 100.0 / 1000.0;
    const auto whole = static_cast<std::int64_t>(beats);
    std::wostringstream stream;
    // Bars hold four beats and both counts start at 1: 60000 samples at 48 kHz and tempo 120 are
    // 2.5 beats, "1:3.50".
    stream << whole / 4 + 1 << L':' << whole % 4 + 1 << L'.' << std::setfill(L'0') << std::setw(2)
           << static_cast<std::int64_t>(std::fmod(beats, 1.0) * 100.0);
    Assign(outText, stream);
}

std::int64_t ReadSmpte(const WideString& inText, int inSampleRate, int inFrameRate) {
    const Fields f = ReadFields(inText);
    const std::int64_t count = ((f.h * 60 + f.m) * 60 + f.s) * inFrameRate + f.f;
    // Rounds up to the first sample that WriteSmpte puts in the frame: at 44.1 kHz and 24 fps,
    // frame 1 starts at 1837.5, so 1838.
    return (count * inSampleRate + inFrameRate - 1) / inFrameRate;
}

std::int64_t ReadDropFrame(const WideString& inText, int inSampleRate) {
    const Fields f = ReadFields(inText);
    const std::int64_t minutes = f.h * 60 + f.m;
    std::int64_t frames = f.f;
    // Frames 0 and 1 do not exist at the start of a minute that is not a multiple of ten, so they
    // are read as frame 2: "00;01;00;00" counts as frame 1800.
    if (f.m % 10 != 0 && f.s == 0 && frames < 2)
        frames = 2;
    const std::int64_t count = (minutes * 60 + f.s) * 30 + frames - 2 * (minutes - minutes / 10);
    return (count * inSampleRate * 1001 + 30000 - 1) / 30000;
}

std::int64_t ReadDecimal(const WideString& inText, int inSampleRate) {
    std::wistringstream stream(std::wstring(inText.data(), inText.size()));
    std::int64_t first = 0, second = 0;
    double third = 0.0;
    wchar_t separator;
    stream >> first >> separator >> second;
    double seconds;
    // A second ':' is what tells hours, minutes and seconds from minutes and seconds.
    if (stream.peek() == L':') {
        stream >> separator >> third;
        seconds = static_cast<double>(first) * 3600.0 + static_cast<double>(second) * 60.0 + third;
    } else {
        // The first pass read the seconds as an integer and stopped at the point, so the text is
        // read again with the seconds as a double. Leading spaces are skipped: "   5:07.250" gives
        // 307.25 s.
        std::wistringstream again(std::wstring(inText.data(), inText.size()));
        double rest = 0.0;
        again >> first >> separator >> rest;
        seconds = static_cast<double>(first) * 60.0 + rest;
    }
    return static_cast<std::int64_t>(seconds * inSampleRate + 0.5);
}

std::int64_t ReadBarsAndBeats(const WideString& inText, int inSampleRate, double inTempo) {
    std::wistringstream stream(std::wstring(inText.data(), inText.size()));
    std::int64_t bar = 0, beat = 0, ticks = 0;
    wchar_t separator;
    stream >> bar >> separator >> beat >> separator >> ticks;
    const double position = static_cast<double>((bar - 1) * 4 + beat - 1) + static_cast<double>(ticks) / 100.0;
    // floor rounds to the nearest sample below zero as well, where a plain cast would go towards
    // zero. Negative positions do occur: an empty text leaves bar and beat 0, which is -5 beats.
    return static_cast<std::int64_t>(std::floor(position / inTempo * 60.0 * inSampleRate + 0.5));
}

} // namespace bench::naive
