/*
 * Forwards a table of file calls to POSIX one to one and keeps a single shared copy for the
 * process. Results and errno pass through unchanged, so retrying after EINTR is left to callers
 * such as sys::Read.
 */
#include "platform/oscalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace skrivolt {

OsCalls RealOsCalls() {
    OsCalls calls;
    calls.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
    calls.read = [](int fd, void* buf, size_t count) { return ::read(fd, buf, count); };
    calls.write = [](int fd, const void* buf, size_t count) { return ::write(fd, buf, count); };
    calls.lseek = [](int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); };
    calls.fstat = [](int fd, struct stat* st) { return ::fstat(fd, st); };
    calls.fchmod = [](int fd, mode_t mode) { return ::fchmod(fd, mode); };
    calls.fsync = [](int fd) { return ::fsync(fd); };
    calls.close = [](int fd) { return ::close(fd); };
    calls.rename = [](const char* from, const char* to) { return ::rename(from, to); };
    calls.unlink = [](const char* path) { return ::unlink(path); };
    // The variadic argument is fixed to int: enough for F_GETFL and F_SETFL, but not for commands
    // that take a pointer, such as F_SETLK.
    calls.fcntl = [](int fd, int cmd, int arg) { return ::fcntl(fd, cmd, arg); };
    calls.fchown = [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); };
    calls.ftruncate = [](int fd, off_t length) { return ::ftruncate(fd, length); };
    return calls;
}

OsCalls& Os() {
    // Built at the first call; the reference lets a replaced entry act on all later calls until it
    // is put back.
    static OsCalls calls = RealOsCalls();
    return calls;
}

}  // namespace skrivolt
