// The temporary file of a write and its rename over the target. Every system
// call is checked; errno is kept in the Error so that a caller can tell a full
// disk from a missing directory. Nothing here removes a file it did not create.

#include "Timecode/private/LtcOutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

namespace tavro::timecode::ltc {

namespace {

constexpr const char* kPartialMark = ".tavro-partial-";
constexpr int kRandomLength = 6;
constexpr int kCreateAttempts = 100;
// As the kernel follows links: a chain longer than this is a loop.
constexpr int kLongestLinkChain = 40;

Error FileError(const std::string& path, std::string message, int errorNumber) {
    return Error{ErrorCode::kAudioFile, "'" + path + "' " + message, path, errorNumber};
}

Error CallFailed(const std::string& what, const std::string& path, int errorNumber) {
    return Error{ErrorCode::kAudioFile, "cannot " + what + " '" + path + "': " + std::strerror(errorNumber), path,
                 errorNumber};
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that `path` names once its symbolic links are followed; a link to a file that does not
// exist yet names that file, which the write then creates.
Result<std::string> FollowLinks(const std::string& path) {
    std::string target = path;
    for (int depth = 0; depth <= kLongestLinkChain; ++depth) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0) {
            if (errno == ENOENT)
                return target;
            return CallFailed("look up", path, errno);
        }
        if (!S_ISLNK(status.st_mode))
            return target;
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0)
            return CallFailed("read the link", path, errno);
        if (static_cast<std::size_t>(length) >= link.size())
            return CallFailed("read the link", path, ENAMETOOLONG);
        const std::string to(link.data(), static_cast<std::size_t>(length));
        target = to.front() == '/' ? to : DirectoryOf(target) + "/" + to;
    }
    return CallFailed("follow the links of", path, ELOOP);
}

std::string RandomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::string suffix;
    for (int i = 0; i < kRandomLength; ++i)
        suffix += kLetters[source() % (sizeof kLetters - 1)];
    return suffix;
}

} // namespace

Result<ReplacingFile> ReplacingFile::Create(const std::string& path, bool overwrite) {
    Result<std::string> target = FollowLinks(path);
    if (!target)
        return target.error();
    const std::string name = NameOf(*target);
    if (name.empty() || name == "." || name == "..")
        return FileError(path, "names a directory, not a file", EISDIR);
    struct stat old {};
    const bool exists = ::stat(target->c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return FileError(path, "is a directory", EISDIR);
        if (!S_ISREG(old.st_mode))
            return FileError(path, "is not a regular file (a device, FIFO or socket), which is never replaced", 0);
        if (!overwrite)
            return FileError(path, "already exists; it is replaced only when asked", EEXIST);
    }

    // The temporary's name keeps within a file name's longest, cutting the target's name if need be.
    const std::size_t room = NAME_MAX - std::strlen(kPartialMark) - kRandomLength;
    const std::string stem = DirectoryOf(*target) + "/" + name.substr(0, room) + kPartialMark;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = stem + RandomSuffix();
        // 0666 as any new file, so that the umask decides a new file's permissions.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt + 1 == kCreateAttempts))
            return CallFailed("create a file beside", path, errno);
    }
    ReplacingFile file(path, *target, temporary, fd, overwrite);
    if (exists) {
        // The owner can be kept only by a privileged process; the permissions always are.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // The group alone may still be ours to give.
            static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), old.st_gid));
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return CallFailed("keep the permissions of", path, errno);
    }
    return file;
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
        : mPath(std::move(other.mPath)),
          mTarget(std::move(other.mTarget)),
          mTemporary(std::exchange(other.mTemporary, {})),
          mFd(std::exchange(other.mFd, -1)),
          mOverwrite(other.mOverwrite) {}

ReplacingFile::~ReplacingFile() {
    if (mFd >= 0)
        ::close(mFd);
    if (!mTemporary.empty())
        ::unlink(mTemporary.c_str());
}

Error ReplacingFile::SystemError(const std::string& what, int errorNumber) const {
    return CallFailed(what, mPath, errorNumber);
}

Status ReplacingFile::Flush() {
    if (::fsync(mFd) != 0)
        return SystemError("write", errno);
    const int fd = std::exchange(mFd, -1);
    if (::close(fd) != 0)
        return SystemError("write", errno);
    return {};
}

Status ReplacingFile::Commit() {
    if (!mOverwrite) {
        // A file that appeared at the target while this one was written is not replaced either.
        if (::renameat2(AT_FDCWD, mTemporary.c_str(), AT_FDCWD, mTarget.c_str(), RENAME_NOREPLACE) == 0) {
            mTemporary.clear();
        } else if (errno == EEXIST) {
            return FileError(mPath, "already exists; it is replaced only when asked", EEXIST);
        } else if (errno != EINVAL && errno != ENOSYS) {
            return SystemError("create", errno);
        } else if (struct stat status{}; ::lstat(mTarget.c_str(), &status) == 0) {
            // A file system that cannot rename without replacing: checked once more just before.
            return FileError(mPath, "already exists; it is replaced only when asked", EEXIST);
        }
    }
    if (!mTemporary.empty() && ::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
        return SystemError("replace", errno);
    mTemporary.clear();
    // The rename lasts through a power cut only once the directory is on disk too; a directory that
    // cannot be synced (some network file systems) still holds the complete file.
    const int directory = ::open(DirectoryOf(mTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        static_cast<void>(::fsync(directory));
        ::close(directory);
    }
    return {};
}

} // namespace tavro::timecode::ltc
