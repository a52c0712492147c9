#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/letterfiles.h"

namespace skrivolt::test {
namespace {

// Texts as stored (the game's codes): 0x83 shows as "Ä", 0x80 as "À", and
// 0xB4, which has no letter, as its stand-in U+E0B4.
const std::vector<std::string> kKeys = {"A", "B", "C", "D", "E,1"};
const std::vector<std::string> kTexts = {"Hallo, Welt", "Sag \"Hi\"", "Zeile1\nZeile2\r\nZ3",
                                         "\x83pfel \x80 \xB4", ""};
const std::string kCsv =
    "key,text\r\n"
    "A,\"Hallo, Welt\"\r\n"
    "B,\"Sag \"\"Hi\"\"\"\r\n"
    "C,\"Zeile1\nZeile2\r\nZ3\"\r\n"
    "D,Äpfel À \uE0B4\r\n"
    "\"E,1\",\r\n";

TEST(ExportCommand, WritesCsvInKeyTableOrderToStandardOutput) {
    TempDir dir;
    const std::string path = dir.File("e.gxt");
    // The texts lie in reverse order; the table still follows the keys.
    WriteBytes(path, SimpleGxt(kKeys, kTexts, {4, 3, 2, 1, 0}));
    TToolRun run = RunTool({"export", path});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, kCsv);
}

TEST(ExportCommand, ShowsTheGamesLettersAndWindowsOnesWhereWindowsDrawsTheText) {
    TempDir dir;
    for (const TLetterFile& file : RealStyleFiles()) {
        const std::string path = dir.File(file.FileName);
        WriteBytes(path, file.FileBytes());
        TToolRun run = RunTool({"export", path});
        EXPECT_EQ(run.Code, 0) << file.Name;
        std::string expected = "key,text\r\n";
        for (const TLetterText& text : file.Texts) {
            expected += text.Key + "," +
                        (text.Shown.find(',') != std::string::npos ? "\"" + text.Shown + "\""
                                                                   : text.Shown) +
                        "\r\n";
        }
        EXPECT_EQ(run.Out, expected) << file.Name;
    }
}

TEST(ExportCommand, ShowsTheSpanishFilesAccents) {
    TempDir dir;
    WriteBytes(dir.File("s.gxt"), SpanishFile().FileBytes());
    TToolRun run = RunTool({"export", dir.File("s.gxt")});
    EXPECT_EQ(run.Code, 0);
    EXPECT_NE(run.Out.find("\r\naccion,acción\r\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\r\nbien,¡Muy bien!\r\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\r\nnetui1,Partida rápida\r\n"), std::string::npos) << run.Out;
}

TEST(ExportCommand, WritesToTheFileThatOptionNames) {
    TempDir dir;
    WriteBytes(dir.File("e.gxt"), SimpleGxt(kKeys, kTexts));
    TToolRun run = RunTool({"export", dir.File("e.gxt"), "-o", dir.File("t.csv")});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(AsString(ReadBytes(dir.File("t.csv"))), kCsv);
}

TEST(ExportCommand, DashOutputIsStandardOutput) {
    TempDir dir;
    const std::string path = dir.File("e.gxt");
    WriteBytes(path, SimpleGxt(kKeys, kTexts, {4, 3, 2, 1, 0}));
    const bool dashBefore = std::filesystem::exists("-");
    TToolRun run = RunTool({"export", path, "-o", "-"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, kCsv);
    EXPECT_EQ(std::filesystem::exists("-"), dashBefore);
}

TEST(ExportCommand, ReplacesAnExistingTable) {
    TempDir dir;
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"K"}, {"neu"}));
    WriteBytes(dir.File("t.csv"), AsBytes(std::string(10000, 'x')));
    EXPECT_EQ(RunTool({"export", dir.File("e.gxt"), "-o", dir.File("t.csv")}).Code, 0);
    EXPECT_EQ(AsString(ReadBytes(dir.File("t.csv"))), "key,text\r\nK,neu\r\n");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"e.gxt", "t.csv"}));
}

TEST(ExportCommand, WritesNothingForARefusedFile) {
    TempDir dir;
    Bytes file = SimpleGxt({"A"}, {"x"});
    file[14] = 2;  // the text offset points at no text start
    WriteBytes(dir.File("e.gxt"), file);
    TToolRun run = RunTool({"export", dir.File("e.gxt"), "-o", dir.File("t.csv")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, dir.File("e.gxt") +
                           ": Fehler: Falsches Dateiformat: Text kann nicht Schlüssel zugeordnet "
                           "werden, weil kein Index auf ihn zeigt!\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
}

TEST(ExportCommand, ReportsATableThatCannotBeWritten) {
    TempDir dir;
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"A"}, {"x"}));
    const std::string target = dir.File("missing/t.csv");
    TToolRun run = RunTool({"export", dir.File("e.gxt"), "-o", target});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, target + ": Fehler: Ordner nicht gefunden\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
}

}  // namespace
}  // namespace skrivolt::test
