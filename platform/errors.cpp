#include "platform/errors.h"

#include <cerrno>
#include <filesystem>
#include <new>

#include "platform/utf8path.h"

namespace skrivolt {

IOError::IOError(TIOCode code, int osError)
    : Error(IOErrorMessage(code, osError)), code_(code), osError_(osError) {}

IOError IOError::FromErrno(int err, const std::string& path) {
    return IOError(IOCodeFromErrno(err, path), err);
}

IOError IOError::WithDetail(int err, const std::string& path, const std::string& detail) {
    const IOError plain = FromErrno(err, path);
    return IOError(plain.Code(), err, std::string(plain.what()) + ": " + detail);
}

std::string ErrorMessage(const std::exception& error) {
    if (dynamic_cast<const Error*>(&error)) return error.what();
    if (dynamic_cast<const std::bad_alloc*>(&error)) return "Zu wenig Arbeitsspeicher";
    return std::string("Unerwarteter Fehler: ") + error.what();
}

std::string IOErrorMessage(TIOCode code, int osError) {
    switch (code) {
        case TIOCode::FileNotFound:
            return "Datei nicht gefunden";
        case TIOCode::InvalidFileName:
            return "Ungültiger Dateiname";
        case TIOCode::FolderNotFound:
            return "Ordner nicht gefunden";
        case TIOCode::TooManyOpenFiles:
            return "Zu viele geöffnete Dateien";
        case TIOCode::AccessDenied:
            return "Dateizugriff verweigert";
        case TIOCode::ReadPastEnd:
            return "Versuch hinter dem Dateiende zu lesen";
        case TIOCode::DiskFull:
            return "Zu wenig Speicherplatz";
        case TIOCode::InvalidNumericInput:
            return "Ungültige numerische Eingabe";
        case TIOCode::Other:
            break;
    }
    return "E/A-Fehler " + std::to_string(osError);
}

static bool FolderPartExists(const std::string& path) {
    std::filesystem::path folder = PathFromUtf8(path).parent_path();
    if (folder.empty()) return true;
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec);
}

TIOCode IOCodeFromErrno(int err, const std::string& path) {
    switch (err) {
        case ENOENT:
            return FolderPartExists(path) ? TIOCode::FileNotFound : TIOCode::FolderNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
            return TIOCode::InvalidFileName;
        case EMFILE:
        case ENFILE:
            return TIOCode::TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return TIOCode::AccessDenied;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return TIOCode::DiskFull;
        default:
            return TIOCode::Other;
    }
}

}  // namespace skrivolt
