/*
 * Follows the state file, kept beside a translation under its name plus ".skrivolt", through
 * compare and import. compare reads it to tell which texts are out of date, the same on purpose or
 * already seen; import with a reference records the source texts in it. A state file that is
 * damaged or cannot be written has to stop an import before the translation is touched. Each test
 * builds a Translation in a folder of its own and adds the state file, table, link or lock it
 * needs before running the tool.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/files.h"
#include "platform/filelock.h"
#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

// The entries go in as they are, so the caller supplies indentation and commas. Where a test
// compares a written state file byte for byte, they must have the layout the program writes; where
// it is only read, the short form on one line will do.
std::string StateFile(const std::string& entries) {
    return "{\n  \"format\": \"skrivolt-state\",\n  \"version\": 1,\n  \"entries\": {\n" + entries +
           "\n  }\n}\n";
}

// The reference changed "Hello" to "Hello there" after the translation.
struct Translation {
    // Declared first because the paths below are built from it.
    TempDir dir;
    std::string reference = dir.File("e.gxt");
    std::string file = dir.File("g.gxt");
    // Only the path: no state file exists until a test or the tool creates one.
    std::string state = file + ".skrivolt";

    Translation() {
        WriteBytes(reference, SimpleGxt({"A", "B", "C"}, {"Hello there", "1", "#Cat#"}));
        // One entry for each finding: A is translated, B has the same text as the reference, and C
        // has one "#" where the reference has two.
        WriteBytes(file, SimpleGxt({"A", "B", "C"}, {"Hallo", "1", "#Katze"}, {}, 'G'));
    }
};

TEST(CompareWithState, ShowsSourceChangedSameOnPurposeAndSeenWarnings) {
    const struct {
        const char* name;
        std::string state;  // empty: no state file
        // Every line lacks the file name in front, which is known only once the case has its
        // folder.
        std::string output;
    } cases[] = {
        {"no state file", "",
         ": Eintrag 2, Schlüssel „B“: nicht übersetzt, derselbe Text wie in der Referenz: „1“\n"
         ": Eintrag 3, Schlüssel „C“: Warnung: 1 „#“ im Text, die Referenz hat 2\n"
         ": 2 von 3 übersetzt (66 %), 1 nicht übersetzt, 0 Ausgangstexte geändert, 0 fehlen, 0 "
         "nur hier, 1 Warnung\n"},
        {"the English changed after the translation",
         StateFile("    \"A\": {\n      \"source\": \"Hello\"\n    }"),
         ": Eintrag 1, Schlüssel „A“: Ausgangstext geändert: übersetzt aus „Hello“, die "
         "Referenz hat jetzt „Hello there“\n"
         ": Eintrag 2, Schlüssel „B“: nicht übersetzt, derselbe Text wie in der Referenz: „1“\n"
         ": Eintrag 3, Schlüssel „C“: Warnung: 1 „#“ im Text, die Referenz hat 2\n"
         ": 1 von 3 übersetzt (33 %), 1 nicht übersetzt, 1 Ausgangstext geändert, 0 fehlen, 0 "
         "nur hier, 1 Warnung\n"},
        {"the same on purpose and a seen warning reach 100 %",
         StateFile("    \"A\": {\"source\": \"Hello there\"},\n"
                   "    \"B\": {\"same\": true},\n"
                   "    \"C\": {\"seen\": [\"ReferenceHashes\"], \"comment\": \"so gewollt\"}"),
         ": 3 von 3 übersetzt (100 %), 0 nicht übersetzt, 0 Ausgangstexte geändert, 0 fehlen, 0 "
         "nur hier, 0 Warnungen (1 weitere als gesehen markiert)\n"},
    };
    // A new folder for each case, so no state file carries over. Without one, A and C count as
    // translated: 2 of 3, cut to 66 %. With the old source recorded, A drops out and 1 of 3 gives
    // 33 %. In the last case A's source is current and B counts as the same on purpose, giving 3
    // of 3, while the warning for C moves into the brackets.
    for (const auto& c : cases) {
        Translation t;
        if (!c.state.empty()) WriteBytes(t.state, AsBytes(c.state));
        const TToolRun run = RunTool({"compare", t.reference, t.file});
        EXPECT_EQ(run.Err, "") << c.name;
        EXPECT_EQ(run.Code, 0) << c.name;
        std::string expected;
        // Puts the file name before each line of the expected output. end is one past the newline,
        // so the newline is copied too and the next line starts there. Every output must end in a
        // newline: otherwise npos + 1 wraps to 0 and the loop starts over without end.
        for (std::size_t at = 0; at < c.output.size();) {
            const std::size_t end = c.output.find('\n', at) + 1;
            expected += t.file + c.output.substr(at, end - at);
            at = end;
        }
        EXPECT_EQ(run.Out, expected) << c.name;
    }
}

TEST(CompareWithState, RefusesADamagedStateFileAndKeepsIt) {
    Translation t;
    // Breaks off after the comma, at 42 bytes, so the error is reported at byte 43, the first one
    // missing.
    const Bytes damaged = AsBytes("{\"format\": \"skrivolt-state\", \"version\": 1,");
    WriteBytes(t.state, damaged);
    const TToolRun run = RunTool({"compare", t.reference, t.file});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, t.state +
                           ": Fehler: die Zustandsdatei ist beschädigt: kein gültiges JSON (bei "
                           "Byte 43)\n");
    EXPECT_EQ(ReadBytes(t.state), damaged);
}

TEST(ImportWithState, RecordsTheCurrentReferenceTextBesideTheWrittenFile) {
    Translation t;
    const std::string csv = t.dir.File("g.csv");
    // B is left out, so the state file expected below has no record for it.
    WriteBytes(csv, AsBytes("key,text\nA,Hallo zusammen\nC,#Katze#\n"));
    const std::string target = t.dir.File("neu.gxt");
    const TToolRun run = RunTool({"import", "--reference", t.reference, t.file, csv, "-o", target});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // Records the reference's texts, not the imported ones. The name follows the target given with
    // -o: the folder listing shows no state file beside g.gxt.
    EXPECT_EQ(AsString(ReadBytes(target + ".skrivolt")),
              StateFile("    \"A\": {\n      \"source\": \"Hello there\"\n    },\n"
                        "    \"C\": {\n      \"source\": \"#Cat#\"\n    }"));
    EXPECT_EQ(t.dir.Entries(),
              (std::vector<std::string>{"e.gxt", "g.csv", "g.gxt", "neu.gxt", "neu.gxt.skrivolt"}));
}

TEST(ImportWithState, CarriesTheStateFileAlongAndWritesNoneForStandardOutput) {
    Translation t;
    // Concerns B while the table changes A, and the first import has no reference, so there is
    // nothing to add and the state must arrive unchanged beside the new file.
    const std::string state = StateFile("    \"B\": {\n      \"comment\": \"Zahl\"\n    }");
    WriteBytes(t.state, AsBytes(state));
    const std::string csv = t.dir.File("g.csv");
    WriteBytes(csv, AsBytes("key,text\nA,Hallo\n"));
    const std::string target = t.dir.File("neu.gxt");
    TToolRun run = RunTool({"import", t.file, csv, "-o", target});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(AsString(ReadBytes(target + ".skrivolt")), state);

    // With a reference there would be a source text to record, but standard output has no place
    // beside it. Neither a new file nor a change to the state file of the input may result.
    run = RunTool({"import", "--reference", t.reference, t.file, csv, "-o", "-"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(t.dir.Entries(),
              (std::vector<std::string>{"e.gxt", "g.csv", "g.gxt", "g.gxt.skrivolt", "neu.gxt",
                                        "neu.gxt.skrivolt"}));
    EXPECT_EQ(AsString(ReadBytes(t.state)), state);
}

TEST(ImportWithState, ADamagedStateFileStopsTheImportBeforeAnythingIsWritten) {
    Translation t;
    // Valid JSON with a number where a text belongs, so it gets past the parser and is refused for
    // its contents, with key and field named.
    const Bytes damaged = AsBytes(StateFile("    \"A\": {\"source\": 1}"));
    WriteBytes(t.state, damaged);
    const Bytes original = ReadBytes(t.file);
    const std::string csv = t.dir.File("g.csv");
    WriteBytes(csv, AsBytes("key,text\nA,Hallo zusammen\n"));
    // Without -o the translation itself is the target, so a check made too late would show as
    // changed bytes in it.
    const TToolRun run = RunTool({"import", "--reference", t.reference, t.file, csv});
    EXPECT_EQ(run.Code, 1);
    // Two lines about two files: the state file with the reason, then the target that was left
    // alone.
    EXPECT_EQ(run.Err, t.state +
                           ": Fehler: die Zustandsdatei ist beschädigt: beim Schlüssel „A“ ist "
                           "„source“ kein Text\n" +
                           t.file + ": nichts geschrieben\n");
    EXPECT_EQ(ReadBytes(t.file), original);
    EXPECT_EQ(ReadBytes(t.state), damaged);
}

// The state file is written after the translation: what can be known to
// refuse it refuses the import before anything is written.
TEST(ImportWithState, AStateFileThatCannotBeWrittenStopsTheImportBeforeAnythingIsWritten) {
    Translation t;
    const std::string csv = t.dir.File("g.csv");
    WriteBytes(csv, AsBytes("key,text\nA,Hallo zusammen\n"));
    const std::string target = t.dir.File("neu.gxt");
    // Something the state file cannot replace stands in its place.
    std::filesystem::create_directory(target + ".skrivolt");
    const TToolRun run = RunTool({"import", "--reference", t.reference, t.file, csv, "-o", target});
    EXPECT_EQ(run.Code, 1);
    // Only the start and the end of the message are compared; the reason between them is left
    // open.
    EXPECT_TRUE(run.Err.starts_with(target + ".skrivolt: Fehler: ")) << run.Err;
    EXPECT_TRUE(run.Err.ends_with(target + ": nichts geschrieben\n")) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(target));
}

#ifndef _WIN32
TEST(ImportWithState, AStateFileThatIsALinkToNothingCreatesNothingWhereItPoints) {
    Translation t;
    TempDir elsewhere;
    const std::string csv = t.dir.File("g.csv");
    WriteBytes(csv, AsBytes("key,text\nA,Hallo zusammen\n"));
    const Bytes original = ReadBytes(t.file);
    // To a check that follows links this looks like no state file at all, and creating one under
    // that name would create the file the link points to. The separate folder shows whether that
    // happened.
    std::filesystem::create_symlink(elsewhere.File("planted"), t.state);
    const TToolRun run = RunTool({"import", "--reference", t.reference, t.file, csv});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, t.state + ": Fehler: die Zustandsdatei ist ein symbolischer Verweis auf „" +
                           elsewhere.File("planted") +
                           "“, das es nicht gibt; dort wird keine neue Datei angelegt\n" + t.file +
                           ": nichts geschrieben\n");
    EXPECT_EQ(ReadBytes(t.file), original);
    EXPECT_TRUE(elsewhere.Entries().empty());
}

TEST(ImportWithState, AFileImportedThroughALinkKeepsItsRecordsBesideTheFileWritten) {
    Translation t;
    const std::string csv = t.dir.File("g.csv");
    WriteBytes(csv, AsBytes("key,text\nA,Hallo zusammen\n"));
    const std::string link = t.dir.File("link.gxt");
    std::filesystem::create_symlink(t.file, link);
    // The tool is given the link, but the records belong to the file behind it, where a later run
    // on the real name finds them. The link itself must also survive and not be replaced by a
    // regular file.
    const TToolRun run = RunTool({"import", "--reference", t.reference, link, csv});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::exists(t.state));
    EXPECT_FALSE(std::filesystem::exists(link + ".skrivolt"));
}
#endif

TEST(ImportWithState, ASecondWriterOfTheFileIsToldAndWritesNothing) {
    Translation t;
    const std::string csv = t.dir.File("g.csv");
    WriteBytes(csv, AsBytes("key,text\nA,Hallo zusammen\n"));
    const Bytes original = ReadBytes(t.file);
    const std::string target = t.dir.File("neu.gxt");
    {
        // Another import (or the editor's save) is writing the file.
        const TFileLock writing(t.file);
        // The lock is held by this test, so the import has to give up with the lock's own message
        // and leave neither new text nor a state file.
        TToolRun run = RunTool({"import", "--reference", t.reference, t.file, csv});
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err, t.file + ": Fehler: " + LockedMessage(t.file) + "\n");
        EXPECT_EQ(ReadBytes(t.file), original);
        EXPECT_FALSE(std::filesystem::exists(t.state));

        // build writes to the same file and has to respect the same lock.
        run = RunTool({"build", "--language", "G", csv, "-o", t.file});
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err, t.file + ": Fehler: " + LockedMessage(t.file) + "\n");
        EXPECT_EQ(ReadBytes(t.file), original);

        // Another target is no concern of that lock.
        run = RunTool({"import", t.file, csv, "-o", target});
        // Here the locked file is only read. There is no reference either, which is why the
        // listing at the end has no state file for neu.gxt.
        EXPECT_EQ(run.Code, 0) << run.Err;
    }
    // The lock ended with the block above, so the command refused before now succeeds and leaves
    // its state file.
    const TToolRun run = RunTool({"import", "--reference", t.reference, t.file, csv});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(t.dir.Entries(),
              (std::vector<std::string>{"e.gxt", "g.csv", "g.gxt", "g.gxt.skrivolt", "neu.gxt"}));
}

TEST(ImportWithState, AStateFileFailingAfterTheFileIsWrittenSaysExactlyThat) {
    Translation t;
    std::filesystem::create_directory(t.state);
    std::ostringstream err;
    // Called directly, because an import would be refused beforehand with a folder in the state
    // file's place. The function reports the failure by returning false, and the message must say
    // that the translation itself is saved, so that nobody takes the import for lost.
    EXPECT_FALSE(cli::SaveStates(t.file, {{"A", {.Comment = "neu"}}}, err));
    EXPECT_TRUE(err.str().starts_with(t.file +
                                      ": Fehler: Die Datei ist gespeichert, die "
                                      "Zustandsdatei " +
                                      t.state + " aber nicht: "))
        << err.str();
}

}  // namespace
}  // namespace skrivolt::test
