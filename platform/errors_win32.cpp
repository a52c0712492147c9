#include <windows.h>

#include <string>

#include "platform/errors.h"

namespace skrivolt {

namespace {

// What a system error without a code of the run-time library's is, for those a
// user can meet reading or writing files; nothing for the rest.
std::string DescribeWin32(unsigned long err) {
    switch (err) {
        case ERROR_CANT_RESOLVE_FILENAME:
            return "Zu viele symbolische Verknüpfungen hintereinander, wohl eine Schleife";
        case ERROR_FILE_TOO_LARGE:
            return "Datei zu groß für das Dateisystem";
        default:
            return {};
    }
}

}  // namespace

IOError IOError::FromWin32(unsigned long err) {
    const TIOCode code = IOCodeFromWin32(err);
    const std::string described = code == TIOCode::Other ? DescribeWin32(err) : std::string();
    const int number = static_cast<int>(err);
    // The number stays beside the words, as the run-time library would give it.
    if (!described.empty())
        return IOError(code, number, described + " (" + IOErrorMessage(code, number) + ")");
    return IOError(code, number);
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
