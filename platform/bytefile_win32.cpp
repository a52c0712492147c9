#include <windows.h>

#include <algorithm>
#include <random>
#include <string_view>

#include "platform/bytefile.h"
#include "platform/errors.h"
#include "platform/oscalls.h"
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

void ByteFile::OpenRead(const std::string& path) {
    path_ = path;
    // Others may read and write meanwhile, as with the C run-time's fopen. A
    // folder cannot be opened this way: it fails as "access denied".
    fd_ = HandleOrNull(Os().createFile(WidePath(path).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
    if (!fd_) Fail();
}

int ByteFile::TryCreateExclusive(const std::string& path, unsigned /*mode*/) {
    path_ = path;
    // Nobody else may open the file while it is being written.
    fd_ = HandleOrNull(Os().createFile(WidePath(path).c_str(), GENERIC_WRITE, 0, CREATE_NEW));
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

static std::string TempNameBeside(const std::string& target) {
    static std::mt19937 random{std::random_device{}()};
    const std::filesystem::path path = PathFromUtf8(target);
    const std::string suffix = std::to_string(random() % 1000000);
    const std::string name = "." + Utf8FromPath(path.filename()) + "." + suffix + ".tmp";
    return Utf8FromPath(path.parent_path() / PathFromUtf8(name));
}

ReplacementFile::ReplacementFile(const std::string& target) : target_(ResolveSymlinks(target)) {
    unsigned mode = 0;
    CheckTargetWritable(mode, targetExists_);
    for (int attempt = 0;; ++attempt) {
        tempPath_ = TempNameBeside(target_);
        const int err = file_.TryCreateExclusive(tempPath_, mode);
        if (err == 0) break;
        if (err != ERROR_FILE_EXISTS || attempt >= 100) {
            tempPath_.clear();
            // The folder and its rights, not the temporary name, decide the message.
            throw IOError::FromWin32(err == ERROR_FILE_EXISTS ? ERROR_ACCESS_DENIED
                                                              : static_cast<DWORD>(err));
        }
    }
}

void ReplacementFile::Discard() noexcept {
    file_.CloseQuietly();
    std::wstring wide;
    if (!tempPath_.empty() && WideFromUtf8(tempPath_, wide)) Os().deleteFile(wide.c_str());
    tempPath_.clear();
}

// Opens an existing target as replacing it will need: for writing and for
// deletion. So a read-only file, or one another program holds open without
// letting it go, is refused before anything is written.
void ReplacementFile::CheckTargetWritable(unsigned& /*mode*/, bool& exists) {
    HANDLE file =
        Os().createFile(WidePath(target_).c_str(), GENERIC_WRITE | DELETE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND) return;
        throw IOError::FromWin32(err);
    }
    exists = true;
    if (!Os().closeHandle(file)) throw IOError::FromWin32(GetLastError());
}

void ReplacementFile::Commit() {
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
    committed_ = true;
}

ReplacementFile::~ReplacementFile() {
    if (!committed_) Discard();
}

}  // namespace skrivolt
