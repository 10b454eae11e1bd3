// Lines are at most kLongestLine bytes, so the input buffer never grows past
// kLongestLine + 2 (the line, a "\r", one more byte to know it is too long).
// Byte counts of skipped lines are 64-bit: they are only counted, never held.
#include "LineIO.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavro::cli {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 16;
// Bytes of the largest buffer the reader needs.
constexpr std::size_t kLargestBuffer = kLongestLine + 2;
// How much of a line that is too long is kept for its message.
constexpr std::size_t kTooLongStartKept = 64;

// Takes off one "\r" at most, so that "\r\n" line ends read like "\n".
std::size_t WithoutCarriageReturn(const char* line, std::size_t length) {
    return length > 0 && line[length - 1] == '\r' ? length - 1 : length;
}

} // namespace

LineReader::LineReader(int fd) : mFd(fd), mBuffer(kBlockSize) {}

// Moves the unread bytes, mBegin to mEnd, to the front of the buffer and adds one read behind
// them. Pointers and offsets into the buffer from before the call no longer hold. False means end
// of input or an error, which mError tells apart.
bool LineReader::Refill() {
    if (mAtEnd)
        return false;
    const std::size_t pending = mEnd - mBegin;
    std::memmove(mBuffer.data(), mBuffer.data() + mBegin, pending);
    mBegin = 0;
    mEnd = pending;
    // Next calls this with at most kLongestLine + 1 bytes pending, so the largest buffer still has
    // a free byte. With no room, read would be asked for 0 bytes and its 0 would pass for the end
    // of input.
    if (mEnd == mBuffer.size())
        mBuffer.resize(std::min(mBuffer.size() * 2, kLargestBuffer));
    for (;;) {
        const ssize_t got = ::read(mFd, mBuffer.data() + mEnd, mBuffer.size() - mEnd);
        if (got > 0) {
            mEnd += static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            mError = errno;
        // Set after an error too, so later calls do not read again.
        mAtEnd = true;
        return false;
    }
}

// Called with more than kLongestLine + 1 bytes pending and no newline among them. The start is
// copied first because the reads that follow overwrite the buffer from its beginning.
LineReader::Got LineReader::SkipRestOfLine(std::string_view& line) {
    mTooLongStart.assign(mBuffer.data() + mBegin, kTooLongStartKept);
    mTooLongLength = mEnd - mBegin;
    // The last byte is carried from block to block, as a "\r" can end one block and its "\n" begin
    // the next.
    char last = mBuffer[mEnd - 1];
    mBegin = mEnd = 0;
    line = mTooLongStart;
    for (;;) {
        ssize_t got = ::read(mFd, mBuffer.data(), mBuffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            mError = errno;
            mAtEnd = true;
            return Got::kError;
        }
        // Input that ends inside the long line still yields kTooLong; the next call to Next
        // returns kEnd.
        if (got == 0) {
            mAtEnd = true;
            break;
        }
        const auto* newline =
            static_cast<const char*>(std::memchr(mBuffer.data(), '\n', static_cast<std::size_t>(got)));
        if (newline == nullptr) {
            mTooLongLength += static_cast<std::uint64_t>(got);
            last = mBuffer[static_cast<std::size_t>(got) - 1];
            continue;
        }
        const auto before = static_cast<std::size_t>(newline - mBuffer.data());
        mTooLongLength += before;
        if (before > 0)
            last = newline[-1];
        // What follows the newline in this block stays pending and is where Next goes on.
        mBegin = before + 1;
        mEnd = static_cast<std::size_t>(got);
        break;
    }
    if (last == '\r')
        --mTooLongLength;
    return Got::kTooLong;
}

// The view handed out points into mBuffer or mTooLongStart, so it holds until the next call to
// Next.
LineReader::Got LineReader::Whole(const char* start, std::size_t length, std::string_view& line) {
    length = WithoutCarriageReturn(start, length);
    if (length > kLongestLine) {
        mTooLongStart.assign(start, kTooLongStartKept);
        mTooLongLength = length;
        line = mTooLongStart;
        return Got::kTooLong;
    }
    line = std::string_view(start, length);
    return Got::kLine;
}

// Searches the pending bytes for a newline and refills until one turns up, the line proves too
// long or the input ends.
LineReader::Got LineReader::Next(std::string_view& line) {
    std::size_t scanned = mBegin;
    for (;;) {
        const auto* newline = static_cast<const char*>(std::memchr(mBuffer.data() + scanned, '\n', mEnd - scanned));
        if (newline != nullptr) {
            const char* start = mBuffer.data() + mBegin;
            mBegin = static_cast<std::size_t>(newline - mBuffer.data()) + 1;
            return Whole(start, static_cast<std::size_t>(newline - start), line);
        }
        // One byte over the limit may still be the "\r" of a longest line, so skipping starts at
        // two over.
        if (mEnd - mBegin > kLongestLine + 1)
            return SkipRestOfLine(line);
        // Kept as a distance from mBegin because Refill moves the bytes: with mBegin 100 and mEnd
        // 150, the search resumes at offset 50 and not at 150.
        const std::size_t scannedFromBegin = mEnd - mBegin;
        if (!Refill()) {
            // After a read error, an unfinished line still pending is not handed out.
            if (mError != 0)
                return Got::kError;
            if (mBegin == mEnd)
                return Got::kEnd;
            // A last line without a line end.
            const char* start = mBuffer.data() + mBegin;
            const std::size_t length = mEnd - mBegin;
            mBegin = mEnd;
            return Whole(start, length, line);
        }
        scanned = mBegin + scannedFromBegin;
    }
}

// Repeats until the whole text is taken, since write may accept just a part. Returns 0 or the
// error number.
int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = ::write(fd, text.data(), text.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return errno;
        // A write that takes nothing and reports nothing would repeat forever.
        if (wrote == 0)
            return EIO;
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return 0;
}

Output::Output(int outFd, int errFd, bool eachLine) : mOutFd(outFd), mErrFd(errFd), mEachLine(eachLine) {
    // EndLine flushes from one block on, so the second block leaves room for the line that crosses
    // that mark.
    mText.reserve(kBlockSize * 2);
}

// The result is lost here, so callers that need to know of a write failure flush before the object
// goes.
Output::~Output() { Flush(); }

void Output::EndLine() {
    mText += '\n';
    if (mEachLine || mText.size() >= kBlockSize)
        Flush();
}

void Output::Error(std::string_view message) {
    mErrors += "tavro: error: ";
    mErrors += message;
    mErrors += '\n';
    // Flushing for the errors' sake writes pending results as well, and ahead of them.
    if (mEachLine || mErrors.size() >= kBlockSize)
        Flush();
}

bool Output::Flush() {
    // The first write error is kept and stops further writes of results; later text is dropped,
    // while messages still go to standard error.
    if (!mText.empty() && mWriteError == 0)
        mWriteError = WriteAll(mOutFd, mText);
    mText.clear();
    // Nothing is left to tell of a failed write to standard error.
    if (!mErrors.empty())
        static_cast<void>(WriteAll(mErrFd, mErrors));
    mErrors.clear();
    return mWriteError == 0;
}

} // namespace tavro::cli
