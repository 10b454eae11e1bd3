// The tavro command's reading and writing: failed writes and reads end the
// run with a message and status 3, hostile input is shown escaped and cut,
// overlong lines are single failed lines, and a terminal gets each answer as
// its line is entered.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "CliRun.h"

namespace {

using cli_test::Case;
using cli_test::Cli;
using cli_test::Quote;
using cli_test::ReadFile;
using cli_test::Result;

// Adds runs whose standard streams are files, devices or closed descriptors.
class CliInputOutput : public Cli {
protected:
    // Runs tavro through the shell with the redirections given; stderr is collected.
    Result RunRedirected(const std::string& arguments, const std::string& redirections) {
        // Standard output goes wherever the caller's redirection sends it, so the returned output
        // is always empty and only the messages and status can be checked.
        const std::string command =
            Quote(TAVRO_CLI_PATH) + " " + arguments + " " + redirections + " 2>" + Quote(mDir + "/err");
        const int raw = std::system(command.c_str());
        // A run that did not exit normally gives -1, which matches no expected status.
        return {"", ReadFile(mDir + "/err"), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
    }
};

TEST_F(CliInputOutput, FailedWritesAndReadsEndTheRunWithStatusThree) {
    std::ofstream(mDir + "/lines") << "0\n48000\n";
    const struct {
        std::string arguments;
        std::string redirections;
        std::string err;
    } kCases[] = {
        {"format 1", ">/dev/full", "tavro: error: writing standard output: No space left on device\n"},
        {"format", "<" + Quote(mDir + "/lines") + " >/dev/full",
         "tavro: error: writing standard output: No space left on device\n"},
        {"format 1", ">&-", "tavro: error: writing standard output: Bad file descriptor\n"},
        {"formats", ">/dev/full", "tavro: error: writing standard output: No space left on device\n"},
        {"handler --list", ">/dev/full", "tavro: error: writing standard output: No space left on device\n"},
        {"--help", ">/dev/full", "tavro: error: writing standard output: No space left on device\n"},
        {"format", "<&-", "tavro: error: reading standard input: Bad file descriptor\n"},
        {"format", "</", "tavro: error: reading standard input: Is a directory\n"},
    };
    for (const auto& c : kCases) {
        const Result result = RunRedirected(c.arguments, c.redirections);
        EXPECT_EQ(result.status, 3) << c.arguments << " " << c.redirections << "\n" << result.err;
        // Only the start of the messages is compared, so further text after the expected error is
        // accepted.
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << c.arguments << " " << c.redirections;
    }
}

TEST_F(CliInputOutput, BrokenPipeWithSigpipeIgnoredIsAnError) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Closed before the fork so that no process holds a read end; otherwise the child's write
    // would succeed instead of failing.
    close(ends[0]);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // An ignored signal stays ignored across execl. With the default action SIGPIPE would kill
        // the child, and there would be no exit status to check.
        signal(SIGPIPE, SIG_IGN);
        dup2(ends[1], STDOUT_FILENO);
        const int err = open((mDir + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, STDERR_FILENO);
        execl(TAVRO_CLI_PATH, "tavro", "format", "48000", static_cast<char*>(nullptr));
        // Reached only if execl fails. Leaving through _exit keeps the child from running the rest
        // of the tests, and 127 cannot be mistaken for the expected 3.
        _exit(127);
    }
    close(ends[1]);
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 3);
    EXPECT_EQ(ReadFile(mDir + "/err"), "tavro: error: writing standard output: Broken pipe\n");
}

TEST_F(CliInputOutput, LinesLongerThanOneMebibyteAreOneFailedLineEach) {
    // The limit is 1048576 bytes without the line ending: the line one byte longer is reported as
    // 1048577 even when CR LF follows. Each refused line still yields an empty output line, so
    // answers stay aligned with the input, and reading resumes at the next line. The message shows
    // just the first 64 characters.
    constexpr std::size_t kLongest = std::size_t{1} << 20;
    const std::string longest(kLongest, '7');
    const std::string tooLong(kLongest + 1, '7');
    const std::string far(3 * kLongest + 5, '7');
    const Case kCases[] = {
        {{"format"},
         "48000\n" + tooLong + "\n96000\n",
         "00:00:01:00\n\n00:00:02:00\n",
         "^tavro: error: line 2: '7{64}\\.\\.\\.' is 1048577 bytes long, more than the longest line read \\(1048576 "
         "bytes\\)\n$",
         1},
        {{"format"}, far + "\r\n48000\n", "\n00:00:01:00\n", "line 1: '7{64}\\.\\.\\.' is 3145733 bytes long", 1},
        {{"format"}, "48000\n" + far, "00:00:01:00\n\n", "line 2: '7{64}\\.\\.\\.' is 3145733 bytes long", 1},
        // A line of exactly the limit is read and answered (here refused as a position).
        {{"format"},
         longest + "\n48000\n",
         "\n00:00:01:00\n",
         "^tavro: error: line 1: '7{64}\\.\\.\\.' \\(1048576 bytes\\) is not a sample position",
         1},
        {{"parse"}, tooLong + "\r\n", "\n", "line 1: '7{64}\\.\\.\\.' is 1048577 bytes long", 1},
    };
    for (const Case& c : kCases)
        Check(c);
}

TEST_F(CliInputOutput, EchoedInputIsEscapedAndCut) {
    // Control characters, invalid bytes and the direction override U+202E must appear as escapes,
    // while a printable character such as the sharp sign and a plain backslash pass unchanged. The
    // first input gives its length, 10, because it contains a zero byte. Some literals are split
    // so that a following digit is not read as part of the hex escape.
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        std::string shown; // must appear in stderr
    } kCases[] = {
        {{"format"}, std::string("a\x1b[31mb\0c\n", 10), "'a\\x1B[31mb\\x00c' is not a sample position"},
        {{"format"},
         "\xc2\x9b"
         "2J\xff\t\\\n",
         "'\\u009B2J\\xFF\\x09\\' is not a sample position"},
        {{"format"},
         "\xe2\x80\xae"
         "1\n",
         "'\\u202E1'"},
        {{"note"}, "A\xe2\x99\xaf\n", "'A\xe2\x99\xaf' is not a frequency"},
        {{"parse"}, "00:00:0\x1b[2J\n", "\\x1B[2J"},
        {{"handler"}, "\x1b]0;title\x07\n", "\\x1B]0;title\\x07"},
        {{"calc"}, "1 + \x1b[5m\n", "\\x1B[5m"},
        {{"parse"}, std::string(100000, '1') + ":00\n", "1111111111..."},
    };
    for (const auto& c : kCases) {
        const Result result = Run(c.arguments, c.input);
        EXPECT_EQ(result.status, 1) << c.input.substr(0, 40);
        EXPECT_NE(result.err.find(c.shown), std::string::npos) << result.err.substr(0, 500);
        // Looks for the raw bytes themselves, since a message could contain the escaped form and
        // still leak the original elsewhere.
        for (const char raw : {'\x1b', '\0', '\x07', '\x9b', '\xff', '\t'})
            EXPECT_EQ(result.err.find(raw), std::string::npos)
                << static_cast<int>(raw) << " in " << result.err.substr(0, 500);
        EXPECT_EQ(result.err.find("\xe2\x80\xae"), std::string::npos);
        // Bounds the whole message, which matters for the row with 100000 digits.
        EXPECT_LT(result.err.size(), 1000u) << result.err.substr(0, 500);
    }
}

// Reads from the terminal's master side until `wanted` has appeared or ten seconds have passed.
bool ReadUntil(int master, std::string& seen, const std::string& wanted) {
    // One deadline covers the whole call, so a slow trickle of output cannot extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.find(wanted) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char block[256];
        const ssize_t got = read(master, block, sizeof block);
        if (got <= 0)
            return false;
        // Text accumulates across reads and calls, so a match split between two blocks is still
        // found, and text that already arrived is matched without reading.
        seen.append(block, static_cast<std::size_t>(got));
    }
    return true;
}

TEST_F(CliInputOutput, AnswersEachLineTypedAtATerminalAsItIsEntered) {
    int master = -1;
    // The child's three standard streams are all the terminal, so answers, error messages and the
    // echo of typed input arrive together at the master. The awaited strings therefore must not
    // occur in what is typed.
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(TAVRO_CLI_PATH, "tavro", "format", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string seen;
    ASSERT_EQ(write(master, "48000\n", 6), 6);
    // Waiting here before typing more shows that the answer does not depend on later input or on
    // end of file.
    EXPECT_TRUE(ReadUntil(master, seen, "00:00:01:00")) << seen;
    ASSERT_EQ(write(master, "x\n", 2), 2);
    EXPECT_TRUE(ReadUntil(master, seen, "line 2: 'x' is not a sample position")) << seen;
    ASSERT_EQ(write(master, "96000\n", 6), 6);
    EXPECT_TRUE(ReadUntil(master, seen, "00:00:02:00")) << seen;
    // Control-D on an empty line is end of file for the terminal's reader; the preceding newline
    // makes the line empty.
    ASSERT_EQ(write(master, "\x04", 1), 1);
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    // Closed only after the child has exited, because closing the master earlier would hang up its
    // terminal.
    close(master);
    ASSERT_TRUE(WIFEXITED(raw));
    // The refused second line makes the status 1, although the lines around it were answered.
    EXPECT_EQ(WEXITSTATUS(raw), 1);
}

} // namespace
