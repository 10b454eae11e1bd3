// Lists on files: read whole with every read checked, written through the
// replacing file that LTC writes through (its errors, which name audio files,
// are given the code of files in general).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Timecode/Edl.h"
#include "Timecode/private/LtcOutputFile.h"

namespace tavro::timecode {

namespace {

// Errors with any other code pass through unchanged.
Error FileError(Error error) {
    if (error.code == ErrorCode::kAudioFile)
        error.code = ErrorCode::kFile;
    return error;
}

Error CallFailed(const char* what, const std::string& path, int errorNumber) {
    return Error{ErrorCode::kFile, std::string("cannot ") + what + " '" + path + "': " + std::strerror(errorNumber),
                 path, errorNumber};
}

// Closes the descriptor on every way out of ReadWhole. It cannot be copied, since two owners would
// close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : mFd(fd) {}
    ~Descriptor() {
        if (mFd >= 0)
            ::close(mFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return mFd; }

private:
    int mFd;
};

Result<std::string> ReadWhole(const std::string& path) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return CallFailed("read", path, errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return CallFailed("read", path, errno);
    // Opening a directory for reading can succeed, so it is refused here with the error number a
    // read would give.
    if (S_ISDIR(status.st_mode))
        return CallFailed("read", path, EISDIR);
    std::string bytes;
    char block[1 << 16];
    while (true) {
        // A read may return fewer bytes than asked for; only a count of 0 is the end of the file.
        const ssize_t count = ::read(file.Get(), block, sizeof block);
        if (count < 0) {
            // A signal came before any byte was read: nothing is lost by trying again.
            if (errno == EINTR)
                continue;
            return CallFailed("read", path, errno);
        }
        if (count == 0)
            return bytes;
        bytes.append(block, static_cast<std::size_t>(count));
    }
}

} // namespace

Result<Edl> ReadEdlFile(const std::string& path, const EdlReadSettings& settings) {
    const Result<std::string> bytes = ReadWhole(path);
    if (!bytes)
        return bytes.error();
    return ReadEdl(*bytes, settings);
}

Status WriteEdlFile(const std::string& path, const Edl& list, bool overwrite) {
    // The text is made before the output is created, so a list that cannot be written does not get
    // as far as the file.
    const Result<std::string> bytes = WriteEdl(list);
    if (!bytes)
        return bytes.error();
    Result<ltc::ReplacingFile> out = ltc::ReplacingFile::Create(path, overwrite);
    if (!out)
        return FileError(out.error());
    // A write may take only part of the bytes, so the next one starts after those taken.
    for (std::size_t done = 0; done < bytes->size();) {
        const ssize_t count = ::write(out->Descriptor(), bytes->data() + done, bytes->size() - done);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return FileError(out->SystemError("write", errno));
        }
        done += static_cast<std::size_t>(count);
    }
    if (const Status flushed = out.value().Flush(); !flushed)
        return FileError(flushed.error());
    // Commit comes last, after every byte is written and the flush has succeeded; each failure
    // before it returns without committing.
    if (const Status committed = out.value().Commit(); !committed)
        return FileError(committed.error());
    return {};
}

} // namespace tavro::timecode
