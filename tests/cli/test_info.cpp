/*
 * Runs the tool's info command on small GXT files built in a temporary folder and compares the
 * exit code, output and error text exactly. InfoOutput assembles the whole German report, so a
 * changed label, column or line order fails the tests that use it. SimpleGxt lays out ordinary
 * files, while BuildGxt takes offsets and raw text bytes where the layout itself is under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

std::string InfoOutput(const std::string& path, const std::string& language, int keys, int texts,
                       const std::string& size, const std::string& inOrder, int sharing) {
    return "Datei:                           " + path + "\n" +
           "Sprachbyte:                      " + language + "\n" +
           "Schlüssel:                       " + std::to_string(keys) + "\n" +
           "Texte:                           " + std::to_string(texts) + "\n" +
           "Textteil:                        " + size + "\n" +
           "Texte in Schlüsselreihenfolge:   " + inOrder + "\n" +
           "Schlüssel mit gemeinsamem Text:  " + std::to_string(sharing) + "\n";
}

TEST(InfoCommand, DescribesAFileInTheGamesOwnForm) {
    TempDir dir;
    const std::string path = dir.File("e.gxt");
    WriteBytes(path, SimpleGxt({"A", "B"}, {"Hi", ""}));
    TToolRun run = RunTool({"info", path});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, InfoOutput(path, "0x45 („E“)", 2, 2, "8 Bytes", "ja", 0));
}

TEST(InfoCommand, ReportsTextOrderSharedTextsAndAStoredSizeThatDiffers) {
    TempDir dir;
    const std::string path = dir.File("g.gxt");
    // Entry 2's text comes first; entries 1 and 3 share the second text.
    Bytes file = BuildGxt('g', {{4, KeyField("A")}, {0, KeyField("B")}, {4, KeyField("C")}},
                          {'x', 0, 0, 0, 'y', 0, 'z', 0, 0, 0});
    // The size field follows 18 leading bytes and three entries of 12 bytes, at offset 54. The
    // text bytes given above number 10, so info must count 10 itself and quote the stored 99
    // beside it.
    file[18 + 12 * 3] = 99;  // the text section size as stored
    WriteBytes(path, file);
    TToolRun run = RunTool({"info", path});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, InfoOutput(path, "0x67 („g“)", 3, 2, "10 Bytes (laut Kopf 99)", "nein", 2));
}

TEST(InfoCommand, ShowsALanguageByteThatIsNoLetterInHexOnly) {
    // 0x20 is printable and 0xC4 is a letter in some code pages, yet both must appear in hex only,
    // as the control bytes do.
    for (uint8_t language : {uint8_t{0x00}, uint8_t{0x20}, uint8_t{0x7F}, uint8_t{0xC4}}) {
        TempDir dir;
        const std::string path = dir.File("x.gxt");
        WriteBytes(path, SimpleGxt({"A"}, {""}, {}, language));
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", language);
        EXPECT_EQ(RunTool({"info", path}).Out, InfoOutput(path, hex, 1, 1, "2 Bytes", "ja", 0));
    }
}

TEST(InfoCommand, PrintsTheReadersMessageForARefusedFile) {
    TempDir dir;
    const std::string path = dir.File("empty.gxt");
    WriteBytes(path, {});
    TToolRun run = RunTool({"info", path});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, path + ": Fehler: Lesen über Dateiende!\n");
}

TEST(InfoCommand, WritesControlBytesOfTheFileNameAsCodes) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names cannot hold control characters";
#endif
    TempDir dir;
    // Printed raw, the line feed would start a second, forged "Datei:" line and the ESC sequence
    // would set a terminal's title. The report must therefore hold \x0A, \x1B and \x07 as visible
    // codes.
    const std::string path = dir.File("a\nDatei: b\x1B]0;t\x07.gxt");
    WriteBytes(path, SimpleGxt({"A"}, {""}));
    TToolRun run = RunTool({"info", path});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, InfoOutput(dir.File("a\\x0ADatei: b\\x1B]0;t\\x07.gxt"), "0x45 („E“)", 1, 1,
                                  "2 Bytes", "ja", 0));
}

}  // namespace
}  // namespace skrivolt::test
