#include <windows.h>

#include <filesystem>

#include "platform/errors.h"
#include "platform/filelock.h"
#include "platform/utf8path.h"

namespace skrivolt {

namespace {

// Whether `path` can be replaced, so that a lock means something: a regular
// file, or nothing yet.
bool Replaceable(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(PathFromUtf8(path), error);
    if (!std::filesystem::exists(status)) return true;
    return std::filesystem::is_regular_file(status);
}

}  // namespace

std::string TFileLock::LockPathOf(const std::string& path) {
    const std::filesystem::path target = PathFromUtf8(ResolveSymlinks(path));
    return Utf8FromPath(target.parent_path() / (L"." + target.filename().wstring() + L".lock"));
}

TFileLock::TFileLock(const std::string& path) {
    if (!Replaceable(path)) return;
    const std::string lockPath = LockPathOf(path);
    // Opened for this process alone and gone when closed: a second writer's
    // open fails with a sharing violation, and an ended process holds nothing.
    const HANDLE handle =
        ::CreateFileW(PathFromUtf8(lockPath).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                      OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
            throw Error(LockedMessage(path));
        // No folder, or one that takes no new file: the write itself says why it fails.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
            error == ERROR_PATH_NOT_FOUND) {
            return;
        }
        throw IOError::FromWin32(error);
    }
    handle_ = handle;
    lockPath_ = lockPath;
}

TFileLock::~TFileLock() {
    if (handle_ != kNoFile) ::CloseHandle(handle_);
}

}  // namespace skrivolt
