#include "platform/bytefile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "platform/errors.h"
#include "platform/oscalls.h"

namespace skrivolt {

namespace fs = std::filesystem;

ByteFile::~ByteFile() {
    CloseQuietly();
}

void ByteFile::Fail() const {
    throw IOError::FromErrno(errno, path_);
}

void ByteFile::OpenRead(const std::string& path) {
    path_ = path;
    fd_ = Os().open(path.c_str(), O_RDONLY, 0);
    if (fd_ < 0) Fail();
    struct stat st {};
    if (Os().fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        CloseQuietly();
        errno = EISDIR;
        Fail();
    }
}

int ByteFile::TryCreateExclusive(const std::string& path, unsigned mode) {
    path_ = path;
    fd_ = Os().open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, static_cast<mode_t>(mode));
    return fd_ < 0 ? errno : 0;
}

std::size_t ByteFile::BlockRead(void* buffer, std::size_t count) {
    for (;;) {
        ssize_t n = Os().read(fd_, buffer, count);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) Fail();
    }
}

std::size_t ByteFile::BlockWrite(const void* buffer, std::size_t count) {
    for (;;) {
        ssize_t n = Os().write(fd_, buffer, count);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) Fail();
    }
}

void ByteFile::Seek(int64_t position) {
    if (Os().lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) Fail();
}

int64_t ByteFile::Position() {
    off_t position = Os().lseek(fd_, 0, SEEK_CUR);
    if (position < 0) Fail();
    return position;
}

int64_t ByteFile::Size() {
    struct stat st {};
    if (Os().fstat(fd_, &st) != 0) Fail();
    return st.st_size;
}

bool ByteFile::Eof() {
    return Position() >= Size();
}

void ByteFile::SetMode(unsigned mode) {
    if (Os().fchmod(fd_, static_cast<mode_t>(mode)) != 0) Fail();
}

void ByteFile::Sync() {
    if (Os().fsync(fd_) != 0) Fail();
}

void ByteFile::Close() {
    int fd = fd_;
    fd_ = -1;
    // POSIX leaves the descriptor closed even when close() reports an error.
    if (Os().close(fd) != 0) Fail();
}

void ByteFile::CloseQuietly() noexcept {
    if (fd_ < 0) return;
    int saved = errno;
    Os().close(fd_);
    fd_ = -1;
    errno = saved;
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

static std::string TempNameBeside(const std::string& target) {
    static std::mt19937 random{std::random_device{}()};
    fs::path path(target);
    std::string suffix = std::to_string(random() % 1000000);
    return (path.parent_path() / ("." + path.filename().string() + "." + suffix + ".tmp")).string();
}

ReplacementFile::ReplacementFile(const std::string& target) : target_(ResolveSymlinks(target)) {
    unsigned mode = 0666;
    bool exists = false;
    CheckTargetWritable(mode, exists);
    for (int attempt = 0;; ++attempt) {
        tempPath_ = TempNameBeside(target_);
        int err = file_.TryCreateExclusive(tempPath_, mode);
        if (err == 0) break;
        if (err != EEXIST || attempt >= 100) {
            tempPath_.clear();
            // The folder and its rights, not the temporary name, decide the message.
            throw IOError::FromErrno(err == EEXIST ? EACCES : err, target_);
        }
    }
    if (!exists) return;
    try {
        file_.SetMode(mode);
    } catch (...) {
        // A throwing constructor runs no destructor: clean up here.
        Discard();
        throw;
    }
}

void ReplacementFile::Discard() noexcept {
    file_.CloseQuietly();
    if (!tempPath_.empty()) Os().unlink(tempPath_.c_str());
    tempPath_.clear();
}

void ReplacementFile::CheckTargetWritable(unsigned& mode, bool& exists) {
    int fd = Os().open(target_.c_str(), O_WRONLY, 0);
    if (fd < 0) {
        if (errno == ENOENT) return;
        throw IOError::FromErrno(errno, target_);
    }
    exists = true;
    struct stat st {};
    int statResult = Os().fstat(fd, &st);
    int statErrno = errno;
    if (Os().close(fd) != 0) throw IOError::FromErrno(errno, target_);
    if (statResult != 0) throw IOError::FromErrno(statErrno, target_);
    mode = st.st_mode & 07777;
}

void ReplacementFile::Commit() {
    file_.Sync();
    file_.Close();
    if (Os().rename(tempPath_.c_str(), target_.c_str()) != 0) {
        throw IOError::FromErrno(errno, target_);
    }
    committed_ = true;
}

ReplacementFile::~ReplacementFile() {
    if (!committed_) Discard();
}

}  // namespace skrivolt
