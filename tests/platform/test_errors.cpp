#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>

#include "platform/errors.h"
#include "tests/support/tempdir.h"

namespace skrivolt {
namespace {

TEST(IOErrorMessage, NamesEachKnownCode) {
    const std::pair<int, const char*> cases[] = {
        {2, "Datei nicht gefunden"},
        {3, "Ungültiger Dateiname"},
        {4, "Zu viele geöffnete Dateien"},
        {5, "Dateizugriff verweigert"},
        {100, "Versuch hinter dem Dateiende zu lesen"},
        {101, "Zu wenig Speicherplatz"},
        {106, "Ungültige numerische Eingabe"},
        {32, "E/A-Fehler 32"},
        {1, "E/A-Fehler 1"},
    };
    for (auto [code, message] : cases) {
        EXPECT_EQ(IOErrorMessage(code), message) << code;
        EXPECT_STREQ(IOError(code).what(), message);
        EXPECT_EQ(IOError(code).Code(), code);
    }
}

TEST(IOErrorFromErrno, MapsPosixErrors) {
    test::TempDir dir;
    const std::string inExistingFolder = dir.File("missing.gxt");
    const std::string inMissingFolder = dir.File("no-such-folder/missing.gxt");
    struct Case {
        int err;
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {ENOENT, inExistingFolder, "Datei nicht gefunden"},
        {ENOENT, inMissingFolder, "Ungültiger Dateiname"},
        {ENOTDIR, inExistingFolder, "Ungültiger Dateiname"},
        {ENAMETOOLONG, inExistingFolder, "Ungültiger Dateiname"},
        {EINVAL, inExistingFolder, "Ungültiger Dateiname"},
        {EMFILE, inExistingFolder, "Zu viele geöffnete Dateien"},
        {ENFILE, inExistingFolder, "Zu viele geöffnete Dateien"},
        {EACCES, inExistingFolder, "Dateizugriff verweigert"},
        {EPERM, inExistingFolder, "Dateizugriff verweigert"},
        {EROFS, inExistingFolder, "Dateizugriff verweigert"},
        {EISDIR, inExistingFolder, "Dateizugriff verweigert"},
        {ENOSPC, inExistingFolder, "Zu wenig Speicherplatz"},
        {EDQUOT, inExistingFolder, "Zu wenig Speicherplatz"},
        // Errors without a code of their own keep their number, even where it
        // equals one of the codes above.
        {EIO, inExistingFolder, "E/A-Fehler " + std::to_string(EIO)},
        {EBADF, inExistingFolder, "E/A-Fehler " + std::to_string(EBADF)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IOError::FromErrno(c.err, c.path).what(), c.message) << "errno " << c.err;
    }
}

TEST(ErrorMessage, NamesEveryKindOfError) {
    EXPECT_EQ(ErrorMessage(Error("Lesefehler!")), "Lesefehler!");
    EXPECT_EQ(ErrorMessage(IOError(2)), "Datei nicht gefunden");
    EXPECT_EQ(ErrorMessage(std::bad_alloc()), "Zu wenig Arbeitsspeicher");
    EXPECT_EQ(ErrorMessage(std::length_error("zu lang")), "Unerwarteter Fehler: zu lang");
}

}  // namespace
}  // namespace skrivolt
