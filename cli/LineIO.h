#pragma once

// Standard input line by line and standard output in blocks, on the file
// descriptors themselves: every read and write is checked, and a terminal
// gets each answer as soon as its line is entered.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::cli {

// The longest line answered; a longer one is a single failed line, skipped
// without being held in memory.
inline constexpr std::size_t kLongestLine = std::size_t{1} << 20;

// Hands out one line at a time, without its line end ("\n" or "\r\n"). Lines
// are views into the reader's buffer, valid until the next call. Reads return
// what is there, so a line typed at a terminal is handed out when it is entered.
class LineReader {
public:
    enum class Got {
        kLine,    // line holds the line
        kTooLong, // line holds the first bytes of a line longer than kLongestLine; TooLongLength() its size
        kEnd,     // no more lines
        kError,   // reading failed; ErrorNumber() says why
    };

    explicit LineReader(int fd);
    Got Next(std::string_view& line);
    std::uint64_t TooLongLength() const { return mTooLongLength; }
    int ErrorNumber() const { return mError; }

private:
    // Reads more after the pending bytes; false at the end of input or on an error.
    bool Refill();
    // Discards the rest of a line that has outgrown kLongestLine, counting its bytes.
    Got SkipRestOfLine(std::string_view& line);
    // A line found whole in the buffer, its line end left out.
    Got Whole(const char* start, std::size_t length, std::string_view& line);

    int mFd;
    std::vector<char> mBuffer;
    std::size_t mBegin = 0;
    std::size_t mEnd = 0;
    bool mAtEnd = false;
    int mError = 0;
    std::string mTooLongStart;
    std::uint64_t mTooLongLength = 0;
};

// Writes everything or reports why not: 0, or the errno of the failed write.
int WriteAll(int fd, std::string_view text);

// Collects the answers on standard output and the messages on standard error
// and writes them in large blocks, or after every line when asked. Once a
// write to standard output fails nothing more is written there and Failed()
// stays true. Messages follow the answers they belong to: standard error is
// written just after standard output.
class Output {
public:
    Output(int outFd, int errFd, bool eachLine);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // The text to append to; call EndLine after each answer.
    std::string& Text() { return mText; }
    void EndLine();
    // Adds a whole line to standard error ("tavro: error: " and a line end added here).
    void Error(std::string_view message);
    // Writes what is pending; false when standard output has failed.
    bool Flush();
    bool Failed() const { return mWriteError != 0; }
    int WriteErrorNumber() const { return mWriteError; }

private:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 16;
    int mOutFd;
    int mErrFd;
    bool mEachLine;
    int mWriteError = 0;
    std::string mText;
    std::string mErrors;
};

} // namespace tavro::cli
