// The general interface beside the host functions and a floor: formatting
// into a reused std::string (AppendTo) against the host function writing the
// same display into its reused wide string, and strict reading against a
// minimal hand-written reader of the same fixed form. Texts are checked
// against each other before anything is timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Allocations.h"
#include "Positions.h"
#include "Timecode/Display.h"
#include "Utility/TimeConversionUtils.h"

namespace bench {

namespace {

namespace tc = tavro::timecode;
using tavro::utility::TimecodeFormat;
using vantrel::utility::WideString;

// The display at the benchmarks' rates, drop-frame text in the style asked
// for: the host's ("HH;MM;SS;FF") where it is compared with the host's text.
tc::DisplayFormat FormatOf(tc::Display display, tc::DropFrameStyle style = tc::DropFrameStyle::kSemicolonBeforeFrames) {
    tc::DisplaySettings settings;
    settings.display = display;
    settings.sampleRate = kSampleRate;
    // The nominal whole rate, 30, is given for drop-frame too; ReadFixedForm likewise takes 30 and
    // applies the factor 1000/1001 itself.
    settings.frameRate = *tc::FrameRate::Whole(kFrameRate);
    settings.dropFrameStyle = style;
    return *tc::DisplayFormat::Make(settings);
}

// Compares the two texts character by character for all positions. The cast of the display needs
// both enums to number the displays alike.
bool SameAsHost(const tc::DisplayFormat& format) {
    WideString wide;
    std::string narrow;
    for (const std::int64_t position : Positions()) {
        tavro::utility::ConvertSamplesToTimecode(wide, position, kSampleRate,
                                                 static_cast<TimecodeFormat>(format.Settings().display), kFrameRate,
                                                 nullptr, false);
        // AppendTo adds to what is there, so without this the second text would follow the first
        // and the sizes would differ.
        narrow.clear();
        // Equal sizes are settled first, so that the loop below can index both strings with one
        // counter.
        if (!format.AppendTo(narrow, position).ok() || narrow.size() != wide.size())
            return false;
        for (std::size_t i = 0; i < narrow.size(); ++i)
            if (static_cast<wchar_t>(narrow[i]) != wide[i])
                return false;
    }
    return true;
}

void InterfaceFormat(benchmark::State& state, tc::Display display) {
    const tc::DisplayFormat format = FormatOf(display, tc::DropFrameStyle::kAllSemicolons);
    // Stands outside the timed loop, so its cost is not measured, and a display whose text differs
    // gives an error instead of a time.
    if (!SameAsHost(format)) {
        state.SkipWithError("text differs from the host function's");
        return;
    }
    const auto& positions = Positions();
    std::string line;
    // Room for the longest line is made once. clear() keeps it, so the string itself has no need
    // to grow while timed.
    line.reserve(64);
    std::size_t i = 0;
    // Read after the reserve and the check, which allocate themselves, so that the difference
    // belongs to the loop.
    const std::size_t allocationsBefore = tavro::test::HeapAllocations();
    for (auto _ : state) {
        line.clear();
        benchmark::DoNotOptimize(format.AppendTo(line, positions[i++ % kPositionCount]).ok());
        // With the pointer handed out and memory clobbered, the compiler must really write the
        // characters; the status alone would not force that.
        benchmark::DoNotOptimize(line.data());
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, allocationsBefore);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// Makes no check of its own: InterfaceFormat compares the same display's texts.
void HostFormat(benchmark::State& state, tc::Display display) {
    const auto& positions = Positions();
    WideString text;
    text.reserve(64);
    std::size_t i = 0;
    for (auto _ : state) {
        // There is no clear before this call, as the function is relied on to replace the text;
        // SameAsHost does the same. Rates and format are passed on every call, where the interface
        // has them ready in its format object.
        tavro::utility::ConvertSamplesToTimecode(text, positions[i++ % kPositionCount], kSampleRate,
                                                 static_cast<TimecodeFormat>(display), kFrameRate, nullptr, false);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// The least a strict reader of "HH:MM:SS:FF" (drop-frame "HH:MM:SS;FF") can
// do: check the shape and the field ranges, then the first sample of the
// frame. The rates come at run time, as a display's settings do. -1 for text
// it refuses.
std::int64_t ReadFixedForm(const std::string& text, bool dropFrame, std::int64_t sampleRate, std::int64_t fps) {
    // Exactly eleven characters make every fixed offset used below valid, so nothing later checks
    // the length.
    if (text.size() != 11)
        return -1;
    const char* c = text.data();
    // The positions of the eight digits. They are checked before field() turns pairs into numbers,
    // so each field is 0 to 99.
    for (const int at : {0, 1, 3, 4, 6, 7, 9, 10})
        if (c[at] < '0' || c[at] > '9')
            return -1;
    if (c[2] != ':' || c[5] != ':' || c[8] != (dropFrame ? ';' : ':'))
        return -1;
    const auto field = [c](int at) { return std::int64_t{c[at] - '0'} * 10 + (c[at + 1] - '0'); };
    const std::int64_t h = field(0), m = field(3), s = field(6), f = field(9);
    // Hours have no upper limit here: 99 is accepted.
    if (m >= 60 || s >= 60 || f >= fps)
        return -1;
    // Adding fps - 1 rounds up to the frame's first sample: "00:00:01:15" at 48 kHz and 30 fps is
    // frame 45, sample 72000.
    if (!dropFrame)
        return ((((h * 60 + m) * 60 + s) * fps + f) * sampleRate + fps - 1) / fps;
    // 1 at 30 fps and 2 at 60, where twice as many frame numbers are skipped.
    const std::int64_t unit = fps / 30;
    // Refuses frame numbers that drop-frame skips: "00:01:00;00" gives -1, while "00:10:00;00" is
    // read, as every tenth minute skips none.
    if (m % 10 != 0 && s == 0 && f < 2 * unit)
        return -1;
    // Real frames in an hour, in ten minutes and in a minute that skips two. The first minute of
    // each ten has 1800, not 1798, but the next one starts at number 2, which makes up for it:
    // "00:01:00;02" gives 1798 + 2 = 1800.
    const std::int64_t frames = (h * 107892 + m / 10 * 17982 + m % 10 * 1798) * unit + s * fps + f;
    // ceil(frames × sampleRate × 1001 / (fps × 1000))
    return (frames * sampleRate * 1001 + fps * 1000 - 1) / (fps * 1000);
}

// One text per position in the same order, so the timed loops can index up to kPositionCount.
std::vector<std::string> TextsOf(const tc::DisplayFormat& format) {
    std::vector<std::string> texts;
    for (const std::int64_t position : Positions())
        texts.push_back(*format.Format(position));
    return texts;
}

void InterfaceParse(benchmark::State& state, tc::Display display) {
    // The default style puts ';' before the frames only, the one drop-frame form that
    // ReadFixedForm accepts; the all-semicolon style would be refused.
    const tc::DisplayFormat format = FormatOf(display);
    const std::vector<std::string> texts = TextsOf(format);
    // The fixed-form reader returns -1 for text it refuses, which no position equals, so a refusal
    // shows up as a difference as well.
    for (const std::string& text : texts)
        if (*format.Parse(text) !=
            ReadFixedForm(text, display == tc::Display::kSmpteDropFrame, kSampleRate, kFrameRate)) {
            state.SkipWithError("position differs from the fixed-form reader's");
            return;
        }
    std::size_t i = 0;
    const std::size_t allocationsBefore = tavro::test::HeapAllocations();
    for (auto _ : state) {
        const tc::Result<std::int64_t> read = format.Parse(texts[i++ % kPositionCount]);
        // Both the status and the value are used, so that neither the checks nor the arithmetic
        // can be left out by the compiler.
        benchmark::DoNotOptimize(read.ok());
        benchmark::DoNotOptimize(*read);
    }
    ReportAllocations(state, allocationsBefore);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// Times the reader that InterfaceParse has checked against for the same display, so it makes no
// comparison itself.
void FixedFormParse(benchmark::State& state, tc::Display display) {
    const std::vector<std::string> texts = TextsOf(FormatOf(display));
    const bool dropFrame = display == tc::Display::kSmpteDropFrame;
    std::int64_t sampleRate = kSampleRate, fps = kFrameRate;
    // Hides the values from the compiler. If it knew fps was 30, it could replace the divisions
    // with cheaper multiplications, which a reader with run-time rates cannot have.
    benchmark::DoNotOptimize(sampleRate);
    benchmark::DoNotOptimize(fps);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFixedForm(texts[i++ % kPositionCount], dropFrame, sampleRate, fps));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// Name() replaces the name made from the function and the second argument, so that each pair
// appears under one path and differs in the last part only.
BENCHMARK_CAPTURE(InterfaceFormat, tavro, tc::Display::kSmpte)->Name("Interface/Format/SMPTE/tavro");
BENCHMARK_CAPTURE(HostFormat, host, tc::Display::kSmpte)->Name("Interface/Format/SMPTE/host");
BENCHMARK_CAPTURE(InterfaceFormat, tavro, tc::Display::kSmpteDropFrame)->Name("Interface/Format/DropFrame/tavro");
BENCHMARK_CAPTURE(HostFormat, host, tc::Display::kSmpteDropFrame)->Name("Interface/Format/DropFrame/host");
// Decimal and frame-count displays are compared in formatting only.
BENCHMARK_CAPTURE(InterfaceFormat, tavro, tc::Display::kDecimal)->Name("Interface/Format/Decimal/tavro");
BENCHMARK_CAPTURE(HostFormat, host, tc::Display::kDecimal)->Name("Interface/Format/Decimal/host");
BENCHMARK_CAPTURE(InterfaceFormat, tavro, tc::Display::kFrames)->Name("Interface/Format/Frames/tavro");
BENCHMARK_CAPTURE(HostFormat, host, tc::Display::kFrames)->Name("Interface/Format/Frames/host");
// Parsing covers just the two forms that ReadFixedForm can read.
BENCHMARK_CAPTURE(InterfaceParse, tavro, tc::Display::kSmpte)->Name("Interface/Parse/SMPTE/tavro");
BENCHMARK_CAPTURE(FixedFormParse, floor, tc::Display::kSmpte)->Name("Interface/Parse/SMPTE/floor");
BENCHMARK_CAPTURE(InterfaceParse, tavro, tc::Display::kSmpteDropFrame)->Name("Interface/Parse/DropFrame/tavro");
BENCHMARK_CAPTURE(FixedFormParse, floor, tc::Display::kSmpteDropFrame)->Name("Interface/Parse/DropFrame/floor");

} // namespace

} // namespace bench
