#include <windows.h>

#include <string>

#include "platform/errors.h"

namespace skrivolt {

IOError IOError::FromWin32(unsigned long err) {
    return IOError(IOCodeFromWin32(err), static_cast<int>(err));
}

IOError IOError::FromWin32(unsigned long err, const std::string& detail) {
    const IOError plain = FromWin32(err);
    return IOError(plain.Code(), plain.OsError(), std::string(plain.what()) + ": " + detail);
}

TIOCode IOCodeFromWin32(unsigned long err) {
    switch (err) {
        case ERROR_FILE_NOT_FOUND:
            return TIOCode::FileNotFound;
        case ERROR_PATH_NOT_FOUND:
            return TIOCode::FolderNotFound;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
            return TIOCode::InvalidFileName;
        case ERROR_TOO_MANY_OPEN_FILES:
            return TIOCode::TooManyOpenFiles;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
        // ReplaceFileW could not remove the old file: the same as a file held open.
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
            return TIOCode::AccessDenied;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return TIOCode::DiskFull;
        default:
            return TIOCode::Other;
    }
}

}  // namespace skrivolt
