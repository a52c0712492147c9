#include "platform/oscalls_win32.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/oscalls.h"
#include "platform/utf8path.h"

namespace skrivolt {

OsCalls RealOsCalls() {
    OsCalls calls;
    calls.createFile = [](const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
        return CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    };
    calls.readFile = [](HANDLE file, void* buf, DWORD count, DWORD* done) {
        return ReadFile(file, buf, count, done, nullptr);
    };
    calls.writeFile = [](HANDLE file, const void* buf, DWORD count, DWORD* done) {
        return WriteFile(file, buf, count, done, nullptr);
    };
    calls.setFilePointer = [](HANDLE file, LONGLONG distance, LONGLONG* position, DWORD method) {
        LARGE_INTEGER to{};
        to.QuadPart = distance;
        LARGE_INTEGER now{};
        BOOL ok = SetFilePointerEx(file, to, &now, method);
        if (ok && position) *position = now.QuadPart;
        return ok;
    };
    calls.getFileSize = [](HANDLE file, LONGLONG* size) {
        LARGE_INTEGER value{};
        BOOL ok = GetFileSizeEx(file, &value);
        if (ok) *size = value.QuadPart;
        return ok;
    };
    calls.flushFileBuffers = [](HANDLE file) { return FlushFileBuffers(file); };
    calls.setEndOfFile = [](HANDLE file) { return SetEndOfFile(file); };
    calls.closeHandle = [](HANDLE file) { return CloseHandle(file); };
    calls.replaceFile = [](const wchar_t* replaced, const wchar_t* replacement, DWORD flags) {
        return ReplaceFileW(replaced, replacement, nullptr, flags, nullptr, nullptr);
    };
    calls.moveFile = [](const wchar_t* from, const wchar_t* to, DWORD flags) {
        return MoveFileExW(from, to, flags);
    };
    calls.deleteFile = [](const wchar_t* path) { return DeleteFileW(path); };
    return calls;
}

OsCalls& Os() {
    static OsCalls calls = RealOsCalls();
    return calls;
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

namespace {

// A wide path for the W calls; malformed UTF-8 fails as a name Windows refuses.
std::wstring WidePath(const std::string& path) {
    std::wstring wide;
    if (!WideFromUtf8(path, wide)) throw IOError::FromWin32(ERROR_INVALID_NAME);
    return wide;
}

HANDLE AsHandle(TFileHandle handle) {
    return static_cast<HANDLE>(handle);
}

// CreateFileW's failure value is not null; the byte file keeps null for "closed".
TFileHandle HandleOrNull(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? kNoFile : handle;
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

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string IsAFolder(const std::string& path) {
    return Quoted(path) + " ist ein Ordner, keine Datei";
}

// The largest count one ReadFile or WriteFile takes.
DWORD CallCount(std::size_t count) {
    return static_cast<DWORD>(std::min<std::size_t>(count, 0x7FFFFFFF));
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

namespace sys {

int LastError() {
    return static_cast<int>(GetLastError());
}

IOError ErrorFor(int err, const std::string& /*path*/, const std::string& detail) {
    const auto code = static_cast<DWORD>(err);
    return detail.empty() ? IOError::FromWin32(code) : IOError::FromWin32(code, detail);
}

bool IsAlreadyThere(int err) {
    return err == ERROR_FILE_EXISTS;
}

int AccessDeniedCode() {
    return ERROR_ACCESS_DENIED;
}

bool IsAccessDenied(int err) {
    return err == ERROR_ACCESS_DENIED;
}

bool IsWriteRefusal(int err) {
    return err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION ||
           err == ERROR_LOCK_VIOLATION || err == ERROR_WRITE_PROTECT;
}

TFileHandle OpenForReading(const std::string& path) {
    // Others may read and write meanwhile, as with the C run-time's fopen. A
    // folder cannot be opened this way: it fails as "access denied".
    const TFileHandle file = HandleOrNull(Os().createFile(
        WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
    if (!file) {
        const DWORD err = GetLastError();
        if (err == ERROR_ACCESS_DENIED && IsFolder(path)) throw Error(IsAFolder(path));
        throw ErrorFor(static_cast<int>(err), path);
    }
    // A device such as CON or NUL, or a pipe, would give no file's bytes, and a
    // read from the console would wait for the user.
    const DWORD type = GetFileType(AsHandle(file));
    if (type != FILE_TYPE_DISK) {
        CloseQuietly(file);
        throw Error(NotARegularFile(path, type));
    }
    return file;
}

TFileHandle CreateNew(const std::string& path, unsigned /*mode*/) {
    // Nobody else may open the file while it is being written; but it may be
    // deleted, as the clean-up after a signal does while it is still open.
    return HandleOrNull(
        Os().createFile(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_NEW));
}

bool Read(TFileHandle file, void* buffer, std::size_t count, std::size_t& done) {
    DWORD moved = 0;
    const bool ok = Os().readFile(AsHandle(file), buffer, CallCount(count), &moved);
    done = moved;
    return ok;
}

bool Write(TFileHandle file, const void* buffer, std::size_t count, std::size_t& done) {
    DWORD moved = 0;
    const bool ok = Os().writeFile(AsHandle(file), buffer, CallCount(count), &moved);
    done = moved;
    return ok;
}

bool Seek(TFileHandle file, int64_t position) {
    return Os().setFilePointer(AsHandle(file), position, nullptr, FILE_BEGIN);
}

bool Size(TFileHandle file, int64_t& size) {
    LONGLONG bytes = 0;
    const bool ok = Os().getFileSize(AsHandle(file), &bytes);
    size = bytes;
    return ok;
}

bool Sync(TFileHandle file) {
    return Os().flushFileBuffers(AsHandle(file));
}

bool Truncate(TFileHandle file, int64_t /*length*/) {
    // The position stands at the length: SetEndOfFile cuts there.
    return Os().setEndOfFile(AsHandle(file));
}

bool Close(TFileHandle file) {
    // A handle whose close failed is not used again either.
    return Os().closeHandle(AsHandle(file));
}

void CloseQuietly(TFileHandle file) noexcept {
    const DWORD saved = GetLastError();
    Os().closeHandle(AsHandle(file));
    SetLastError(saved);
}

void RemoveQuietly(const std::string& path) noexcept {
    std::wstring wide;
    if (WideFromUtf8(path, wide)) Os().deleteFile(wide.c_str());
}

bool MoveOver(const std::string& from, const std::string& to, bool toExists) {
    const std::wstring wideFrom = WidePath(from);
    const std::wstring wideTo = WidePath(to);
    const DWORD move = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    // ReplaceFileW keeps the old file's attributes and access rights.
    if (!toExists) return Os().moveFile(wideFrom.c_str(), wideTo.c_str(), move);
    if (Os().replaceFile(wideTo.c_str(), wideFrom.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS)) {
        return true;
    }
    // A target that vanished meanwhile, or one ReplaceFileW removed without
    // moving the new file in, is left to MoveFileExW.
    const DWORD err = GetLastError();
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
        return Os().moveFile(wideFrom.c_str(), wideTo.c_str(), move);
    }
    SetLastError(err);
    return false;
}

std::string TempFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::string(".") : Utf8FromPath(folder);
}

// Opens an existing target as replacing it will need: for writing and for
// deletion. So a read-only file, or one another program holds open without
// letting it go, is refused before anything is written. A device refuses
// deletion; it is opened again for writing only, and written in place.
TTarget OpenTarget(const std::string& given, const std::string& /*target*/) {
    TTarget found;
    const std::wstring wide = WidePath(given);
    HANDLE file = Os().createFile(wide.c_str(), GENERIC_WRITE | DELETE, kShareAll, OPEN_EXISTING);
    const DWORD err = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (err == ERROR_FILE_NOT_FOUND) return found;
    if (err == ERROR_ACCESS_DENIED && IsFolder(given)) throw Error(IsAFolder(given));
    if (err == ERROR_ACCESS_DENIED) {
        file = Os().createFile(wide.c_str(), GENERIC_WRITE, kShareAll, OPEN_EXISTING);
        if (file != INVALID_HANDLE_VALUE && GetFileType(file) == FILE_TYPE_DISK) {
            Os().closeHandle(file);
            file = INVALID_HANDLE_VALUE;
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        if (err == ERROR_SHARING_VIOLATION) {
            throw IOError::FromWin32(
                err, "die Datei " + Quoted(given) + " ist in einem anderen Programm geöffnet");
        }
        if (IsWriteRefusal(static_cast<int>(err))) {
            throw IOError::FromWin32(
                err, "die Datei " + Quoted(given) + " darf nicht geschrieben werden");
        }
        throw IOError::FromWin32(err);
    }
    const DWORD type = GetFileType(file);
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) {
        CloseQuietly(file);
        throw Error(NotARegularFile(given, type) + kOutputRefusal);
    }
    found.Handle = file;
    found.Exists = true;
    found.Regular = type == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!found.Regular || !GetFileInformationByHandle(file, &info)) return found;
    found.Links = info.nNumberOfLinks;
    // Windows refuses to open such a file for writing, but Wine running as root
    // does not: the attribute decides, before anything is written.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        CloseQuietly(file);
        throw IOError::FromWin32(ERROR_ACCESS_DENIED,
                                 "die Datei " + Quoted(given) + " darf nicht geschrieben werden");
    }
    return found;
}

bool ReadyForInPlace(TFileHandle& file, const std::string& target, bool regular) {
    if (!regular) return true;
    // The handle asked for deletion, which would keep others from reading the
    // file until the commit; writing in place needs none.
    const std::wstring wide = WidePath(target);
    CloseQuietly(file);
    file = HandleOrNull(Os().createFile(wide.c_str(), GENERIC_WRITE, kShareAll, OPEN_EXISTING));
    return file != kNoFile;
}

bool KeepAttributes(const TTarget& /*old*/, TFileHandle /*replacement*/,
                    const std::string& /*path*/) {
    return true;
}

}  // namespace sys

}  // namespace skrivolt
