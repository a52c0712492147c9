/*
 * Checks the export command, and with it how the tool chooses the character table for a file's
 * texts. The export tests write a GXT file into a temporary directory, run the tool and compare
 * the table, on standard output or in the file given with -o, with golden files or literal CSV;
 * failed exports must leave no table behind. The Charset tests follow one kind of file, the
 * Manager's, through export, import and check: its texts are Windows-1252, and the tool learns
 * that from the file name, from the keys or from --charset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/cli/runtool.h"
#include "tests/exchange/golden.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/letterfiles.h"

namespace skrivolt::test {
namespace {

// A file of every kind of text a table must quote, and its CSV (with a
// byte-order mark, every key and text in quotes, for spreadsheets), from the
// golden files of the exchange formats.
Bytes GameLettersGxt(const std::vector<int>& order = {}) {
    // `order` changes only where the texts lie in the file; keys and texts still belong together,
    // so each order must export to the same CSV. An empty one leaves the layout to SimpleGxt.
    const TGoldenTable file = ReadGoldenTable("game-letters.gxt.txt");
    return SimpleGxt(file.Keys, file.Texts, order);
}

std::string GameLettersCsv() {
    return ReadGolden("game-letters.csv");
}

TEST(ExportCommand, WritesCsvInKeyTableOrderToStandardOutput) {
    TempDir dir;
    const std::string path = dir.File("e.gxt");
    // The texts lie in reverse order; the table still follows the keys.
    WriteBytes(path, GameLettersGxt({4, 3, 2, 1, 0}));
    TToolRun run = RunTool({"export", path});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, GameLettersCsv());
}

TEST(ExportCommand, ShowsTheGamesLettersAndWindowsOnesWhereWindowsDrawsTheText) {
    TempDir dir;
    for (const TLetterFile& file : RealStyleFiles()) {
        // The file needs its own name, since the name takes part in choosing the character table.
        const std::string path = dir.File(file.FileName);
        WriteBytes(path, file.FileBytes());
        TToolRun run = RunTool({"export", path});
        EXPECT_EQ(run.Code, 0) << file.Name;
        std::string expected = "\xEF\xBB\xBFkey,text\r\n";
        for (const TLetterText& text : file.Texts) {
            // Nothing is escaped here, so a shown text containing a quote would not match: the
            // export doubles it.
            expected += "\"" + text.Key + "\",\"" + text.Shown + "\"\r\n";
        }
        EXPECT_EQ(run.Out, expected) << file.Name;
    }
}

TEST(ExportCommand, ShowsTheSpanishFilesAccents) {
    TempDir dir;
    WriteBytes(dir.File("s.gxt"), SpanishFile().FileBytes());
    TToolRun run = RunTool({"export", dir.File("s.gxt")});
    EXPECT_EQ(run.Code, 0);
    // The leading "\r\n" ties the match to the start of a row, and the trailing one makes sure the
    // text ends there.
    EXPECT_NE(run.Out.find("\r\n\"accion\",\"acción\"\r\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\r\n\"bien\",\"¡Muy bien!\"\r\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\r\n\"netui1\",\"Partida rápida\"\r\n"), std::string::npos) << run.Out;
}

TEST(ExportCommand, WritesToTheFileThatOptionNames) {
    TempDir dir;
    WriteBytes(dir.File("e.gxt"), GameLettersGxt());
    TToolRun run = RunTool({"export", dir.File("e.gxt"), "-o", dir.File("t.csv")});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(AsString(ReadBytes(dir.File("t.csv"))), GameLettersCsv());
}

TEST(ExportCommand, DashOutputIsStandardOutput) {
    TempDir dir;
    const std::string path = dir.File("e.gxt");
    WriteBytes(path, GameLettersGxt({4, 3, 2, 1, 0}));
    // „-“ is looked up in the current directory, not in `dir`. Comparing before and after, instead
    // of expecting no such file, keeps the test valid where one already exists.
    const bool dashBefore = std::filesystem::exists("-");
    TToolRun run = RunTool({"export", path, "-o", "-"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, GameLettersCsv());
    EXPECT_EQ(std::filesystem::exists("-"), dashBefore);
}

TEST(ExportCommand, ReplacesAnExistingTable) {
    TempDir dir;
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"K"}, {"neu"}));
    // Much longer than the new table, so writing over it without cutting it off would leave a tail
    // of „x“.
    WriteBytes(dir.File("t.csv"), AsBytes(std::string(10000, 'x')));
    EXPECT_EQ(RunTool({"export", dir.File("e.gxt"), "-o", dir.File("t.csv")}).Code, 0);
    EXPECT_EQ(AsString(ReadBytes(dir.File("t.csv"))), "\xEF\xBB\xBFkey,text\r\n\"K\",\"neu\"\r\n");
    // Nothing but the two files may remain, so a helper file used while writing would have to be
    // gone by now.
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
    // A refused file must not leave even an empty t.csv.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
}

TEST(ExportCommand, ReportsATableThatCannotBeWritten) {
    TempDir dir;
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"A"}, {"x"}));
    const std::string target = dir.File("missing/t.csv");
    TToolRun run = RunTool({"export", dir.File("e.gxt"), "-o", target});
    EXPECT_EQ(run.Code, 1);
    // The message names the table, not the file being read, and the folder is not created for the
    // user.
    EXPECT_EQ(run.Err, target + ": Fehler: Ordner nicht gefunden\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
}

TEST(ExportCommand, LeavesTheByteOrderMarkOutForScriptsOnRequest) {
    TempDir dir;
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"K"}, {"neu"}));
    TToolRun run = RunTool({"export", "--no-bom", dir.File("e.gxt")});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "key,text\r\n\"K\",\"neu\"\r\n");
    const struct {
        std::vector<std::string> args;
        // Only the beginning of the message; the usage hints that follow are not compared.
        std::string message;
    } refused[] = {
        {{"export", "--no-bom", "--format", "po", dir.File("e.gxt")},
         "skrivolt-gxt export: „--no-bom“ gilt nur für CSV\n"},
        {{"export", "--no-bom", "--no-bom", dir.File("e.gxt")},
         "skrivolt-gxt export: die Option „--no-bom“ ist doppelt angegeben\n"},
        {{"import", "--no-bom", dir.File("e.gxt"), dir.File("t.csv")},
         "skrivolt-gxt import: unbekannte Option „--no-bom“\n"},
    };
    for (const auto& c : refused) {
        run = RunTool(c.args);
        // All three are mistakes in the call, so the code is 2 and t.csv need not exist for the
        // import.
        EXPECT_EQ(run.Code, 2) << c.message;
        EXPECT_TRUE(run.Err.starts_with(c.message)) << run.Err;
    }
}

TEST(Charset, AManagerFileUnderAnotherNameIsReadAsWindows1252OnRequest) {
    // Kept in a variable because `found` and `manager` point into it; both ends of the search must
    // also come from the same vector.
    const std::vector<TLetterFile> files = RealStyleFiles();
    const auto found = std::find_if(files.begin(), files.end(), [](const TLetterFile& file) {
        return std::string(file.Name) == "Manager";
    });
    ASSERT_NE(found, files.end());
    const TLetterFile& manager = *found;
    // The comparison below rests on this name: it is what makes the tool read byName as
    // Windows-1252 without an option.
    ASSERT_EQ(manager.FileName, "bob_s.gxt");
    TempDir dir;
    // The same file under a name that does not say it is the Manager's.
    const std::string path = dir.File("hilfe.gxt");
    WriteBytes(path, manager.FileBytes());
    const std::string byName = dir.File("bob_s.gxt");
    WriteBytes(byName, manager.FileBytes());

    TToolRun asGame = RunTool({"export", "--no-bom", path});
    TToolRun asWindows = RunTool({"export", "--no-bom", "--charset", "windows-1252", path});
    EXPECT_EQ(asWindows.Code, 0);
    EXPECT_EQ(asWindows.Out, RunTool({"export", "--no-bom", byName}).Out);
    EXPECT_NE(asWindows.Out.find("\"Índice de la ayuda\""), std::string::npos) << asWindows.Out;
    // Without the option the same bytes come out differently, so neither the name hilfe.gxt nor
    // the keys give the file away. Otherwise the comparison above would prove nothing about
    // --charset.
    EXPECT_EQ(asGame.Out.find("Índice"), std::string::npos) << asGame.Out;

    // A correct table goes in as the Manager's bytes, not the game's codes.
    const std::string csv = dir.File("t.csv");
    WriteBytes(csv, AsBytes("key,text\r\nquit,Men\xC3\xBA \xC3\xA9\r\n"));
    const std::string out = dir.File("neu.gxt");
    TToolRun run = RunTool({"import", "--charset", "windows-1252", path, csv, "-o", out});
    EXPECT_EQ(run.Code, 0) << run.Err;
    const std::string target = dir.File("bob_x.gxt");
    // The same import without the option, from the file whose name tells the table, supplies the
    // bytes to expect. ASSERT, because reading the target makes sense only once it has been
    // written.
    ASSERT_EQ(RunTool({"import", byName, csv, "-o", target}).Code, 0);
    EXPECT_EQ(ReadBytes(out), ReadBytes(target));
    const Bytes written = ReadBytes(out);
    const std::string bytes(written.begin(), written.end());
    // Units of two bytes: "ú" and "é" as Windows-1252's 0xFA and 0xE9.
    EXPECT_NE(bytes.find(std::string("n\0\xFA\0 \0\xE9\0", 8)), std::string::npos);

    // "check" no longer takes Windows letters for bytes the game has no letter for.
    TToolRun checkedAsGame = RunTool({"check", path});
    TToolRun checked = RunTool({"check", "--charset", "windows-1252", path});
    EXPECT_NE(checkedAsGame.Out.find("haben die Schriften des Spiels keinen Buchstaben"),
              std::string::npos)
        << checkedAsGame.Out;
    // The two reports may differ only in the path they name, so each mention of byName is replaced
    // before comparing. Going on by path.size() skips what was just put in, so it is not searched
    // again.
    std::string checkedByName = RunTool({"check", byName}).Out;
    for (std::size_t at = 0; (at = checkedByName.find(byName, at)) != std::string::npos;
         at += path.size()) {
        checkedByName.replace(at, byName.size(), path);
    }
    EXPECT_EQ(checked.Out, checkedByName);
    // And the game's table can be asked for where the name says otherwise.
    EXPECT_EQ(RunTool({"export", "--no-bom", "--charset", "game", byName}).Out, asGame.Out);
}

TEST(Charset, AManagerFileUnderAnotherNameIsKnownByItsKeys) {
    TempDir dir;
    // Keys of the Manager's option texts; "\xE9" is Windows-1252's "é".
    const Bytes file =
        SimpleGxt({"3dtxt", "baud1", "condata", "quit"}, {"3D", "14 400", "Daten", "Caf\xE9"});
    const std::string path = dir.File("optionen.gxt");
    WriteBytes(path, file);

    // Neither the name optionen.gxt nor an option points to Windows-1252 here, so the keys must
    // decide. The byte 0xE9 has to come out as „é“ in UTF-8, 0xC3 0xA9.
    TToolRun exported = RunTool({"export", "--no-bom", path});
    EXPECT_EQ(exported.Code, 0);
    EXPECT_NE(exported.Out.find("\"quit\",\"Caf\xC3\xA9\""), std::string::npos) << exported.Out;
    const std::string csv = dir.File("t.csv");
    WriteBytes(csv, AsBytes("key,text\r\nquit,Men\xC3\xBA \xC3\xA9\r\n"));
    const std::string out = dir.File("neu.gxt");
    TToolRun run = RunTool({"import", path, csv, "-o", out});
    EXPECT_EQ(run.Code, 0) << run.Err;
    const Bytes written = ReadBytes(out);
    const std::string bytes(written.begin(), written.end());
    // The import must choose the same table as the export: the UTF-8 „ú“ and „é“ of the CSV go in
    // as 0xFA and 0xE9. A wrong choice would show only here, not in the exit code.
    EXPECT_NE(bytes.find(std::string("n\0\xFA\0 \0\xE9\0", 8)), std::string::npos);
    // Windows draws these texts: no finding for letters the game's fonts lack.
    TToolRun checked = RunTool({"check", path});
    EXPECT_EQ(checked.Code, 0) << checked.Out;
}

TEST(Charset, RefusesAnUnknownNameAndCommandsWithoutTexts) {
    TempDir dir;
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"A"}, {"a"}));
    // e.gxt is well formed, so the refusal can only come from the name „utf-8“; the message lists
    // the names that are allowed.
    TToolRun run = RunTool({"export", "--charset", "utf-8", dir.File("e.gxt")});
    EXPECT_EQ(run.Code, 2);
    EXPECT_TRUE(
        run.Err.starts_with("skrivolt-gxt export: unbekannte Zeichentabelle „utf-8“, "
                            "möglich: game|windows-1252|legacy\n"))
        << run.Err;
    // „game“ is a valid table, yet "info" does not know the option at all and refuses it like any
    // unknown one.
    run = RunTool({"info", "--charset", "game", dir.File("e.gxt")});
    EXPECT_EQ(run.Code, 2);
    EXPECT_TRUE(run.Err.starts_with("skrivolt-gxt info: unbekannte Option „--charset“\n"))
        << run.Err;
}

}  // namespace
}  // namespace skrivolt::test
