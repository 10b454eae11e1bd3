// LTC at 48 kHz mono, one minute of 29.97 drop-frame per iteration: reading
// and writing through Tavro, beside libltc on its own (its decoder fed the
// float samples directly; its encoder's whole frames, unplaced and at its own
// level) and a floor that only touches every sample once (counting sign
// changes when reading, filling a square wave when writing). Each counter
// "realtime" is seconds of audio per second of work.
#include <benchmark/benchmark.h>
#include <ltc.h>

#include <cstdint>
#include <vector>

#include "Timecode/Ltc.h"

namespace {

using namespace tavro::timecode;

constexpr int kSampleRate = 48000;
constexpr std::int64_t kFrames = 1798; // one minute from 01:00:00;00

FrameRate Rate() { return FrameRate::Parse("29.97df").value(); }

LtcWriteSettings Settings() {
    LtcWriteSettings settings;
    settings.sampleRate = kSampleRate;
    settings.frameRate = Rate();
    return settings;
}

const std::vector<float>& Minute() {
    static const std::vector<float> samples = GenerateLtc(Timecode(107892, Rate()), kFrames, Settings()).value();
    return samples;
}

void Report(benchmark::State& state, std::size_t samples) {
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(samples) / kSampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

void LtcReadTavro(benchmark::State& state) {
    const std::vector<float>& samples = Minute();
    for (auto _ : state) {
        Result<LtcRecording> recording = ReadLtc(samples, {kSampleRate, std::nullopt, 0});
        if (!recording || recording->Frames().size() != kFrames)
            state.SkipWithError("frames lost");
        benchmark::DoNotOptimize(recording);
    }
    Report(state, samples.size());
}

void LtcReadPeer(benchmark::State& state) {
    std::vector<float> samples = Minute();
    for (auto _ : state) {
        LTCDecoder* decoder = ltc_decoder_create(kSampleRate * 1001 / 30000, 32);
        LTCFrameExt frame;
        std::int64_t frames = 0;
        for (std::size_t i = 0; i < samples.size(); i += 4096) {
            const std::size_t count = std::min<std::size_t>(4096, samples.size() - i);
            ltc_decoder_write_float(decoder, samples.data() + i, count, static_cast<ltc_off_t>(i));
            while (ltc_decoder_read(decoder, &frame) > 0)
                ++frames;
        }
        ltc_decoder_free(decoder);
        benchmark::DoNotOptimize(frames);
    }
    Report(state, samples.size());
}

void LtcReadFloor(benchmark::State& state) {
    const std::vector<float>& samples = Minute();
    for (auto _ : state) {
        std::int64_t changes = 0;
        bool high = false;
        for (float x : samples) {
            const bool now = x > 0;
            changes += now != high;
            high = now;
        }
        benchmark::DoNotOptimize(changes);
    }
    Report(state, samples.size());
}

void LtcWriteTavro(benchmark::State& state) {
    std::vector<float> out;
    out.reserve(Minute().size());
    for (auto _ : state) {
        out.clear();
        Status status =
            GenerateLtc(Timecode(107892, Rate()), kFrames, Settings(), [&out](std::span<const float> block) {
                out.insert(out.end(), block.begin(), block.end());
                return Status{};
            });
        if (!status)
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, Minute().size());
}

void LtcWritePeer(benchmark::State& state) {
    std::vector<float> out;
    out.reserve(Minute().size() + 4096);
    for (auto _ : state) {
        out.clear();
        LTCEncoder* encoder = ltc_encoder_create(kSampleRate, 30000.0 / 1001.0, LTC_TV_525_60, 0);
        for (std::int64_t k = 0; k < kFrames; ++k) {
            ltc_encoder_encode_frame(encoder);
            ltcsnd_sample_t* steps = nullptr;
            const int count = ltc_encoder_get_bufferptr(encoder, &steps, 1);
            for (int i = 0; i < count; ++i)
                out.push_back((steps[i] - 128) / 127.0f);
            ltc_encoder_inc_timecode(encoder);
        }
        ltc_encoder_free(encoder);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, Minute().size());
}

void LtcWriteFloor(benchmark::State& state) {
    std::vector<float> out(Minute().size());
    for (auto _ : state) {
        // A transition every half bit: the densest LTC signal.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = (i / 10) % 2 ? 0.5f : -0.5f;
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, out.size());
}

BENCHMARK(LtcReadTavro)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcReadPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcReadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcWriteTavro)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcWritePeer)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcWriteFloor)->Unit(benchmark::kMillisecond);

} // namespace
