#include "platform/errors.h"

#include <cerrno>
#include <filesystem>
#include <new>

namespace skrivolt {

IOError::IOError(int code) : Error(IOErrorMessage(code)), code_(code) {}

IOError IOError::FromErrno(int err, const std::string& path) {
    int code = IOCodeFromErrno(err, path);
    if (code != 0) return IOError(code);
    return IOError(err, "E/A-Fehler " + std::to_string(err));
}

std::string ErrorMessage(const std::exception& error) {
    if (dynamic_cast<const Error*>(&error)) return error.what();
    if (dynamic_cast<const std::bad_alloc*>(&error)) return "Zu wenig Arbeitsspeicher";
    return std::string("Unerwarteter Fehler: ") + error.what();
}

std::string IOErrorMessage(int code) {
    switch (code) {
        case 2:
            return "Datei nicht gefunden";
        case 3:
            return "Ungültiger Dateiname";
        case 4:
            return "Zu viele geöffnete Dateien";
        case 5:
            return "Dateizugriff verweigert";
        case 100:
            return "Versuch hinter dem Dateiende zu lesen";
        case 101:
            return "Zu wenig Speicherplatz";
        case 106:
            return "Ungültige numerische Eingabe";
        default:
            return "E/A-Fehler " + std::to_string(code);
    }
}

static bool FolderPartExists(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) return true;
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec);
}

int IOCodeFromErrno(int err, const std::string& path) {
    switch (err) {
        case ENOENT:
            return FolderPartExists(path) ? 2 : 3;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
            return 3;
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return 5;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return 101;
        default:
            return 0;
    }
}

}  // namespace skrivolt
