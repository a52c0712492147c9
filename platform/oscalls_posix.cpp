#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/oscalls.h"

namespace skrivolt {

namespace fs = std::filesystem;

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
    calls.fcntl = [](int fd, int cmd, int arg) { return ::fcntl(fd, cmd, arg); };
    calls.fchown = [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); };
    calls.ftruncate = [](int fd, off_t length) { return ::ftruncate(fd, length); };
    return calls;
}

OsCalls& Os() {
    static OsCalls calls = RealOsCalls();
    return calls;
}

std::string ResolveSymlinks(const std::string& path) {
    fs::path current(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(current, ec))) break;
        fs::path next = fs::read_symlink(current, ec);
        if (ec) break;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current.string();
}

namespace {

std::string Quoted(const std::string& text) {
    return "„" + text + "“";
}

std::string NotARegularFile(const std::string& path, mode_t mode) {
    std::string kind;
    if (S_ISFIFO(mode)) kind = "eine benannte Pipe (FIFO)";
    if (S_ISCHR(mode)) kind = "ein zeichenorientiertes Gerät";
    if (S_ISBLK(mode)) kind = "ein blockorientiertes Gerät";
    if (S_ISSOCK(mode)) kind = "ein Socket";
    std::string message = Quoted(path) + " ist keine gewöhnliche Datei";
    return kind.empty() ? message : message + ", sondern " + kind;
}

std::string IsAFolder(const std::string& path) {
    return Quoted(path) + " ist ein Ordner, keine Datei";
}

// Not a regular file, nor one of the special files written in place.
const char* const kOutputRefusal =
    "; geschrieben wird nur in gewöhnliche Dateien, zeichenorientierte Geräte und benannte "
    "Pipes";

// Throws the refusal for a special file at `path` that could not be opened
// (a socket, a device without a driver, a FIFO nobody reads); returns for
// anything else, leaving errno as it was. `refusal` follows the description.
void RefuseIfSpecial(const std::string& path, const std::string& refusal) {
    const int err = errno;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        if (S_ISFIFO(st.st_mode) && !refusal.empty()) {
            throw Error(Quoted(path) + " ist eine benannte Pipe (FIFO), aus der niemand liest");
        }
        throw Error(NotARegularFile(path, st.st_mode) + refusal);
    }
    errno = err;
}

// The descriptor was opened without blocking only so that the open itself
// cannot hang; reads and writes should wait as usual.
bool ClearNonBlocking(int fd) {
    const int flags = Os().fcntl(fd, F_GETFL, 0);
    return flags >= 0 && Os().fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Closes `fd` and throws the error that ended its use.
[[noreturn]] void CloseAndThrow(int fd, const Error& error) {
    sys::CloseQuietly(fd);
    throw error;
}

bool KeepOwner(const sys::TTarget& old, int replacement, const std::string& path) {
    if (old.Owner == geteuid() && old.Group == getegid()) return true;
    if (Os().fchown(replacement, old.Owner, old.Group) == 0) return true;
    // Only root may give a file away, and only to a group of ours.
    if (errno == EPERM || errno == EINVAL) return false;
    throw sys::ErrorFor(errno, path);
}

bool CopyExtendedAttributes(int from, int to) {
    std::vector<char> names(1024);
    ssize_t length = 0;
    for (;;) {
        length = ::flistxattr(from, names.data(), names.size());
        if (length >= 0) break;
        // A file system without them has nothing to keep.
        if (errno == ENOTSUP) return true;
        if (errno != ERANGE) return false;
        const ssize_t needed = ::flistxattr(from, nullptr, 0);
        if (needed < 0) return false;
        names.resize(static_cast<std::size_t>(needed) + 1);
    }
    std::vector<char> value;
    for (ssize_t at = 0; at < length;) {
        const char* name = names.data() + at;
        at += static_cast<ssize_t>(std::strlen(name)) + 1;
        ssize_t size = ::fgetxattr(from, name, nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<std::size_t>(size) + 1);
        size = ::fgetxattr(from, name, value.data(), value.size());
        if (size < 0) return false;
        if (::fsetxattr(to, name, value.data(), static_cast<std::size_t>(size), 0) == 0) continue;
        // One the system gave the new file already (a security label) need not be set.
        std::vector<char> given(static_cast<std::size_t>(size) + 1);
        const ssize_t givenSize = ::fgetxattr(to, name, given.data(), given.size());
        if (givenSize != size || !std::equal(value.begin(), value.begin() + size, given.begin())) {
            return false;
        }
    }
    return true;
}

}  // namespace

namespace sys {

int LastError() {
    return errno;
}

IOError ErrorFor(int err, const std::string& path, const std::string& detail) {
    return detail.empty() ? IOError::FromErrno(err, path) : IOError::WithDetail(err, path, detail);
}

bool IsAlreadyThere(int err) {
    return err == EEXIST;
}

int AccessDeniedCode() {
    return EACCES;
}

bool IsAccessDenied(int err) {
    return err == EACCES || err == EPERM;
}

bool IsWriteRefusal(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

TFileHandle OpenForReading(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer, possibly for ever.
    const int fd = Os().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0) {
        if (errno == ENXIO || errno == ENODEV) RefuseIfSpecial(path, "");
        throw ErrorFor(errno, path);
    }
    struct stat st {};
    if (Os().fstat(fd, &st) != 0) CloseAndThrow(fd, ErrorFor(errno, path));
    if (S_ISDIR(st.st_mode)) CloseAndThrow(fd, Error(IsAFolder(path)));
    if (!S_ISREG(st.st_mode)) CloseAndThrow(fd, Error(NotARegularFile(path, st.st_mode)));
    if (!ClearNonBlocking(fd)) CloseAndThrow(fd, ErrorFor(errno, path));
    return fd;
}

TFileHandle CreateNew(const std::string& path, unsigned mode) {
    const int fd = Os().open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, static_cast<mode_t>(mode));
    return fd < 0 ? kNoFile : fd;
}

bool Read(TFileHandle file, void* buffer, std::size_t count, std::size_t& done) {
    for (;;) {
        const ssize_t n = Os().read(file, buffer, count);
        if (n >= 0) {
            done = static_cast<std::size_t>(n);
            return true;
        }
        if (errno != EINTR) return false;
    }
}

bool Write(TFileHandle file, const void* buffer, std::size_t count, std::size_t& done) {
    for (;;) {
        const ssize_t n = Os().write(file, buffer, count);
        if (n >= 0) {
            done = static_cast<std::size_t>(n);
            return true;
        }
        if (errno != EINTR) return false;
    }
}

bool Seek(TFileHandle file, int64_t position) {
    return Os().lseek(file, static_cast<off_t>(position), SEEK_SET) >= 0;
}

bool Size(TFileHandle file, int64_t& size) {
    struct stat st {};
    if (Os().fstat(file, &st) != 0) return false;
    size = st.st_size;
    return true;
}

bool Sync(TFileHandle file) {
    return Os().fsync(file) == 0;
}

bool Truncate(TFileHandle file, int64_t length) {
    return Os().ftruncate(file, static_cast<off_t>(length)) == 0;
}

bool Close(TFileHandle file) {
    // POSIX leaves the descriptor closed even when close() reports an error.
    return Os().close(file) == 0;
}

void CloseQuietly(TFileHandle file) noexcept {
    const int saved = errno;
    Os().close(file);
    errno = saved;
}

void RemoveQuietly(const std::string& path) noexcept {
    Os().unlink(path.c_str());
}

bool MoveOver(const std::string& from, const std::string& to, bool /*toExists*/) {
    return Os().rename(from.c_str(), to.c_str()) == 0;
}

std::string TempFolder() {
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    return error ? std::string("/tmp") : folder.string();
}

TTarget OpenTarget(const std::string& given, const std::string& target) {
    TTarget found;
    // The path as given: a link to a device or to /proc/self/fd/1 is opened as
    // the system resolves it. O_NONBLOCK keeps a FIFO without reader from hanging.
    const int fd = Os().open(given.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return found;
        if (err == EISDIR) throw Error(IsAFolder(given));
        if (err == ENXIO || err == ENODEV) RefuseIfSpecial(given, kOutputRefusal);
        if (IsWriteRefusal(err)) {
            throw ErrorFor(err, target,
                           "die Datei " + Quoted(given) + " darf nicht geschrieben werden");
        }
        throw ErrorFor(err, target);
    }
    struct stat st {};
    if (Os().fstat(fd, &st) != 0) CloseAndThrow(fd, ErrorFor(errno, target));
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        CloseAndThrow(fd, Error(NotARegularFile(given, st.st_mode) + kOutputRefusal));
    }
    found.Handle = fd;
    found.Exists = true;
    found.Regular = S_ISREG(st.st_mode);
    found.Links = st.st_nlink;
    found.Mode = st.st_mode & 07777;
    found.Owner = st.st_uid;
    found.Group = st.st_gid;
    return found;
}

bool ReadyForInPlace(TFileHandle& file, const std::string& /*target*/, bool /*regular*/) {
    return ClearNonBlocking(file);
}

bool KeepAttributes(const TTarget& old, TFileHandle replacement, const std::string& path) {
    // The new file must not change hands or lose what the old one carried.
    if (!KeepOwner(old, replacement, path)) return false;
    if (Os().fchmod(replacement, static_cast<mode_t>(old.Mode)) != 0) throw ErrorFor(errno, path);
    // After the mode, which would otherwise rewrite the ACL's mask.
    return CopyExtendedAttributes(old.Handle, replacement);
}

}  // namespace sys

}  // namespace skrivolt
