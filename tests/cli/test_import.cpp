/*
 * Tests the import command, which takes a CSV table of keys and texts and sets those texts in a
 * GXT file. The tests write a small GXT file and a table into a TempDir, run the tool and compare
 * the resulting file byte for byte with one built by SimpleGxt. The rule behind most of them is
 * all or nothing: a single faulty row, an unreadable input or a failed write must leave the GXT
 * file as it was and no further file beside it. The rest fix how typed characters become stored
 * bytes, which depends on the file and the key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/runtool.h"
#include "tests/support/faultyos.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

// The shared small file: three keys with one-letter texts. A SimpleGxt call with other texts but
// these keys describes the file expected after an import.
const std::vector<std::string> kKeys = {"A", "B", "C"};
const std::vector<std::string> kTexts = {"a", "b", "c"};

// One faulty table and the findings it must cause; the test below builds the full error text from
// them.
struct ImportErrorCase {
    const char* name;
    // A std::string and not a char pointer, because two tables contain a zero byte. Those give
    // their length by hand: 10 bytes for the header row and 7 for the row A,a\0b with its line end
    // make 17.
    std::string csv;
    std::vector<std::string> problems;  // "Zeile N: ..." after the table's path
};

const ImportErrorCase kErrorCases[] = {
    {"unknown key",
     "key,text\r\nA,neu\r\nX,y\r\n",
     {"Zeile 3: den Schlüssel „X“ gibt es in der Datei nicht"}},
    {"key named twice",
     "key,text\r\nA,1\r\nB,2\r\nA,3\r\n",
     {"Zeile 4: der Schlüssel „A“ steht mehrfach in der Tabelle (zuerst in Zeile 2)"}},
    {"unknown key with control bytes, kept on one line",
     "key,text\r\n\"X\r\nY\tZ\x7F\",y\r\n",
     {"Zeile 2: den Schlüssel „X\\x0D\\x0AY\\x09Z\\x7F“ gibt es in der Datei nicht"}},
    {"key longer than any key can be",
     "key,text\r\nABCDEFGHI,x\r\n",
     {"Zeile 2: den Schlüssel „ABCDEFGHI“ gibt es in der Datei nicht"}},
    {"unclosed quote",
     "key,text\r\nA,\"offen\r\nB,x\r\n",
     {"Zeile 2: Anführungszeichen wird nicht geschlossen"}},
    {"quote inside a plain field",
     "key,text\r\nA,ab\"c\r\n",
     {"Zeile 2: Anführungszeichen mitten in einem Feld ohne Anführungszeichen"}},
    {"text after a closing quote, behind a text of several lines",
     "key,text\r\nA,\"x\r\ny\"\r\nB,\"q\"z\r\n",
     {"Zeile 4: nach dem schließenden Anführungszeichen muss ein Komma oder das Zeilenende "
      "folgen"}},
    {"wrong number of fields",
     "key,text\r\nA,1,2\r\nB\r\n",
     {"Zeile 2: 3 Felder statt 2", "Zeile 3: 1 Feld statt 2"}},
    {"wrong header", "Key,Text\r\nA,1\r\n", {"Zeile 1: die Kopfzeile muss „key,text“ lauten"}},
    {"header after empty lines",
     "\r\n\r\nkey\r\n",
     {"Zeile 3: die Kopfzeile muss „key,text“ lauten"}},
    {"empty table", "", {"Zeile 1: die Kopfzeile muss „key,text“ lauten"}},
    {"character the game cannot draw in a text",
     "key,text\r\nA,ok\r\nB,x中y\r\n",
     {"Zeile 3: im Text: das Spiel kann „中“ nicht darstellen (U+4E2D)"}},
    {"letters of Windows-1252 that the game lacks",
     "key,text\r\nA,cœur\r\nB,5 €\r\nC,We´re\r\n",
     {"Zeile 2: im Text: das Spiel kann „œ“ nicht darstellen (U+0153)",
      "Zeile 3: im Text: das Spiel kann „€“ nicht darstellen (U+20AC)",
      "Zeile 4: im Text: das Spiel kann „´“ nicht darstellen (U+00B4)"}},
    {"stand-in for a byte that has a letter",
     "key,text\r\nA,\uE041\r\n",
     {"Zeile 2: im Text: das Spiel kann „\uE041“ nicht darstellen (U+E041)"}},
    {"character outside Windows-1252 in a key",
     "key,text\r\n\xC4\x80,x\r\n",
     {"Zeile 2: im Schlüssel: das Zeichen „\xC4\x80“ (U+0100) gibt es in Windows-1252 nicht"}},
    {"character beyond the basic plane",
     "key,text\r\nA,\xF0\x9F\x98\x80\r\n",
     {"Zeile 2: im Text: das Spiel kann „\xF0\x9F\x98\x80“ nicht darstellen (U+1F600)"}},
    {"C1 control",
     "key,text\r\nA,\xC2\x80\r\n",
     {"Zeile 2: im Text: das Spiel kann „\xC2\x80“ nicht darstellen (U+0080)"}},
    {"malformed UTF-8", "key,text\r\nA,\xFF\r\n", {"Zeile 2: im Text: kein gültiges UTF-8"}},
    {"cut UTF-8 sequence", "key,text\r\nA,x\xC3\r\n", {"Zeile 2: im Text: kein gültiges UTF-8"}},
    {"zero character",
     std::string("key,text\r\nA,a\0b\r\n", 17),
     {"Zeile 2: im Text steht ein Nullzeichen, das eine GXT-Datei nicht speichern kann"}},
    {"zero character in a key",
     std::string("key,text\r\nA\0,a\r\n", 16),
     {"Zeile 2: im Schlüssel steht ein Nullzeichen, das eine GXT-Datei nicht speichern kann"}},
    {"every problem of every row",
     "key,text\r\nX,1\r\nA,\xE2\x82\xAC\r\nB,\xE4\xB8\xAD\r\nA,2\r\nC\r\n",
     {"Zeile 2: den Schlüssel „X“ gibt es in der Datei nicht",
      "Zeile 3: im Text: das Spiel kann „€“ nicht darstellen (U+20AC)",
      "Zeile 4: im Text: das Spiel kann „中“ nicht darstellen (U+4E2D)",
      "Zeile 5: der Schlüssel „A“ steht mehrfach in der Tabelle (zuerst in Zeile 3)",
      "Zeile 6: 1 Feld statt 2"}},
};

// Runs each table of kErrorCases twice, once writing back over the file and once to a new one, and
// expects the same findings both times.
TEST(ImportCommand, RefusesEveryFaultyTableAndWritesNothing) {
    for (const ImportErrorCase& c : kErrorCases) {
        for (bool toNewFile : {false, true}) {
            TempDir dir;
            const std::string gxt = dir.File("e.gxt");
            const std::string csv = dir.File("t.csv");
            // The texts lie in the order C, A, B, unlike the keys, so a file written anew in key
            // order would be noticed.
            const Bytes original = SimpleGxt(kKeys, kTexts, {2, 0, 1});
            WriteBytes(gxt, original);
            WriteBytes(csv, AsBytes(c.csv));
            std::vector<std::string> args = {"import", gxt, csv};
            const std::string target = toNewFile ? dir.File("neu.gxt") : gxt;
            if (toNewFile) args.insert(args.end(), {"-o", target});

            TToolRun run = RunTool(args);
            std::string expected;
            for (const std::string& problem : c.problems) expected += csv + ", " + problem + "\n";
            // The closing line names the file that would have been written, so it changes with -o
            // while the findings do not.
            expected += target + ": nichts geschrieben\n";
            EXPECT_EQ(run.Code, 1) << c.name;
            EXPECT_EQ(run.Out, "") << c.name;
            EXPECT_EQ(run.Err, expected) << c.name;
            EXPECT_EQ(ReadBytes(gxt), original) << c.name;
            // The folder holds just the two inputs: neither neu.gxt nor a leftover temporary file
            // may appear, even an empty one.
            EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"e.gxt", "t.csv"})) << c.name;
        }
    }
}

// Rows may come in a different order from the file and leave keys out; B has no row and keeps its
// text.
TEST(ImportCommand, SetsTheNamedTextsAndKeepsEverythingElse) {
    TempDir dir;
    const std::string gxt = dir.File("e.gxt");
    // Texts in the order C, A, B; language byte 'g'.
    WriteBytes(gxt, SimpleGxt(kKeys, kTexts, {2, 0, 1}, 'g'));
    // The doubled quotes inside the quoted field stand for one quote each. The row for A repeats
    // the text it already has.
    WriteBytes(dir.File("t.csv"), AsBytes("key,text\r\nC,\"neu, mit \"\"Zitat\"\"\"\r\nA,a\r\n"));
    TToolRun run = RunTool({"import", gxt, dir.File("t.csv"), "-o", dir.File("neu.gxt")});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    // Both rows count as taken over but only C as changed, since A already had the text a.
    EXPECT_EQ(run.Out, dir.File("neu.gxt") + ": 2 Texte aus " + dir.File("t.csv") +
                           " übernommen, davon 1 geändert\n");
    // Text order and language byte 'g' have to survive as well; the comparison covers them because
    // SimpleGxt gets both.
    EXPECT_EQ(ReadBytes(dir.File("neu.gxt")),
              SimpleGxt(kKeys, {"a", "b", "neu, mit \"Zitat\""}, {2, 0, 1}, 'g'));
    EXPECT_EQ(ReadBytes(gxt), SimpleGxt(kKeys, kTexts, {2, 0, 1}, 'g'));
}

// Without -o the GXT file is both input and output.
TEST(ImportCommand, WritesBackOverTheFileWithoutOutputOption) {
    TempDir dir;
    const std::string gxt = dir.File("e.gxt");
    WriteBytes(gxt, SimpleGxt(kKeys, kTexts));
    // The line break lies inside quotes, so it belongs to the text and not to the table; it must
    // reach the file as the same CR LF.
    WriteBytes(dir.File("t.csv"), AsBytes("key,text\r\nB,\"zwei\r\nZeilen\"\r\n"));
    TToolRun run = RunTool({"import", gxt, dir.File("t.csv")});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out,
              gxt + ": 1 Text aus " + dir.File("t.csv") + " übernommen, davon 1 geändert\n");
    EXPECT_EQ(ReadBytes(gxt), SimpleGxt(kKeys, {"a", "zwei\r\nZeilen", "c"}));
    // No temporary file or backup may be left after a successful write either.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"e.gxt", "t.csv"}));
}

TEST(ImportCommand, AcceptsWhatSpreadsheetsWrite) {
    TempDir dir;
    const std::string gxt = dir.File("e.gxt");
    WriteBytes(gxt, SimpleGxt(kKeys, kTexts));
    // Byte-order mark, LF line ends, an empty line and no final line end.
    WriteBytes(dir.File("t.csv"), AsBytes("\xEF\xBB\xBFkey,text\n\nA,\xC3\x84pfel\nC,"));
    // The last row, C with nothing after the comma, is valid: it sets an empty text. It differs
    // from a row without a comma, which has one field too few.
    EXPECT_EQ(RunTool({"import", gxt, dir.File("t.csv")}).Code, 0);
    // "Ä" is stored in the game's code 0x83.
    EXPECT_EQ(ReadBytes(gxt), SimpleGxt(kKeys, {"\x83pfel", "b", ""}));
}

// A key may stand in the table as often as the file holds it. Its rows go to its entries in order:
// the first A to entry 1, the second to entry 3.
TEST(ImportCommand, GivesEachRowOfAKeyThatTheFileHoldsTwiceItsOwnEntry) {
    TempDir dir;
    const std::string gxt = dir.File("e.gxt");
    WriteBytes(gxt, SimpleGxt({"A", "B", "A"}, {"1", "2", "3"}));
    WriteBytes(dir.File("t.csv"), AsBytes("key,text\r\nA,erstes\r\nA,zweites\r\n"));
    EXPECT_EQ(RunTool({"import", gxt, dir.File("t.csv")}).Code, 0);
    EXPECT_EQ(ReadBytes(gxt), SimpleGxt({"A", "B", "A"}, {"erstes", "2", "zweites"}));

    WriteBytes(dir.File("t.csv"), AsBytes("key,text\r\nA,1\r\nA,2\r\nA,3\r\n"));
    TToolRun run = RunTool({"import", gxt, dir.File("t.csv")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, dir.File("t.csv") +
                           ", Zeile 4: der Schlüssel „A“ steht mehrfach in der Tabelle (zuerst in "
                           "Zeile 2)\n" +
                           gxt + ": nichts geschrieben\n");
}

// A single dash as the output name sends the new file to standard output.
TEST(ImportCommand, TakesADashAsStandardOutputAndCreatesNoFileOfThatName) {
    TempDir dir;
    const Bytes original = SimpleGxt(kKeys, kTexts);
    WriteBytes(dir.File("e.gxt"), original);
    WriteBytes(dir.File("t.csv"), AsBytes("key,text\r\nA,neu\r\n"));
    // The name would be created in the working directory, not in the TempDir, and could be there
    // already. So the test compares before and after and does not demand that it is absent.
    const bool dashBefore = std::filesystem::exists("-");
    TToolRun run = RunTool({"import", dir.File("e.gxt"), dir.File("t.csv"), "-o", "-"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // The same import into a real file gives the bytes that standard output must have carried.
    TToolRun written =
        RunTool({"import", dir.File("e.gxt"), dir.File("t.csv"), "-o", dir.File("n.gxt")});
    // The comparison covers the whole output: the usual message about texts taken over may not be
    // mixed into the file's bytes.
    EXPECT_EQ(run.Out, AsString(ReadBytes(dir.File("n.gxt"))));
    EXPECT_EQ(std::filesystem::exists("-"), dashBefore);
    EXPECT_EQ(ReadBytes(dir.File("e.gxt")), original);
}

TEST(ImportCommand, ReportsAMissingTable) {
    TempDir dir;
    const Bytes original = SimpleGxt(kKeys, kTexts);
    WriteBytes(dir.File("e.gxt"), original);
    TToolRun run = RunTool({"import", dir.File("e.gxt"), dir.File("t.csv")});
    EXPECT_EQ(run.Code, 1);
    // A table that cannot be opened gives this one line, without the closing line that follows
    // findings in a table.
    EXPECT_EQ(run.Err, dir.File("t.csv") + ": Fehler: Datei nicht gefunden\n");
    EXPECT_EQ(ReadBytes(dir.File("e.gxt")), original);
}

TEST(ImportCommand, ReportsARefusedFile) {
    TempDir dir;
    // The only key points at the first text's terminator: no key for that text.
    WriteBytes(dir.File("e.gxt"), BuildGxt('E', {{2, KeyField("A")}}, {0x41, 0, 0, 0}));
    // Just the header, which is a valid table without rows, so the failure can only come from the
    // GXT file.
    WriteBytes(dir.File("t.csv"), AsBytes("key,text\r\n"));
    TToolRun run =
        RunTool({"import", dir.File("e.gxt"), dir.File("t.csv"), "-o", dir.File("n.gxt")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, dir.File("e.gxt") +
                           ": Fehler: Falsches Dateiformat: Text kann nicht Schlüssel zugeordnet "
                           "werden, weil kein Index auf ihn zeigt!\n");
    // n.gxt must not exist: the GXT file is refused before an output is created.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"e.gxt", "t.csv"}));
}

TEST(ImportCommand, LeavesTheFileAsItWasWhenTheWriteFails) {
    TempDir dir;
    const std::string gxt = dir.File("e.gxt");
    const Bytes original = SimpleGxt(kKeys, kTexts);
    WriteBytes(gxt, original);
    WriteBytes(dir.File("t.csv"), AsBytes("key,text\r\nA,neu\r\n"));
    // Declared outside the block so that the result outlives the simulated fault.
    TToolRun run;
    {
        // The faults last as long as this object. The block keeps them to the one run, so the
        // test's own writes before and reads after it are not affected.
        FaultyOs os;
        os.Fail(OsCall::Write, 1, test::kDiskFull);
        run = RunTool({"import", gxt, dir.File("t.csv")});
    }
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, gxt + ": Fehler: Zu wenig Speicherplatz\n");
    // A write that fails midway must not have touched the old file, even though it is also the
    // output here.
    EXPECT_EQ(ReadBytes(gxt), original);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"e.gxt", "t.csv"}));
}

// The same typed letter can end up as different bytes within one file, depending on the key its
// text belongs to.
TEST(ImportCommand, StoresTypedLettersInTheCodesOfTheTextsTable) {
    TempDir dir;
    const std::string gxt = dir.File("s.gxt");
    const std::vector<std::string> keys = {"a", "netui1", "z"};
    // Language byte 'S' and empty texts, so whatever is found in them afterwards came from the
    // table.
    WriteBytes(gxt, SimpleGxt(keys, {"", "", ""}, {}, 'S'));
    WriteBytes(dir.File("t.csv"),
               AsBytes("key,text\r\na,é ñ ¿ Ç Ä\r\nnetui1,é œ €\r\nz,\uE0B4\r\n"));
    TToolRun run = RunTool({"import", gxt, dir.File("t.csv")});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // The é becomes 0x9E in the text of a, a code of the game, but 0xE9 in netui1, which is kept
    // in Windows-1252. There œ and € have codes too, though the game's table lacks them. U+E0B4
    // stands for the raw byte 0xB4 and is stored as that.
    EXPECT_EQ(ReadBytes(gxt),
              SimpleGxt(keys, {"\x9E \xAE \xAF \x85 \x83", "\xE9 \x9C \x80", "\xB4"}, {}, 'S'));
}

// The limit for such a text is Windows-1252, not the game's fonts, so the message gives another
// reason than the one in kErrorCases for the same character.
TEST(ImportCommand, RefusesInALobbyTextWhatWindows1252Lacks) {
    TempDir dir;
    const std::string gxt = dir.File("s.gxt");
    const Bytes original = SimpleGxt({"netui1"}, {"x"}, {}, 'S');
    WriteBytes(gxt, original);
    WriteBytes(dir.File("t.csv"), AsBytes("key,text\r\nnetui1,中\r\n"));
    TToolRun run = RunTool({"import", gxt, dir.File("t.csv")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, dir.File("t.csv") +
                           ", Zeile 2: im Text: das Zeichen „中“ (U+4E2D) gibt es in "
                           "Windows-1252 nicht\n" +
                           gxt + ": nichts geschrieben\n");
    EXPECT_EQ(ReadBytes(gxt), original);
}

// Here é is stored as 0xE9 under an ordinary key, while the key a in s.gxt got 0x9E. Both files
// have language byte 'S', so that byte alone does not decide the code table.
TEST(ImportCommand, TakesAManagerFilesTextsAsWindows1252) {
    TempDir dir;
    const std::string gxt = dir.File("bob_s.gxt");
    WriteBytes(gxt, SimpleGxt({"help"}, {"x"}, {}, 'S'));
    WriteBytes(dir.File("t.csv"), AsBytes("key,text\r\nhelp,Índice é œ\r\n"));
    EXPECT_EQ(RunTool({"import", gxt, dir.File("t.csv")}).Code, 0);
    EXPECT_EQ(ReadBytes(gxt), SimpleGxt({"help"}, {"\xCDndice \xE9 \x9C"}, {}, 'S'));
}

// A table with many faults must not flood the error output, yet the user should learn how many
// there are.
TEST(ImportCommand, ReportsTheFirstHundredFindingsAndCountsTheRest) {
    TempDir dir;
    const std::string gxt = dir.File("e.gxt");
    const std::string csv = dir.File("t.csv");
    WriteBytes(gxt, SimpleGxt(kKeys, kTexts));
    std::string table = "key,text\r\n";
    // None of X0 to X249 is in the file, so the table yields exactly 250 findings, one for each
    // row.
    for (int i = 0; i < 250; ++i) table += "X" + std::to_string(i) + ",x\r\n";
    WriteBytes(csv, AsBytes(table));
    TToolRun run = RunTool({"import", gxt, csv});
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        expected += csv + ", Zeile " + std::to_string(i + 2) + ": den Schlüssel „X" +
                    std::to_string(i) + "“ gibt es in der Datei nicht\n";
    }
    // 250 - 100 = 150 findings are merely counted. This line has no line number, so a colon
    // follows the path where the findings have a comma.
    expected += csv + ": ... und 150 weitere Fehler, nicht einzeln aufgeführt\n";
    expected += gxt + ": nichts geschrieben\n";
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, expected);
    EXPECT_EQ(ReadBytes(gxt), SimpleGxt(kKeys, kTexts));
}

}  // namespace
}  // namespace skrivolt::test
