// tavro ltc: writing LTC tracks and reading the timecode of recordings.
#include "LtcCommand.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Timecode/Ltc.h"

namespace tavro::cli {

using namespace timecode;

namespace {

struct WriteOptions {
    std::string path;
    std::string start = "00:00:00:00";
    std::string fps = "30";
    std::string duration;
    std::int64_t frames = -1;
    int rate = 48000;
    double level = -6.0;
    std::string userBits = "0";
    bool colourFrame = false;
    std::string sampleType;
};

struct ReadOptions {
    std::string path;
    int channel = 0;
    std::string fps;
    bool frames = false;
    std::vector<std::string> queries;
};

// Failures end the run with a message and status 1 (files, no LTC) or 2 (arguments).
int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "tavro: error: %s\n", message.c_str());
    return status;
}

int Finish(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Fail(1, "cannot write the output");
    return status;
}

std::optional<LtcSampleType> SampleTypeFromText(const std::string& text) {
    if (text == "pcm16") return LtcSampleType::kPcm16;
    if (text == "pcm24") return LtcSampleType::kPcm24;
    if (text == "pcm32") return LtcSampleType::kPcm32;
    if (text == "float") return LtcSampleType::kFloat32;
    if (text == "double") return LtcSampleType::kFloat64;
    return std::nullopt;
}

// "42%" on the terminal's line, only when the figure changes.
class Progress {
public:
    explicit Progress(const std::string& path) : mPath(path), mShown(isatty(STDERR_FILENO) == 1) {}
    ~Progress() {
        if (mShown && mPercent >= 0) std::fputc('\n', stderr);
    }
    void Show(std::int64_t written, std::int64_t total) {
        if (!mShown || total <= 0) return;
        const int percent = static_cast<int>(written * 100 / total);
        if (percent == mPercent) return;
        mPercent = percent;
        constexpr int kWidth = 40;
        const int filled = percent * kWidth / 100;
        std::fprintf(stderr, "\rtavro: writing %s [%s%s] %3d%%", mPath.c_str(), std::string(filled, '#').c_str(),
                     std::string(kWidth - filled, ' ').c_str(), percent);
        std::fflush(stderr);
    }

private:
    std::string mPath;
    bool mShown;
    int mPercent = -1;
};

int RunWrite(const WriteOptions& options) {
    Result<FrameRate> rate = FrameRate::Parse(options.fps);
    if (!rate) return Fail(2, "--fps: " + rate.error().message);
    Result<Timecode> start = Timecode::Parse(options.start, *rate);
    if (!start) return Fail(2, "--start: " + start.error().message);
    std::int64_t frames = options.frames;
    if (!options.duration.empty()) {
        Result<Timecode> duration = Timecode::Parse(options.duration, *rate);
        if (!duration) return Fail(2, "--duration: " + duration.error().message);
        frames = duration->Frames();
    }
    if (frames < 0) return Fail(2, "the length is missing: give --duration HH:MM:SS:FF or --frames N");
    LtcWriteSettings settings;
    settings.sampleRate = options.rate;
    settings.frameRate = *rate;
    settings.levelDbfs = options.level;
    settings.colourFrame = options.colourFrame;
    std::size_t used = 0;
    try {
        const unsigned long bits = std::stoul(options.userBits, &used, 16);
        if (used != options.userBits.size() || bits > 0xFFFFFFFFul) throw std::out_of_range("user bits");
        settings.userBits = static_cast<std::uint32_t>(bits);
    } catch (const std::exception&) {
        return Fail(2, "--user-bits: '" + options.userBits + "' is not up to 8 hexadecimal digits");
    }
    LtcFileSettings file;
    if (!options.sampleType.empty()) {
        std::optional<LtcSampleType> type = SampleTypeFromText(options.sampleType);
        if (!type) return Fail(2, "--sample-type: '" + options.sampleType + "' is none of pcm16, pcm24, pcm32, float, double");
        file.sampleType = *type;
    }
    Progress progress(options.path);
    file.progress = [&progress](std::int64_t written, std::int64_t total) { progress.Show(written, total); };
    Status status = WriteLtcFile(options.path, *start, frames, settings, file);
    if (!status) {
        const ErrorCode code = status.error().code;
        return Fail(code == ErrorCode::kAudioFile || code == ErrorCode::kOutOfRange ? 1 : 2, status.error().message);
    }
    return 0;
}

Result<LtcRecording> Read(const ReadOptions& options) {
    LtcReadSettings settings;
    settings.channel = options.channel;
    if (!options.fps.empty()) {
        Result<FrameRate> rate = FrameRate::Parse(options.fps);
        if (!rate) return Error{rate.error().code, "--fps: " + rate.error().message, options.fps};
        settings.frameRate = *rate;
    }
    return ReadLtcFile(options.path, settings);
}

int ReadFailure(const Error& error) {
    return Fail(error.code == ErrorCode::kBadSettings || error.code == ErrorCode::kBadFrameRate ? 2 : 1,
                error.message);
}

int RunRead(const ReadOptions& options) {
    Result<LtcRecording> recording = Read(options);
    if (!recording) return ReadFailure(recording.error());
    std::printf("# %s LTC at %d Hz: %zu frames in %zu %s\n", recording->Rate().ToString().c_str(),
                recording->SampleRate(), recording->Frames().size(), recording->Runs().size(),
                recording->Runs().size() == 1 ? "run" : "runs");
    if (options.frames) {
        std::printf("# first-sample last-sample timecode user-bits flags direction\n");
        for (const LtcFrame& frame : recording->Frames()) {
            const char* flags = frame.dropFrameFlag ? (frame.colourFrameFlag ? "df+cf" : "df")
                                                    : (frame.colourFrameFlag ? "cf" : "-");
            std::printf("%" PRId64 " %" PRId64 " %s %08" PRIX32 " %s %s\n", frame.firstSample, frame.lastSample,
                        frame.timecode.ToString().c_str(), frame.userBits, flags,
                        frame.direction == LtcDirection::kForward ? "forward" : "reverse");
        }
    } else {
        std::printf("# first-sample first-timecode last-timecode speed\n");
        for (const LtcRun& run : recording->Runs()) {
            std::printf("%" PRId64 " %s %s %.4f\n", run.firstSample, run.firstTimecode.ToString().c_str(),
                        run.lastTimecode.ToString().c_str(), run.speed);
        }
    }
    return Finish(0);
}

// A sample count is all digits; anything else is read as a timecode at the recording's rate.
bool IsSampleCount(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

int RunAt(const ReadOptions& options) {
    Result<LtcRecording> recording = Read(options);
    if (!recording) return ReadFailure(recording.error());
    int status = 0;
    for (const std::string& query : options.queries) {
        if (IsSampleCount(query)) {
            std::int64_t sample = 0;
            try {
                sample = std::stoll(query);
            } catch (const std::out_of_range&) {
                status = Fail(1, "'" + query + "' is beyond the largest sample position");
                std::puts("");
                continue;
            }
            Result<Timecode> timecode = recording->TimecodeAt(sample);
            if (timecode) {
                std::puts(timecode->ToString().c_str());
            } else {
                status = Fail(1, timecode.error().message);
                std::puts("");
            }
            continue;
        }
        Result<Timecode> timecode = Timecode::Parse(query, recording->Rate());
        Result<std::int64_t> sample = timecode ? recording->SampleOf(*timecode) : Result<std::int64_t>(timecode.error());
        if (sample) {
            std::printf("%" PRId64 "\n", *sample);
        } else {
            status = Fail(1, "'" + query + "': " + sample.error().message);
            std::puts("");
        }
    }
    return Finish(status);
}

void AddReadOptions(CLI::App* command, ReadOptions& options) {
    command->add_option("FILE", options.path, "an audio file: WAV, AIFF, FLAC, ...")->required();
    command->add_option("--channel", options.channel, "the channel that carries the LTC, counted from 0")
        ->capture_default_str();
    command->add_option("--fps", options.fps,
                        "the LTC rate: 24, 25, 29.97df, 29.97, 30, 23.976 (default: found from the signal)");
}

} // namespace

void AddLtcCommand(CLI::App& ioApp, int& outStatus) {
    CLI::App* ltc = ioApp.add_subcommand("ltc", "Write LTC audio tracks and read the timecode of recordings");
    ltc->require_subcommand(1);

    auto write = std::make_shared<WriteOptions>();
    CLI::App* writer = ltc->add_subcommand("write", "Write an LTC track to an audio file");
    writer->add_option("FILE", write->path, "the file to write; .wav, .aif/.aiff, .flac, .caf or .w64 says its format")
        ->required();
    writer->add_option("--start", write->start, "the first timecode")->capture_default_str();
    writer->add_option("--fps", write->fps, "the LTC rate: 24, 25, 29.97df, 29.97, 30 or 23.976")->capture_default_str();
    auto* duration = writer->add_option("--duration", write->duration, "the length as a timecode, HH:MM:SS:FF");
    writer->add_option("--frames", write->frames, "the length in frames")->excludes(duration);
    writer->add_option("--rate", write->rate, "samples per second")->capture_default_str();
    writer->add_option("--level", write->level, "peak level in dBFS, -96 to 0")->capture_default_str();
    writer->add_option("--user-bits", write->userBits, "the 32 user bits, in hexadecimal (group 1 last)")
        ->capture_default_str();
    writer->add_flag("--colour-frame,--color-frame", write->colourFrame, "set the colour-frame flag");
    writer->add_option("--sample-type", write->sampleType, "pcm16, pcm24, pcm32, float or double (default pcm24)");
    writer->footer("Example: tavro ltc write --start 01:00:00;00 --fps 29.97df --duration 00:10:00;00 --rate 48000 out.wav");
    writer->callback([write, &outStatus] { outStatus = RunWrite(*write); });

    auto read = std::make_shared<ReadOptions>();
    CLI::App* reader = ltc->add_subcommand("read", "Print the runs of continuous timecode in a recording");
    AddReadOptions(reader, *read);
    reader->add_flag("--frames", read->frames, "print every frame instead of the runs");
    reader->footer("Each run: its first sample, first and last timecode, and speed (1 at the rate's own speed,\n"
                   "negative in reverse). Exit status 1 when the file cannot be read or holds no LTC.");
    reader->callback([read, &outStatus] { outStatus = RunRead(*read); });

    auto at = std::make_shared<ReadOptions>();
    CLI::App* mapper = ltc->add_subcommand("at", "The timecode at samples and the sample of timecodes in a recording");
    AddReadOptions(mapper, *at);
    mapper->add_option("SAMPLE_OR_TIMECODE", at->queries, "sample positions (digits) and timecodes")->required();
    mapper->footer("One answer a line: the timecode that plays at a sample, the sample where a timecode begins.");
    mapper->callback([at, &outStatus] { outStatus = RunAt(*at); });
}

} // namespace tavro::cli
