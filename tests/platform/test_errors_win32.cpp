/*
 * Checks that IOError::FromWin32 turns Windows error numbers into the same codes and messages that
 * the errno side gives. Each case is checked for its text, its code and the untouched system
 * number.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/errors.h"

namespace skrivolt {
namespace {

TEST(IOErrorFromWin32, MapsWindowsErrorsOntoTheSameMessages) {
    struct Case {
        DWORD err;
        // The code is compared as a plain number, which fixes the values of the enumeration too.
        // Windows' numbers and these codes overlap without agreeing: ERROR_PATH_NOT_FOUND is 3 and
        // becomes 1003, while code 3 means an invalid file name.
        int code;
        std::string message;
    };
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, 2, "Datei nicht gefunden"},
        {ERROR_PATH_NOT_FOUND, 1003, "Ordner nicht gefunden"},
        {ERROR_INVALID_NAME, 3, "Ungültiger Dateiname"},
        {ERROR_BAD_PATHNAME, 3, "Ungültiger Dateiname"},
        {ERROR_FILENAME_EXCED_RANGE, 3, "Ungültiger Dateiname"},
        {ERROR_TOO_MANY_OPEN_FILES, 4, "Zu viele geöffnete Dateien"},
        {ERROR_ACCESS_DENIED, 5, "Dateizugriff verweigert"},
        {ERROR_SHARING_VIOLATION, 5, "Dateizugriff verweigert"},
        {ERROR_LOCK_VIOLATION, 5, "Dateizugriff verweigert"},
        {ERROR_WRITE_PROTECT, 5, "Dateizugriff verweigert"},
        {ERROR_UNABLE_TO_REMOVE_REPLACED, 5, "Dateizugriff verweigert"},
        {ERROR_DISK_FULL, 101, "Zu wenig Speicherplatz"},
        {ERROR_HANDLE_DISK_FULL, 101, "Zu wenig Speicherplatz"},
        // Errors without a code of their own keep their number.
        {ERROR_IO_DEVICE, 0, "E/A-Fehler 1117"},
        {ERROR_INVALID_HANDLE, 0, "E/A-Fehler 6"},
        {ERROR_NOT_READY, 0, "E/A-Fehler 21"},
        // Those a user can meet say what they are, the number beside.
        {ERROR_CANT_RESOLVE_FILENAME, 0,
         "Zu viele symbolische Verknüpfungen hintereinander, wohl eine Schleife (E/A-Fehler "
         "1921)"},
        {ERROR_FILE_TOO_LARGE, 0, "Datei zu groß für das Dateisystem (E/A-Fehler 223)"},
    };
    for (const Case& c : cases) {
        // No path is passed, unlike with FromErrno: Windows itself reports a missing folder and a
        // missing file with different numbers.
        const IOError error = IOError::FromWin32(c.err);
        EXPECT_EQ(error.what(), c.message) << "error " << c.err;
        // Code 0 marks errors without a code of their own; for these the number has to appear in
        // the text.
        EXPECT_EQ(static_cast<int>(error.Code()), c.code) << "error " << c.err;
        // The system's own number stays beside the code.
        EXPECT_EQ(error.OsError(), static_cast<int>(c.err));
    }
}

}  // namespace
}  // namespace skrivolt
