// Time displays by format and by flags: the dispatcher against the formatter
// each format routes to, the characters and length each display may have,
// SMPTE fields and drop-frame fields that add back up to the exact frame
// count, and text that reads back to the position it shows.
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "FuzzInput.h"
#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;

namespace {

using U128 = unsigned __int128;

// Turns one fuzz input into a position, rates, a format, beat settings and flags, and holds the
// time displays against exact integer arithmetic. The dispatcher, the flags form and the
// drop-frame split are checked with whatever values arrive; reading text back is checked just for
// inputs folded into plausible ranges. RouteOf links the two forms by giving the flags that a
// format number must act like. Output texts start as the sentinel, so a call that leaves its text
// alone can be told from one that empties it.
const WideString kSentinel(L"sentinel text");
constexpr std::size_t kLongestDisplay = 64;

// The member order is that of the trailing arguments of the flags form, and the entry point fills
// the struct by position from flag bits 0 to 6. Moving a member changes which bit sets it.
struct TimecodeFlags {
    bool drop = false, fractional = false, framesOnly = false, omitFrames = false, trim = false, subframes = false,
         fold = false;
};

// The flags-form route of each SMPTE and frame format.
bool RouteOf(unsigned inFormat, TimecodeFlags& outFlags) {
    // Cleared first, so a reused struct keeps nothing from an earlier format, and a format without
    // a route leaves all flags false.
    outFlags = {};
    switch (inFormat) {
    case 2:
        return true;
    case 3:
    case 12:
    case 14:
        outFlags.fractional = true;
        return true;
    case 4:
    case 13:
        // Fractional stays false here: drop already implies the 1000/1001 rate, and CheckFlagsForm
        // expects the two flags together to be refused.
        outFlags.drop = true;
        return true;
    case 8:
        outFlags.framesOnly = true;
        return true;
    case 9:
        outFlags.drop = outFlags.framesOnly = true;
        return true;
    case 10:
        outFlags.trim = outFlags.subframes = true;
        return true;
    default:
        return false;
    }
}

bool Flagged(WideString& ioText, std::int64_t inSamples, int inSampleRate, int inFrameRate, const TimecodeFlags& f) {
    return ConvertSamplesToTimecode(ioText, inSamples, inSampleRate, inFrameRate, f.drop, f.fractional, f.framesOnly,
                                    f.omitFrames, f.trim, f.subframes, f.fold);
}

WideString Format(unsigned inFormat, std::int64_t inSamples, int inSampleRate, int inFrameRate,
                  const BeatInfo* inBeats) {
    // The result of the call is ignored. The text starts empty, so a display that fails without
    // writing comes back as empty text.
    WideString text;
    ConvertSamplesToTimecode(text, inSamples, inSampleRate, static_cast<TimecodeFormat>(inFormat), inFrameRate, inBeats,
                             false);
    return text;
}

std::int64_t Parse(unsigned inFormat, const WideString& inText, int inSampleRate, int inFrameRate, BeatInfo* inBeats) {
    // A reader that fails without writing shows up as -777 instead of an uninitialized value.
    std::int64_t samples = -777;
    ConvertTimecodeToSamples(samples, inText, static_cast<TimecodeFormat>(inFormat), inSampleRate, inFrameRate, inBeats,
                             false);
    return samples;
}

std::uint64_t Magnitude(std::int64_t inValue) {
    // Negating in unsigned arithmetic keeps the lowest int64 defined: its magnitude 2^63 does not
    // fit the signed type.
    return inValue < 0 ? 0 - static_cast<std::uint64_t>(inValue) : static_cast<std::uint64_t>(inValue);
}

WideString Digits(U128 inValue) {
    std::wstring reversed;
    // The body runs before the test, so 0 gives "0" and not empty text. Digits come out lowest
    // first and are turned round on return.
    do {
        reversed += static_cast<wchar_t>(L'0' + static_cast<int>(inValue % 10));
        inValue /= 10;
    } while (inValue != 0);
    return WideString(reversed.rbegin(), reversed.rend());
}

// The ":"-separated digit fields of a timecode, after an optional "-"; false
// when a field is empty or holds anything else.
bool SplitFields(const WideString& inText, std::vector<U128>& outFields, std::size_t& outFrameDigits) {
    // One field is open from the start and each ":" opens another, so "1:02:03:04" gives 1, 2, 3,
    // 4 and a frame digit count of 2.
    outFields.assign(1, 0);
    std::size_t digits = 0;
    for (std::size_t i = inText.size() && inText[0] == L'-' ? 1 : 0; i < inText.size(); ++i) {
        const wchar_t c = inText[i];
        if (c == L':') {
            // Refuses a leading ":" and "::". An empty last field is caught by the return value
            // instead, as is text that is empty or just "-".
            if (digits == 0)
                return false;
            outFields.push_back(0);
            digits = 0;
        } else if (c >= L'0' && c <= L'9') {
            outFields.back() = outFields.back() * 10 + static_cast<unsigned>(c - L'0');
            ++digits;
        } else {
            return false;
        }
    }
    outFrameDigits = digits;
    return digits != 0;
}

// Timecode without trimming or omitted frames: the fields are the exact frame
// count split at the frame rate, and the hundredths are those of the count.
void CheckNonDropFields(const WideString& inText, std::uint64_t inMagnitude, int inSampleRate, int inFrameRate,
                        const TimecodeFlags& f) {
    // Frames are samples × rate / sample rate, with 1000/1001 kept as integers so that nothing is
    // rounded before the final division. One second at 48000 Hz and a fractional 30 fps is 48000 ×
    // 30000 / (48000 × 1001), which cuts to 29 frames. Even with the factor 100 used for
    // hundredths, the product stays below 2^111.
    const U128 numerator = static_cast<U128>(inFrameRate) * (f.fractional ? 1000 : 1);
    const U128 denominator = static_cast<U128>(inSampleRate) * (f.fractional ? 1001 : 1);
    const U128 frames = inMagnitude * numerator / denominator;
    WideString body = inText;
    if (f.subframes) {
        const std::size_t dot = body.find(L'.');
        // The point and two digits make three characters up to the end of the text.
        Require(dot != WideString::npos && body.size() - dot == 3, "hundredths are two digits", inText);
        // Scaled by 100 before dividing, so the hundredths are cut and not rounded: the 29.97
        // frames of one second at fractional 30 fps give 2997, hence 97.
        const U128 hundredths = inMagnitude * numerator * 100 / denominator % 100;
        // Adding 100 and dropping the first digit keeps the leading zero: 5 becomes "105" and then
        // "05".
        Require(body.substr(dot + 1) == Digits(hundredths + 100).substr(1), "hundredths of the count", inText);
        // The hundredths must go before the split, because SplitFields refuses a ".".
        body.resize(dot);
    }
    std::vector<U128> fields;
    std::size_t frameDigits = 0;
    Require(SplitFields(body, fields, frameDigits), "timecode fields are digits joined by \":\"", inText);
    // Folding merges the hours into the minutes, which leaves three fields. The indexing below
    // depends on this count.
    Require(fields.size() == (f.fold ? 3u : 4u), "timecode has all its fields", inText);
    const U128 fps = static_cast<U128>(inFrameRate);
    Require(fields[fields.size() - 1] < fps && fields[fields.size() - 2] < 60, "frames and seconds in range", inText);
    // At 30 fps an unfolded 1:02:03:04 is (3600 + 120) × 30 + 3 × 30 + 4 = 111694 frames; folded,
    // 62:03:04 gives the same through 62 × 60 × 30. Folded minutes have no upper limit, so only
    // the unfolded ones are held below 60.
    U128 total = 0;
    if (f.fold) {
        total = fields[0] * 60 * fps;
    } else {
        Require(fields[1] < 60, "minutes below 60", inText);
        total = (fields[0] * 3600 + fields[1] * 60) * fps;
    }
    total += fields[fields.size() - 2] * fps + fields.back();
    Require(total == frames, "fields add up to the frame count", inText);
    // The highest frame number is one less than the rate, so 10 fps needs one digit (9) and 100
    // fps two (99). This is a minimum, which leaves room for the five digits of rates above 10000.
    const std::size_t width = inFrameRate <= 10 ? 1 : inFrameRate <= 100 ? 2 : inFrameRate <= 1000 ? 3 : 4;
    Require(frameDigits >= width, "frames field padded to the frame rate's width", inText);
}

// The early returns follow the order in which the formatter's refusals take precedence:
// conflicting flags, then the sample rate, then the frame rate. With both rates 0 the expected
// text is therefore "0" and the call succeeds.
void CheckFlagsForm(std::int64_t inSamples, int inSampleRate, int inFrameRate, const TimecodeFlags& f) {
    WideString text = kSentinel;
    const bool ok = Flagged(text, inSamples, inSampleRate, inFrameRate, f);
    if (f.drop && f.fractional) {
        Require(!ok && text == kSentinel, "both fractional flags fail and keep the text", text);
        return;
    }
    if (inSampleRate <= 0) {
        Require(ok && text == WideString(L"0"), "sample rate 0 gives \"0\"", text);
        return;
    }
    // Drop-frame needs 30 fps or a multiple of it, so 25 and 45 are refused. Unlike the
    // conflicting flags above, this refusal empties the text.
    if (inFrameRate <= 0 || (f.drop && (inFrameRate < 30 || inFrameRate % 30 != 0))) {
        Require(!ok && text.empty(), "a frame rate without frames gives empty text and false", text);
        return;
    }
    Require(ok, "valid rates format", text);
    Require(text.size() < kLongestDisplay, "timecode length", text);
    // The sign follows the position and not the displayed count, so a sample just before zero
    // still shows "-" although its frame count cuts to 0.
    Require(Count(text, L'-') == (inSamples < 0 ? 1u : 0u) && (inSamples >= 0 || text[0] == L'-'),
            "one leading \"-\" exactly for a negative position", text);
    const std::uint64_t magnitude = Magnitude(inSamples);
    if (f.drop && !f.framesOnly) {
        Require(OnlyChars(text, L"-0123456789;") && Count(text, L';') == 3, "drop-frame timecode characters", text);
        // Starts at two digits, because a drop-frame rate that gets this far is at least 30. The
        // values of the fields are covered by CheckDropFrameSplit.
        const std::size_t width = inFrameRate <= 100 ? 2 : inFrameRate <= 1000 ? 3 : 4;
        Require(text.size() - text.rfind(L';') - 1 >= width, "drop-frame frames as wide as non-drop ones", text);
    } else if (f.framesOnly) {
        // A plain count has no labels to drop, so drop only matters through its 1000/1001 rate and
        // gives the same number as fractional. At 48000 Hz and 30 fps, -48000 samples must show
        // "-29".
        const bool fractional = f.fractional || f.drop;
        const U128 frames = static_cast<U128>(magnitude) * (static_cast<U128>(inFrameRate) * (fractional ? 1000 : 1)) /
                            (static_cast<U128>(inSampleRate) * (fractional ? 1001 : 1));
        Require(text == (inSamples < 0 ? WideString(L"-") : WideString()) + Digits(frames), "exact frame count", text);
    } else {
        Require(OnlyChars(text, L"-0123456789:.") && Count(text, L':') <= 3, "timecode characters", text);
        Require(Count(text, L'.') == (f.subframes && !f.omitFrames ? 1u : 0u), "a point only before hundredths", text);
        // Trimming and omitted frames change which fields appear, so the sum over a fixed set of
        // fields applies only without them.
        if (!f.trim && !f.omitFrames)
            CheckNonDropFields(text, magnitude, inSampleRate, inFrameRate, f);
    }
}

// Drop-frame fields count the frames back: minute 0 of each ten has all its
// frame numbers, the other minutes start at the first number not dropped.
void CheckDropFrameSplit(std::int64_t inFrames, int inFrameRate) {
    // Nonzero starting values reveal a split that returns without writing its outputs when the
    // rate is refused.
    unsigned int hours = 7, minutes = 7, seconds = 7, frames = 7;
    DropFrameToHMSF(inFrames, inFrameRate, hours, minutes, seconds, frames);
    if (inFrameRate < 30 || inFrameRate % 30 != 0) {
        Require(hours == 0 && minutes == 0 && seconds == 0 && frames == 0,
                "no drop-frame fields but at multiples of 30 fps");
        return;
    }
    const std::uint64_t unit = static_cast<std::uint64_t>(inFrameRate / 30);
    // At 30 fps a ten-minute block has 10 × 1800 frames less 2 for nine of its minutes, which is
    // 17982, and an hour has six such blocks, 107892. Higher multiples of 30 scale each number,
    // the dropped ones included.
    const std::uint64_t perHour = 107892 * unit, perTen = 17982 * unit, perMinute = 1800 * unit, dropped = 2 * unit;
    const std::uint64_t count = Magnitude(inFrames);
    Require(minutes < 60 && seconds < 60 && frames < 30 * unit, "drop-frame fields in range");
    // A 64-bit count can hold more hours than 32 bits do, so the expected value is cut in the same
    // way as the output.
    Require(hours == static_cast<unsigned int>(count / perHour), "hours of the count, cut to 32 bits");
    const unsigned units = minutes % 10;
    Require(units == 0 || seconds != 0 || frames >= dropped, "dropped frame numbers are never shown");
    // Frame 1799 at 30 fps is 0:59:29, and frame 1800 is minute 1, second 0, frame 2: 1 × (1800 -
    // 2) + 0 + 2 = 1800. Taking the dropped numbers off each elapsed minute offsets labels that
    // start at 2.
    Require(count % perHour == (minutes / 10) * perTen + units * (perMinute - dropped) + seconds * 30 * unit + frames,
            "drop-frame fields add up to the count");
}

// Some sample within inTolerance of inParsed is the first whose text is inText.
bool ReadsToStartOfText(unsigned inFormat, std::int64_t inParsed, const WideString& inText, int inSampleRate,
                        int inFrameRate, int inTolerance) {
    // With a tolerance of 0 this tests inParsed alone: it must show the text and the sample before
    // it must not. For timecode this holds at position 0 too, since sample -1 carries a "-". No
    // BeatInfo is passed, so the beat formats cannot be checked here.
    for (int d = -inTolerance; d <= inTolerance; ++d) {
        const std::int64_t s = inParsed + d;
        if (Format(inFormat, s, inSampleRate, inFrameRate, nullptr) == inText &&
            Format(inFormat, s - 1, inSampleRate, inFrameRate, nullptr) != inText)
            return true;
    }
    return false;
}

std::wstring Plain(const WideString& inText) { return {inText.begin(), inText.end()}; }

// The bounds to which each display's text reads back, for rates that hosts
// use and positions up to 2^50 samples.
void CheckRoundTrip(unsigned inFormat, std::int64_t inSamples, int inSampleRate, int inFrameRate, BeatInfo& ioBeats) {
    // Bars and beats count before bar 1 as well; their fuzzer reads them back.
    if (inFormat == 6)
        return;
    const std::uint64_t magnitude = Magnitude(inSamples);
    // Fits the signed type because the caller keeps positions within 2^50 samples.
    const auto m = static_cast<std::int64_t>(magnitude);
    const WideString text = Format(inFormat, inSamples, inSampleRate, inFrameRate, &ioBeats);
    const WideString positiveText = Format(inFormat, m, inSampleRate, inFrameRate, &ioBeats);
    const std::int64_t parsed = Parse(inFormat, positiveText, inSampleRate, inFrameRate, &ioBeats);
    WideString withoutSign = text;
    std::erase(withoutSign, L'-');
    // Apart from the sample count, where the sign is part of the number, the readers drop the
    // sign. The checks below therefore read back the text of the magnitude.
    Require(inFormat == 1 || Parse(inFormat, text, inSampleRate, inFrameRate, &ioBeats) ==
                                 Parse(inFormat, withoutSign, inSampleRate, inFrameRate, &ioBeats),
            "a \"-\" only separates", text);
    TimecodeFlags flags;
    const bool dropRoute = RouteOf(inFormat, flags) && flags.drop;
    // A drop-frame route shows empty text at such a rate, which leaves nothing to read back.
    if (dropRoute && inFrameRate % 30 != 0)
        return;
    switch (inFormat) {
    case 1:
        Require(Parse(inFormat, text, inSampleRate, inFrameRate, &ioBeats) == inSamples, "sample count is exact", text);
        break;
    case 0:
        Require(ReadsToStartOfText(inFormat, parsed, positiveText, inSampleRate, inFrameRate, 0),
                "clock time reads back to the first sample that shows it", positiveText);
        break;
    case 11: {
        // The display may use an exponent, which std::wcstod reads as well. For example, 1.5 ms at
        // 48000 Hz is 72 samples.
        const double shown = std::fabs(std::wcstod(Plain(positiveText).c_str(), nullptr));
        const double exact = shown * inSampleRate / 1000.0;
        // Half a sample is the rounding to the nearest one; the relative term allows for rounding
        // in the double arithmetic, which grows with the position.
        Require(std::fabs(static_cast<double>(parsed) - exact) <= 0.5 + exact * 4e-16 &&
                    Format(inFormat, parsed, inSampleRate, inFrameRate, &ioBeats) == positiveText,
                "milliseconds read back to the nearest sample, which shows them", positiveText);
        break;
    }
    case 5: {
        // The plausible tempo is at least 20, so this division is defined; 48000 Hz at 120 beats
        // per minute gives 24000 samples per beat.
        const double samplesPerBeat = inSampleRate * 60.0 / ioBeats.dTempo;
        const double shown = std::wcstod(Plain(positiveText).c_str(), nullptr);
        const double exact = shown * samplesPerBeat;
        const double distance = std::fabs(static_cast<double>(parsed) - exact);
        const auto nearest = static_cast<std::int64_t>(std::llround(exact));
        // The nearest sample is expected, but it may itself round to another thousandth. Only then
        // is a neighbour up to 1.5 samples away accepted, and it must show the text.
        Require(
            Format(inFormat, parsed, inSampleRate, inFrameRate, &ioBeats) == positiveText &&
                (distance <= 0.5 + exact * 4e-16 ||
                 (distance <= 1.5 && Format(inFormat, nearest, inSampleRate, inFrameRate, &ioBeats) != positiveText)),
            "beats read back to the nearest sample that shows them", positiveText);
        // Far out the display's double holds fewer than a thousandth's digits.
        Require(shown >= 2e9 || std::fabs(shown - static_cast<double>(m) / samplesPerBeat) <= 0.0005 + 1e-6,
                "beats shown to the nearest thousandth", positiveText);
        break;
    }
    default:
        // Format 7 has no route and no display, so it ends here.
        if (!RouteOf(inFormat, flags))
            break;
        Require(ReadsToStartOfText(inFormat, parsed, positiveText, inSampleRate, inFrameRate, 0),
                "timecode reads back to the first sample that shows it", positiveText);
    }
}

void CheckDispatcher(std::int64_t inSamples, int inSampleRate, int inFormat, int inFrameRate, BeatInfo* inBeats,
                     bool inIsDuration) {
    WideString text = kSentinel;
    const bool ok = ConvertSamplesToTimecode(text, inSamples, inSampleRate, static_cast<TimecodeFormat>(inFormat),
                                             inFrameRate, inBeats, inIsDuration);
    // A negative format becomes a large unsigned number and falls under the "no display" case.
    const auto format = static_cast<unsigned>(inFormat);
    TimecodeFlags flags;
    if (format > 14 || format == 7) {
        // Success does not mean that text was written: these formats return true and leave the
        // sentinel in place.
        Require(ok && text == kSentinel, "no display writes nothing", text);
    } else if ((format == 5 || format == 6) && inBeats == nullptr) {
        // This branch has to come before the switch below, which dereferences inBeats for formats
        // 5 and 6.
        Require(!ok && text == kSentinel, "a missing BeatInfo fails and keeps the text", text);
    } else if (RouteOf(format, flags)) {
        WideString direct = kSentinel;
        const bool directOk = Flagged(direct, inSamples, inSampleRate, inFrameRate, flags);
        // Compares result and text together, so refusals must match as well as displays.
        Require(ok == directOk && text == direct, "SMPTE formats route to the flags form", text);
        Require(ok || text == kSentinel || text.empty(), "false keeps the text, or empties it for no frames", text);
    } else {
        Require(ok || format == 6, "only bars and beats can fail here", text);
        Require(ok || text == kSentinel, "false keeps the text", text);
        WideString direct = kSentinel;
        switch (format) {
        case 0:
            ConvertSamplesToDecimalTimecode(direct, inSamples, inSampleRate, false);
            Require(text == direct && OnlyChars(text, L" -0123456789:.") && text.size() < 40, "clock time", text);
            // A text that opens with a space must have a three-character sign field, either blank
            // or two spaces and "-". Text that starts otherwise is not restricted here.
            Require(text.size() < 3 || text[0] != L' ' || text.substr(0, 3) == WideString(L"   ") ||
                        text.substr(0, 3) == WideString(L"  -"),
                    "clock time's sign field", text);
            break;
        case 1: {
            const std::wstring expected = std::to_wstring(inSamples);
            Require(text == WideString(expected.begin(), expected.end()), "sample count", text);
            break;
        }
        case 5:
            ConvertSamplesToBeats(direct, inSamples, inSampleRate, inBeats->dTempo);
            Require(text == direct && OnlyChars(text, L"-0123456789.") && text.size() <= 24, "beats", text);
            break;
        case 6: {
            // Compared even when it fails, in which case both texts must still be the sentinel.
            // The character check is then skipped, because the sentinel has letters.
            const bool directOk = ConvertSamplesToBarsAndBeats(
                direct, static_cast<double>(inSamples), static_cast<double>(inSampleRate), *inBeats, inIsDuration, 2);
            Require(ok == directOk && text == direct, "bars and beats route to their formatter", text);
            Require(!ok || (OnlyChars(text, L"-0123456789:.") && text.size() < kLongestDisplay), "bars and beats",
                    text);
            break;
        }
        case 11:
            // Only the shape is checked here; the value is checked by CheckRoundTrip for plausible
            // input.
            Require(OnlyChars(text, L"-0123456789.e+") && text.size() <= 12 && !text.empty(), "milliseconds", text);
            break;
        }
    }
}

} // namespace

// The order and widths of the reads define the input layout, so adding or moving one changes what
// existing corpus entries mean.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const auto mode = input.Take<std::uint8_t>();
    const auto shift = input.Take<std::uint8_t>();
    const auto flagBits = input.Take<std::uint8_t>();
    // The shift spreads positions over all magnitudes instead of mostly huge ones and keeps the
    // sign. The remainder keeps it below the width of the type.
    std::int64_t samples = input.Take<std::int64_t>() >> (shift % 64);
    int sampleRate = input.Take<std::int32_t>();
    int frameRate = input.Take<std::int32_t>();
    int format = input.Take<std::int32_t>();
    BeatInfo beats;
    beats.iTicksPerBeat = input.Take<std::int32_t>();
    beats.dTempo = input.Take<double>();
    beats.iBeatsPerBar = input.Take<std::int32_t>();
    beats.iBeatUnit = input.Take<std::int32_t>();
    beats.dOffsetMs = input.Take<double>();
    const bool plausible = mode & 1;
    const bool isDuration = mode & 2;
    const bool withBeats = mode & 4;

    TimecodeFlags flags{(flagBits & 1) != 0,  (flagBits & 2) != 0,  (flagBits & 4) != 0, (flagBits & 8) != 0,
                        (flagBits & 16) != 0, (flagBits & 32) != 0, (flagBits & 64) != 0};
    if (plausible) {
        // Rates that hosts use, so that the round-trip bounds apply.
        samples %= std::int64_t{1} << 50;
        // The cast to unsigned prevents a negative remainder, giving 8000 to 384000 Hz.
        sampleRate = 8000 + static_cast<int>(static_cast<unsigned>(sampleRate) % 376001);
        format = static_cast<int>(static_cast<unsigned>(format) % 15);
        TimecodeFlags route;
        // One frame rate serves both the format and the separate flags, so drop in either one
        // calls for 30, 60, 90 or 120 fps. Otherwise it is 1 to 120.
        const bool drop = (RouteOf(static_cast<unsigned>(format), route) && route.drop) || flags.drop;
        frameRate = drop ? 30 * (1 + static_cast<int>(static_cast<unsigned>(frameRate) % 4))
                         : 1 + static_cast<int>(static_cast<unsigned>(frameRate) % 120);
        // The raw tick count supplies the tempo before it is overwritten: remainders 0 to 4800
        // give 20.0 to 500.0 in steps of a tenth.
        beats = {100, 20.0 + static_cast<double>(static_cast<unsigned>(beats.iTicksPerBeat) % 4801) / 10.0, 4, 4, 0.0};
    }

    CheckDispatcher(samples, sampleRate, format, frameRate, withBeats ? &beats : nullptr, isDuration);
    CheckFlagsForm(samples, sampleRate, frameRate, flags);
    CheckDropFrameSplit(samples, frameRate);
    // Gets the beats even when the dispatcher was given none, so the beat format is read back
    // either way.
    if (plausible)
        CheckRoundTrip(static_cast<unsigned>(format), samples, sampleRate, frameRate, beats);
    return 0;
}
