// The two parts of the tavro command's batch mode, timed apart so that the
// comparison script can set the whole command against their sum: the general
// interface's calls that the command makes for a million positions, and
// reading and writing a million lines.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Positions.h"
#include "Timecode/Display.h"

namespace bench {

namespace {

constexpr std::size_t kBatchLines = 1'000'000;

void BatchLibraryCalls(benchmark::State& state) {
    std::vector<std::int64_t> positions(kBatchLines);
    for (std::size_t i = 0; i < kBatchLines; ++i)
        positions[i] = Position(i);
    tavro::timecode::DisplaySettings settings;
    settings.sampleRate = kSampleRate;
    settings.frameRate = tavro::timecode::FrameRate::Whole(kFrameRate).value();
    const tavro::timecode::DisplayFormat format = tavro::timecode::DisplayFormat::Make(settings).value();
    std::string text;
    text.reserve(64);
    for (auto _ : state)
        for (const std::int64_t position : positions) {
            text.clear();
            if (!format.AppendTo(text, position)) {
                state.SkipWithError("a position could not be shown");
                return;
            }
            benchmark::DoNotOptimize(text.data());
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatchLines));
}
BENCHMARK(BatchLibraryCalls)->Name("Batch/LibraryCalls")->Unit(benchmark::kMillisecond);

// Each line is read in large blocks, its number taken with from_chars, and
// the line written back: the input and output of batch mode without the
// conversion.
void BatchLineIO(benchmark::State& state) {
    std::FILE* input = std::tmpfile();
    std::FILE* output = std::fopen("/dev/null", "wb");
    if (input == nullptr || output == nullptr) {
        state.SkipWithError("cannot open the batch files");
        return;
    }
    for (std::size_t i = 0; i < kBatchLines; ++i)
        std::fprintf(input, "%lld\n", static_cast<long long>(Position(i)));
    std::vector<char> block(1 << 16);
    std::string out;
    out.reserve(1 << 17);
    for (auto _ : state) {
        std::rewind(input);
        std::size_t pending = 0;
        std::int64_t sum = 0;
        while (const std::size_t got = std::fread(block.data() + pending, 1, block.size() - pending, input)) {
            const char* begin = block.data();
            const char* end = block.data() + pending + got;
            while (const char* newline = static_cast<const char*>(std::memchr(begin, '\n', end - begin))) {
                std::int64_t position = 0;
                std::from_chars(begin, newline, position);
                sum += position;
                out.append(begin, newline + 1);
                begin = newline + 1;
            }
            pending = static_cast<std::size_t>(end - begin);
            std::memmove(block.data(), begin, pending);
            if (out.size() >= (1 << 16)) {
                std::fwrite(out.data(), 1, out.size(), output);
                out.clear();
            }
        }
        std::fwrite(out.data(), 1, out.size(), output);
        out.clear();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatchLines));
    std::fclose(input);
    std::fclose(output);
}
BENCHMARK(BatchLineIO)->Name("Batch/LineIO")->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench
