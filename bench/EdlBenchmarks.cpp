// Edit decision lists of 100,000 events (strict CMX 3600 at 25 fps: cuts on
// picture and sound, a dissolve every tenth event, a speed line every
// twentieth, a clip name after each), through the general interface: reading,
// checking and conforming, each alone and all three in a row, and writing the
// list back unchanged and conformed. Beside them a floor that only finds the
// list's lines and the blank-separated fields of each, which any reader must.
// Each counter "events" is events per second. TAVRO_BENCH_EDL_EVENTS sets another
// number of events (the smoke test's few, which only prove that each runs).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Timecode/Edl.h"

namespace {

using namespace tavro::timecode;

// The environment is read once, on the first call, so the list and the checks against its length
// agree for the whole run. atoi gives 0 for text without a number, so "abc", "0" and "-5" all fall
// back to 100,000.
int Events() {
    static const int events = [] {
        const char* given = std::getenv("TAVRO_BENCH_EDL_EVENTS");
        return given != nullptr && std::atoi(given) > 0 ? std::atoi(given) : 100'000;
    }();
    return events;
}

FrameRate Pal() { return *FrameRate::Parse("25"); }

// Splits a frame count at 25 fps: 90000 frames are an hour, 1500 a minute. 91537 gives 1 hour, 61
// % 60 = 1 minute, 3661 % 60 = 1 second and 12 frames, "01:01:01:12". Hours wrap at 24.
std::string Label(std::int64_t frames) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", static_cast<int>(frames / 90000 % 24),
                  static_cast<int>(frames / 1500 % 60), static_cast<int>(frames / 25 % 60),
                  static_cast<int>(frames % 25));
    return text;
}

// Built on the first call and kept, so every benchmark works on the same bytes and later calls
// cost only the static's check.
const std::string& List() {
    static const std::string list = [] {
        std::string text = "TITLE: BENCHMARK\nFCM: NON-DROP FRAME\n";
        std::int64_t record = 90000; // 01:00:00:00
        char line[160];
        for (int i = 0; i < Events(); ++i) {
            // Events last 25 to 74 frames, from one second to just under three.
            const std::int64_t length = 25 + i % 50;
            // Steps of 7919 frames scatter the source times over ten hours (900000 frames), so
            // even source + length stays clear of the 24-hour wrap. The LL makes the product
            // 64-bit for large event counts.
            const std::int64_t source = (i * 7919LL) % 900000;
            const bool dissolve = i % 10 == 9;
            // Event numbers run from 1 to 999 and start again, which keeps them at three digits.
            // The Label temporaries live until the call ends, so their c_str pointers stay valid.
            std::snprintf(line, sizeof line, "%03d  R%05d   %-5s %-4s %3s %s %s %s %s\n", i % 999 + 1, i % 100000,
                          "AA/V", dissolve ? "D" : "C", dissolve ? "012" : "", Label(source).c_str(),
                          Label(source + length).c_str(), Label(record).c_str(), Label(record + length).c_str());
            text += line;
            // 19, 39 and so on are also dissolves, so each speed line follows every second
            // dissolve. It repeats that event's reel and source start.
            if (i % 20 == 19) {
                std::snprintf(line, sizeof line, "M2   R%05d   050.0                %s\n", i % 100000,
                              Label(source).c_str());
                text += line;
            }
            std::snprintf(line, sizeof line, "* FROM CLIP NAME: clip %06d.mov\n", i);
            text += line;
            // Each event starts on the record side where the last one ended, without gap or
            // overlap. The default 100,000 events add up to 4,950,000 frames, 55 hours, so the
            // record labels pass midnight twice.
            record += length;
        }
        return text;
    }();
    return list;
}

Edl Read() { return *ReadEdl(List(), {Pal()}); }

// Only the rate is set; keep stays at its default, unlike in EdlConformFrames.
EdlConformSettings ToDropFrame() {
    EdlConformSettings settings;
    settings.rate = *FrameRate::Parse("29.97df");
    return settings;
}

void Report(benchmark::State& state) {
    // The count is per iteration: the library multiplies it by the iterations and divides by the
    // time. 100,000 events at 50 ms a pass show as 2,000,000 per second.
    state.counters["events"] = benchmark::Counter(Events(), benchmark::Counter::kIsIterationInvariantRate);
}

void EdlFloor(benchmark::State& state) {
    // Taken before the loop, so building the list is not timed here.
    const std::string_view bytes = List();
    for (auto _ : state) {
        std::size_t fields = 0;
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t end = bytes.find('\n', at);
            if (end == std::string_view::npos)
                end = bytes.size();
            bool inField = false;
            for (std::size_t i = at; i < end; ++i) {
                const bool blank = bytes[i] == ' ';
                // A field is counted at its first character, when a non-blank follows a blank or
                // the start of the line; "AA/V  C" adds 2, however many blanks lie between.
                fields += !blank && !inField;
                inField = !blank;
            }
            // Steps over the newline. After a last line without one, at ends up beyond the size,
            // which also ends the loop.
            at = end + 1;
        }
        benchmark::DoNotOptimize(fields);
    }
    Report(state);
}

void EdlRead(benchmark::State& state) {
    for (auto _ : state) {
        Result<Edl> list = ReadEdl(List(), {Pal()});
        // The count shows that nothing was dropped on the way; a fast pass over fewer events would
        // otherwise look like a gain.
        if (!list || list->events.size() != static_cast<std::size_t>(Events()))
            state.SkipWithError("events lost");
        benchmark::DoNotOptimize(list);
    }
    Report(state);
}

void EdlCheck(benchmark::State& state) {
    const Edl list = Read();
    for (auto _ : state) {
        std::vector<EdlFinding> findings = CheckEdl(list);
        // The generated list has to pass the check with no finding at all, so a change to List()
        // that causes one turns this benchmark into an error showing the first message.
        if (!findings.empty())
            state.SkipWithError(findings.front().message.c_str());
        benchmark::DoNotOptimize(findings);
    }
    Report(state);
}

void EdlConformInstant(benchmark::State& state) {
    // Read once outside the timing. The list is const, so each pass conforms the same input.
    const Edl list = Read();
    for (auto _ : state) {
        Result<EdlConformed> conformed = ConformEdl(list, ToDropFrame());
        if (!conformed)
            state.SkipWithError(conformed.error().message.c_str());
        benchmark::DoNotOptimize(conformed);
    }
    Report(state);
}

void EdlConformFrames(benchmark::State& state) {
    const Edl list = Read();
    EdlConformSettings settings;
    settings.rate = *FrameRate::Parse("30");
    // Asks for frames to be kept instead of the default, here from 25 to 30 fps. The settings are
    // made before the loop, so parsing the rate is not timed.
    settings.keep = Keep::kFrames;
    for (auto _ : state) {
        Result<EdlConformed> conformed = ConformEdl(list, settings);
        if (!conformed)
            state.SkipWithError(conformed.error().message.c_str());
        benchmark::DoNotOptimize(conformed);
    }
    Report(state);
}

// What the goal is set on: the list read, checked and conformed, one after the other.
void EdlReadCheckConform(benchmark::State& state) {
    for (auto _ : state) {
        Result<Edl> list = ReadEdl(List(), {Pal()});
        if (!list)
            state.SkipWithError(list.error().message.c_str());
        std::vector<EdlFinding> findings = CheckEdl(*list);
        benchmark::DoNotOptimize(findings);
        // The list is moved in, so this pass gives it up; it must come after CheckEdl, and each
        // pass reads a fresh one.
        Result<EdlConformed> conformed = ConformEdl(std::move(list).value(), ToDropFrame());
        if (!conformed)
            state.SkipWithError(conformed.error().message.c_str());
        benchmark::DoNotOptimize(conformed);
    }
    Report(state);
}

void EdlWriteUnchanged(benchmark::State& state) {
    const Edl list = Read();
    for (auto _ : state) {
        Result<std::string> written = WriteEdl(list);
        // Compares sizes only, which costs next to nothing inside the timed loop; a change that
        // keeps the length would go unnoticed.
        if (!written || written->size() != List().size())
            state.SkipWithError("bytes lost");
        benchmark::DoNotOptimize(written);
    }
    Report(state);
}

void EdlWriteConformed(benchmark::State& state) {
    // Conformed once before the loop, so only the writing is timed. The labels differ from those
    // in List(), so the loop checks for success and not for a size.
    const Edl list = ConformEdl(Read(), ToDropFrame())->list;
    for (auto _ : state) {
        Result<std::string> written = WriteEdl(list);
        if (!written)
            state.SkipWithError(written.error().message.c_str());
        benchmark::DoNotOptimize(written);
    }
    Report(state);
}

// Times are for the whole list, not for one event; the "events" counter gives the rate.
BENCHMARK(EdlFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(EdlRead)->Unit(benchmark::kMillisecond);
BENCHMARK(EdlCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(EdlConformInstant)->Unit(benchmark::kMillisecond);
BENCHMARK(EdlConformFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(EdlReadCheckConform)->Unit(benchmark::kMillisecond);
BENCHMARK(EdlWriteUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(EdlWriteConformed)->Unit(benchmark::kMillisecond);

} // namespace
