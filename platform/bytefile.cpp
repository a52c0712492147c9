#include "platform/bytefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/errors.h"
#include "platform/oscalls.h"
#include "platform/tempfiles.h"
#include "platform/unfinished.h"

namespace skrivolt {

namespace fs = std::filesystem;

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

bool IsRefusal(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

std::string FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

std::string TempFolder() {
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    return error ? std::string("/tmp") : folder.string();
}

// Not a regular file, nor one of the special files written in place.
const char* const kOutputRefusal =
    "; geschrieben wird nur in gewöhnliche Dateien, zeichenorientierte Geräte und benannte "
    "Pipes";

constexpr std::size_t kCopyBlock = 1 << 16;

}  // namespace

ByteFile::~ByteFile() {
    CloseQuietly();
}

void ByteFile::Fail() const {
    throw IOError::FromErrno(errno, path_);
}

void ByteFile::OpenRead(const std::string& path) {
    path_ = path;
    // Without O_NONBLOCK, opening a FIFO waits for a writer, possibly for ever.
    fd_ = Os().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
    if (fd_ < 0) {
        if (errno == ENXIO || errno == ENODEV) RefuseIfSpecial(path, "");
        Fail();
    }
    struct stat st {};
    if (Os().fstat(fd_, &st) != 0) {
        CloseQuietly();
        Fail();
    }
    if (S_ISDIR(st.st_mode)) {
        CloseQuietly();
        throw Error(IsAFolder(path));
    }
    if (!S_ISREG(st.st_mode)) {
        CloseQuietly();
        throw Error(NotARegularFile(path, st.st_mode));
    }
    if (!ClearNonBlocking(fd_)) {
        CloseQuietly();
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

static std::string TempName(const std::string& folder, const std::string& name) {
    static std::mt19937 random{std::random_device{}()};
    const std::string suffix = std::to_string(random() % 1000000);
    return (fs::path(folder) / (name + "." + suffix + ".tmp")).string();
}

// What opening the target for writing found.
struct ReplacementFile::TTarget {
    bool Exists = false;
    bool Regular = false;
    nlink_t Links = 0;
    unsigned Mode = 0666;
    uid_t Owner = 0;
    gid_t Group = 0;
};

ReplacementFile::ReplacementFile(const std::string& target)
    : given_(target), target_(ResolveSymlinks(target)) {
    const TTarget found = OpenTarget();
    try {
        if (found.Exists && (!found.Regular || found.Links > 1)) {
            StartInPlace(found.Regular, found.Regular);
        } else {
            StartReplacement(found);
        }
    } catch (...) {
        // A throwing constructor runs no destructor: clean up here.
        Discard();
        throw;
    }
}

ReplacementFile::TTarget ReplacementFile::OpenTarget() {
    TTarget found;
    // The path as given: a link to a device or to /proc/self/fd/1 is opened as
    // the system resolves it. O_NONBLOCK keeps a FIFO without reader from hanging.
    const int fd = Os().open(given_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return found;
        if (err == EISDIR) throw Error(IsAFolder(given_));
        if (err == ENXIO || err == ENODEV) RefuseIfSpecial(given_, kOutputRefusal);
        if (IsRefusal(err)) {
            throw IOError::WithDetail(
                err, target_, "die Datei " + Quoted(given_) + " darf nicht geschrieben werden");
        }
        throw IOError::FromErrno(err, target_);
    }
    inPlaceTarget_.fd_ = fd;
    inPlaceTarget_.path_ = target_;
    found.Exists = true;
    struct stat st {};
    if (Os().fstat(fd, &st) != 0) {
        inPlaceTarget_.CloseQuietly();
        inPlaceTarget_.Fail();
    }
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        inPlaceTarget_.CloseQuietly();
        throw Error(NotARegularFile(given_, st.st_mode) + kOutputRefusal);
    }
    found.Regular = S_ISREG(st.st_mode);
    found.Links = st.st_nlink;
    found.Mode = st.st_mode & 07777;
    found.Owner = st.st_uid;
    found.Group = st.st_gid;
    return found;
}

int ReplacementFile::CreateTemp(const std::string& folder, const std::string& name, unsigned mode) {
    for (int attempt = 0;; ++attempt) {
        const std::string candidate = TempName(folder, name);
        int err = 0;
        tempSlot_ = CreateRememberedTempFile(candidate, [&] {
            err = file_.TryCreateExclusive(candidate, mode);
            return err == 0;
        });
        if (err == 0) {
            tempPath_ = candidate;
            return 0;
        }
        // The folder and its rights, not the temporary name, decide the outcome.
        if (err != EEXIST || attempt >= 100) return err == EEXIST ? EACCES : err;
    }
}

void ReplacementFile::StartReplacement(const TTarget& target) {
    const std::string name = "." + fs::path(target_).filename().string();
    const int err = CreateTemp(FolderOf(target_), name, target.Mode);
    if (err != 0) {
        // The folder refuses a new file, the file itself can be written: in place.
        if (target.Exists && (err == EACCES || err == EPERM)) return StartInPlace(true, false);
        inPlaceTarget_.CloseQuietly();
        if (IsRefusal(err)) {
            throw IOError::WithDetail(
                err, target_,
                "im Ordner " + Quoted(FolderOf(target_)) + " darf keine Datei angelegt werden");
        }
        throw IOError::FromErrno(err, target_);
    }
    if (!target.Exists) return;
    // The new file must not change hands or lose what the old one carried;
    // where it would, the old file is written in place instead.
    if (!KeepOwner(target)) return WriteInPlaceAfterAll();
    file_.SetMode(target.Mode);
    // After the mode, which would otherwise rewrite the ACL's mask.
    if (!CopyExtendedAttributes(inPlaceTarget_.fd_, file_.fd_)) return WriteInPlaceAfterAll();
    inPlaceTarget_.Close();
}

bool ReplacementFile::KeepOwner(const TTarget& target) {
    if (target.Owner == geteuid() && target.Group == getegid()) return true;
    if (Os().fchown(file_.fd_, target.Owner, target.Group) == 0) return true;
    // Only root may give a file away, and only to a group of ours.
    if (errno == EPERM || errno == EINVAL) return false;
    file_.Fail();
}

bool ReplacementFile::CopyExtendedAttributes(int from, int to) {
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

void ReplacementFile::WriteInPlaceAfterAll() {
    file_.CloseQuietly();
    Os().unlink(tempPath_.c_str());
    ForgetTempFile(tempSlot_);
    tempSlot_ = -1;
    tempPath_.clear();
    StartInPlace(true, true);
}

void ReplacementFile::StartInPlace(bool regular, bool besideFirst) {
    inPlace_ = true;
    inPlaceRegular_ = regular;
    if (!ClearNonBlocking(inPlaceTarget_.fd_)) inPlaceTarget_.Fail();
    const std::string name = fs::path(target_).filename().string();
    // Beside the target the bytes wait on the target's own disk, and a failed
    // copy leaves them in plain sight; devices and refusing folders use the
    // system's temporary folder.
    if (besideFirst && CreateTemp(FolderOf(target_), "." + name, 0600) == 0) return;
    const std::string folder = TempFolder();
    const int err = CreateTemp(folder, "skrivolt-" + name, 0600);
    if (err != 0) {
        throw IOError::WithDetail(err, folder + "/",
                                  "keine Zwischendatei im Ordner " + Quoted(folder) + " möglich");
    }
}

void ReplacementFile::Discard() noexcept {
    file_.CloseQuietly();
    inPlaceTarget_.CloseQuietly();
    if (!tempPath_.empty()) Os().unlink(tempPath_.c_str());
    ForgetTempFile(tempSlot_);
    tempSlot_ = -1;
    tempPath_.clear();
}

void ReplacementFile::Commit() {
    if (inPlace_) {
        CommitInPlace();
    } else {
        file_.Sync();
        file_.Close();
        if (Os().rename(tempPath_.c_str(), target_.c_str()) != 0) {
            throw IOError::FromErrno(errno, target_);
        }
        ForgetTempFile(tempSlot_);
        tempSlot_ = -1;
    }
    committed_ = true;
}

void ReplacementFile::CommitInPlace() {
    if (!inPlaceRegular_) {
        // A device or a pipe: a stream half written is no worse than one cut
        // short, and a reader that stops must not make the process unkillable.
        file_.Close();
        bool touched = false;
        CopyStagedIntoTarget(touched);
        Discard();
        return;
    }
    // The staged copy is complete and on the disk before the target is touched.
    file_.Sync();
    file_.Close();
    // From the first byte copied to the last, a signal waits; killed outright,
    // the process leaves the staged copy and a note that names it.
    const TSignalHold hold;
    const std::string note = WriteUnfinishedNote(target_, tempPath_);
    bool touched = false;
    try {
        CopyStagedIntoTarget(touched);
    } catch (const std::exception& error) {
        RemoveUnfinishedNote(note);
        if (!touched) throw;
        // The target is half written; the temporary file holds all of the new content.
        const std::string kept = tempPath_;
        ForgetTempFile(tempSlot_);
        tempSlot_ = -1;
        tempPath_.clear();
        throw Error(ErrorMessage(error) + "; die neuen Daten stehen vollständig in " +
                    Quoted(kept));
    }
    Os().unlink(tempPath_.c_str());
    ForgetTempFile(tempSlot_);
    tempSlot_ = -1;
    tempPath_.clear();
    RemoveUnfinishedNote(note);
}

void ReplacementFile::CopyStagedIntoTarget(bool& touched) {
    ByteFile staged;
    staged.OpenRead(tempPath_);
    std::vector<unsigned char> block(kCopyBlock);
    int64_t copied = 0;
    while (std::size_t count = staged.BlockRead(block.data(), block.size())) {
        touched = true;
        for (std::size_t done = 0; done < count;) {
            const std::size_t written =
                inPlaceTarget_.BlockWrite(block.data() + done, count - done);
            if (written == 0) throw Error("Schreibfehler!");
            done += written;
        }
        copied += static_cast<int64_t>(count);
    }
    staged.Close();
    if (inPlaceRegular_) {
        touched = true;
        // Written over from the start; what the old content had beyond goes now.
        if (Os().ftruncate(inPlaceTarget_.fd_, static_cast<off_t>(copied)) != 0) {
            inPlaceTarget_.Fail();
        }
        inPlaceTarget_.Sync();
    }
    inPlaceTarget_.Close();
}

ReplacementFile::~ReplacementFile() {
    if (!committed_) Discard();
}

}  // namespace skrivolt
