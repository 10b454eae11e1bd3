// tavro ltc as a user runs it: its output lines, messages and exit statuses,
// standard input, and a write that a signal stops.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "../CliRun.h"
#include "WavHeader.h"

namespace {

using cli_test::Result;

// Adds to the base fixture what its Run does not serve here: shell pipelines, and a tavro left
// running in the background so that a test can signal it or limit its files. Shell and Start both
// write to the files out and err in the test's folder, so a later call overwrites what an earlier
// one left there.
class LtcCommand : public cli_test::Cli {
protected:
    std::string Path(const std::string& name) const { return mDir + "/" + name; }

    // Runs a shell command line (for pipes), collecting stdout, stderr and the status.
    Result Shell(const std::string& line) {
        // Redirections at the end of a pipeline bind to its last command, so in "cat file | tavro"
        // it is tavro's output and errors that are collected.
        const std::string command = line + " >" + cli_test::Quote(Path("out")) + " 2>" + cli_test::Quote(Path("err"));
        const int raw = std::system(command.c_str());
        // A shell that did not exit normally gives -1, which no exit status can equal.
        return {cli_test::ReadFile(Path("out")), cli_test::ReadFile(Path("err")),
                WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
    }

    // Starts tavro with the arguments, its output in files of the test's folder; with a limit on the
    // size of the files it writes, if given.
    pid_t Start(const std::vector<std::string>& arguments, std::optional<rlim_t> fileSizeLimit = std::nullopt) {
        // The first entry is both the program to execute and its argv[0].
        std::vector<std::string> all = {TAVRO_CLI_PATH};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const std::string out = Path("out");
        const std::string err = Path("err");
        // The caller owns the child and has to collect it with waitpid.
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (fileSizeLimit) {
                // Set in the child alone, so the test process keeps its own limit; execv carries
                // it over to tavro. It covers every file tavro writes, out and err included.
                const struct rlimit limit = {*fileSizeLimit, *fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::freopen(out.c_str(), "w", stdout);
            std::freopen(err.c_str(), "w", stderr);
            // The pointers lead into the strings of all, which live until execv replaces the
            // process.
            std::vector<char*> argv;
            for (std::string& argument : all)
                argv.push_back(argument.data());
            // execv finds the end of the arguments by this null. It returns only when it fails,
            // and _exit then ends the child at once, so that it neither goes on with the test nor
            // flushes buffers copied from the parent.
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }

    // The names in the test's folder that a write leaves beside its target.
    std::vector<std::string> Partials() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mDir)) {
            if (entry.path().filename().string().find(".tavro-partial-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Waits (a minute at most) until a write has begun: its temporary file is there.
    bool WaitForPartial() const {
        // Polls the folder about once a millisecond and ends as soon as a name turns up.
        for (int i = 0; i < 60000 && Partials().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Looks once more, as the file may have appeared during the last sleep.
        return !Partials().empty();
    }
};

// 1798 frames are a drop-frame minute of 1800 less two numbers. Minute 0 of an hour drops none, so
// the last frame, number 1797 from the start, is 59 × 30 + 27 and reads 59;27.
TEST_F(LtcCommand, WritesReadsAndMapsAMinute) {
    const std::string file = Path("minute.wav");
    Result write = Run({"ltc", "write", "--start", "01:00:00;00", "--fps", "29.97df", "--frames", "1798", "--rate",
                        "48000", "--sample-type", "pcm16", file});
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(write.out, "");
    EXPECT_EQ(write.err, "") << "no progress bar off a terminal";

    Result read = Run({"ltc", "read", file});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out,
              "# 29.97df LTC at 48000 Hz: 1798 frames in 1 run\n"
              "# first-sample first-timecode last-timecode speed\n"
              "0 01:00:00;00 01:00:59;27 1.0000\n");

    Result frames = Run({"ltc", "read", "--frames", file});
    EXPECT_EQ(frames.status, 0);
    // A frame lasts 1601.6 samples on average, so whole-sample lengths vary: the first frame has
    // 1601 samples and the second 1602.
    EXPECT_NE(frames.out.find("# first-sample last-sample timecode user-bits flags direction trust\n"
                              "0 1600 01:00:00;00 00000000 df forward ok\n"
                              "1601 3202 01:00:00;01 00000000 df forward ok\n"),
              std::string::npos)
        << frames.out;

    // Frames begin where their timecodes say: 01:00:00;00 at sample 172799828 (107892 × 1601.6, rounded
    // up) of the day, so the first frame here is 1601 samples long.
    Result at = Run({"ltc", "at", file, "0", "1600", "1601", "01:00:30;00", "01:00:59;27"});
    EXPECT_EQ(at.status, 0) << at.err;
    // Plain numbers are samples and answered by timecodes, timecodes by samples. The last answer
    // is a difference of two positions in the day, each rounded up: 175677903 - 172799828 =
    // 2878075. Rounding 1797 × 1601.6 = 2878075.2 up from the start of the file would give one
    // sample more.
    EXPECT_EQ(at.out, "01:00:00;00\n01:00:00;00\n01:00:00;01\n1441440\n2878075\n");
}

TEST_F(LtcCommand, ReadsTheRecordingOrTheQueriesFromStandardInput) {
    const std::string file = Path("take.wav");
    ASSERT_EQ(Run({"ltc", "write", "--fps", "25", "--start", "10:00:00:00", "--frames", "50", file}).status, 0);
    // Shared by the pipe and the Run that feeds the same bytes: both must print what a named file
    // would.
    const std::string runs =
        "# 25 LTC at 48000 Hz: 50 frames in 1 run\n"
        "# first-sample first-timecode last-timecode speed\n"
        "0 10:00:00:00 10:00:01:24 1.0000\n";
    const std::string tavro = cli_test::Quote(TAVRO_CLI_PATH);
    Result piped = Shell("cat " + cli_test::Quote(file) + " | " + tavro + " ltc read -");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, runs);
    Result redirected = Run({"ltc", "read", "-"}, cli_test::ReadFile(file));
    EXPECT_EQ(redirected.out, runs);

    // Queries a line each, a refused one answered by an empty line; the recording then comes from a file.
    Result queries = Run({"ltc", "at", file}, "0\n1920\n10:00:01:00\n96000\n10:00:09:00\n");
    // One query without an answer is enough for status 1, yet the others are still answered.
    EXPECT_EQ(queries.status, 1);
    // A frame is 48000 / 25 = 1920 samples, so 10:00:01:00, 25 frames in, is at 48000. The 50
    // frames end at sample 95999, which makes 96000 the first sample without LTC. The two empty
    // lines keep answers in step with queries.
    EXPECT_EQ(queries.out, "10:00:00:00\n10:00:00:01\n48000\n\n\n");
    EXPECT_TRUE(std::regex_search(queries.err, std::regex("line 4: no LTC at sample 96000\n.*line 5: no run of LTC "
                                                          "holds 10:00:09:00")))
        << queries.err;
    EXPECT_EQ(Run({"ltc", "at", file, "-"}, "1920\n").out, "10:00:00:01\n");
    // Standard input can carry either the recording or the queries. With the recording there and
    // no query among the arguments, the command is refused as a usage error.
    Result both = Run({"ltc", "at", "-"}, cli_test::ReadFile(file));
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("the queries must be arguments"), std::string::npos) << both.err;
}

// In these cases status 2 goes to arguments that cannot be used, 3 to a write that fails for want
// of its folder, and 1 to input that cannot be read, a query without an answer or a target that
// may not be replaced.
TEST_F(LtcCommand, ErrorsSayWhatWentWrong) {
    const std::string file = Path("short.wav");
    // One second at 25 fps is 48000 samples, so sample 48000 and timecode 00:00:01:00 below are
    // each the first past the end, and 00:00:00:25 is no timecode at this rate, whose frames run
    // from 0 to 24.
    ASSERT_EQ(Run({"ltc", "write", "--fps", "25", "--duration", "00:00:01:00", file}).status, 0);
    std::ofstream(Path("empty.wav")) << "";
    std::filesystem::create_directory(Path("folder.wav"));
    std::ofstream(Path("4000.wav"), std::ios::binary) << tavro::timecode::testing::WavBytes(4000);
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* message; // searched in stderr
    } cases[] = {
        {{"ltc", "read", Path("absent.wav")}, 1, "tavro: error: cannot read '.*absent.wav': No such file"},
        {{"ltc", "read", Path("empty.wav")}, 1, "cannot read '.*empty.wav'"},
        {{"ltc", "read", Path("4000.wav")}, 1, "4000.wav' is at 4000 Hz; LTC is read at 8000 to 768000 Hz"},
        {{"ltc", "read", "--channel", "1", file}, 2, "has 1 channel, no channel 1"},
        {{"ltc", "read", "--fps", "50", file}, 2, "not at 50"},
        {{"ltc", "at", file, "25"}, 0, "^$"},
        {{"ltc", "at", file, "48000"}, 1, "no LTC at sample 48000"},
        {{"ltc", "at", file, "99999999999999999999"}, 1, "no LTC at sample 99999999999999999999"},
        {{"ltc", "at", file, "00:00:01:00"}, 1, "no run of LTC holds 00:00:01:00"},
        {{"ltc", "at", file, "00:00:00:25"}, 1, "frame 25"},
        {{"ltc", "write", "--fps", "50", "--frames", "3", Path("x.wav")}, 2, "not at 50"},
        {{"ltc", "write", "--fps", "25", Path("x.wav")}, 2, "the length is missing"},
        {{"ltc", "write", "--fps", "25", "--duration", "-00:00:00:01", Path("x.wav")},
         2,
         "--duration: '-00:00:00:01' is negative"},
        {{"ltc", "write", "--frames", "3", Path("x.mp3")}, 2, "none of .wav"},
        {{"ltc", "write", "--frames", "3", "--sample-type", "float", Path("x.flac")}, 2, "FLAC holds 16 and 24-bit"},
        {{"ltc", "write", "--frames", "3", "--user-bits", "123456789", Path("x.wav")}, 2, "--user-bits"},
        {{"ltc", "write", "--frames", "3", "--level", "3", Path("x.wav")}, 2, "outside -96 to 0 dBFS"},
        {{"ltc", "write", "--frames", "3", file}, 1, "short.wav' already exists; .*\\(--force replaces it\\)"},
        {{"ltc", "write", "--frames", "3", "--force", Path("folder.wav")}, 1, "folder.wav' is a directory"},
        {{"ltc", "write", "--frames", "3", Path("missing/x.wav")}, 3, "missing/x.wav': No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[1] + " " + c.arguments.back());
        Result run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        // The message may stand anywhere in stderr; the one successful case uses ^$ to ask for no
        // output there.
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.message))) << run.err;
    }
    // These names were used only by refused writes, which must not leave even an empty file.
    EXPECT_FALSE(std::filesystem::exists(Path("x.wav")));
    EXPECT_FALSE(std::filesystem::exists(Path("x.flac")));
    EXPECT_TRUE(Partials().empty());

    // A file with no LTC: said so, status 1.
    const std::string tone = Path("tone.wav");
    // Zero frames is an accepted length and makes a readable audio file without any LTC.
    ASSERT_EQ(Run({"ltc", "write", "--fps", "25", "--frames", "0", tone}).status, 0);
    Result none = Run({"ltc", "read", tone});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no LTC found"), std::string::npos) << none.err;
}

TEST_F(LtcCommand, WarnsOfACutFileAndOfARateUnlikeTheSignals) {
    const std::string file = Path("take.wav");
    ASSERT_EQ(Run({"ltc", "write", "--fps", "25", "--frames", "100", "--sample-type", "pcm16", file}).status, 0);
    Result slow = Run({"ltc", "read", "--fps", "30", file});
    EXPECT_EQ(slow.status, 0);
    // 25 / 30 = 0.8333. A wrong --fps is a warning and not an error: the runs are still reported
    // and the status stays 0.
    EXPECT_TRUE(std::regex_search(slow.err, std::regex("^tavro: warning: '.*take.wav': the runs play at 0.8333 times "
                                                       "the speed of 30 fps LTC; the signal looks like 25 fps LTC")))
        << slow.err;
    EXPECT_EQ(Run({"ltc", "read", "--fps", "25", file}).err, "");

    // 44 bytes of WAV header, then 2 bytes for each of the 1920 samples in 60 frames. The header
    // still promises 100 frames, and that mismatch is what the warning reports.
    std::filesystem::resize_file(file, 44 + 2 * 60 * 1920);
    Result cut = Run({"ltc", "read", file});
    EXPECT_EQ(cut.status, 0);
    EXPECT_TRUE(std::regex_search(cut.err, std::regex("^tavro: warning: '.*take.wav' is .* bytes, shorter than the "
                                                      ".* its header gives: the recording is cut short\n$")))
        << cut.err;
    EXPECT_NE(cut.out.find("60 frames in 1 run"), std::string::npos) << cut.out;
}

// Ctrl-C, SIGTERM or a file size limit during a write: the file it replaces is as it was, and nothing
// else is left. A write killed outright leaves its temporary file, named for what it is.
TEST_F(LtcCommand, AWriteStoppedByASignalLeavesTheOldFile) {
    const std::string file = Path("take.wav");
    const std::string old = "the take of yesterday";
    // An hour: far longer to write than the test takes to stop it.
    const std::vector<std::string> write = {"ltc", "write",      "--force",     "--fps",
                                            "25",  "--duration", "01:00:00:00", file};
    // SIGINT and SIGTERM can be handled, so tavro gets to clean up; SIGKILL cannot.
    for (int signal : {SIGINT, SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        std::ofstream(file) << old;
        const pid_t pid = Start(write);
        // The signal must not be sent earlier: before the temporary file exists there would be no
        // cleanup to observe.
        ASSERT_TRUE(WaitForPartial());
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // After its cleanup tavro must still die of the signal and not exit with a status, so that
        // whoever started it can see why it ended.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ended by the signal";
        EXPECT_EQ(cli_test::ReadFile(file), old);
        if (signal == SIGKILL) {
            ASSERT_EQ(Partials().size(), 1u);
            EXPECT_TRUE(std::regex_match(Partials()[0], std::regex(R"(take\.wav\.tavro-partial-[a-z0-9]{6})")));
            // Removed here because the size limit case below expects a folder with no partial
            // files.
            std::filesystem::remove(Path(Partials()[0]));
        } else {
            EXPECT_TRUE(Partials().empty());
        }
    }

    std::ofstream(file) << old;
    // 1 MiB, while an hour at 48000 Hz is 172.8 million samples, so the limit is certain to be
    // met.
    const pid_t pid = Start(write, 1 << 20);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Exceeding the limit raises SIGXFSZ, whose default action kills the process. A normal exit
    // shows that tavro got past the signal and reported the failed write itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(cli_test::ReadFile(Path("err")).find("File too large"), std::string::npos)
        << cli_test::ReadFile(Path("err"));
    EXPECT_EQ(cli_test::ReadFile(file), old);
    EXPECT_TRUE(Partials().empty());
}

} // namespace
