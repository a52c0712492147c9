#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string_view>
#include <vector>

#include "platform/bytefile.h"
#include "platform/errors.h"
#include "platform/oscalls.h"
#include "platform/tempfiles.h"
#include "platform/unfinished.h"
#include "platform/utf8path.h"

namespace skrivolt {

namespace {

// A wide path for the W calls; malformed UTF-8 fails as a name Windows refuses.
std::wstring WidePath(const std::string& path) {
    std::wstring wide;
    if (!WideFromUtf8(path, wide)) throw IOError::FromWin32(ERROR_INVALID_NAME);
    return wide;
}

HANDLE AsHandle(void* handle) {
    return static_cast<HANDLE>(handle);
}

// CreateFileW's failure value is not null; the byte file keeps null for "closed".
void* HandleOrNull(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

std::string Quoted(const std::string& text) {
    return "„" + text + "“";
}

// What a handle of kind `type` (GetFileType) is, for a refusal; empty for a file.
std::string NotARegularFile(const std::string& path, DWORD type) {
    std::string message = Quoted(path) + " ist keine gewöhnliche Datei";
    if (type == FILE_TYPE_CHAR) return message + ", sondern ein zeichenorientiertes Gerät";
    if (type == FILE_TYPE_PIPE) return message + ", sondern eine benannte Pipe";
    return message;
}

// Not a file on a disk, nor one of the special files written in place.
const char* const kOutputRefusal =
    "; geschrieben wird nur in gewöhnliche Dateien, zeichenorientierte Geräte und benannte "
    "Pipes";

bool IsRefusal(DWORD err) {
    return err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION ||
           err == ERROR_LOCK_VIOLATION || err == ERROR_WRITE_PROTECT;
}

std::string FolderOf(const std::string& path) {
    const std::filesystem::path folder = PathFromUtf8(path).parent_path();
    return folder.empty() ? std::string(".") : Utf8FromPath(folder);
}

std::string TempFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::string(".") : Utf8FromPath(folder);
}

constexpr std::size_t kCopyBlock = 1 << 16;

// The largest count one ReadFile or WriteFile takes.
DWORD CallCount(std::size_t count) {
    return static_cast<DWORD>(std::min<std::size_t>(count, 0x7FFFFFFF));
}

}  // namespace

ByteFile::~ByteFile() {
    CloseQuietly();
}

void ByteFile::Fail() const {
    throw IOError::FromWin32(GetLastError());
}

namespace {

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string IsAFolder(const std::string& path) {
    return Quoted(path) + " ist ein Ordner, keine Datei";
}

}  // namespace

void ByteFile::OpenRead(const std::string& path) {
    path_ = path;
    // Others may read and write meanwhile, as with the C run-time's fopen. A
    // folder cannot be opened this way: it fails as "access denied".
    fd_ = HandleOrNull(Os().createFile(WidePath(path).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
    if (!fd_) {
        const DWORD err = GetLastError();
        if (err == ERROR_ACCESS_DENIED && IsFolder(path)) throw Error(IsAFolder(path));
        SetLastError(err);
        Fail();
    }
    // A device such as CON or NUL, or a pipe, would give no file's bytes, and a
    // read from the console would wait for the user.
    const DWORD type = GetFileType(AsHandle(fd_));
    if (type != FILE_TYPE_DISK) {
        CloseQuietly();
        throw Error(NotARegularFile(path, type));
    }
}

int ByteFile::TryCreateExclusive(const std::string& path, unsigned /*mode*/) {
    path_ = path;
    // Nobody else may open the file while it is being written; but it may be
    // deleted, as the clean-up after a signal does while it is still open.
    fd_ = HandleOrNull(
        Os().createFile(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_NEW));
    return fd_ ? 0 : static_cast<int>(GetLastError());
}

std::size_t ByteFile::BlockRead(void* buffer, std::size_t count) {
    DWORD done = 0;
    if (!Os().readFile(AsHandle(fd_), buffer, CallCount(count), &done)) Fail();
    return done;
}

std::size_t ByteFile::BlockWrite(const void* buffer, std::size_t count) {
    DWORD done = 0;
    if (!Os().writeFile(AsHandle(fd_), buffer, CallCount(count), &done)) Fail();
    return done;
}

void ByteFile::Seek(int64_t position) {
    if (!Os().setFilePointer(AsHandle(fd_), position, nullptr, FILE_BEGIN)) Fail();
}

int64_t ByteFile::Position() {
    LONGLONG position = 0;
    if (!Os().setFilePointer(AsHandle(fd_), 0, &position, FILE_CURRENT)) Fail();
    return position;
}

int64_t ByteFile::Size() {
    LONGLONG size = 0;
    if (!Os().getFileSize(AsHandle(fd_), &size)) Fail();
    return size;
}

bool ByteFile::Eof() {
    return Position() >= Size();
}

void ByteFile::Sync() {
    if (!Os().flushFileBuffers(AsHandle(fd_))) Fail();
}

void ByteFile::Close() {
    HANDLE handle = AsHandle(fd_);
    fd_ = nullptr;
    // A handle whose close failed is not used again either.
    if (!Os().closeHandle(handle)) Fail();
}

void ByteFile::CloseQuietly() noexcept {
    if (!fd_) return;
    DWORD saved = GetLastError();
    Os().closeHandle(AsHandle(fd_));
    fd_ = nullptr;
    SetLastError(saved);
}

// The final path of an existing file, through symbolic links and junctions;
// any other path as it is. Windows resolves the links of a path itself, but
// ReplaceFileW and MoveFileExW would replace a link at the end of it.
std::string ResolveSymlinks(const std::string& path) {
    std::wstring wide;
    if (!WideFromUtf8(path, wide)) return path;
    // No access asked for: this opens even a file that others hold exclusively.
    HANDLE file =
        CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                             FILE_NAME_NORMALIZED);
    if (length >= final.size()) {
        final.resize(length);
        length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                           FILE_NAME_NORMALIZED);
    }
    CloseHandle(file);
    if (length == 0 || length >= final.size()) return path;
    final.resize(length);
    // "\\?\C:\dir\f" and "\\?\UNC\server\share\f" back to their usual forms.
    std::wstring_view result = final;
    if (result.starts_with(L"\\\\?\\UNC\\")) return "\\\\" + Utf8FromWide(result.substr(8));
    if (result.starts_with(L"\\\\?\\")) return Utf8FromWide(result.substr(4));
    return Utf8FromWide(result);
}

static std::string TempName(const std::string& folder, const std::string& name) {
    static std::mt19937 random{std::random_device{}()};
    const std::string suffix = std::to_string(random() % 1000000);
    return Utf8FromPath(PathFromUtf8(folder) / PathFromUtf8(name + "." + suffix + ".tmp"));
}

// What opening the target for writing found.
struct ReplacementFile::TTarget {
    bool Exists = false;
    bool Regular = false;
    DWORD Links = 0;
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

// Opens an existing target as replacing it will need: for writing and for
// deletion. So a read-only file, or one another program holds open without
// letting it go, is refused before anything is written. A device refuses
// deletion; it is opened again for writing only, and written in place.
ReplacementFile::TTarget ReplacementFile::OpenTarget() {
    TTarget found;
    const std::wstring wide = WidePath(given_);
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = Os().createFile(wide.c_str(), GENERIC_WRITE | DELETE, share, OPEN_EXISTING);
    DWORD err = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (err == ERROR_FILE_NOT_FOUND) return found;
    if (err == ERROR_ACCESS_DENIED && IsFolder(given_)) throw Error(IsAFolder(given_));
    if (err == ERROR_ACCESS_DENIED) {
        file = Os().createFile(wide.c_str(), GENERIC_WRITE, share, OPEN_EXISTING);
        if (file != INVALID_HANDLE_VALUE && GetFileType(file) == FILE_TYPE_DISK) {
            Os().closeHandle(file);
            file = INVALID_HANDLE_VALUE;
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        if (err == ERROR_SHARING_VIOLATION) {
            throw IOError::FromWin32(
                err, "die Datei " + Quoted(given_) + " ist in einem anderen Programm geöffnet");
        }
        if (IsRefusal(err)) {
            throw IOError::FromWin32(
                err, "die Datei " + Quoted(given_) + " darf nicht geschrieben werden");
        }
        throw IOError::FromWin32(err);
    }
    inPlaceTarget_.fd_ = file;
    inPlaceTarget_.path_ = target_;
    found.Exists = true;
    const DWORD type = GetFileType(file);
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) {
        inPlaceTarget_.CloseQuietly();
        throw Error(NotARegularFile(given_, type) + kOutputRefusal);
    }
    found.Regular = type == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!found.Regular || !GetFileInformationByHandle(file, &info)) return found;
    found.Links = info.nNumberOfLinks;
    // Windows refuses to open such a file for writing, but Wine running as root
    // does not: the attribute decides, before anything is written.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        inPlaceTarget_.CloseQuietly();
        throw IOError::FromWin32(ERROR_ACCESS_DENIED,
                                 "die Datei " + Quoted(given_) + " darf nicht geschrieben werden");
    }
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
        if (err != ERROR_FILE_EXISTS || attempt >= 100) {
            return err == ERROR_FILE_EXISTS ? ERROR_ACCESS_DENIED : err;
        }
    }
}

void ReplacementFile::StartReplacement(const TTarget& target) {
    const std::string name = "." + Utf8FromPath(PathFromUtf8(target_).filename());
    const int err = CreateTemp(FolderOf(target_), name, 0);
    if (err != 0) {
        // The folder refuses a new file, the file itself can be written: in place.
        if (target.Exists && err == ERROR_ACCESS_DENIED) return StartInPlace(true, false);
        inPlaceTarget_.CloseQuietly();
        if (IsRefusal(static_cast<DWORD>(err))) {
            throw IOError::FromWin32(
                static_cast<DWORD>(err),
                "im Ordner " + Quoted(FolderOf(target_)) + " darf keine Datei angelegt werden");
        }
        throw IOError::FromWin32(static_cast<DWORD>(err));
    }
    targetExists_ = target.Exists;
    // ReplaceFileW needs the target free of our own handle.
    if (target.Exists) inPlaceTarget_.Close();
}

void ReplacementFile::StartInPlace(bool regular, bool besideFirst) {
    inPlace_ = true;
    inPlaceRegular_ = regular;
    // The handle asked for deletion, which would keep others from reading the
    // file until the commit; writing in place needs none.
    if (regular) {
        inPlaceTarget_.CloseQuietly();
        const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        inPlaceTarget_.fd_ = HandleOrNull(
            Os().createFile(WidePath(target_).c_str(), GENERIC_WRITE, share, OPEN_EXISTING));
        if (!inPlaceTarget_.fd_) inPlaceTarget_.Fail();
    }
    const std::string name = Utf8FromPath(PathFromUtf8(target_).filename());
    // Beside the target the bytes wait on the target's own disk, and a failed
    // copy leaves them in plain sight; devices and refusing folders use the
    // system's temporary folder.
    if (besideFirst && CreateTemp(FolderOf(target_), "." + name, 0) == 0) return;
    const std::string folder = TempFolder();
    const int err = CreateTemp(folder, "skrivolt-" + name, 0);
    if (err != 0) {
        throw IOError::FromWin32(static_cast<DWORD>(err),
                                 "keine Zwischendatei im Ordner " + Quoted(folder) + " möglich");
    }
}

void ReplacementFile::Discard() noexcept {
    file_.CloseQuietly();
    inPlaceTarget_.CloseQuietly();
    std::wstring wide;
    if (!tempPath_.empty() && WideFromUtf8(tempPath_, wide)) Os().deleteFile(wide.c_str());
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
        const std::wstring from = WidePath(tempPath_);
        const std::wstring to = WidePath(target_);
        const DWORD move = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
        bool done = false;
        if (targetExists_) {
            done = Os().replaceFile(to.c_str(), from.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS);
            // A target that vanished meanwhile, or one ReplaceFileW removed without
            // moving the new file in, is left to MoveFileExW.
            const DWORD err = done ? 0 : GetLastError();
            if (err == ERROR_FILE_NOT_FOUND || err == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
                done = Os().moveFile(from.c_str(), to.c_str(), move);
            } else if (!done) {
                SetLastError(err);
            }
        } else {
            done = Os().moveFile(from.c_str(), to.c_str(), move);
        }
        if (!done) throw IOError::FromWin32(GetLastError());
        ForgetTempFile(tempSlot_);
        tempSlot_ = -1;
    }
    committed_ = true;
}

void ReplacementFile::CommitInPlace() {
    if (!inPlaceRegular_) {
        // A device or a pipe: a stream half written is no worse than one cut short.
        file_.Close();
        bool touched = false;
        CopyStagedIntoTarget(touched);
        Discard();
        return;
    }
    // The staged copy is complete and on the disk before the target is touched.
    file_.Sync();
    file_.Close();
    // From the first byte copied to the last, Ctrl+C waits; killed outright, the
    // process leaves the staged copy and a note that names it.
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
    Discard();
    RemoveUnfinishedNote(note);
}

void ReplacementFile::CopyStagedIntoTarget(bool& touched) {
    ByteFile staged;
    staged.OpenRead(tempPath_);
    std::vector<unsigned char> block(kCopyBlock);
    while (std::size_t count = staged.BlockRead(block.data(), block.size())) {
        touched = true;
        for (std::size_t done = 0; done < count;) {
            const std::size_t written =
                inPlaceTarget_.BlockWrite(block.data() + done, count - done);
            if (written == 0) throw Error("Schreibfehler!");
            done += written;
        }
    }
    staged.Close();
    if (inPlaceRegular_) {
        touched = true;
        // Written over from the start; what the old content had beyond goes now.
        if (!Os().setEndOfFile(AsHandle(inPlaceTarget_.fd_))) inPlaceTarget_.Fail();
        inPlaceTarget_.Sync();
    }
    inPlaceTarget_.Close();
}

ReplacementFile::~ReplacementFile() {
    if (!committed_) Discard();
}

}  // namespace skrivolt
