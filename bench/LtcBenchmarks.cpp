// LTC at 48 kHz mono, one minute of 29.97 drop-frame per iteration: reading
// and writing through Tavro beside a program that uses libltc alone (its
// decoder fed the float samples, its encoder's frames made float samples), on
// buffers and on the same WAV file (24-bit, through libsndfile for both), and
// a floor that only touches every sample once (counting sign changes when
// reading, filling a square wave when writing). Files are in /dev/shm when
// there is one, so that the disk's speed is not what is measured: Tavro's
// write also flushes the file to disk, which costs nothing there. Each counter
// "realtime" is seconds of audio per second of work.
#include <benchmark/benchmark.h>
#include <ltc.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Timecode/Ltc.h"

namespace {

using namespace tavro::timecode;

constexpr int kSampleRate = 48000;
constexpr std::int64_t kFrames = 1798; // one minute from 01:00:00;00
constexpr std::size_t kBlock = 4096;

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

std::string Folder() {
    const std::filesystem::path shm = "/dev/shm";
    return (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()).string();
}

// The minute as a WAV file, for as long as a benchmark reads it.
class MinuteFile {
public:
    explicit MinuteFile(const std::string& name) : mPath(Folder() + "/" + name + std::to_string(::getpid()) + ".wav") {
        LtcFileSettings file;
        file.overwrite = true;
        if (!WriteLtcFile(mPath, Timecode(107892, Rate()), kFrames, Settings(), file))
            std::abort();
    }
    ~MinuteFile() { std::filesystem::remove(mPath); }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

void Report(benchmark::State& state) {
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(Minute().size()) / kSampleRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

// libltc's decoder over float samples, as a program using it alone reads them.
std::int64_t PeerDecode(LTCDecoder* decoder, float* samples, std::size_t count, std::int64_t position) {
    ltc_decoder_write_float(decoder, samples, count, static_cast<ltc_off_t>(position));
    LTCFrameExt frame;
    std::int64_t frames = 0;
    while (ltc_decoder_read(decoder, &frame) > 0)
        ++frames;
    return frames;
}

void LtcReadTavro(benchmark::State& state) {
    const std::vector<float>& samples = Minute();
    for (auto _ : state) {
        Result<LtcRecording> recording = ReadLtc(samples, {kSampleRate, std::nullopt, 0});
        if (!recording || recording->Frames().size() != kFrames)
            state.SkipWithError("frames lost");
        benchmark::DoNotOptimize(recording);
    }
    Report(state);
}

void LtcReadPeer(benchmark::State& state) {
    std::vector<float> samples = Minute();
    for (auto _ : state) {
        LTCDecoder* decoder = ltc_decoder_create(kSampleRate * 1001 / 30000, 32);
        std::int64_t frames = 0;
        for (std::size_t i = 0; i < samples.size(); i += kBlock)
            frames += PeerDecode(decoder, samples.data() + i, std::min(kBlock, samples.size() - i),
                                 static_cast<std::int64_t>(i));
        ltc_decoder_free(decoder);
        benchmark::DoNotOptimize(frames);
    }
    Report(state);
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
    Report(state);
}

void LtcReadFileTavro(benchmark::State& state) {
    const MinuteFile minute("tavro-bench-ltc-read-");
    const std::string& path = minute.Path();
    for (auto _ : state) {
        Result<LtcRecording> recording = ReadLtcFile(path);
        if (!recording || recording->Frames().size() != kFrames)
            state.SkipWithError("frames lost");
        benchmark::DoNotOptimize(recording);
    }
    Report(state);
}

void LtcReadFilePeer(benchmark::State& state) {
    const MinuteFile minute("tavro-bench-ltc-read-peer-");
    const std::string& path = minute.Path();
    std::vector<float> block(kBlock);
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        LTCDecoder* decoder = ltc_decoder_create(kSampleRate * 1001 / 30000, 32);
        std::int64_t frames = 0;
        std::int64_t position = 0;
        for (sf_count_t got; (got = sf_readf_float(file, block.data(), kBlock)) > 0; position += got)
            frames += PeerDecode(decoder, block.data(), static_cast<std::size_t>(got), position);
        ltc_decoder_free(decoder);
        sf_close(file);
        benchmark::DoNotOptimize(frames);
    }
    Report(state);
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
    Report(state);
}

// libltc's encoder, a frame at a time, its 8-bit steps made float samples.
template <class Sink>
void PeerEncode(Sink&& sink) {
    LTCEncoder* encoder = ltc_encoder_create(kSampleRate, 30000.0 / 1001.0, LTC_TV_525_60, 0);
    std::vector<float> frame;
    for (std::int64_t k = 0; k < kFrames; ++k) {
        ltc_encoder_encode_frame(encoder);
        ltcsnd_sample_t* steps = nullptr;
        const int count = ltc_encoder_get_bufferptr(encoder, &steps, 1);
        frame.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            frame[static_cast<std::size_t>(i)] = (steps[i] - 128) / 127.0f;
        sink(frame);
        ltc_encoder_inc_timecode(encoder);
    }
    ltc_encoder_free(encoder);
}

void LtcWritePeer(benchmark::State& state) {
    std::vector<float> out;
    out.reserve(Minute().size() + 4096);
    for (auto _ : state) {
        out.clear();
        PeerEncode([&out](const std::vector<float>& frame) { out.insert(out.end(), frame.begin(), frame.end()); });
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}

void LtcWriteFloor(benchmark::State& state) {
    std::vector<float> out(Minute().size());
    for (auto _ : state) {
        // A transition every half bit: the densest LTC signal.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = (i / 10) % 2 ? 0.5f : -0.5f;
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}

void LtcWriteFileTavro(benchmark::State& state) {
    const std::string path = Folder() + "/tavro-bench-ltc-write-" + std::to_string(::getpid()) + ".wav";
    LtcFileSettings file;
    file.overwrite = true;
    for (auto _ : state) {
        if (!WriteLtcFile(path, Timecode(107892, Rate()), kFrames, Settings(), file))
            state.SkipWithError("write failed");
    }
    std::filesystem::remove(path);
    Report(state);
}

void LtcWriteFilePeer(benchmark::State& state) {
    const std::string path = Folder() + "/tavro-bench-ltc-write-peer-" + std::to_string(::getpid()) + ".wav";
    for (auto _ : state) {
        SF_INFO info{};
        info.samplerate = kSampleRate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
        SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
        PeerEncode([out](const std::vector<float>& frame) {
            sf_writef_float(out, frame.data(), static_cast<sf_count_t>(frame.size()));
        });
        sf_close(out);
    }
    std::filesystem::remove(path);
    Report(state);
}

BENCHMARK(LtcReadTavro)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcReadPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcReadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcReadFileTavro)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcReadFilePeer)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcWriteTavro)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcWritePeer)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcWriteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcWriteFileTavro)->Unit(benchmark::kMillisecond);
BENCHMARK(LtcWriteFilePeer)->Unit(benchmark::kMillisecond);

} // namespace
