// Note and handler lookups, and the lifecycle queries beside a bare atomic
// load, the least that reading a shared state can cost, and beside the same
// load behind an exported function of a shared library, the least that the
// host can pay for a query of a library's state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "CallFloor.h"
#include "Utility/AppLifecycle.h"
#include "Utility/MediaHandlers.h"
#include "Utility/MusicalNotes.h"

namespace bench {

namespace {

using namespace tavro::utility;
using vantrel::utility::WideString;

constexpr std::size_t kFrequencyCount = 256;

std::vector<float> Frequencies() {
    std::vector<float> frequencies;
    for (std::size_t i = 0; i < kFrequencyCount; ++i)
        frequencies.push_back(27.5f * std::pow(2.0f, static_cast<float>(i) / 32.0f));
    return frequencies;
}

void NoteFromFrequency(benchmark::State& state) {
    const std::vector<float> frequencies = Frequencies();
    std::size_t i = 0;
    for (auto _ : state) {
        int octave;
        benchmark::DoNotOptimize(GetNoteFromFrequency(frequencies[i++ % kFrequencyCount], &octave));
        benchmark::DoNotOptimize(octave);
    }
}
BENCHMARK(NoteFromFrequency)->Name("Note/FromFrequency/tavro");

// The nearest semitone by one logarithm, without Tavro's boundary rules.
void NoteFromFrequencyFloor(benchmark::State& state) {
    const std::vector<float> frequencies = Frequencies();
    std::size_t i = 0;
    for (auto _ : state) {
        const float semitones = std::nearbyint(12.0f * std::log2(frequencies[i++ % kFrequencyCount] / 27.5f));
        const int whole = static_cast<int>(semitones);
        benchmark::DoNotOptimize(whole % 12);
        benchmark::DoNotOptimize(whole / 12);
    }
}
BENCHMARK(NoteFromFrequencyFloor)->Name("Note/FromFrequency/floor");

void NoteString(benchmark::State& state) {
    WideString text;
    text.reserve(16);
    int n = 0;
    for (auto _ : state) {
        GetNoteString(text, n % 12, n % 9, false);
        ++n;
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(NoteString)->Name("Note/String/tavro");

const wchar_t* const kNoteNames[] = {L"A",     L"A#/Bb", L"B", L"C",     L"C#/Db", L"D",
                                     L"D#/Eb", L"E",     L"F", L"F#/Gb", L"G",     L"G#/Ab"};

void NoteStringNaive(benchmark::State& state) {
    WideString text;
    text.reserve(16);
    int n = 0;
    for (auto _ : state) {
        std::wostringstream stream;
        const int note = n % 12;
        stream << kNoteNames[note] << (n % 9 + (note >= 3 ? 1 : 0));
        const std::wstring s = stream.str();
        text.assign(s.data(), s.size());
        ++n;
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(NoteStringNaive)->Name("Note/String/naive");

void NativeHandlerID(benchmark::State& state) {
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetNativeHandlerID(static_cast<NativePluginIndex>(n++ % 19)));
}
BENCHMARK(NativeHandlerID)->Name("Handler/NativeID/tavro");

std::vector<WideString> HandlerTexts() {
    std::vector<WideString> texts;
    for (int i = 0; i < 19; ++i)
        texts.push_back(GetNativeHandlerID(static_cast<NativePluginIndex>(i)).AsString());
    return texts;
}

std::vector<WideString> HandlerNames() {
    std::vector<WideString> names;
    for (const WideString& text : HandlerTexts()) {
        WideString name;
        TranslateToHumanReadableMediaHandler(text, name);
        names.push_back(name);
    }
    return names;
}

void HandlerToName(benchmark::State& state) {
    const std::vector<WideString> texts = HandlerTexts();
    WideString name;
    name.reserve(32);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TranslateToHumanReadableMediaHandler(texts[i++ % texts.size()], name));
}
BENCHMARK(HandlerToName)->Name("Handler/ToName/tavro");

// Exact comparison of the text with the 19 upper-case texts, without reading
// it as a GUID (so without accepting lower case).
void HandlerToNameFloor(benchmark::State& state) {
    const std::vector<WideString> texts = HandlerTexts();
    const std::vector<WideString> names = HandlerNames();
    WideString name;
    name.reserve(32);
    std::size_t i = 0;
    for (auto _ : state) {
        const WideString& text = texts[i++ % texts.size()];
        for (std::size_t k = 0; k < texts.size(); ++k)
            if (texts[k] == text) {
                name = names[k];
                break;
            }
        benchmark::DoNotOptimize(name.data());
    }
}
BENCHMARK(HandlerToNameFloor)->Name("Handler/ToName/floor");

// A host asks about every name of a project file, most of which are no
// GUID: a miss is to cost what a hit does.
void HandlerToNameMiss(benchmark::State& state) {
    const std::vector<WideString> names = HandlerNames();
    WideString name;
    name.reserve(32);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TranslateToHumanReadableMediaHandler(names[i++ % names.size()], name));
}
BENCHMARK(HandlerToNameMiss)->Name("Handler/ToNameMiss/tavro");

// The floor's comparison with the 19 texts, which finds none of the names.
void HandlerToNameMissFloor(benchmark::State& state) {
    const std::vector<WideString> texts = HandlerTexts();
    const std::vector<WideString> names = HandlerNames();
    std::size_t i = 0;
    for (auto _ : state) {
        const WideString& name = names[i++ % names.size()];
        bool found = false;
        for (std::size_t k = 0; k < texts.size() && !found; ++k)
            found = texts[k] == name;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(HandlerToNameMissFloor)->Name("Handler/ToNameMiss/floor");

void HandlerFromName(benchmark::State& state) {
    const std::vector<WideString> names = HandlerNames();
    WideString text;
    text.reserve(40);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TranslateFromHumanReadableMediaHandler(names[i++ % names.size()], text));
}
BENCHMARK(HandlerFromName)->Name("Handler/FromName/tavro");

void HandlerFromNameFloor(benchmark::State& state) {
    const std::vector<WideString> texts = HandlerTexts();
    const std::vector<WideString> names = HandlerNames();
    WideString text;
    text.reserve(40);
    std::size_t i = 0;
    for (auto _ : state) {
        const WideString& name = names[i++ % names.size()];
        for (std::size_t k = 0; k < names.size(); ++k)
            if (names[k] == name) {
                text = texts[k];
                break;
            }
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(HandlerFromNameFloor)->Name("Handler/FromName/floor");

template <bool (*Query)()>
void Lifecycle(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Query());
}
BENCHMARK(Lifecycle<IsInitialized>)->Name("Lifecycle/IsInitialized/tavro");
BENCHMARK(Lifecycle<IsEventLoopRunning>)->Name("Lifecycle/IsEventLoopRunning/tavro");
BENCHMARK(Lifecycle<WillTerminate>)->Name("Lifecycle/WillTerminate/tavro");
BENCHMARK(Lifecycle<IsTerminating>)->Name("Lifecycle/IsTerminating/tavro");

std::atomic<int> gBareState{0};

void BareAtomicLoad(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(gBareState.load());
}
// The floor of all four queries.
BENCHMARK(BareAtomicLoad)->Name("Lifecycle/AtomicLoad/floor");

// Their call floor: the load, plus the call into a shared library.
BENCHMARK(Lifecycle<callfloor::LoadState>)->Name("Lifecycle/ExportedLoad/floor");

} // namespace

} // namespace bench
