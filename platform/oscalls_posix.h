#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace skrivolt {

// The POSIX calls the byte file makes, in one place so that tests can make any
// of them fail. Each returns what its POSIX namesake returns and sets errno.
struct OsCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, void* buf, size_t count)> read;
    std::function<ssize_t(int fd, const void* buf, size_t count)> write;
    std::function<off_t(int fd, off_t offset, int whence)> lseek;
    std::function<int(int fd, struct stat* st)> fstat;
    std::function<int(int fd, mode_t mode)> fchmod;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
    // F_GETFL and F_SETFL only: the file status flags.
    std::function<int(int fd, int cmd, int arg)> fcntl;
    std::function<int(int fd, uid_t owner, gid_t group)> fchown;
    std::function<int(int fd, off_t length)> ftruncate;
};

// The calls of the real operating system.
OsCalls RealOsCalls();

// The calls in use. Tests assign to it and restore RealOsCalls() afterwards.
OsCalls& Os();

}  // namespace skrivolt
