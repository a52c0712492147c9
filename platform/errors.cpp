/*
 * Turns errno values into IOError objects, and exceptions into the German text shown to the user.
 * FromErrno is the centre: IOCodeFromErrno picks the code, then the text comes from
 * IOErrorMessage, joined by DescribeErrno's words for numbers that map to TIOCode::Other.
 * WithDetail builds on FromErrno, and ErrorMessage reads the finished text back through what().
 */
#include "platform/errors.h"

#include <cerrno>
#include <filesystem>
#include <new>

#include "platform/utf8path.h"

namespace skrivolt {

IOError::IOError(TIOCode code, int osError)
    : Error(IOErrorMessage(code, osError)), code_(code), osError_(osError) {}

namespace {

// What a system error without a code of the run-time library's is, for those a
// user can meet reading or writing files; nothing for the rest.
std::string DescribeErrno(int err) {
    switch (err) {
        case ELOOP:
            return "Zu viele symbolische Verknüpfungen hintereinander, wohl eine Schleife";
        case EFBIG:
            return "Datei zu groß für das Dateisystem";
        case EOVERFLOW:
            return "Datei zu groß";
        case ETXTBSY:
            return "Die Datei wird gerade als Programm ausgeführt";
        case EBUSY:
            return "Datei oder Gerät wird gerade verwendet";
        case EXDEV:
            return "Verschieben zwischen zwei Dateisystemen nicht möglich";
        case ENXIO:
        case ENODEV:
            return "Gerät nicht vorhanden";
        case EMLINK:
            return "Zu viele Verweise auf die Datei";
#ifdef ESTALE  // not in the Windows run-time library
        case ESTALE:
            return "Die Datei im Netzwerk ist nicht mehr erreichbar";
#endif
        case ENOMEM:
            return "Zu wenig Arbeitsspeicher";
        case EOPNOTSUPP:
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
        // Where both names share one value, a second case label would not compile, hence the
        // guard; EWOULDBLOCK below is handled likewise.
        case ENOTSUP:
#endif
            return "Vom Dateisystem nicht unterstützt";
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return "Datei vorübergehend nicht verfügbar";
        case ETIMEDOUT:
            return "Zeitüberschreitung";
        default:
            // Empty tells FromErrno to fall back on the bare number.
            return {};
    }
}

}  // namespace

IOError IOError::FromErrno(int err, const std::string& path) {
    const TIOCode code = IOCodeFromErrno(err, path);
    // Only TIOCode::Other gets a description: EFBIG, 27 on Linux, becomes "Datei zu groß für das
    // Dateisystem (E/A-Fehler 27)".
    const std::string described = code == TIOCode::Other ? DescribeErrno(err) : std::string();
    // The number stays beside the words, as the run-time library would give it.
    if (!described.empty())
        return IOError(code, err, described + " (" + IOErrorMessage(code, err) + ")");
    return IOError(code, err);
}

IOError IOError::WithDetail(int err, const std::string& path, const std::string& detail) {
    // This text already holds any description, so the detail follows the complete message while
    // code and number stay the same.
    const IOError plain = FromErrno(err, path);
    return IOError(plain.Code(), err, std::string(plain.what()) + ": " + detail);
}

std::string ErrorMessage(const std::exception& error) {
    // The cast also matches derived types such as IOError and RangeError, whose texts are shown
    // without a prefix.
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
            // Leaves the switch for the numbered text below: 40 gives "E/A-Fehler 40".
            break;
    }
    return "E/A-Fehler " + std::to_string(osError);
}

static bool FolderPartExists(const std::string& path) {
    std::filesystem::path folder = PathFromUtf8(path).parent_path();
    // A bare name such as "a.txt" has no folder part and is relative to the current directory,
    // which counts as present.
    if (folder.empty()) return true;
    std::error_code ec;
    // With ec given, a failed query returns false instead of throwing, so a folder that cannot be
    // examined counts as missing.
    return std::filesystem::is_directory(folder, ec);
}

TIOCode IOCodeFromErrno(int err, const std::string& path) {
    switch (err) {
        case ENOENT:
            // ENOENT does not say which part is missing, so the file system is asked again:
            // "x/a.txt" gives FolderNotFound without a folder x, FileNotFound with it.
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
