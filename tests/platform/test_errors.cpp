/*
 * Checks how errors become the German messages a user reads. IOErrorMessage makes the text from a
 * code and a system number, IOError carries all three, and FromErrno picks the code from errno and
 * the path. ErrorMessage then gives one text for whatever exception arrives at the end. The tables
 * pair each input with its full expected text, and one test provokes a real error through ByteFile
 * instead of passing a number in.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "platform/bytefile.h"
#include "platform/errors.h"
#include "tests/support/tempdir.h"

namespace skrivolt {
namespace {

TEST(IOErrorMessage, NamesEachKnownCode) {
    struct Case {
        TIOCode code;
        int osError;
        const char* message;
    };
    // The system's number appears in the text only for TIOCode::Other; EACCES and ENOSPC here must
    // leave no trace in their messages.
    const Case cases[] = {
        {TIOCode::FileNotFound, 0, "Datei nicht gefunden"},
        {TIOCode::InvalidFileName, 0, "Ungültiger Dateiname"},
        {TIOCode::TooManyOpenFiles, 0, "Zu viele geöffnete Dateien"},
        {TIOCode::AccessDenied, EACCES, "Dateizugriff verweigert"},
        {TIOCode::ReadPastEnd, 0, "Versuch hinter dem Dateiende zu lesen"},
        {TIOCode::DiskFull, ENOSPC, "Zu wenig Speicherplatz"},
        {TIOCode::InvalidNumericInput, 0, "Ungültige numerische Eingabe"},
        {TIOCode::Other, 32, "E/A-Fehler 32"},
        {TIOCode::Other, 1, "E/A-Fehler 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IOErrorMessage(c.code, c.osError), c.message) << c.message;
        // The same pair goes through the exception as well, so what() cannot drift from the free
        // function.
        const IOError error(c.code, c.osError);
        EXPECT_STREQ(error.what(), c.message);
        EXPECT_EQ(error.Code(), c.code);
        EXPECT_EQ(error.OsError(), c.osError);
    }
}

TEST(IOErrorFromErrno, MapsPosixErrors) {
    test::TempDir dir;
    // Neither file exists. What differs is the folder around them: ENOENT is the same number in
    // both cases, and only a look at the path's parent can tell a missing file from a missing
    // folder.
    const std::string inExistingFolder = dir.File("missing.gxt");
    const std::string inMissingFolder = dir.File("no-such-folder/missing.gxt");
    struct Case {
        int err;
        std::string path;
        std::string message;
    };
    // EIO is 5 on Linux, for example, and 5 is also the code for denied access; mixing up the two
    // kinds of number would report a broken disk as missing rights.
    const Case cases[] = {
        {ENOENT, inExistingFolder, "Datei nicht gefunden"},
        {ENOENT, inMissingFolder, "Ordner nicht gefunden"},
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
#ifdef EDQUOT
        {EDQUOT, inExistingFolder, "Zu wenig Speicherplatz"},
#endif
        // Errors without a code of their own keep their number, even where it
        // equals one of the codes above.
        {EIO, inExistingFolder, "E/A-Fehler " + std::to_string(EIO)},
        {EBADF, inExistingFolder, "E/A-Fehler " + std::to_string(EBADF)},
        // Those a user can meet say what they are, the number beside.
        {ELOOP, inExistingFolder,
         "Zu viele symbolische Verknüpfungen hintereinander, wohl eine Schleife (E/A-Fehler " +
             std::to_string(ELOOP) + ")"},
        {EFBIG, inExistingFolder,
         "Datei zu groß für das Dateisystem (E/A-Fehler " + std::to_string(EFBIG) + ")"},
        {ETXTBSY, inExistingFolder,
         "Die Datei wird gerade als Programm ausgeführt (E/A-Fehler " + std::to_string(ETXTBSY) +
             ")"},
        {ENXIO, inExistingFolder,
         "Gerät nicht vorhanden (E/A-Fehler " + std::to_string(ENXIO) + ")"},
    };
    for (const Case& c : cases) {
        const IOError error = IOError::FromErrno(c.err, c.path);
        // The comparison is by content, as c.message is a std::string; with two plain char
        // pointers it would compare addresses.
        EXPECT_EQ(error.what(), c.message) << "errno " << c.err;
        // The system's number is kept beside the code, never in its place.
        EXPECT_EQ(error.OsError(), c.err);
    }
}

#ifndef _WIN32
TEST(IOErrorFromErrno, NamesALoopOfSymbolicLinks) {
    test::TempDir dir;
    const std::string first = dir.File("a.gxt");
    // The targets are relative, so each is looked up in the folder of its link: a.gxt leads to
    // b.gxt and that back to a.gxt. A link may be made before its target exists, which is what
    // allows the loop.
    std::filesystem::create_symlink("b.gxt", first);
    std::filesystem::create_symlink("a.gxt", dir.File("b.gxt"));
    ByteFile file;
    try {
        file.OpenRead(first);
        ADD_FAILURE() << "a loop of links was opened";
    } catch (const IOError& error) {
        EXPECT_EQ(error.OsError(), ELOOP);
        // Only the beginning is compared, since the number that follows in the text differs
        // between systems.
        EXPECT_TRUE(std::string(error.what()).starts_with("Zu viele symbolische Verknüpfungen"))
            << error.what();
    }
}
#endif

TEST(ErrorMessage, NamesEveryKindOfError) {
    EXPECT_EQ(ErrorMessage(Error("Lesefehler!")), "Lesefehler!");
    EXPECT_EQ(ErrorMessage(IOError(TIOCode::FileNotFound)), "Datei nicht gefunden");
    // An exception with a known meaning gets a text of its own; one that is not expected, like the
    // length_error below, keeps its what() behind a prefix that marks it as unexpected.
    EXPECT_EQ(ErrorMessage(std::bad_alloc()), "Zu wenig Arbeitsspeicher");
    EXPECT_EQ(ErrorMessage(std::length_error("zu lang")), "Unerwarteter Fehler: zu lang");
}

}  // namespace
}  // namespace skrivolt
