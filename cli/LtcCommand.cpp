// tavro ltc: writing LTC tracks and reading the timecode of recordings.
#include "LtcCommand.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Inputs.h"
#include "Quoting.h"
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

// Exit status of a file that cannot be read or written, a file without LTC, and a query that is in no
// run of the recording.
constexpr int kExitNoAnswer = 1;

// A message (printable already) on stderr, and the status given.
int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "tavro: error: %s\n", message.c_str());
    return status;
}

// Usage errors are the options' fault; the rest is the file's.
int FailWith(const Error& error) {
    switch (error.code) {
    case ErrorCode::kAudioFile:
    case ErrorCode::kNoLtc:
    case ErrorCode::kOutOfRange:
    case ErrorCode::kNotInRecording:
        return Fail(kExitNoAnswer, Describe(error));
    default:
        return Fail(kExitUsage, Describe(error));
    }
}

// Writes the answers, then gives the status of the run or of the failed write.
int Finish(const std::string& output, int status) {
    const int written = WriteOut(output);
    return written != kExitOk ? written : status;
}

std::optional<LtcSampleType> SampleTypeFromText(const std::string& text) {
    if (text == "pcm16")
        return LtcSampleType::kPcm16;
    if (text == "pcm24")
        return LtcSampleType::kPcm24;
    if (text == "pcm32")
        return LtcSampleType::kPcm32;
    if (text == "float")
        return LtcSampleType::kFloat32;
    if (text == "double")
        return LtcSampleType::kFloat64;
    return std::nullopt;
}

// "42%" on the terminal's line, only when the figure changes.
class Progress {
public:
    explicit Progress(const std::string& path) : mPath(path), mShown(isatty(STDERR_FILENO) == 1) {}
    ~Progress() {
        if (mShown && mPercent >= 0)
            std::fputc('\n', stderr);
    }
    void Show(std::int64_t written, std::int64_t total) {
        if (!mShown || total <= 0)
            return;
        const int percent = static_cast<int>(written * 100 / total);
        if (percent == mPercent)
            return;
        mPercent = percent;
        constexpr int kWidth = 40;
        const int filled = percent * kWidth / 100;
        std::fprintf(stderr, "\rtavro: writing %s [%s%s] %3d%%", Quoted(mPath).c_str(),
                     std::string(filled, '#').c_str(), std::string(kWidth - filled, ' ').c_str(), percent);
        std::fflush(stderr);
    }

private:
    std::string mPath;
    bool mShown;
    int mPercent = -1;
};

int RunWrite(const WriteOptions& options) {
    Result<FrameRate> rate = FrameRate::Parse(options.fps);
    if (!rate)
        return Fail(kExitUsage, "--fps: " + Describe(rate.error()));
    Result<Timecode> start = Timecode::Parse(options.start, *rate);
    if (!start)
        return Fail(kExitUsage, "--start: " + Describe(start.error()));
    std::int64_t frames = options.frames;
    if (!options.duration.empty()) {
        Result<Timecode> duration = Timecode::Parse(options.duration, *rate);
        if (!duration)
            return Fail(kExitUsage, "--duration: " + Describe(duration.error()));
        frames = duration->Frames();
    }
    if (frames < 0)
        return Fail(kExitUsage, "the length is missing: give --duration HH:MM:SS:FF or --frames N");
    LtcWriteSettings settings;
    settings.sampleRate = options.rate;
    settings.frameRate = *rate;
    settings.levelDbfs = options.level;
    settings.colourFrame = options.colourFrame;
    std::size_t used = 0;
    try {
        const unsigned long bits = std::stoul(options.userBits, &used, 16);
        if (used != options.userBits.size() || bits > 0xFFFFFFFFul)
            throw std::out_of_range("user bits");
        settings.userBits = static_cast<std::uint32_t>(bits);
    } catch (const std::exception&) {
        return Fail(kExitUsage, "--user-bits: " + Quoted(options.userBits) + " is not up to 8 hexadecimal digits");
    }
    LtcFileSettings file;
    if (!options.sampleType.empty()) {
        std::optional<LtcSampleType> type = SampleTypeFromText(options.sampleType);
        if (!type) {
            return Fail(kExitUsage, "--sample-type: " + Quoted(options.sampleType) +
                                        " is none of pcm16, pcm24, pcm32, float, double");
        }
        file.sampleType = *type;
    }
    Progress progress(options.path);
    file.progress = [&progress](std::int64_t written, std::int64_t total) { progress.Show(written, total); };
    Status status = WriteLtcFile(options.path, *start, frames, settings, file);
    return status ? kExitOk : FailWith(status.error());
}

Result<LtcRecording> Read(const ReadOptions& options) {
    LtcReadSettings settings;
    settings.channel = options.channel;
    if (!options.fps.empty()) {
        Result<FrameRate> rate = FrameRate::Parse(options.fps);
        if (!rate)
            return Error{rate.error().code, "--fps: " + rate.error().message, options.fps};
        settings.frameRate = *rate;
    }
    return ReadLtcFile(options.path, settings);
}

int RunRead(const ReadOptions& options) {
    Result<LtcRecording> recording = Read(options);
    if (!recording)
        return FailWith(recording.error());
    std::string output;
    char line[160];
    std::snprintf(line, sizeof line, "# %s LTC at %d Hz: %zu frames in %zu %s\n", recording->Rate().ToString().c_str(),
                  recording->SampleRate(), recording->Frames().size(), recording->Runs().size(),
                  recording->Runs().size() == 1 ? "run" : "runs");
    output += line;
    if (options.frames) {
        output += "# first-sample last-sample timecode user-bits flags direction\n";
        for (const LtcFrame& frame : recording->Frames()) {
            const char* flags =
                frame.dropFrameFlag ? (frame.colourFrameFlag ? "df+cf" : "df") : (frame.colourFrameFlag ? "cf" : "-");
            std::snprintf(line, sizeof line, "%" PRId64 " %" PRId64 " %s %08" PRIX32 " %s %s\n", frame.firstSample,
                          frame.lastSample, frame.timecode.ToString().c_str(), frame.userBits, flags,
                          frame.direction == LtcDirection::kForward ? "forward" : "reverse");
            output += line;
        }
    } else {
        output += "# first-sample first-timecode last-timecode speed\n";
        for (const LtcRun& run : recording->Runs()) {
            std::snprintf(line, sizeof line, "%" PRId64 " %s %s %.4f\n", run.firstSample,
                          run.firstTimecode.ToString().c_str(), run.lastTimecode.ToString().c_str(), run.speed);
            output += line;
        }
    }
    return Finish(output, kExitOk);
}

// A sample count is all digits; anything else is read as a timecode at the recording's rate.
bool IsSampleCount(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

int RunAt(const ReadOptions& options) {
    Result<LtcRecording> recording = Read(options);
    if (!recording)
        return FailWith(recording.error());
    int status = kExitOk;
    std::string output;
    for (const std::string& query : options.queries) {
        Result<std::string> answer =
            Error{ErrorCode::kOutOfRange, Quoted(query) + " is beyond the largest sample position", query};
        if (IsSampleCount(query)) {
            try {
                Result<Timecode> timecode = recording->TimecodeAt(std::stoll(query));
                answer = timecode ? Result<std::string>(timecode->ToString()) : Result<std::string>(timecode.error());
            } catch (const std::out_of_range&) {}
        } else {
            Result<Timecode> timecode = Timecode::Parse(query, recording->Rate());
            Result<std::int64_t> sample =
                timecode ? recording->SampleOf(*timecode) : Result<std::int64_t>(timecode.error());
            answer = sample ? Result<std::string>(std::to_string(*sample)) : Result<std::string>(sample.error());
        }
        if (answer) {
            output += *answer;
        } else {
            // The answers go out in order, so a message waits for the lines before it.
            if (const int written = WriteOut(output); written != kExitOk)
                return written;
            output.clear();
            status = Fail(kExitNoAnswer, Describe(answer.error()));
        }
        output += '\n';
    }
    return Finish(output, status);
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
    writer->add_option("--fps", write->fps, "the LTC rate: 24, 25, 29.97df, 29.97, 30 or 23.976")
        ->capture_default_str();
    auto* duration = writer->add_option("--duration", write->duration, "the length as a timecode, HH:MM:SS:FF");
    writer->add_option("--frames", write->frames, "the length in frames")->excludes(duration);
    writer->add_option("--rate", write->rate, "samples per second")->capture_default_str();
    writer->add_option("--level", write->level, "peak level in dBFS, -96 to 0")->capture_default_str();
    writer->add_option("--user-bits", write->userBits, "the 32 user bits, in hexadecimal (group 1 last)")
        ->capture_default_str();
    writer->add_flag("--colour-frame,--color-frame", write->colourFrame, "set the colour-frame flag");
    writer->add_option("--sample-type", write->sampleType, "pcm16, pcm24, pcm32, float or double (default pcm24)");
    writer->footer(
        "Example: tavro ltc write --start 01:00:00;00 --fps 29.97df --duration 00:10:00;00 --rate 48000 out.wav\n"
        "Exit status: 0 written; 1 the file cannot be written (nothing is left of it); 2 usage error.");
    writer->callback([write, &outStatus] { outStatus = RunWrite(*write); });

    auto read = std::make_shared<ReadOptions>();
    CLI::App* reader = ltc->add_subcommand("read", "Print the runs of continuous timecode in a recording");
    AddReadOptions(reader, *read);
    reader->add_flag("--frames", read->frames, "print every frame instead of the runs");
    reader->footer(
        "Each run: its first sample, first and last timecode, and speed (1 at the rate's own speed,\n"
        "negative in reverse).\n"
        "Exit status: 0 read; 1 the file cannot be read or holds no LTC; 2 usage error (a channel the file\n"
        "does not have, a bad rate); 3 writing the output failed.");
    reader->callback([read, &outStatus] { outStatus = RunRead(*read); });

    auto at = std::make_shared<ReadOptions>();
    CLI::App* mapper = ltc->add_subcommand("at", "The timecode at samples and the sample of timecodes in a recording");
    AddReadOptions(mapper, *at);
    mapper->add_option("SAMPLE_OR_TIMECODE", at->queries, "sample positions (digits) and timecodes")->required();
    mapper->footer(
        "One answer a line: the timecode that plays at a sample, the sample where a timecode begins.\n"
        "Exit status: 0 all answered; 1 the file cannot be read, holds no LTC, or a query is in no run\n"
        "(its answer is an empty line); 2 usage error; 3 writing the output failed.");
    mapper->callback([at, &outStatus] { outStatus = RunAt(*at); });
}

} // namespace tavro::cli
