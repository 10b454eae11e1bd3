// Parsing: the texts that Tavro writes for the benchmark positions, read back
// through Tavro's format dispatcher, beside FFmpeg's
// av_timecode_init_from_string (given its own text of the same frame, and
// turning its frame number into samples with Tavro's rounding), a fresh
// stream per text, and the floor. Every reader's result is checked against
// Tavro's for all texts before it is timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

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

// Passed both when the texts are written and when Tavro reads them, and built on the same kTempo
// that AtTempo hands to the other readers, so that all of them mean the same position.
BeatInfo gFourFour{100, kTempo, 4, 4, 0.0};

using Reader = std::int64_t (*)(const WideString&);

// Keeps the order of Positions(), one text for each: RunPeer pairs these with FFmpeg's texts by
// index, and the timed loops index up to kPositionCount.
std::vector<WideString> TextsOf(TimecodeFormat inFormat) {
    std::vector<WideString> texts;
    for (const std::int64_t position : Positions()) {
        WideString text;
        tavro::utility::ConvertSamplesToTimecode(text, position, kSampleRate, inFormat, kFrameRate, &gFourFour, false);
        texts.push_back(text);
    }
    return texts;
}

// The format is a template argument because Reader is a plain function pointer, with no place to
// carry it.
template <TimecodeFormat Format>
std::int64_t Tavro(const WideString& inText) {
    std::int64_t samples = 0;
    tavro::utility::ConvertTimecodeToSamples(samples, inText, Format, kSampleRate, kFrameRate, &gFourFour, false);
    return samples;
}

// Fits a reader that needs both rates to the Reader signature. As the wrapped function is a
// template argument, each reader is reached through one pointer call, the same as Tavro's.
template <std::int64_t (*Read)(const WideString&, int, int)>
std::int64_t AtRates(const WideString& inText) {
    return Read(inText, kSampleRate, kFrameRate);
}

// For the drop-frame readers, whose frame rate is fixed by the format, and the decimal ones, which
// have no frames.
template <std::int64_t (*Read)(const WideString&, int)>
std::int64_t AtSampleRate(const WideString& inText) {
    return Read(inText, kSampleRate);
}

// The tempo must be the one in gFourFour, or the check against Tavro's result would fail.
template <std::int64_t (*Read)(const WideString&, int, double)>
std::int64_t AtTempo(const WideString& inText) {
    return Read(inText, kSampleRate, kTempo);
}

// Tavro's own case passes itself as the reference, so its check compares a reader with itself; the
// check has force for the naive and floor readers.
void RunReader(benchmark::State& state, TimecodeFormat inFormat, Reader inReader, Reader inReference) {
    const std::vector<WideString> texts = TextsOf(inFormat);
    for (const WideString& text : texts)
        if (inReader(text) != inReference(text))
            return state.SkipWithError("result differs from Tavro's");
    std::size_t i = 0;
    // Taken after the texts are built and checked, so that only allocations of the timed reads are
    // counted.
    const std::size_t allocationsBefore = tavro::test::HeapAllocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(inReader(texts[i++ % kPositionCount]));
    ReportAllocations(state, allocationsBefore);
    // One text is read per iteration, so iterations are items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// FFmpeg reads "HH:MM:SS:FF" and, for drop-frame, "HH:MM:SS;FF": its own
// text of the frame that Tavro's text names.
struct PeerTexts {
    AVRational rate;
    // Used only when the texts are written. Reading passes no flags: FFmpeg tells drop-frame by
    // the separator in the text.
    int flags;
    std::vector<std::string> texts;
};

PeerTexts MakePeerTexts(bool inDropFrame) {
    PeerTexts peer{inDropFrame ? AVRational{30000, 1001} : AVRational{kFrameRate, 1},
                   inDropFrame ? AV_TIMECODE_FLAG_DROPFRAME : 0,
                   {}};
    AVTimecode tc;
    // A start of 0 makes the number given to av_timecode_make_string the frame counted from
    // midnight. FFmpeg adds the skipped drop-frame numbers itself.
    av_timecode_init(&tc, peer.rate, peer.flags, 0, nullptr);
    for (const std::int64_t position : Positions()) {
        // The frame that holds the position, rounded down: sample 48000 is in frame 30 at 30 fps
        // but in frame 29 at 30000/1001. Less than a day of frames fits the int that FFmpeg takes.
        const std::int64_t frame =
            inDropFrame ? position * 30000 / (std::int64_t{kSampleRate} * 1001) : position * kFrameRate / kSampleRate;
        char buffer[AV_TIMECODE_STR_SIZE];
        // The call returns the buffer, which is gone after this pass, so the text is copied into a
        // std::string here.
        peer.texts.emplace_back(av_timecode_make_string(&tc, buffer, static_cast<int>(frame)));
    }
    return peer;
}

// Samples of the frame's start, rounded up as Tavro rounds.
std::int64_t PeerRead(const PeerTexts& inPeer, const std::string& inText) {
    AVTimecode tc;
    av_timecode_init_from_string(&tc, inPeer.rate, inText.c_str(), nullptr);
    // Widened before multiplying, since a day of frames times 48000 does not fit an int. Frame 1
    // at 30000/1001 starts at 1601.6, so the result is 1602.
    const std::int64_t num = std::int64_t{tc.start} * kSampleRate * inPeer.rate.den;
    return (num + inPeer.rate.num - 1) / inPeer.rate.num;
}

// The format and the flag must name the same display: the format picks Tavro's texts, the flag
// picks FFmpeg's texts and the reference reader.
void RunPeer(benchmark::State& state, TimecodeFormat inFormat, bool inDropFrame) {
    const PeerTexts peer = MakePeerTexts(inDropFrame);
    const std::vector<WideString> texts = TextsOf(inFormat);
    const Reader reference = inDropFrame ? Tavro<tavro::utility::kTimecodeFormat_SMPTEDropFrame>
                                         : Tavro<tavro::utility::kTimecodeFormat_SMPTE>;
    // The two libraries get different texts of the same frame, so they are compared by index and
    // by the resulting sample, not by text.
    for (std::size_t i = 0; i < kPositionCount; ++i)
        if (PeerRead(peer, peer.texts[i]) != reference(texts[i]))
            return state.SkipWithError("result differs from Tavro's");
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PeerRead(peer, peer.texts[i++ % kPositionCount]));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// All three readers of a row are given the texts of its format, and the tavro one is the reference
// for the other two.
struct ParseCase {
    const char* name;
    TimecodeFormat format;
    Reader tavro;
    Reader naive;
    Reader floor;
};

// The adapter in each row follows from what its reader needs besides the text: both rates, the
// sample rate alone, or the sample rate and tempo.
const ParseCase kParseCases[] = {
    {"SMPTE", tavro::utility::kTimecodeFormat_SMPTE, Tavro<tavro::utility::kTimecodeFormat_SMPTE>,
     AtRates<naive::ReadSmpte>, AtRates<floor::ReadSmpte>},
    {"DropFrame", tavro::utility::kTimecodeFormat_SMPTEDropFrame, Tavro<tavro::utility::kTimecodeFormat_SMPTEDropFrame>,
     AtSampleRate<naive::ReadDropFrame>, AtSampleRate<floor::ReadDropFrame>},
    {"Decimal", tavro::utility::kTimecodeFormat_Decimal, Tavro<tavro::utility::kTimecodeFormat_Decimal>,
     AtSampleRate<naive::ReadDecimal>, AtSampleRate<floor::ReadDecimal>},
    {"BarsAndBeats", tavro::utility::kTimecodeFormat_BarsAndBeats, Tavro<tavro::utility::kTimecodeFormat_BarsAndBeats>,
     AtTempo<naive::ReadBarsAndBeats>, AtTempo<floor::ReadBarsAndBeats>},
};

// Runs during static initialization, so the cases are registered before main starts the
// benchmarks. The value only gives the lambda a variable to initialize.
const bool sRegistered = [] {
    for (const ParseCase& c : kParseCases) {
        const std::string prefix = std::string("Parse/") + c.name + "/";
        benchmark::RegisterBenchmark((prefix + "tavro").c_str(), RunReader, c.format, c.tavro, c.tavro);
        benchmark::RegisterBenchmark((prefix + "naive").c_str(), RunReader, c.format, c.naive, c.tavro);
        benchmark::RegisterBenchmark((prefix + "floor").c_str(), RunReader, c.format, c.floor, c.tavro);
    }
    // FFmpeg's timecode reader knows only the two frame-based forms, so the other formats have no
    // peer.
    benchmark::RegisterBenchmark("Parse/SMPTE/peer", RunPeer, tavro::utility::kTimecodeFormat_SMPTE, false);
    benchmark::RegisterBenchmark("Parse/DropFrame/peer", RunPeer, tavro::utility::kTimecodeFormat_SMPTEDropFrame, true);
    return true;
}();

} // namespace

} // namespace bench
