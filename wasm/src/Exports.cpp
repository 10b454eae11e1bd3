// The C interface of the WebAssembly module, called by its JavaScript wrapper
// (wasm/src/api.js) and by nothing else.
//
// The module runs one call at a time, so calls share a few buffers:
// - text comes in through the input buffer (tavro_input), UTF-8, with its length;
// - text goes out through the output string, replaced by every call that answers with text: the
//   call returns its length in bytes, and the address of its first byte is in the slot that
//   tavro_output_at points to (it moves only when a longer text than any before grows the string);
// - a call that fails keeps its Error (tavro_error_code_name/message/text) and returns its
//   ErrorCode negated (calls that answer with a number return NaN instead); a call that succeeds
//   returns its length, its number, or 0;
// - a few small answers go out through integer slots (tavro_ints), and batches take and give their
//   numbers through tavro_numbers.
// The wrapper calls each of these per timecode, so each takes its arguments as plain numbers and
// returns its answer, with nothing else to fetch on the common path.
//
// Positions and frame counts cross as doubles, the only numbers JavaScript has: the wrapper sends
// only safe integers (|x| <= 2^53 - 1), and every answer beyond that range is an error here
// (kOutOfRange) rather than a rounded number. A frame rate crosses as one int, nominal × 4 +
// 2 × (1000/1001) + (drop-frame), and is checked again on this side.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <emscripten/emscripten.h>

#include "Timecode/Convert.h"
#include "Timecode/Display.h"
#include "Timecode/FrameRate.h"
#include "Timecode/MediaHandlers.h"
#include "Timecode/Notes.h"
#include "Timecode/Result.h"
#include "Timecode/SpeedChange.h"
#include "Timecode/Timecode.h"

namespace {

using namespace tavro::timecode;

constexpr std::int64_t kLargestExactNumber = 9'007'199'254'740'991; // 2^53 - 1

std::vector<char> gInput;
std::vector<std::uint32_t> gEnds;
std::string gOutput;
std::uint32_t gOutputAt;
Error gError;
std::int32_t gInts[5];
std::vector<double> gNumbers(1); // invariant: never empty
// The items a batch of timecodes refused, by index, with their Errors, until the next such batch.
std::vector<std::pair<std::uint32_t, Error>> gRefused;

constexpr double kFailed = std::numeric_limits<double>::quiet_NaN();

int Fail(Error error) {
    gError = std::move(error);
    return -static_cast<int>(gError.code);
}

// A failure of a call that answers with a number.
double FailNumber(Error error) {
    Fail(std::move(error));
    return kFailed;
}

// The output string's length, with its address in the slot the wrapper reads it from.
int Answer() {
    gOutputAt = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(gOutput.data()));
    return static_cast<int>(gOutput.size());
}

int AnswerText(std::string_view text) {
    gOutput.assign(text);
    return Answer();
}

// The wrapper passes only doubles that hold an integer within ±(2^53 - 1); anything else (from a caller
// of these functions that bypasses it) becomes 0 rather than an undefined conversion.
std::int64_t FromNumber(double value) {
    return std::fabs(value) <= static_cast<double>(kLargestExactNumber) ? static_cast<std::int64_t>(value) : 0;
}

// A 64-bit answer as a JavaScript number, or kOutOfRange (and NaN) when the number could not hold it
// exactly. The error's text is the input that led to it, or the answer's digits when there is none.
double ToNumber(std::int64_t value, std::string_view input = {}) {
    if (value < -kLargestExactNumber || value > kLargestExactNumber) {
        const std::string digits = std::to_string(value);
        const std::string what = input.empty() ? digits : Quoted(input) + " is " + digits + ", which";
        return FailNumber({ErrorCode::kOutOfRange,
                           what + " is beyond the integers a JavaScript number holds exactly (2^53 - 1 either way)",
                           input.empty() ? digits : std::string(input)});
    }
    return static_cast<double>(value);
}

double ToNumber(const Result<std::int64_t>& value, std::string_view input = {}) {
    return value ? ToNumber(*value, input) : FailNumber(value.error());
}

std::string_view InputText(std::uint32_t length) { return {gInput.data(), length}; }

Result<FrameRate> MakeRate(int rate) { return FrameRate::Whole(rate >> 2, (rate & 2) != 0, (rate & 1) != 0); }

// The other way: the rate as the wrapper passes it.
int RateCode(const FrameRate& rate) { return rate.Nominal() * 4 + rate.IsFractional() * 2 + rate.IsDropFrame(); }

void PutRate(const FrameRate& rate) {
    gInts[0] = rate.Nominal();
    gInts[1] = rate.IsFractional();
    gInts[2] = rate.IsDropFrame();
    gInts[3] = static_cast<std::int32_t>(rate.Numerator()); // at most 10^9
    gInts[4] = static_cast<std::int32_t>(rate.Denominator());
}

double FramesOf(const Result<Timecode>& timecode, std::string_view input = {}) {
    return timecode ? ToNumber(timecode->Frames(), input) : FailNumber(timecode.error());
}

int Answer(const Result<std::string>& text) { return text ? AnswerText(*text) : Fail(text.error()); }

const DisplayFormat& FormatOf(const void* handle) { return *static_cast<const DisplayFormat*>(handle); }

// A drop-frame style's number, as tavro_drop_frame_style gives it; any other is the default.
DropFrameStyle StyleOf(int style) {
    return style == static_cast<int>(DropFrameStyle::kAllSemicolons) ? DropFrameStyle::kAllSemicolons
                                                                     : DropFrameStyle::kSemicolonBeforeFrames;
}

// A rounding's number, as tavro_rounding gives it; any other is the default.
Rounding RoundingOf(int rounding) {
    switch (rounding) {
    case static_cast<int>(Rounding::kDown):
        return Rounding::kDown;
    case static_cast<int>(Rounding::kUp):
        return Rounding::kUp;
    default:
        return Rounding::kNearest;
    }
}

// The options of a change of rate: `rounding` -1 for none, else as RoundingOf reads it; `keep` as
// tavro_keep numbers it; an anchor of `anchorFrames` at `anchorRate`, none when anchorRate is 0.
Result<ConvertOptions> ConvertOptionsOf(int rounding, int keep, double anchorFrames, int anchorRate) {
    ConvertOptions options;
    if (rounding >= 0)
        options.rounding = RoundingOf(rounding);
    options.keep = keep == static_cast<int>(Keep::kFrames) ? Keep::kFrames : Keep::kInstant;
    if (anchorRate != 0) {
        const Result<FrameRate> rate = MakeRate(anchorRate);
        if (!rate)
            return rate.error();
        options.anchor = Timecode(FromNumber(anchorFrames), *rate);
    }
    return options;
}

double Refuse(std::uint32_t index) {
    gRefused.emplace_back(index, gError);
    return kFailed;
}

// Each text of the input through `read`, into tavro_numbers.
template <typename Read>
int ReadTimecodes(std::uint32_t count, Read read) {
    gRefused.clear();
    if (gNumbers.size() < count)
        gNumbers.resize(count);
    std::uint32_t start = 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::string_view text(gInput.data() + start, gEnds[index] - start);
        gNumbers[index] = FramesOf(read(text), text);
        if (std::isnan(gNumbers[index]))
            Refuse(index);
        start = gEnds[index];
    }
    return 0;
}

// Each frame count of tavro_numbers as a Timecode through `write`, into the output.
template <typename Write>
int WriteTimecodes(std::uint32_t count, const FrameRate& rate, Write write) {
    gRefused.clear();
    if (gNumbers.size() < count)
        gNumbers.resize(count);
    gOutput.clear();
    for (std::uint32_t index = 0; index < count; ++index) {
        if (!write(Timecode(FromNumber(gNumbers[index]), rate)))
            Refuse(index);
        gOutput += '\n';
    }
    return Answer();
}

} // namespace

extern "C" {

// Room for `bytes` bytes of input; the pointer stays valid until the next call of this function.
EMSCRIPTEN_KEEPALIVE char* tavro_input(std::uint32_t bytes) {
    if (gInput.size() < bytes)
        gInput.resize(bytes);
    return gInput.data();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t* tavro_output_at() { return &gOutputAt; }
EMSCRIPTEN_KEEPALIVE std::int32_t* tavro_ints() { return gInts; }
EMSCRIPTEN_KEEPALIVE double* tavro_numbers() { return gNumbers.data(); }

EMSCRIPTEN_KEEPALIVE int tavro_error_code_name() { return AnswerText(ErrorCodeName(gError.code)); }

// The last failure's message or refused text, into the output string.
EMSCRIPTEN_KEEPALIVE int tavro_error_message() { return AnswerText(gError.message); }
EMSCRIPTEN_KEEPALIVE int tavro_error_text() { return AnswerText(gError.text); }

EMSCRIPTEN_KEEPALIVE int tavro_version() { return AnswerText(Version()); }

// Frame rates: nominal, fractional, drop-frame, numerator and denominator go to tavro_ints, the
// rate's own text to the output.
EMSCRIPTEN_KEEPALIVE int tavro_rate_parse(std::uint32_t length) {
    const Result<FrameRate> rate = FrameRate::Parse(InputText(length));
    if (!rate)
        return Fail(rate.error());
    PutRate(*rate);
    return AnswerText(rate->ToString());
}

EMSCRIPTEN_KEEPALIVE int tavro_rate_from_ratio(double numerator, double denominator, int dropFrame) {
    const Result<FrameRate> rate = FrameRate::FromRatio(FromNumber(numerator), FromNumber(denominator), dropFrame != 0);
    if (!rate)
        return Fail(rate.error());
    PutRate(*rate);
    return AnswerText(rate->ToString());
}

// Displays: the display's number and whether it is musical go to tavro_ints.
EMSCRIPTEN_KEEPALIVE int tavro_display_from_text(std::uint32_t length) {
    const Result<Display> display = DisplayFromText(InputText(length));
    if (!display)
        return Fail(display.error());
    gInts[0] = static_cast<int>(*display);
    gInts[1] = IsMusical(*display);
    return 0;
}

// One "number\tname\ttitle\tdescription" line for each display.
EMSCRIPTEN_KEEPALIVE int tavro_displays() {
    gOutput.clear();
    for (const DisplayInfo& info : AllDisplays()) {
        gOutput += std::to_string(static_cast<int>(info.display));
        (gOutput += '\t') += info.name;
        (gOutput += '\t') += info.title;
        (gOutput += '\t') += info.description;
        gOutput += '\n';
    }
    return Answer();
}

// The meter of a display as ReadMeter reads it, with a tempo or none (tempoGiven 0): the meter's text
// is the input's first `meterLength` bytes, the ticks' text the `ticksLength` bytes after them. Beats
// per bar, beat unit and ticks per beat go to tavro_ints.
EMSCRIPTEN_KEEPALIVE int tavro_read_meter(int display, int tempoGiven, double tempo, std::uint32_t meterLength,
                                          std::uint32_t ticksLength) {
    const std::string_view texts = InputText(meterLength + ticksLength);
    const Result<Meter> meter =
        ReadMeter(static_cast<Display>(display), tempoGiven ? std::optional<double>(tempo) : std::nullopt,
                  texts.substr(0, meterLength), texts.substr(meterLength));
    if (!meter)
        return Fail(meter.error());
    gInts[0] = meter->beatsPerBar;
    gInts[1] = meter->beatUnit;
    gInts[2] = meter->ticksPerBeat;
    return 0;
}

// A checked DisplayFormat, on the heap until tavro_display_free; null on failure.
// A rounding by its name ("nearest", "down", "up"): its number, or the error code negated.
EMSCRIPTEN_KEEPALIVE int tavro_rounding(std::uint32_t length) {
    const Result<Rounding> rounding = RoundingFromText(InputText(length));
    return rounding ? static_cast<int>(*rounding) : Fail(rounding.error());
}

// What a change of rate keeps, by its name ("instant", "frames"): its number, or the error code negated.
EMSCRIPTEN_KEEPALIVE int tavro_keep(std::uint32_t length) {
    const Result<Keep> keep = KeepFromText(InputText(length));
    return keep ? static_cast<int>(*keep) : Fail(keep.error());
}

// A drop-frame style by its name ("frames", "all"): its number, or the error code negated.
EMSCRIPTEN_KEEPALIVE int tavro_drop_frame_style(std::uint32_t length) {
    const Result<DropFrameStyle> style = DropFrameStyleFromText(InputText(length));
    return style ? static_cast<int>(*style) : Fail(style.error());
}

EMSCRIPTEN_KEEPALIVE DisplayFormat* tavro_display_make(int display, int sampleRate, int frameRate, double tempo,
                                                       int beatsPerBar, int beatUnit, int ticksPerBeat, double offsetMs,
                                                       int duration, int wrap24Hours, int decimals, int dropFrameStyle,
                                                       int plainNumbers) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    if (!rate) {
        Fail(rate.error());
        return nullptr;
    }
    DisplaySettings settings;
    settings.display = static_cast<Display>(display);
    settings.sampleRate = sampleRate;
    settings.frameRate = *rate;
    settings.meter = {tempo, beatsPerBar, beatUnit, ticksPerBeat, offsetMs};
    settings.duration = duration != 0;
    settings.wrap24Hours = wrap24Hours != 0;
    settings.decimals = decimals;
    settings.dropFrameStyle = StyleOf(dropFrameStyle);
    settings.plainNumbers = plainNumbers != 0;
    Result<DisplayFormat> format = DisplayFormat::Make(settings);
    if (!format) {
        Fail(format.error());
        return nullptr;
    }
    return new DisplayFormat(std::move(format).value());
}

EMSCRIPTEN_KEEPALIVE void tavro_display_free(DisplayFormat* format) { delete format; }

EMSCRIPTEN_KEEPALIVE int tavro_format(const void* format, double samples) {
    gOutput.clear();
    const Status status = FormatOf(format).AppendTo(gOutput, FromNumber(samples));
    return status ? Answer() : Fail(status.error());
}

EMSCRIPTEN_KEEPALIVE double tavro_parse(const void* format, std::uint32_t length, int lenient) {
    return ToNumber(FormatOf(format).Parse(InputText(length), lenient ? Reading::kLenient : Reading::kStrict),
                    InputText(length));
}

// Room for `count` positions for tavro_format_many, or for tavro_parse_many's answers.
EMSCRIPTEN_KEEPALIVE double* tavro_numbers_room(std::uint32_t count) {
    if (gNumbers.size() < count)
        gNumbers.resize(count);
    return gNumbers.data();
}

// The texts of the first `count` numbers of tavro_numbers, each followed by "\n". On failure
// tavro_ints()[0] is the index of the position that failed.
EMSCRIPTEN_KEEPALIVE int tavro_format_many(const void* format, std::uint32_t count) {
    const DisplayFormat& display = FormatOf(format);
    gOutput.clear();
    gOutput.reserve(std::size_t{count} * 12); // a timecode and its "\n"; longer texts grow it
    for (std::uint32_t i = 0; i < count; ++i) {
        const Status status = display.AppendTo(gOutput, FromNumber(gNumbers[i]));
        if (!status) {
            gInts[0] = static_cast<std::int32_t>(i);
            return Fail(status.error());
        }
        gOutput += '\n';
    }
    return Answer();
}

// Room for the ends of `count` texts for tavro_parse_many; valid until the next call of this function.
EMSCRIPTEN_KEEPALIVE std::uint32_t* tavro_ends_room(std::uint32_t count) {
    if (gEnds.size() < count)
        gEnds.resize(count);
    return gEnds.data();
}

// Reads `count` texts into tavro_numbers: text i is the input from the end of text i - 1 (from 0 for
// the first) to tavro_ends_room()[i]. The wrapper knows each text's length as it writes it, so
// nothing here searches for where a text ends, and a text may hold any character. On failure
// tavro_ints()[0] is the index of the text that failed.
EMSCRIPTEN_KEEPALIVE int tavro_parse_many(const void* format, std::uint32_t count, int lenient) {
    const DisplayFormat& display = FormatOf(format);
    const Reading reading = lenient ? Reading::kLenient : Reading::kStrict;
    if (gNumbers.size() < count)
        gNumbers.resize(count);
    std::uint32_t start = 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::uint32_t end = gEnds[index];
        const std::string_view text(gInput.data() + start, end - start);
        gNumbers[index] = ToNumber(display.Parse(text, reading), text);
        if (std::isnan(gNumbers[index])) {
            gInts[0] = static_cast<std::int32_t>(index);
            return -static_cast<int>(gError.code);
        }
        start = end;
    }
    return 0;
}

// The rate a display counts frames at, as the wrapper passes rates: an anchor is read at it.
EMSCRIPTEN_KEEPALIVE int tavro_display_counting_rate(const void* format) {
    return RateCode(FormatOf(format).CountingRate());
}

// The text read with one display and written with another, as the tavro command's convert does, with
// the options of ConvertOptionsOf.
EMSCRIPTEN_KEEPALIVE int tavro_convert(const void* from, const void* to, std::uint32_t length, int lenient,
                                       int rounding, int keep, double anchorFrames, int anchorRate) {
    const Result<ConvertOptions> options = ConvertOptionsOf(rounding, keep, anchorFrames, anchorRate);
    if (!options)
        return Fail(options.error());
    ConvertOptions reading = *options;
    reading.reading = lenient ? Reading::kLenient : Reading::kStrict;
    return Answer(Convert(InputText(length), FormatOf(from), FormatOf(to), reading));
}

// Timecodes: a frame count and a rate in; frames out as the return value, text through the output.
EMSCRIPTEN_KEEPALIVE double tavro_timecode_parse(std::uint32_t length, int frameRate, int lenient) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    if (!rate)
        return FailNumber(rate.error());
    return FramesOf(Timecode::Parse(InputText(length), *rate, lenient ? Reading::kLenient : Reading::kStrict),
                    InputText(length));
}

EMSCRIPTEN_KEEPALIVE double tavro_timecode_from_samples(double samples, int sampleRate, int frameRate) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    if (!rate)
        return FailNumber(rate.error());
    return FramesOf(Timecode::FromSamples(FromNumber(samples), sampleRate, *rate));
}

EMSCRIPTEN_KEEPALIVE double tavro_timecode_first_sample(double frames, int frameRate, int sampleRate) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    if (!rate)
        return FailNumber(rate.error());
    return ToNumber(Timecode(FromNumber(frames), *rate).FirstSample(sampleRate));
}

EMSCRIPTEN_KEEPALIVE int tavro_timecode_to_string(double frames, int frameRate, int wrap24Hours, int dropFrameStyle) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    if (!rate)
        return Fail(rate.error());
    return AnswerText(Timecode(FromNumber(frames), *rate).ToString({wrap24Hours != 0, StyleOf(dropFrameStyle)}));
}

EMSCRIPTEN_KEEPALIVE int tavro_timecode_format(double frames, int frameRate, const void* format) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    if (!rate)
        return Fail(rate.error());
    return Answer(Timecode(FromNumber(frames), *rate).Format(FormatOf(format).Settings()));
}

// The timecode at another rate, with the options of ConvertOptionsOf.
EMSCRIPTEN_KEEPALIVE double tavro_timecode_convert(double frames, int frameRate, int toFrameRate, int rounding,
                                                   int keep, double anchorFrames, int anchorRate) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    const Result<FrameRate> target = MakeRate(toFrameRate);
    if (!rate || !target)
        return FailNumber((rate ? target : rate).error());
    const Result<ConvertOptions> options = ConvertOptionsOf(rounding, keep, anchorFrames, anchorRate);
    if (!options)
        return FailNumber(options.error());
    return FramesOf(Convert(Timecode(FromNumber(frames), *rate), *target, *options));
}

// Sums and differences. `otherIsFrames` makes the other operand a bare frame count (its rate unused);
// `subtract` chooses Minus over Plus.
EMSCRIPTEN_KEEPALIVE double tavro_timecode_add(double frames, int frameRate, double other, int otherFrameRate,
                                               int otherIsFrames, int subtract, int wrap24Hours, int allowNegative) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    const Result<FrameRate> otherRate = MakeRate(otherIsFrames ? frameRate : otherFrameRate);
    if (!rate || !otherRate)
        return FailNumber((rate ? otherRate : rate).error());
    const Timecode left(FromNumber(frames), *rate);
    const ArithmeticOptions options{wrap24Hours != 0, allowNegative != 0};
    if (otherIsFrames)
        return FramesOf(subtract ? left.Minus(FromNumber(other), options) : left.Plus(FromNumber(other), options));
    const Timecode right(FromNumber(other), *otherRate);
    return FramesOf(subtract ? left.Minus(right, options) : left.Plus(right, options));
}

// The order of two timecodes by instant, then by rate: 0, 1 or 2 for before, the same, after.
EMSCRIPTEN_KEEPALIVE int tavro_timecode_compare(double frames, int frameRate, double other, int otherFrameRate) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    const Result<FrameRate> otherRate = MakeRate(otherFrameRate);
    if (!rate || !otherRate)
        return Fail((rate ? otherRate : rate).error());
    const auto order = Timecode(FromNumber(frames), *rate) <=> Timecode(FromNumber(other), *otherRate);
    return order < 0 ? 0 : order > 0 ? 2 : 1;
}

EMSCRIPTEN_KEEPALIVE double tavro_frames_between(double frames, int frameRate, double other, int otherFrameRate) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    const Result<FrameRate> otherRate = MakeRate(otherFrameRate);
    if (!rate || !otherRate)
        return FailNumber((rate ? otherRate : rate).error());
    return ToNumber(FramesBetween(Timecode(FromNumber(frames), *rate), Timecode(FromNumber(other), *otherRate)));
}

EMSCRIPTEN_KEEPALIVE double tavro_evaluate(std::uint32_t length, int frameRate, int wrap24Hours, int allowNegative,
                                           int lenient) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    if (!rate)
        return FailNumber(rate.error());
    return FramesOf(Evaluate(InputText(length), *rate, ArithmeticOptions{wrap24Hours != 0, allowNegative != 0},
                             lenient ? Reading::kLenient : Reading::kStrict),
                    InputText(length));
}

// Batches of timecodes, which go on past a refused item: the input is the texts of tavro_parse_many's
// layout or the first `count` numbers of tavro_numbers, the answers go to tavro_numbers (NaN for a
// refused item) or to the output (texts, each followed by "\n", an empty one for a refused item), and
// each refused item's Error is kept for tavro_refused. They return the output's length, or 0.
EMSCRIPTEN_KEEPALIVE std::uint32_t tavro_refused_count() { return static_cast<std::uint32_t>(gRefused.size()); }

// The refused item `n` of the last batch: its Error becomes the last failure's; returns its index.
EMSCRIPTEN_KEEPALIVE std::uint32_t tavro_refused(std::uint32_t n) {
    gError = gRefused[n].second;
    return gRefused[n].first;
}

EMSCRIPTEN_KEEPALIVE int tavro_timecodes_parse(std::uint32_t count, int frameRate, int lenient) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    if (!rate)
        return Fail(rate.error());
    const Reading reading = lenient ? Reading::kLenient : Reading::kStrict;
    return ReadTimecodes(count, [&](std::string_view text) { return Timecode::Parse(text, *rate, reading); });
}

EMSCRIPTEN_KEEPALIVE int tavro_timecodes_evaluate(std::uint32_t count, int frameRate, int lenient) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    if (!rate)
        return Fail(rate.error());
    const Reading reading = lenient ? Reading::kLenient : Reading::kStrict;
    return ReadTimecodes(count, [&](std::string_view text) { return Evaluate(text, *rate, {}, reading); });
}

EMSCRIPTEN_KEEPALIVE int tavro_timecodes_convert(std::uint32_t count, int frameRate, int toFrameRate, int rounding,
                                                 int keep, double anchorFrames, int anchorRate) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    const Result<FrameRate> target = MakeRate(toFrameRate);
    if (!rate || !target)
        return Fail((rate ? target : rate).error());
    const Result<ConvertOptions> options = ConvertOptionsOf(rounding, keep, anchorFrames, anchorRate);
    if (!options)
        return Fail(options.error());
    gRefused.clear();
    if (gNumbers.size() < count)
        gNumbers.resize(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        gNumbers[index] = FramesOf(Convert(Timecode(FromNumber(gNumbers[index]), *rate), *target, *options));
        if (std::isnan(gNumbers[index]))
            Refuse(index);
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE int tavro_timecodes_to_string(std::uint32_t count, int frameRate, int wrap24Hours,
                                                   int dropFrameStyle) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    if (!rate)
        return Fail(rate.error());
    const TextOptions options{wrap24Hours != 0, StyleOf(dropFrameStyle)};
    return WriteTimecodes(count, *rate, [&](const Timecode& timecode) {
        gOutput += timecode.ToString(options);
        return true;
    });
}

EMSCRIPTEN_KEEPALIVE int tavro_timecodes_format(std::uint32_t count, int frameRate, const void* format) {
    const Result<FrameRate> rate = MakeRate(frameRate);
    if (!rate)
        return Fail(rate.error());
    return WriteTimecodes(count, *rate, [&](const Timecode& timecode) {
        const Result<std::string> text = timecode.Format(FormatOf(format).Settings());
        if (!text) {
            Fail(text.error());
            return false;
        }
        gOutput += *text;
        return true;
    });
}

EMSCRIPTEN_KEEPALIVE int tavro_note(double hertz, int flatsOnly, int asciiSharp) {
    return Answer(NoteName(hertz, NoteSpelling{flatsOnly != 0, asciiSharp != 0}));
}

EMSCRIPTEN_KEEPALIVE int tavro_handler(std::uint32_t length) {
    return Answer(TranslateMediaHandler(InputText(length)));
}

// One "GUID\tname" line for each native handler, in the host's index order.
EMSCRIPTEN_KEEPALIVE int tavro_handlers() {
    gOutput.clear();
    for (const MediaHandler& handler : NativeMediaHandlers()) {
        ((gOutput += handler.guid) += '\t') += handler.name;
        gOutput += '\n';
    }
    return Answer();
}

} // extern "C"
