// Bars and beats, written and read: the writer fails exactly for meters,
// rates and positions it cannot show and then keeps its text; what it writes
// has the layout of its precision with every field in range; and for the
// meters, rates and positions hosts use, the text reads back to the first
// sample that shows the bar, beat or tick it shows.
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "FuzzChecks.h"
#include "FuzzInput.h"
#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;

namespace {

// Put into the output before each checked call of the writer, so that a failing call that touches
// its text is caught.
const WideString kSentinel(L"sentinel text");

// Fields that the precision leaves out stay 0, which lets the arithmetic in CheckWriter start from
// a complete value.
struct Shown {
    std::int64_t bar = 0, beat = 0, part = 0, milli = 0;
    int fields = 0;
};

// Reads [-]bar[:beat[.part[.milli]]] with as many fields as inPrecision asks
// for, and nothing else; the part has inPartWidth digits at least.
std::optional<Shown> ReadLayout(const WideString& inText, int inPrecision, std::size_t inPartWidth) {
    Shown shown;
    std::size_t i = 0;
    // Both lambdas move the shared i past what they read, so the calls below must follow the order
    // of the text. At precision 2, "12:3.045" gives bar 12, beat 3 and part 45.
    const auto number = [&](std::int64_t& outValue, bool inSigned, std::size_t inMinDigits, std::size_t inMaxDigits) {
        const bool negative = inSigned && i < inText.size() && inText[i] == L'-';
        i += negative;
        const std::size_t first = i;
        outValue = 0;
        for (; i < inText.size() && inText[i] >= L'0' && inText[i] <= L'9'; ++i) {
            if (i - first >= 19)
                return false;
            outValue = outValue * 10 + (inText[i] - L'0');
        }
        outValue = negative ? -outValue : outValue;
        // The sign is not counted as a digit, so a lone "-" fails the minimum of 1.
        return i - first >= inMinDigits && i - first <= inMaxDigits;
    };
    // Steps over the character even when it is the wrong one; that does no harm, as the whole read
    // is then given up.
    const auto separator = [&](wchar_t inChar) { return i < inText.size() && inText[i++] == inChar; };
    if (!number(shown.bar, true, 1, 19))
        return std::nullopt;
    if (inPrecision >= 1 && !(separator(L':') && number(shown.beat, false, 1, 19)))
        return std::nullopt;
    if (inPrecision >= 2 && !(separator(L'.') && number(shown.part, false, inPartWidth, 19)))
        return std::nullopt;
    if (inPrecision >= 3 && !(separator(L'.') && number(shown.milli, false, 3, 3)))
        return std::nullopt;
    shown.fields = inPrecision < 3 ? inPrecision + 1 : 4;
    if (i != inText.size())
        return std::nullopt;
    return shown;
}

// The test's own statement of what the writer needs. The tempo counts quarter notes, so a beat
// unit of 8 at 120 makes 240 beats per minute. The product is tested and not its factors, so a
// negative unit with a negative tempo passes. Durations ignore the offset, which may then be
// infinite or NaN.
bool Writable(double inSamples, double inSampleRate, const BeatInfo& b, bool inIsDuration) {
    const double beatsPerMinute = b.iBeatUnit * b.dTempo * 0.25;
    return b.iBeatsPerBar > 0 && (b.iTicksPerBeat > 0 || b.iTicksPerBeat == -1) && std::isfinite(beatsPerMinute) &&
           beatsPerMinute > 0 && std::isfinite(inSampleRate) && inSampleRate > 0 && std::isfinite(inSamples) &&
           (inIsDuration || std::isfinite(b.dOffsetMs));
}

void CheckWriter(double inSamples, double inSampleRate, const BeatInfo& b, bool inIsDuration, int inPrecision,
                 bool inPlausible) {
    WideString text = kSentinel;
    const bool ok = ConvertSamplesToBarsAndBeats(text, inSamples, inSampleRate, b, inIsDuration, inPrecision);
    if (!ok) {
        Require(text == kSentinel, "false keeps the text", text);
        Require(!inPlausible, "plausible meters and positions are written", text);
    }
    if (!Writable(inSamples, inSampleRate, b, inIsDuration)) {
        Require(!ok, "meters, rates and positions that cannot be shown fail", text);
        return;
    }
    // Being writable does not oblige the writer to succeed; that is demanded of plausible input
    // alone, in the branch for failures above.
    if (!ok)
        return;
    Require(text.size() < 64, "bars and beats length", text);
    if (inPrecision < 0) {
        Require(text.empty(), "negative precision writes nothing", text);
        return;
    }
    const bool decimal = b.iTicksPerBeat == -1;
    const std::int64_t ticks = b.iTicksPerBeat;
    // The digits needed for the highest tick, which is one less than the count: 960 and 1000 ticks
    // both take 3, 10 ticks take 1. Without ticks the part is thousandths of a beat, hence 3.
    const std::size_t width = decimal ? 3 : ticks <= 10 ? 1 : ticks <= 100 ? 2 : ticks <= 1000 ? 3 : 4;
    const std::optional<Shown> shown = ReadLayout(text, inPrecision, width);
    Require(shown.has_value(), "layout of the precision", text);
    // Positions count bars and beats from 1 and durations from 0, so four beats run from 1 to 4 or
    // from 0 to 3.
    const std::int64_t first = inIsDuration ? 0 : 1;
    Require(inPrecision < 1 || (shown->beat >= first && shown->beat < first + b.iBeatsPerBar), "beat within its bar",
            text);
    Require(inPrecision < 2 || decimal || shown->part < ticks, "tick within its beat", text);
    Require(inPrecision < 2 || !decimal || shown->part < 1000, "thousandths of a beat", text);
    Require(inPrecision < 3 || !decimal || shown->milli == 0, "no thousandths of a tick without ticks", text);
    if (!inPlausible)
        return;

    const double beatsPerMinute = b.iBeatUnit * b.dTempo * 0.25;
    const double samplesPerBeat = inSampleRate * 60.0 / beatsPerMinute;
    // The offset is rounded to a whole sample, halves upwards: 10.01 ms at 44100 Hz is 441.441 and
    // gives 441.
    const double offset = inIsDuration ? 0.0 : std::floor(inSampleRate * b.dOffsetMs / 1000.0 + 0.5);
    const double tick = decimal ? 0.001 : 1.0 / static_cast<double>(ticks);
    // The length in beats of the last field compared, which bounds how far the position may lie
    // behind the start of the text.
    const double unit = inPrecision == 0 ? b.iBeatsPerBar : inPrecision == 1 ? 1.0 : tick;
    const double partBeats = inPrecision < 2 ? 0.0 : static_cast<double>(shown->part) * tick;
    // At 48000 Hz, tempo 120, unit 4, four beats per bar and 960 ticks, "3:2.480" is 2 * 4 + 1 +
    // 0.5 = 9.5 beats of 24000 samples, so it starts at 228000 plus the offset.
    const double beats = static_cast<double>((shown->bar - first) * b.iBeatsPerBar) +
                         (inPrecision >= 1 ? static_cast<double>(shown->beat - first) : 0.0) + partBeats;
    const double start = beats * samplesPerBeat + offset;
    // One sample covers rounding to whole samples; the relative part covers the error of doubles,
    // which grows with the position.
    const double slack = 1.0 + std::fabs(start) * 1e-15;
    // The display adds half a thousandth of a tick (or of a beat) before it
    // truncates, so a text is shown from that much before its start.
    const double early = (decimal ? 0.0005 : tick * 0.0005) * samplesPerBeat + slack;
    // The reader takes no thousandths of a tick, so it reads a text of
    // precision 3 or more to the first sample of its tick.
    const int readPrecision = inPrecision < 2 ? inPrecision : 2;
    const auto shows = [&](std::int64_t inSample) {
        WideString shown;
        ConvertSamplesToBarsAndBeats(shown, static_cast<double>(inSample), inSampleRate, b, inIsDuration,
                                     readPrecision);
        return shown;
    };
    // The position is written again at the reader's precision, because text may carry thousandths
    // that the reader does not take.
    const WideString readText = shows(static_cast<std::int64_t>(inSamples));
    const std::int64_t parsed = ConvertBarsAndBeatsToSamples(text, inSampleRate, b, inIsDuration);
    // Below 2^50 a double still resolves an eighth of a sample, enough to tell neighbouring
    // samples apart. Further out, the tolerant comparisons below are what remains.
    if (std::fabs(start) < 0x1p50) {
        Require(shows(parsed) == readText && shows(parsed - 1) != readText,
                "reads back to the first sample that shows it", text);
    }
    Require(std::fabs(static_cast<double>(parsed) - start) <= early, "reads back to its start", text);
    Require(start <= inSamples + early, "the text starts at or before the position", text);
    Require(start + unit * samplesPerBeat + slack > inSamples, "the position lies within what the text shows", text);
}

// The reader has no failure result, so the one value that can be demanded is 0 for an unusable
// meter, rate or offset. For other input the call itself is the test: it must return, whatever the
// text holds.
void CheckReader(const WideString& inText, double inSampleRate, const BeatInfo& b, bool inIsDuration) {
    const std::int64_t samples = ConvertBarsAndBeatsToSamples(inText, inSampleRate, b, inIsDuration);
    const double beatsPerMinute = b.iBeatUnit * b.dTempo * 0.25;
    if (b.iTicksPerBeat == 0 || b.iTicksPerBeat < -1 || !std::isfinite(beatsPerMinute) || beatsPerMinute == 0 ||
        !std::isfinite(inSampleRate) || inSampleRate == 0 || !std::isfinite(b.dOffsetMs))
        Require(samples == 0, "a meter without finite beats or ticks reads as 0", inText);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    // The order of the Take calls is the layout of the fuzzer's input, so moving one changes what
    // saved inputs mean. Input that ends early leaves the later values 0.
    const auto mode = input.Take<std::uint8_t>();
    const auto shift = input.Take<std::uint8_t>();
    double samples = input.Take<double>();
    double sampleRate = input.Take<double>();
    BeatInfo b;
    b.iTicksPerBeat = input.Take<std::int32_t>();
    b.dTempo = input.Take<double>();
    b.iBeatsPerBar = input.Take<std::int32_t>();
    b.iBeatUnit = input.Take<std::int32_t>();
    b.dOffsetMs = input.Take<double>();
    int precision = input.Take<std::int32_t>();
    // The shift spreads positions over all magnitudes, as raw 64-bit values would nearly all be
    // huge. A shift of 40 leaves 24 bits, from -2^23 to 2^23 - 1, with the sign kept.
    const std::int64_t position = input.Take<std::int64_t>() >> (shift % 64);
    const WideString text = mode & 4 ? input.RestAsUtf16() : input.RestAsBytes();
    const bool isDuration = mode & 2;
    const bool plausible = mode & 1;
    if (plausible) {
        // Meters, tempi and rates that hosts use, positions within 2^31 bars.
        const auto pick = [](auto inRaw, unsigned inCount) {
            // Going through the unsigned type keeps the remainder from being negative, as it
            // indexes a table below: -1 becomes 4294967295, and modulo 6 that is 3.
            return static_cast<unsigned>(std::bit_cast<std::make_unsigned_t<decltype(inRaw)>>(inRaw) % inCount);
        };
        const auto pickDouble = [](double inRaw, unsigned inCount) {
            // Takes the bits and not the value, so that NaN and infinities give a usable number
            // too.
            return static_cast<unsigned>(std::bit_cast<std::uint64_t>(inRaw) % inCount);
        };
        static const int kBeatUnits[] = {1, 2, 4, 8, 16, 32};
        // Whole rates from 8000 to 384000 Hz; the tempo below runs from 20 to 500 in tenths.
        sampleRate = 8000.0 + pickDouble(sampleRate, 376001);
        b.dTempo = 20.0 + pickDouble(b.dTempo, 4801) / 10.0;
        b.iBeatUnit = kBeatUnits[pick(b.iBeatUnit, 6)];
        b.iBeatsPerBar = 1 + static_cast<int>(pick(b.iBeatsPerBar, 16));
        // One remainder in eight selects -1, the meter without ticks, so that both layouts of the
        // part are exercised.
        b.iTicksPerBeat = pick(b.iTicksPerBeat, 8) == 0 ? -1 : 1 + static_cast<int>(pick(b.iTicksPerBeat, 3840));
        b.dOffsetMs = (static_cast<double>(pickDouble(b.dOffsetMs, 20000001)) - 10000000.0) / 1000.0;
        // Gives 0 to 4; 4 is included because precisions above 3 must be laid out like 3.
        precision = static_cast<int>(pick(precision, 5));
        const double samplesPerBeat = sampleRate * 60.0 / (b.iBeatUnit * b.dTempo * 0.25);
        // Samples in 2e9 bars. The slowest meter picked above, 4608000 samples per beat and 16
        // beats, gives about 1.5e17, which fits 64 bits; the fastest gives 2.4e11, so the
        // remainder below never divides by 0. That remainder keeps the sign, so negative positions
        // are tried as well.
        const auto limit = static_cast<std::int64_t>(samplesPerBeat * b.iBeatsPerBar * 2e9);
        samples = static_cast<double>(position % limit);
    }
    CheckWriter(samples, sampleRate, b, isDuration, precision, plausible);
    // Reads the fuzzer's own text, which need not resemble anything the writer produces; reading
    // back written text is part of CheckWriter.
    CheckReader(text, sampleRate, b, isDuration);
    return 0;
}
