// Formatting: each display through Tavro's format dispatcher, beside FFmpeg's
// av_timecode_make_string where it writes the same text, a fresh stream per
// call, and the floor. Every writer's text is checked against Tavro's for all
// positions before it is timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <thread>

extern "C" {
#include <libavutil/timecode.h>
}

#include "Allocations.h"
#include "Floor.h"
#include "Naive.h"
#include "Positions.h"
#include "Utility/TimeConversionUtils.h"

namespace bench {

namespace {

using tavro::utility::BeatInfo;
using tavro::utility::TimecodeFormat;
using vantrel::utility::WideString;

const BeatInfo kFourFour{100, kTempo, 4, 4, 0.0};

using Writer = void (*)(WideString&, std::int64_t);

template <TimecodeFormat Format>
void Tavro(WideString& outText, std::int64_t inSamples) {
    tavro::utility::ConvertSamplesToTimecode(outText, inSamples, kSampleRate, Format, kFrameRate, &kFourFour, false);
}

// Each implementation's text of every position, compared with Tavro's;
// FFmpeg's drop-frame text has ":" where Tavro's has ";" between the first
// three fields, which is the only difference allowed.
bool SameTexts(Writer inWriter, Writer inReference, bool inSeparatorsMayDiffer) {
    WideString text, reference;
    for (const std::int64_t position : Positions()) {
        inWriter(text, position);
        inReference(reference, position);
        if (inSeparatorsMayDiffer)
            for (wchar_t& c : text)
                if (c == L':')
                    c = L';';
        if (text != reference)
            return false;
    }
    return true;
}

void RunWriter(benchmark::State& state, Writer inWriter, Writer inReference, bool inSeparatorsMayDiffer = false) {
    if (state.thread_index() == 0 && !SameTexts(inWriter, inReference, inSeparatorsMayDiffer)) {
        state.SkipWithError("text differs from Tavro's");
        return;
    }
    const auto& positions = Positions();
    // A display's string keeps its capacity from one redraw to the next.
    WideString text;
    text.reserve(64);
    std::size_t i = 0;
    const std::size_t allocationsBefore = tavro::test::HeapAllocations();
    for (auto _ : state) {
        inWriter(text, positions[i++ % kPositionCount]);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, allocationsBefore);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// FFmpeg is given the frame number computed from the position as Tavro
// computes it, and its timecode is set up once, outside the timed loop.
AVTimecode MakeTimecode(AVRational inRate, int inFlags) {
    AVTimecode tc;
    av_timecode_init(&tc, inRate, inFlags, 0, nullptr);
    return tc;
}

const AVTimecode& NonDropTimecode() {
    static const AVTimecode sTimecode = MakeTimecode({kFrameRate, 1}, 0);
    return sTimecode;
}

const AVTimecode& DropTimecode() {
    static const AVTimecode sTimecode = MakeTimecode({30000, 1001}, AV_TIMECODE_FLAG_DROPFRAME);
    return sTimecode;
}

int NonDropFrameNumber(std::int64_t inSamples) { return static_cast<int>(inSamples * kFrameRate / kSampleRate); }

int DropFrameNumber(std::int64_t inSamples) {
    return static_cast<int>(inSamples * 30000 / (std::int64_t{kSampleRate} * 1001));
}

// The peer's text, widened only for the comparison.
void PeerToWide(WideString& outText, const char* inText) {
    outText.clear();
    for (; *inText != '\0'; ++inText)
        outText.push_back(static_cast<wchar_t>(*inText));
}

void PeerSmpteText(WideString& outText, std::int64_t inSamples) {
    char buffer[AV_TIMECODE_STR_SIZE];
    PeerToWide(outText, av_timecode_make_string(&NonDropTimecode(), buffer, NonDropFrameNumber(inSamples)));
}

void PeerDropFrameText(WideString& outText, std::int64_t inSamples) {
    char buffer[AV_TIMECODE_STR_SIZE];
    PeerToWide(outText, av_timecode_make_string(&DropTimecode(), buffer, DropFrameNumber(inSamples)));
}

// The peer writes narrow text into the caller's buffer; that is what is timed.
template <const AVTimecode& (*Timecode)(), int (*FrameNumber)(std::int64_t)>
void RunPeer(benchmark::State& state) {
    const auto& positions = Positions();
    const AVTimecode& tc = Timecode();
    char buffer[AV_TIMECODE_STR_SIZE];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(av_timecode_make_string(&tc, buffer, FrameNumber(positions[i++ % kPositionCount])));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// Splitting a frame count into fields, without text: DropFrameToHMSF beside
// FFmpeg's conversion of a frame number to SMPTE binary fields.
void RunSplitTavro(benchmark::State& state) {
    const auto& positions = Positions();
    std::size_t i = 0;
    for (auto _ : state) {
        unsigned int h, m, s, f;
        tavro::utility::DropFrameToHMSF(DropFrameNumber(positions[i++ % kPositionCount]), kFrameRate, h, m, s, f);
        benchmark::DoNotOptimize(h + m + s + f);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void RunSplitPeer(benchmark::State& state) {
    const auto& positions = Positions();
    const AVTimecode& tc = DropTimecode();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            av_timecode_get_smpte_from_framenum(&tc, DropFrameNumber(positions[i++ % kPositionCount])));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

template <void (*Write)(WideString&, std::int64_t, int, int)>
void AtRates(WideString& outText, std::int64_t inSamples) {
    Write(outText, inSamples, kSampleRate, kFrameRate);
}

template <void (*Write)(WideString&, std::int64_t, int)>
void AtSampleRate(WideString& outText, std::int64_t inSamples) {
    Write(outText, inSamples, kSampleRate);
}

template <void (*Write)(WideString&, std::int64_t, int, double)>
void AtTempo(WideString& outText, std::int64_t inSamples) {
    Write(outText, inSamples, kSampleRate, kTempo);
}

struct FormatCase {
    const char* name;
    Writer tavro;
    Writer naive;
    Writer floor;
};

const FormatCase kFormatCases[] = {
    {"SMPTE", Tavro<tavro::utility::kTimecodeFormat_SMPTE>, AtRates<naive::WriteSmpte>, AtRates<floor::WriteSmpte>},
    {"DropFrame", Tavro<tavro::utility::kTimecodeFormat_SMPTEDropFrame>, AtSampleRate<naive::WriteDropFrame>,
     AtSampleRate<floor::WriteDropFrame>},
    {"Frames", Tavro<tavro::utility::kTimecodeFormat_Frames>, AtRates<naive::WriteFrames>, AtRates<floor::WriteFrames>},
    {"Decimal", Tavro<tavro::utility::kTimecodeFormat_Decimal>, AtSampleRate<naive::WriteDecimal>,
     AtSampleRate<floor::WriteDecimal>},
    {"Milliseconds", Tavro<tavro::utility::kTimecodeFormat_Milliseconds>, AtSampleRate<naive::WriteMilliseconds>,
     AtSampleRate<floor::WriteMilliseconds>},
    {"Beats", Tavro<tavro::utility::kTimecodeFormat_Beats>, AtTempo<naive::WriteBeats>, AtTempo<floor::WriteBeats>},
    {"BarsAndBeats", Tavro<tavro::utility::kTimecodeFormat_BarsAndBeats>, AtTempo<naive::WriteBarsAndBeats>,
     AtTempo<floor::WriteBarsAndBeats>},
};

const bool sRegistered = [] {
    for (const FormatCase& c : kFormatCases) {
        const std::string prefix = std::string("Format/") + c.name + "/";
        benchmark::RegisterBenchmark((prefix + "tavro").c_str(), RunWriter, c.tavro, c.tavro, false);
        benchmark::RegisterBenchmark((prefix + "naive").c_str(), RunWriter, c.naive, c.tavro, false);
        benchmark::RegisterBenchmark((prefix + "floor").c_str(), RunWriter, c.floor, c.tavro, false);
    }
    benchmark::RegisterBenchmark("Format/SMPTE/peer", [](benchmark::State& state) {
        if (!SameTexts(PeerSmpteText, Tavro<tavro::utility::kTimecodeFormat_SMPTE>, false))
            return state.SkipWithError("text differs from Tavro's");
        RunPeer<NonDropTimecode, NonDropFrameNumber>(state);
    });
    benchmark::RegisterBenchmark("Format/DropFrame/peer", [](benchmark::State& state) {
        if (!SameTexts(PeerDropFrameText, Tavro<tavro::utility::kTimecodeFormat_SMPTEDropFrame>, true))
            return state.SkipWithError("text differs from Tavro's");
        RunPeer<DropTimecode, DropFrameNumber>(state);
    });
    benchmark::RegisterBenchmark("Split/DropFrame/tavro", RunSplitTavro);
    benchmark::RegisterBenchmark("Split/DropFrame/peer", RunSplitPeer);

    // Throughput from one thread to every core: formatting keeps no shared
    // state, so it should scale with the cores.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    for (const FormatCase& c : {kFormatCases[0], kFormatCases[1]})
        benchmark::RegisterBenchmark((std::string("Threads/Format/") + c.name + "/tavro").c_str(), RunWriter, c.tavro,
                                     c.tavro, false)
            ->ThreadRange(1, cores > 0 ? cores : 1)
            ->UseRealTime();
    return true;
}();

} // namespace

} // namespace bench
