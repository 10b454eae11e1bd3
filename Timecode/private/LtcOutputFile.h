#pragma once

// A file written beside the one it replaces and renamed over it only when it
// is complete, as careful tools write: the old file stays intact until the new
// one is on disk, and a failure removes only what this write created.

#include <string>
#include <utility>

#include "Timecode/Result.h"

namespace tavro::timecode::ltc {

class ReplacingFile {
public:
    // Opens "<name>.tavro-partial-XXXXXX" in the directory of the file `path` names (through any
    // symbolic links). Refuses a directory (EISDIR), anything else that is not a regular file, and an
    // existing file unless `overwrite` (EEXIST).
    static Result<ReplacingFile> Create(const std::string& path, bool overwrite);

    ReplacingFile(ReplacingFile&& other) noexcept;
    ReplacingFile& operator=(ReplacingFile&&) = delete;
    // Closes and removes the temporary file unless it was committed.
    ~ReplacingFile();

    int Descriptor() const { return mFd; }

    // Flushes the temporary file to disk and closes it; afterwards only Commit or the destructor.
    Status Flush();
    // Renames the flushed temporary file over the target; without `overwrite`, refuses a target that
    // appeared in the meantime (EEXIST).
    Status Commit();

    // An Error for the system call `what` that failed with `errorNumber`, naming the target.
    Error SystemError(const std::string& what, int errorNumber) const;

private:
    ReplacingFile(std::string path, std::string target, std::string temporary, int fd, bool overwrite)
            : mPath(std::move(path)),
              mTarget(std::move(target)),
              mTemporary(std::move(temporary)),
              mFd(fd),
              mOverwrite(overwrite) {}

    std::string mPath;      // as the caller named it, for messages
    std::string mTarget;    // the file that is replaced: mPath with its links resolved
    std::string mTemporary; // empty once renamed or removed
    int mFd = -1;
    bool mOverwrite = false;
};

} // namespace tavro::timecode::ltc
