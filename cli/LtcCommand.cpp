// tavro ltc: writing LTC tracks and reading the timecode of recordings.
#include "LtcCommand.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cinttypes>
#include <csignal>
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

// Raw option values of the write command; RunWrite checks them after the parse. The defaults of
// the start, rate, level and user bits are also what capture_default_str puts in the help, so
// changing one here changes both.
struct WriteOptions {
    std::string path;
    std::string start = "00:00:00:00";
    std::string fps = "30";
    std::string duration;
    // Optional, so that a missing --frames can be told from --frames 0: without --duration the
    // first is a usage error, while the second goes on to WriteLtcFile as a length of zero.
    std::optional<std::int64_t> frames;
    int rate = 48000;
    double level = -6.0;
    std::string userBits = "0";
    bool colourFrame = false;
    std::string sampleType;
    bool force = false;
};

// Used by read and at, each with an instance of its own: frames is set by read alone and queries
// by at alone, while the other fields are filled through AddReadOptions.
struct ReadOptions {
    std::string path;
    int channel = 0;
    std::string fps;
    bool frames = false;
    std::vector<std::string> queries;
};

// A message (printable already) on stderr, and the status given.
int Fail(int status, const std::string& message) {
    // The message is an argument and not the format, so a percent sign in a path or an option is
    // printed as it stands. Handing the status back lets a caller report and leave in one return
    // statement.
    std::fprintf(stderr, "tavro: error: %s\n", message.c_str());
    return status;
}

void Warn(const std::string& message) { std::fprintf(stderr, "tavro: warning: %s\n", message.c_str()); }

// Settings that cannot be used are the options' fault; the rest is the input's.
int FailWith(const Error& error) {
    // Four codes are named as refusals; any other code, a newly added one included, falls to the
    // default and counts as a usage error. A new code for a bad recording has to be listed here.
    switch (error.code) {
    case ErrorCode::kAudioFile:
    case ErrorCode::kNoLtc:
    case ErrorCode::kOutOfRange:
    case ErrorCode::kNotInRecording:
        return Fail(kExitRefused, Describe(error));
    default:
        return Fail(kExitUsage, Describe(error));
    }
}

// Writes the answers, then gives the status of the run or of the failed write.
int Finish(const std::string& output, int status) {
    // A failed write outranks the command's own result: a run that ended with kExitOk still
    // returns the write's status when the answers did not get out.
    const int written = WriteOut(output);
    return written != kExitOk ? written : status;
}

// Names are matched exactly, so "PCM16" gives nullopt. RunWrite answers that with a usage error
// that lists the five names, so a new name belongs in that message as well.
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
    // Nothing is drawn unless standard error is a terminal, since in a file or a pipe the redraws
    // would pile up as text.
    explicit Progress(const std::string& path) : mPath(path), mShown(isatty(STDERR_FILENO) == 1) {}
    // Ends the bar's line if the scope is left without a call to End, as by an exception. After an
    // explicit End it prints nothing, because mPercent is -1 again.
    ~Progress() { End(); }
    void Show(std::int64_t written, std::int64_t total) {
        // An empty track has a total of 0, which the division below could not take.
        if (!mShown || total <= 0)
            return;
        // Multiplying before dividing keeps the fraction: 24000 of 96000 samples gives 2400000 /
        // 96000 = 25. The result is rounded down, so 100 is shown once written reaches total.
        const int percent = static_cast<int>(written * 100 / total);
        if (percent == mPercent)
            return;
        mPercent = percent;
        constexpr int kWidth = 40;
        // 25 percent fills 25 * 40 / 100 = 10 places and leaves 30 blanks. The bar keeps its
        // width, so each redraw after the carriage return covers the one before.
        const int filled = percent * kWidth / 100;
        std::fprintf(stderr, "\rtavro: writing %s [%s%s] %3d%%", Quoted(mPath).c_str(),
                     std::string(filled, '#').c_str(), std::string(kWidth - filled, ' ').c_str(), percent);
        std::fflush(stderr);
    }
    // Moves off the bar's line, if one was drawn, so that a later message starts on a line of its
    // own. Resetting mPercent makes a second call print nothing.
    void End() {
        if (mShown && mPercent >= 0)
            std::fputc('\n', stderr);
        mPercent = -1;
    }

private:
    std::string mPath;
    bool mShown;
    int mPercent = -1;
};

// The signal that asked a write to stop, set by the handler and read between blocks of samples.
volatile std::sig_atomic_t gStopSignal = 0;

// Storing to a volatile sig_atomic_t is one of the few things a signal handler may do, so the
// clean-up and the messages are left to ordinary code that reads the value later.
extern "C" void AskToStop(int signal) { gStopSignal = signal; }

// While a file is written, Ctrl-C, a hang-up and SIGTERM stop it through its progress callback, so that
// the temporary file is removed before the command ends by the signal; a file size limit makes the
// write fail with EFBIG instead of killing the command mid-file.
class StopSignals {
public:
    // Each old action is saved at its signal's index in kStopping and put back from the same index
    // by the destructor, so the two arrays must keep the same length.
    StopSignals() {
        struct sigaction stop {};
        stop.sa_handler = AskToStop;
        sigemptyset(&stop.sa_mask);
        // With SA_RESTART an interrupted system call carries on where it can instead of failing
        // with EINTR, so a stop is noticed at the next progress callback and not taken for an I/O
        // error.
        stop.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kStopping.size(); ++i)
            sigaction(kStopping[i], &stop, &mOld[i]);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &mOldFileSize);
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < kStopping.size(); ++i)
            sigaction(kStopping[i], &mOld[i], nullptr);
        sigaction(SIGXFSZ, &mOldFileSize, nullptr);
    }
    // Ends the command by the signal that stopped the write, as if it had not been caught.
    static void EndByStopSignal() {
        if (gStopSignal == 0)
            return;
        // The default action is set first because raise would otherwise run whatever handler is in
        // place. For the three signals in kStopping that action ends the process, so a shell sees
        // a death by signal and not an exit status.
        std::signal(gStopSignal, SIG_DFL);
        std::raise(gStopSignal);
    }

private:
    static constexpr std::array<int, 3> kStopping = {SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> mOld{};
    struct sigaction mOldFileSize {};
};

// Checks the options in the order they depend on each other and then writes. The rate comes first
// because --start and --duration are read as timecodes at that rate. Each failure found before
// WriteLtcFile is called is a usage error.
int RunWrite(const WriteOptions& options) {
    Result<FrameRate> rate = FrameRate::Parse(options.fps);
    if (!rate)
        return Fail(kExitUsage, "--fps: " + Describe(rate.error()));
    Result<Timecode> start = Timecode::Parse(options.start, *rate);
    if (!start)
        return Fail(kExitUsage, "--start: " + Describe(start.error()));
    std::optional<std::int64_t> frames = options.frames;
    // A duration becomes a frame count and takes the place of options.frames: 00:00:10:00 at 25
    // fps is 250 frames. The parser refuses the two options together, so no given value is dropped
    // silently.
    if (!options.duration.empty()) {
        Result<Timecode> duration = Timecode::Parse(options.duration, *rate);
        if (!duration)
            return Fail(kExitUsage, "--duration: " + Describe(duration.error()));
        if (duration->Frames() < 0)
            return Fail(kExitUsage, "--duration: " + Quoted(options.duration) + " is negative");
        frames = duration->Frames();
    }
    if (!frames)
        return Fail(kExitUsage, "the length is missing: give --duration HH:MM:SS:FF or --frames N");
    if (*frames < 0)
        return Fail(kExitUsage, "--frames: " + std::to_string(*frames) + " is negative");
    LtcWriteSettings settings;
    settings.sampleRate = options.rate;
    settings.frameRate = *rate;
    settings.levelDbfs = options.level;
    settings.colourFrame = options.colourFrame;
    // Receives the number of characters stoul has read, so "12G", where it stops after 2 of 3, is
    // refused. The upper bound matters where unsigned long has 64 bits: 100000000 is 2^32, one
    // more than 32 bits hold. The throw joins stoul's own exceptions for missing digits and
    // overflow, so one handler gives one message.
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
    // Without --sample-type the field keeps the default of LtcFileSettings.
    if (!options.sampleType.empty()) {
        std::optional<LtcSampleType> type = SampleTypeFromText(options.sampleType);
        if (!type) {
            return Fail(kExitUsage, "--sample-type: " + Quoted(options.sampleType) +
                                        " is none of pcm16, pcm24, pcm32, float, double");
        }
        file.sampleType = *type;
    }
    file.overwrite = options.force;
    Progress progress(options.path);
    // Returning false asks WriteLtcFile to stop, which is how a caught signal reaches the writer.
    // The lambda refers to progress, so progress has to outlive the write.
    file.progress = [&progress](std::int64_t written, std::int64_t total) {
        progress.Show(written, total);
        return gStopSignal == 0;
    };
    Status status;
    {
        // The handlers are in place for the write alone. Leaving the block restores the earlier
        // actions, and the signal is raised after that, when WriteLtcFile has returned and has had
        // its chance to remove the temporary file.
        StopSignals signals;
        status = WriteLtcFile(options.path, *start, *frames, settings, file);
        progress.End();
    }
    // Comes before the status is looked at, or a stopped write would be reported as an ordinary
    // failure. A signal that arrives after the last callback ends the command here too, even when
    // the file is complete.
    StopSignals::EndByStopSignal();
    if (status)
        return kExitOk;
    const Error& error = status.error();
    // Tested before the general case of failed system calls below, which any non-zero error number
    // but EISDIR can enter: an existing file is a refusal and not an output failure.
    if (error.errorNumber == EEXIST)
        return Fail(kExitRefused, Describe(error) + " (--force replaces it)");
    // A file refused as the target is the input's fault; any other failed system call is the output's.
    if (error.code == ErrorCode::kAudioFile && error.errorNumber != 0 && error.errorNumber != EISDIR)
        return Fail(kExitInputOutput, Describe(error));
    return FailWith(error);
}

// Loads the recording for RunRead and RunAt and prints its warnings at once, so they come ahead of
// the answers. Errors are handed back unprinted, for the caller to pass to FailWith.
Result<LtcRecording> Read(const ReadOptions& options) {
    LtcReadSettings settings;
    settings.channel = options.channel;
    if (!options.fps.empty()) {
        // A bad rate is returned under its original code with the option's name put in front, so
        // FailWith still chooses the exit status from that code.
        Result<FrameRate> rate = FrameRate::Parse(options.fps);
        if (!rate)
            return Error{rate.error().code, "--fps: " + rate.error().message, options.fps};
        settings.frameRate = *rate;
    }
    Result<LtcRecording> recording = options.path == "-" ? ReadLtcStream(STDIN_FILENO, "standard input", settings)
                                                         : ReadLtcFile(options.path, settings);
    if (!recording)
        return recording;
    const std::string name = options.path == "-" ? "standard input" : Quoted(options.path);
    for (const LtcWarning& warning : recording->Warnings()) {
        if (warning.code == LtcWarningCode::kRateUnlikeSignal)
            Warn(name + ": " + Printable(warning.message) + " (read without --fps to find the rate)");
        else
            Warn(Printable(warning.message));
    }
    return recording;
}

// Builds the whole report in memory and writes it once through Finish. Lines that begin with #
// describe the data lines below them, so a program reading the output can skip them.
int RunRead(const ReadOptions& options) {
    Result<LtcRecording> recording = Read(options);
    if (!recording)
        return FailWith(recording.error());
    std::size_t suspect = 0;
    // A suspect frame adds 1 and any other 0, so the sum is the number of suspect frames.
    for (const LtcFrame& frame : recording->Frames())
        suspect += frame.suspect;
    std::string output;
    char line[160];
    std::snprintf(line, sizeof line, "# %s LTC at %d Hz: %zu frames", recording->Rate().ToString().c_str(),
                  recording->SampleRate(), recording->Frames().size());
    output += line;
    if (suspect > 0) {
        std::snprintf(line, sizeof line, " (%zu suspect)", suspect);
        output += line;
    }
    std::snprintf(line, sizeof line, " in %zu %s\n", recording->Runs().size(),
                  recording->Runs().size() == 1 ? "run" : "runs");
    output += line;
    if (options.frames) {
        output += "# first-sample last-sample timecode user-bits flags direction trust\n";
        for (const LtcFrame& frame : recording->Frames()) {
            // A frame with neither flag shows "-" instead of nothing, so each line keeps the seven
            // columns named in the heading.
            const char* flags =
                frame.dropFrameFlag ? (frame.colourFrameFlag ? "df+cf" : "df") : (frame.colourFrameFlag ? "cf" : "-");
            // User bits are padded to eight hexadecimal digits: 1F is printed as 0000001F.
            std::snprintf(line, sizeof line, "%" PRId64 " %" PRId64 " %s %08" PRIX32 " %s %s %s\n", frame.firstSample,
                          frame.lastSample, frame.timecode.ToString().c_str(), frame.userBits, flags,
                          frame.direction == LtcDirection::kForward ? "forward" : "reverse",
                          frame.suspect ? "suspect" : "ok");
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
bool IsSampleCount(std::string_view text) {
    // Empty text and signed numbers are not counts: "-5" goes to Timecode::Parse, just as
    // "01:00:00:00" does.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Expects digits alone, which IsSampleCount has checked; any other character would be turned into
// a wrong digit value. nullopt means that the number does not fit 64 bits.
std::optional<std::int64_t> SampleCount(std::string_view text) {
    std::int64_t value = 0;
    for (char c : text) {
        // Tests before multiplying, since signed overflow is undefined. INT64_MAX ends in 807:
        // with value 922337203685477580 a next digit of 7 gives the limit 922337203685477580 and
        // passes, while 8 gives 922337203685477579 and is refused.
        if (value > (INT64_MAX - (c - '0')) / 10)
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

int RunAt(const ReadOptions& options) {
    // No query or a single "-" means that the queries come from standard input, which cannot also
    // supply the recording. The clash is tested before Read, which would use the input up.
    const bool queriesFromInput = options.queries.empty() || (options.queries.size() == 1 && options.queries[0] == "-");
    if (options.path == "-" && queriesFromInput)
        return Fail(kExitUsage, "the recording comes from standard input, so the queries must be arguments");
    Result<LtcRecording> recording = Read(options);
    if (!recording)
        return FailWith(recording.error());
    const LtcRecording& take = *recording;
    return AnswerEach(options.queries, [&take](std::string_view query, std::string& output, Refusal& refusal) {
        if (IsSampleCount(query)) {
            const std::optional<std::int64_t> sample = SampleCount(query);
            // A count too large for 64 bits is treated as a position outside the recording and not
            // as malformed text.
            Result<Timecode> timecode =
                sample ? take.TimecodeAt(*sample)
                       : Result<Timecode>(Error{ErrorCode::kNotInRecording, "no LTC at sample " + std::string(query),
                                                std::string(query)});
            if (!timecode)
                return Refuse(timecode.error(), refusal);
            output += timecode->ToString();
            return true;
        }
        Result<Timecode> timecode = Timecode::Parse(query, take.Rate());
        // A parse error is carried over into sample, so the one check below covers both text that
        // is no timecode and a timecode without an answer.
        Result<std::int64_t> sample = timecode ? take.SampleOf(*timecode) : Result<std::int64_t>(timecode.error());
        if (!sample)
            return Refuse(sample.error(), refusal);
        AppendNumber(output, *sample);
        return true;
    });
}

// CLI11 keeps references to the fields, so options must stay alive until the command line has been
// parsed; AddLtcCommand does that with shared pointers.
void AddReadOptions(CLI::App* command, ReadOptions& options) {
    command->add_option("FILE", options.path, "an audio file: WAV, AIFF, FLAC, ...; - reads WAV from standard input")
        ->required();
    command->add_option("--channel", options.channel, "the channel that carries the LTC, counted from 0")
        ->capture_default_str();
    command->add_option("--fps", options.fps,
                        "the LTC rate: 24, 25, 29.97df, 29.97, 30, 23.976 (default: found from the signal)");
}

} // namespace

void AddLtcCommand(CLI::App& ioApp, int& outStatus) {
    CLI::App* ltc = ioApp.add_subcommand("ltc", "Write LTC audio tracks and read the timecode of recordings");
    // Exactly one of write, read and at has to be named, so "tavro ltc" alone is refused by the
    // parser.
    ltc->require_subcommand(1);

    // Parsing happens after this function has returned. The callback's copy of the pointer keeps
    // the options alive until then, while outStatus is held by reference and must be kept alive by
    // the caller.
    auto write = std::make_shared<WriteOptions>();
    CLI::App* writer = ltc->add_subcommand("write", "Write an LTC track to an audio file");
    writer->add_option("FILE", write->path, "the file to write; .wav, .aif/.aiff, .flac, .caf or .w64 says its format")
        ->required();
    writer->add_option("--start", write->start, "the first timecode")->capture_default_str();
    writer->add_option("--fps", write->fps, "the LTC rate: 24, 25, 29.97df, 29.97, 30 or 23.976")
        ->capture_default_str();
    auto* duration = writer->add_option("--duration", write->duration, "the length as a timecode, HH:MM:SS:FF");
    // The parser refuses --frames together with --duration; that at least one of them was given is
    // checked in RunWrite.
    writer->add_option("--frames", write->frames, "the length in frames")->excludes(duration);
    writer->add_option("--rate", write->rate, "samples per second")->capture_default_str();
    writer->add_option("--level", write->level, "peak level in dBFS, -96 to 0")->capture_default_str();
    writer->add_option("--user-bits", write->userBits, "the 32 user bits, in hexadecimal (group 1 last)")
        ->capture_default_str();
    writer->add_flag("--colour-frame,--color-frame", write->colourFrame, "set the colour-frame flag");
    writer->add_option("--sample-type", write->sampleType, "pcm16, pcm24, pcm32, float or double (default pcm24)");
    writer->add_flag("--force", write->force, "replace FILE if it exists");
    writer->footer(
        "Example: tavro ltc write --start 01:00:00;00 --fps 29.97df --duration 00:10:00;00 --rate 48000 out.wav\n"
        "The samples go to FILE.tavro-partial-XXXXXX beside FILE, renamed to FILE once complete and on disk;\n"
        "a failure or Ctrl-C removes it and leaves FILE as it was.\n"
        "Exit status: 0 written; 1 FILE exists (without --force) or is not a regular file; 2 usage error;\n"
        "3 writing failed (nothing is left of it).");
    writer->callback([write, &outStatus] { outStatus = RunWrite(*write); });

    auto read = std::make_shared<ReadOptions>();
    CLI::App* reader = ltc->add_subcommand("read", "Print the runs of continuous timecode in a recording");
    AddReadOptions(reader, *read);
    reader->add_flag("--frames", read->frames, "print every frame instead of the runs");
    reader->footer(
        "Each run: its first sample, first and last timecode, and speed (1 at the rate's own speed,\n"
        "negative in reverse). A run is two or more frames that follow each other; a frame that follows\n"
        "neither neighbour, has odd parity where the others keep it even, or has flags or user bits unlike\n"
        "both neighbours is suspect (--frames shows it in its last column).\n"
        "Exit status: 0 read; 1 the file cannot be read or holds no LTC; 2 usage error (a channel the file\n"
        "does not have, a bad rate); 3 writing the output failed.");
    reader->callback([read, &outStatus] { outStatus = RunRead(*read); });

    auto at = std::make_shared<ReadOptions>();
    CLI::App* mapper = ltc->add_subcommand("at", "The timecode at samples and the sample of timecodes in a recording");
    AddReadOptions(mapper, *at);
    mapper->add_option("SAMPLE_OR_TIMECODE", at->queries,
                       "sample positions (digits) and timecodes; none or - reads them from standard input");
    mapper->footer(
        "One answer a line: the timecode that plays at a sample, the sample where a timecode begins.\n"
        "Only runs answer: a sample or a timecode outside every run has no answer (an empty line).\n"
        "Exit status: 0 all answered; 1 the file cannot be read, holds no LTC, or a query has no answer;\n"
        "2 usage error; 3 reading the queries or writing the output failed.");
    mapper->callback([at, &outStatus] { outStatus = RunAt(*at); });
}

} // namespace tavro::cli
