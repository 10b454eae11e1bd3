#include "LineIO.h"

#include <cstring>

namespace tavro::cli {

namespace {
constexpr std::size_t kBlockSize = 1 << 16;
}

LineReader::LineReader(std::FILE* inFile) : mFile(inFile), mBuffer(kBlockSize) {}

bool LineReader::Refill() {
    if (mAtEnd)
        return false;
    // Keep the unfinished line, moved to the front; grow only when it fills
    // the whole buffer.
    const std::size_t pending = mEnd - mBegin;
    std::memmove(mBuffer.data(), mBuffer.data() + mBegin, pending);
    mBegin = 0;
    mEnd = pending;
    if (mEnd == mBuffer.size())
        mBuffer.resize(mBuffer.size() * 2);
    const std::size_t got = std::fread(mBuffer.data() + mEnd, 1, mBuffer.size() - mEnd, mFile);
    mEnd += got;
    if (got == 0)
        mAtEnd = true;
    return got != 0;
}

bool LineReader::Next(std::string_view& outLine) {
    std::size_t scanned = mBegin;
    for (;;) {
        const void* newline = std::memchr(mBuffer.data() + scanned, '\n', mEnd - scanned);
        if (newline != nullptr) {
            const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(newline) - mBuffer.data());
            std::size_t length = end - mBegin;
            if (length > 0 && mBuffer[end - 1] == '\r')
                --length;
            outLine = std::string_view(mBuffer.data() + mBegin, length);
            mBegin = end + 1;
            return true;
        }
        const std::size_t scannedFromBegin = mEnd - mBegin;
        if (!Refill()) {
            if (mBegin == mEnd)
                return false;
            // A last line without a line end.
            std::size_t length = mEnd - mBegin;
            if (mBuffer[mEnd - 1] == '\r')
                --length;
            outLine = std::string_view(mBuffer.data() + mBegin, length);
            mBegin = mEnd;
            return true;
        }
        scanned = mBegin + scannedFromBegin;
    }
}

void OutputBuffer::Flush() {
    if (!mText.empty())
        std::fwrite(mText.data(), 1, mText.size(), mFile);
    mText.clear();
    std::fflush(mFile);
}

} // namespace tavro::cli
