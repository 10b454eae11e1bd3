// Positions are non-negative 64-bit sample counts below one day at 48 kHz, so
// every product below fits 64 bits; fields are written from 64-bit values.
#include "Floor.h"

#include <charconv>
#include <cmath>

namespace bench::floor {

namespace {

// Converts sample positions to display text and back. Each writer derives its fields from the
// position, appends characters to a local Buffer, where end marks the next free place, and
// finishes with Assign. The digit helpers check neither range nor space, so callers must bound
// their values first. ReadSmpte and ReadDropFrame split the text with ReadFields and round up to a
// sample, while ReadDecimal and ReadBarsAndBeats scan it themselves and round to the nearest. No
// state outlasts a call.
struct Buffer {
    wchar_t chars[32];
    wchar_t* end = chars;
};

// Needs v below 100: the tens are not reduced, so 100 would give ":" as its first character.
void Two(Buffer& b, std::uint64_t v) {
    *b.end++ = static_cast<wchar_t>(L'0' + v / 10);
    *b.end++ = static_cast<wchar_t>(L'0' + v % 10);
}

void Three(Buffer& b, std::uint64_t v) {
    *b.end++ = static_cast<wchar_t>(L'0' + v / 100);
    Two(b, v % 100);
}

// Takes the full 64-bit range, whose largest value has 20 digits. Digits come out lowest first and
// are copied back in reverse; the do loop makes zero yield "0".
void Digits(Buffer& b, std::uint64_t v) {
    wchar_t reversed[20];
    int n = 0;
    do {
        reversed[n++] = static_cast<wchar_t>(L'0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0)
        *b.end++ = reversed[--n];
}

// The length comes from the pointers, so the buffer needs no terminator.
void Assign(WideString& out, const Buffer& b) { out.assign(b.chars, static_cast<std::size_t>(b.end - b.chars)); }

void WriteFields(WideString& out, std::uint64_t h, std::uint64_t m, std::uint64_t s, std::uint64_t f,
                 wchar_t separator) {
    Buffer b;
    Two(b, h);
    *b.end++ = separator;
    Two(b, m);
    *b.end++ = separator;
    Two(b, s);
    *b.end++ = separator;
    Two(b, f);
    Assign(out, b);
}

// Digits and a single separator between fields; returns the fields from the
// right, as many as were found.
struct Fields {
    std::int64_t value[4] = {0, 0, 0, 0};
};

// Shifting left at each separator aligns short text to the right: "5:10" gives {0, 0, 5, 10}. A
// fifth field pushes out the first, and empty text gives zeros.
Fields ReadFields(const WideString& text) {
    Fields f;
    std::int64_t current = 0;
    for (const wchar_t c : text) {
        if (c >= L'0' && c <= L'9') {
            current = current * 10 + (c - L'0');
        } else {
            f.value[0] = f.value[1];
            f.value[1] = f.value[2];
            f.value[2] = f.value[3];
            f.value[3] = current;
            current = 0;
        }
    }
    // No separator follows the last field, so it is shifted in here.
    f.value[0] = f.value[1];
    f.value[1] = f.value[2];
    f.value[2] = f.value[3];
    f.value[3] = current;
    return f;
}

// Undoes the writers' truncation by giving the first sample that shows a frame. Drop frame 1 at 48
// kHz starts at 1601.6, so 1602 is returned; 1601 would still show frame 0. Needs a non-negative
// num and a positive den.
std::int64_t RoundUp(std::int64_t num, std::int64_t den) { return (num + den - 1) / den; }

} // namespace

void WriteSmpte(WideString& outText, std::int64_t inSamples, int inSampleRate, int inFrameRate) {
    const auto frames = static_cast<std::uint64_t>(inSamples * inFrameRate / inSampleRate);
    const std::uint64_t fps = static_cast<std::uint64_t>(inFrameRate);
    const std::uint64_t seconds = frames / fps;
    WriteFields(outText, seconds / 3600, seconds / 60 % 60, seconds % 60, frames % fps, L':');
}

void WriteDropFrame(WideString& outText, std::int64_t inSamples, int inSampleRate) {
    auto frames = static_cast<std::uint64_t>(inSamples * 30000 / (std::int64_t{inSampleRate} * 1001));
    // The usual renumbering: two frame numbers skipped each minute except
    // every tenth.
    const std::uint64_t tens = frames / 17982;
    // Ten minutes hold 18000 - 18 frames. The first minute has all 1800 and the other nine 1798
    // each, hence the offset of 2: frame 1800 gives 1798 / 1798 = 1, becomes 1802 and reads
    // 00;01;00;02. The test for inTen > 1 keeps the unsigned subtraction from wrapping.
    const std::uint64_t inTen = frames % 17982;
    frames += 18 * tens + (inTen > 1 ? 2 * ((inTen - 2) / 1798) : 0);
    WriteFields(outText, frames / 108000, frames / 1800 % 60, frames / 30 % 60, frames % 30, L';');
}

void WriteFrames(WideString& outText, std::int64_t inSamples, int inSampleRate, int inFrameRate) {
    Buffer b;
    Digits(b, static_cast<std::uint64_t>(inSamples * inFrameRate / inSampleRate));
    Assign(outText, b);
}

void WriteDecimal(WideString& outText, std::int64_t inSamples, int inSampleRate) {
    const auto rate = static_cast<std::uint64_t>(inSampleRate);
    const auto samples = static_cast<std::uint64_t>(inSamples);
    const std::uint64_t seconds = samples / rate;
    const std::uint64_t minutes = seconds / 60;
    Buffer b;
    if (minutes >= 60) {
        Digits(b, minutes / 60);
        *b.end++ = L':';
        Two(b, minutes % 60);
    } else {
        for (int i = 0; i < 3; ++i)
            *b.end++ = L' ';
        Digits(b, minutes);
    }
    *b.end++ = L':';
    Two(b, seconds % 60);
    *b.end++ = L'.';
    // Less than one second of samples, so hundredths stay below 100. The added half sample also
    // keeps milliseconds below 1000: 47999 at 48 kHz gives 999.98, cut to 999.
    const std::uint64_t remainder = samples - seconds * rate;
    // From ten hours on, a decimal is given up for the second hour digit, keeping the text at 11
    // characters.
    if (minutes >= 600)
        Two(b, remainder * 100 / rate);
    else
        Three(b, static_cast<std::uint64_t>((static_cast<double>(remainder) + 0.5) * 1000.0 / inSampleRate));
    Assign(outText, b);
}

void WriteMilliseconds(WideString& outText, std::int64_t inSamples, int inSampleRate) {
    // Rounds to tenths of a millisecond first; six significant digits then drop trailing zeros
    // and, from 100000 ms, the tenth itself. From a million on, the text has an exponent, as in
    // "1e+06".
    const double tenths = std::trunc(static_cast<double>(inSamples) * 10000.0 / inSampleRate + 0.5);
    char digits[32];
    const char* end = std::to_chars(digits, digits + sizeof digits, tenths / 10.0, std::chars_format::general, 6).ptr;
    Buffer b;
    for (const char* c = digits; c != end; ++c)
        *b.end++ = static_cast<wchar_t>(*c);
    Assign(outText, b);
}

void WriteBeats(WideString& outText, std::int64_t inSamples, int inSampleRate, double inTempo) {
    // Half a thousandth is added before the split so that a carry reaches the whole beats: 1.9996
    // becomes "2.000".
    const double beats = static_cast<double>(inSamples) / (inSampleRate * 60.0 / inTempo) + 0.0005;
    const auto whole = static_cast<std::uint64_t>(beats);
    Buffer b;
    Digits(b, whole);
    *b.end++ = L'.';
    Three(b, static_cast<std::uint64_t>((beats - std::trunc(beats)) * 1000.0));
    Assign(outText, b);
}

void WriteBarsAndBeats(WideString& outText, std::int64_t inSamples, int inSampleRate, double inTempo) {
    // The addend is only 0.0005 of a tick: it lifts products that fall just short of a tick, while
    // ticks are otherwise truncated.
    const double beats = inTempo * static_cast<double>(inSamples) / 60.0 / inSampleRate + 0.5 / 100.0 / 1000.0;
    const auto whole = static_cast<std::uint64_t>(beats);
    const auto tick = static_cast<std::uint64_t>((beats - std::trunc(beats)) * 100.0);
    Buffer b;
    // Bars and beats count from 1, so whole beat 5 is written as "2:2".
    Digits(b, whole / 4 + 1);
    *b.end++ = L':';
    Digits(b, whole % 4 + 1);
    *b.end++ = L'.';
    Two(b, tick);
    Assign(outText, b);
}

std::int64_t ReadSmpte(const WideString& inText, int inSampleRate, int inFrameRate) {
    const Fields f = ReadFields(inText);
    const std::int64_t count = ((f.value[0] * 60 + f.value[1]) * 60 + f.value[2]) * inFrameRate + f.value[3];
    return RoundUp(count * inSampleRate, inFrameRate);
}

std::int64_t ReadDropFrame(const WideString& inText, int inSampleRate) {
    const Fields f = ReadFields(inText);
    const std::int64_t minutes = f.value[0] * 60 + f.value[1];
    const std::int64_t units = f.value[1] % 10;
    std::int64_t frames = f.value[3];
    // Frame numbers 0 and 1 do not exist at the start of these minutes. Moving them to 2 makes
    // 00;01;00;00 count as 1800; unmoved it would give 1798, which is 00;00;59;28.
    if (units != 0 && f.value[2] == 0 && frames < 2)
        frames = 2;
    // Takes off two numbers for each minute begun except the tenths: minute 11 has 11 - 1 = 10
    // such minutes, so 20.
    const std::int64_t count = (minutes * 60 + f.value[2]) * 30 + frames - 2 * (minutes - minutes / 10);
    return RoundUp(count * inSampleRate * 1001, 30000);
}

std::int64_t ReadDecimal(const WideString& inText, int inSampleRate) {
    // Whole seconds from the fields before the ".", the fraction after it.
    std::int64_t whole = 0;
    std::int64_t field = 0;
    std::int64_t fraction = 0;
    std::int64_t scale = 1;
    bool inFraction = false;
    for (const wchar_t c : inText) {
        if (c >= L'0' && c <= L'9') {
            if (inFraction) {
                fraction = fraction * 10 + (c - L'0');
                // The scale keeps leading zeros significant: ".05" is 5 / 100.
                scale *= 10;
            } else {
                field = field * 10 + (c - L'0');
            }
        } else if (c == L':') {
            whole = whole * 60 + field;
            field = 0;
        } else if (c == L'.') {
            inFraction = true;
        }
    }
    // Folds in the seconds, which no ":" follows: "1:05:03.250" has 65 in whole by now and becomes
    // 3903.
    whole = whole * 60 + field;
    const double seconds = static_cast<double>(fraction) / static_cast<double>(scale) + static_cast<double>(whole);
    return static_cast<std::int64_t>(seconds * inSampleRate + 0.5);
}

std::int64_t ReadBarsAndBeats(const WideString& inText, int inSampleRate, double inTempo) {
    std::int64_t value[3] = {0, 0, 0};
    int field = 0;
    for (const wchar_t c : inText) {
        if (c >= L'0' && c <= L'9')
            value[field] = value[field] * 10 + (c - L'0');
        else if (field < 2)
            ++field;
    }
    // Ticks are a count, not decimals, so ".5" means 5 ticks. "2:3.50" gives 4 + 2 + 0.5 = 6.5
    // beats.
    const double beat = static_cast<double>((value[0] - 1) * 4 + value[1] - 1) + static_cast<double>(value[2]) / 100.0;
    // Empty text leaves beat at -5, and floor, unlike a bare cast, rounds such negative positions
    // to the nearest sample too.
    return static_cast<std::int64_t>(std::floor(beat / inTempo * 60.0 * inSampleRate + 0.5));
}

} // namespace bench::floor
