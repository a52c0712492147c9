// Standard input and output as files ("-"), options written as "--name=value",
// "--version", and messages that name the real cause of a refusal.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "skrivolt_version.h"
#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

// The 'G' is the language byte that info prints as 0x47 further down.
const Bytes kGxt = SimpleGxt({"A", "B"}, {"eins", "zwei"}, {}, 'G');
#ifdef SKRIVOLT_PO_FILES
// A constant instead of #ifdef in the tests, so that the PO cases are compiled in either build and
// merely skipped at run time.
constexpr bool kPoFiles = true;
#else
constexpr bool kPoFiles = false;
#endif

// What export makes of kGxt. It also serves as a valid table for import.
const std::string kCsv = "\xEF\xBB\xBFkey,text\r\n\"A\",\"eins\"\r\n\"B\",\"zwei\"\r\n";

TEST(ToolVersion, PrintsTheBuildsVersionOnStandardOutput) {
    TToolRun run = RunTool({"--version"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, std::string("skrivolt-gxt ") + SKRIVOLT_VERSION + "\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_NE(RunTool({"--help"}).Out.find("--version"), std::string::npos);
}

TEST(ToolOptions, TakeTheirValueAfterAnEqualsSign) {
    TempDir dir;
    WriteBytes(dir.File("g.gxt"), kGxt);
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"A", "B"}, {"one", "two"}));
    // A build without the PO library has the same options.
    if (kPoFiles) {
        // The two spellings must give the same output. The search for a real entry below is needed
        // as well, since two empty outputs would also be equal.
        TToolRun spaced = RunTool(
            {"export", "--format", "po", "--reference", dir.File("e.gxt"), dir.File("g.gxt")});
        TToolRun joined = RunTool(
            {"export", "--format=po", "--reference=" + dir.File("e.gxt"), dir.File("g.gxt")});
        EXPECT_EQ(joined.Code, 0) << joined.Err;
        EXPECT_EQ(joined.Out, spaced.Out);
        EXPECT_NE(joined.Out.find("msgid \"one\"\nmsgstr \"eins\""), std::string::npos)
            << joined.Out;
    }

    // The last argument of RunTool is what the tool finds on standard input, here the table named
    // by the dash.
    TToolRun imported =
        RunTool({"import", "--format=csv", dir.File("g.gxt"), "-", "-o", dir.File("n.gxt")},
                "key,text\nB,drei\n");
    EXPECT_EQ(imported.Code, 0) << imported.Err;
    // Only B differs from kGxt: the first text and the language byte carry over.
    EXPECT_EQ(ReadBytes(dir.File("n.gxt")), SimpleGxt({"A", "B"}, {"eins", "drei"}, {}, 'G'));
}

TEST(ToolStandardInput, IsReadForADash) {
    TempDir dir;
    WriteBytes(dir.File("g.gxt"), kGxt);
    const std::string gxt = AsString(kGxt);
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string out;  // what standard output holds
    };
    // out need only be a part of the output, so long reports are given by their beginning. In the
    // compare case a file meets itself, hence 0 of 2 translated.
    const Case cases[] = {
        {{"info", "-"},
         gxt,
         "Datei:                           -\nSprachbyte:                      0x47"},
        {{"check", "-"}, gxt, "-: in Ordnung\n"},
        {{"export", "-"}, gxt, kCsv},
        {{"export", "-o", "-", "-"}, gxt, kCsv},
        {{"compare", "-", dir.File("g.gxt")}, gxt, dir.File("g.gxt") + ": 0 von 2 übersetzt"},
        {{"export", "--format=po", "--reference=-", dir.File("g.gxt")}, gxt, "msgid \"\""},
    };
    for (const Case& c : cases) {
        // Looks at the second argument alone, so a PO case has to put "--format=po" there to be
        // skipped in a build without PO files.
        if (!kPoFiles && c.args.size() > 1 && c.args[1] == "--format=po") continue;
        TToolRun run = RunTool(c.args, c.input);
        EXPECT_EQ(run.Code, 0) << testing::PrintToString(c.args);
        EXPECT_NE(run.Out.find(c.out), std::string::npos)
            << testing::PrintToString(c.args) << run.Out;
        EXPECT_EQ(run.Err, "") << testing::PrintToString(c.args);
    }
}

TEST(ToolStandardInput, ABrokenFileIsRefusedUnderTheDashName) {
    // Three bytes are too short to be accepted. With no file name to show, the message starts with
    // the dash the user typed.
    TToolRun run = RunTool({"info", "-"}, "GBL");
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(run.Err.starts_with("-: Fehler: ")) << run.Err;
    EXPECT_EQ(run.Out, "");
}

TEST(ToolStandardOutput, ImportWritesTheFileThereAndItsSummaryToStandardError) {
    TempDir dir;
    WriteBytes(dir.File("g.gxt"), kGxt);
    WriteBytes(dir.File("t.csv"), AsBytes("key,text\nB,drei\n"));
    const Bytes expected = SimpleGxt({"A", "B"}, {"eins", "drei"}, {}, 'G');
    // Starts at the colon because the name before it changes: a dash for standard output, the path
    // for a file.
    const std::string summary =
        ": 1 Text aus " + dir.File("t.csv") + " übernommen, davon 1 geändert\n";

    TToolRun run = RunTool({"import", dir.File("g.gxt"), dir.File("t.csv"), "-o", "-"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // Equal to the last byte: a summary mixed into standard output would damage the file for
    // whatever reads it.
    EXPECT_EQ(run.Out, AsString(expected));
    EXPECT_EQ(run.Err, "-" + summary);
    EXPECT_EQ(ReadBytes(dir.File("g.gxt")), kGxt);

    // The file from standard input goes back to standard output.
    run = RunTool({"import", "-", dir.File("t.csv")}, AsString(kGxt));
    // No -o here: import writes back to where the file came from, and for a dash that means
    // standard output.
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, AsString(expected));
    EXPECT_EQ(run.Err, "-" + summary);

    // A file elsewhere keeps its summary on standard output.
    run = RunTool({"import", dir.File("g.gxt"), dir.File("t.csv"), "-o", dir.File("n.gxt")});
    EXPECT_EQ(run.Out, dir.File("n.gxt") + summary);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(ReadBytes(dir.File("n.gxt")), expected);
}

TEST(ToolStandardOutput, ARefusedImportWritesNothingThere) {
    TempDir dir;
    WriteBytes(dir.File("g.gxt"), kGxt);
    TToolRun run = RunTool({"import", dir.File("g.gxt"), "-", "-o", "-"}, "key,text\nQ,x\n");
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err,
              "-, Zeile 2: den Schlüssel „Q“ gibt es in der Datei nicht\n-: nichts geschrieben\n");
}

// A missing folder is named as such, a folder where a file belongs as a folder,
// wherever the tool reads or writes.
TEST(ToolMessages, NameAMissingFolderAndAFolderForWhatTheyAre) {
    TempDir dir;
    WriteBytes(dir.File("g.gxt"), kGxt);
    // A table that would import without complaint, so that the cases with a bad output can fail on
    // the output alone.
    WriteBytes(dir.File("t.csv"), AsBytes(kCsv));
    std::filesystem::create_directory(dir.File("ordner"));
    // "fehlt" is never created, so it is the folder that is missing, not just the file in it.
    const std::string missing = dir.File("fehlt/g.gxt");
    const std::string folder = dir.File("ordner");
    // Lacks the path at the front, which each case adds. compare has a wording of its own, since
    // it says first that the reference could not be loaded.
    const std::string isFolder = ": Fehler: „" + folder + "“ ist ein Ordner, keine Datei\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"info", missing}, missing + ": Fehler: Ordner nicht gefunden\n"},
        {{"check", missing}, missing + ": Fehler: Ordner nicht gefunden\n"},
        {{"export", dir.File("g.gxt"), "-o", dir.File("fehlt/t.csv")},
         dir.File("fehlt/t.csv") + ": Fehler: Ordner nicht gefunden\n"},
        {{"import", dir.File("g.gxt"), dir.File("fehlt/t.csv")},
         dir.File("fehlt/t.csv") + ": Fehler: Ordner nicht gefunden\n"},
        {{"import", dir.File("g.gxt"), dir.File("t.csv"), "-o", missing},
         missing + ": Fehler: Ordner nicht gefunden\n"},
        {{"info", folder}, folder + isFolder},
        {{"export", dir.File("g.gxt"), "-o", folder}, folder + isFolder},
        {{"import", dir.File("g.gxt"), folder}, folder + isFolder},
        {{"import", dir.File("g.gxt"), dir.File("t.csv"), "-o", folder}, folder + isFolder},
        {{"compare", folder, dir.File("g.gxt")},
         folder + ": Fehler: die Referenz lässt sich nicht laden: „" + folder +
             "“ ist ein Ordner, keine Datei\n"},
    };
    for (const Case& c : cases) {
        TToolRun run = RunTool(c.args);
        EXPECT_EQ(run.Code, 1) << testing::PrintToString(c.args);
        EXPECT_EQ(run.Err, c.err) << testing::PrintToString(c.args);
    }
    // Two of the imports have no -o and would have written to this file, so it must still hold its
    // first contents after all the refusals.
    EXPECT_EQ(ReadBytes(dir.File("g.gxt")), kGxt);
}

}  // namespace
}  // namespace skrivolt::test
