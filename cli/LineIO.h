#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::cli {

// Reads standard input in large blocks and hands out one line at a time,
// without its line end ("\n" or "\r\n"). Lines are views into the reader's
// buffer, valid until the next call; the buffer only grows for a line longer
// than any before it.
class LineReader {
public:
    explicit LineReader(std::FILE* inFile);
    bool Next(std::string_view& outLine);

private:
    bool Refill();

    std::FILE* mFile;
    std::vector<char> mBuffer;
    std::size_t mBegin = 0;
    std::size_t mEnd = 0;
    bool mAtEnd = false;
};

// Collects output and writes it in large blocks.
class OutputBuffer {
public:
    explicit OutputBuffer(std::FILE* inFile) : mFile(inFile) { mText.reserve(kFlushSize * 2); }
    ~OutputBuffer() { Flush(); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // The text to append to; call EndLine after each result.
    std::string& Text() { return mText; }
    void EndLine() {
        mText += '\n';
        if (mText.size() >= kFlushSize)
            Flush();
    }
    void Flush();

private:
    static constexpr std::size_t kFlushSize = 1 << 16;
    std::FILE* mFile;
    std::string mText;
};

} // namespace tavro::cli
