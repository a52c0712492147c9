#include "platform/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/errors.h"

namespace skrivolt {

namespace {

// Whether `path` can be replaced, so that a lock means something: a regular
// file, or nothing yet.
bool Replaceable(const std::string& path) {
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0) return errno == ENOENT;
    return S_ISREG(found.st_mode);
}

bool SameFile(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

std::string TFileLock::LockPathOf(const std::string& path) {
    const std::filesystem::path target(ResolveSymlinks(path));
    return (target.parent_path() / ("." + target.filename().string() + ".lock")).string();
}

TFileLock::TFileLock(const std::string& path) {
    // The path as given: a link such as /dev/stdout names a pipe only as the system resolves it.
    if (!Replaceable(path)) return;
    const std::string lockPath = LockPathOf(path);
    // The writer before may let go (and remove the file) between our open and
    // our lock; then the lock is on a file nobody else will find: try again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            const int error = errno;
            // No folder, or one that takes no new file: the write itself says why it fails.
            if (error == EACCES || error == EROFS || error == EPERM || error == ENOENT ||
                error == ENOTDIR) {
                return;
            }
            throw IOError::FromErrno(error, lockPath);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) throw Error(LockedMessage(path));
            throw IOError::FromErrno(error, lockPath);
        }
        if (SameFile(fd, lockPath)) {
            handle_ = fd;
            lockPath_ = lockPath;
            return;
        }
        ::close(fd);
    }
    throw Error(LockedMessage(path));
}

TFileLock::~TFileLock() {
    if (handle_ == kNoFile) return;
    // Removed while still locked, so that no writer locks a file on its way out.
    ::unlink(lockPath_.c_str());
    ::close(handle_);
}

}  // namespace skrivolt
