#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "exchange/exchange.h"
#include "exchange/pofile.h"
#include "tests/support/faultyos.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/specialfiles.h"

namespace skrivolt::test {
namespace {

using exchange::TExchangeFormat;
using exchange::TImportResult;
using exchange::TTextChange;

// A table built in code; 0x83 is the game's "Ä".
struct Table {
    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();

    Table(const std::vector<std::string>& keys, const std::vector<std::string>& texts) {
        auto order = std::make_unique<TTextOrder>();
        FillTable(*table, *order, keys, texts);
        table->Language = 'G';
    }
    exchange::TShownTable Shown() const { return exchange::ShownAsLoaded(*table, "g.gxt"); }
};

Table GermanTable() {
    return Table({"A", "B", "C"}, {"\x83pfel", "b", "c"});
}

const std::string kShortHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\n";  // entries start on line 5

const std::string kWithFuzzy = kShortHeader +
                               "msgctxt \"A\"\n"
                               "msgid \"Apples\"\n"
                               "msgstr \"Äpfel!\"\n"
                               "\n"
                               "#, fuzzy\n"
                               "msgctxt \"B\"\n"
                               "msgid \"Say\"\n"
                               "msgstr \"Sag\"\n"
                               "\n"
                               "msgctxt \"C\"\n"
                               "msgid \"x\"\n"
                               "msgstr \"\"\n";

TEST(ImportPo, LeavesAFuzzyTranslationOutWithANote) {
    const Table table = GermanTable();
    const TImportResult result =
        exchange::ImportTable(TExchangeFormat::Po, kWithFuzzy, table.Shown());
    EXPECT_TRUE(result.Problems.empty()) << result.Problems.front().Message;
    EXPECT_EQ(result.Changes, (std::vector<TTextChange>{{1, "\x83pfel!"}}));
    EXPECT_EQ(result.RowsApplied, 1);
    EXPECT_EQ(result.FuzzyKept, 1);
    EXPECT_EQ(exchange::NoteLines(result, "g.po"),
              std::vector<std::string>{"g.po, Zeile 10: Hinweis: der Text für den Schlüssel „B“ "
                                       "ist als „fuzzy“ (unsicher) markiert und wird nicht "
                                       "übernommen"});
    EXPECT_EQ(exchange::ImportSummary(result, "g.po"),
              "1 Text aus g.po übernommen, davon 1 geändert, 1 unsichere Übersetzung (fuzzy) "
              "nicht übernommen");
    EXPECT_EQ(table.table->Data[1].Text, "\x83pfel");
}

TEST(ImportPo, PassesOverObsoleteEntriesWithANoteEach) {
    const Table table = GermanTable();
    // As gettext's update step leaves them: a retired translation of a key the
    // file has, one of a key it lacks, and one without a key.
    const std::string po = kShortHeader +
                           "msgctxt \"A\"\nmsgid \"Apples\"\nmsgstr \"Birnen\"\n\n"
                           "#~ msgctxt \"B\"\n#~ msgid \"Say\"\n#~ msgstr \"Sag\"\n\n"
                           "#~ msgctxt \"Q\"\n#~ msgid \"q\"\n#~ msgstr \"Frage\"\n\n"
                           "#~ msgid \"loose\"\n#~ msgstr \"lose\"\n";
    const TImportResult result = exchange::ImportTable(TExchangeFormat::Po, po, table.Shown());
    ASSERT_TRUE(result.Problems.empty()) << result.Problems.front().Message;
    EXPECT_EQ(result.Changes, (std::vector<TTextChange>{{1, "Birnen"}}));
    EXPECT_EQ(result.RowsApplied, 1);
    EXPECT_EQ(result.FuzzyKept, 0);
    EXPECT_EQ(exchange::NoteLines(result, "g.po"),
              (std::vector<std::string>{
                  "g.po, Zeile 9: Hinweis: veralteter Eintrag („#~“) für den Schlüssel „B“ wird "
                  "übergangen, wie gettext es tut",
                  "g.po, Zeile 13: Hinweis: veralteter Eintrag („#~“) für den Schlüssel „Q“ wird "
                  "übergangen, wie gettext es tut",
                  "g.po, Zeile 17: Hinweis: veralteter Eintrag („#~“) wird übergangen, wie "
                  "gettext es tut"}));
    EXPECT_EQ(exchange::ImportSummary(result, "g.po"),
              "1 Text aus g.po übernommen, davon 1 geändert");
}

TEST(ImportPo, RefusesAFaultyFileWithoutChangesOrNotes) {
    const struct {
        const char* name;
        std::string po;
        std::vector<std::string> lines;
    } cases[] = {
        {"a key the file lacks beside a fuzzy entry",
         kWithFuzzy + "\nmsgctxt \"Q\"\nmsgid \"q\"\nmsgstr \"Frage\"\n",
         {"g.po, Zeile 18: den Schlüssel „Q“ gibt es in der Datei nicht"}},
        {"a plural entry after an obsolete one, which is no problem",
         kShortHeader + "#~ msgctxt \"A\"\n#~ msgid \"x\"\n#~ msgstr \"y\"\n\n"
                        "msgctxt \"B\"\nmsgid \"%d b\"\nmsgid_plural \"%d bs\"\n"
                        "msgstr[0] \"1\"\nmsgstr[1] \"2\"\n",
         {"g.po, Zeile 9: Eintrag mit Mehrzahlformen („msgid_plural“) für den Schlüssel „B“: ein "
          "GXT-Text hat nur eine Form"}},
        {"a syntax error",
         kShortHeader + "msgctxt \"A\"\nmsgid \"x\nmsgstr \"y\"\n",
         {"g.po, Zeile 6: Zeilenende mitten in einer Zeichenkette (fehlt ein „\"“?)"}},
    };
    for (const auto& c : cases) {
        const Table table = GermanTable();
        const TImportResult result =
            exchange::ImportTable(TExchangeFormat::Po, c.po, table.Shown());
        EXPECT_EQ(exchange::ProblemLines(result, "g.po"), c.lines) << c.name;
        EXPECT_TRUE(result.Changes.empty()) << c.name;
        EXPECT_TRUE(result.Notes.empty()) << c.name;
        EXPECT_EQ(result.FuzzyKept, 0) << c.name;
    }
}

const std::string kExportHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Project-Id-Version: g.gxt\\n\"\n"
    "\"MIME-Version: 1.0\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Content-Transfer-Encoding: 8bit\\n\"\n"
    "\"Language: de\\n\"\n"
    "\"X-Generator: skrivolt-gxt\\n\"\n";

TEST(ExportPo, WritesATableBuiltInCodeBesideItsReferenceAndReadsItBack) {
    const Table file({"A", "C"}, {"\x83pfel", "x"});
    const Table reference({"A", "B", "C"}, {"Apples", "Bee", "x"});
    const exchange::TShownTable shownReference = reference.Shown();
    const exchange::TExportResult exported =
        exchange::ExportTable(TExchangeFormat::Po, file.Shown(), "g.gxt", &shownReference);
    ASSERT_TRUE(exported.Ok()) << exported.Problem;
    EXPECT_EQ(exported.Bytes, kExportHeader +
                                  "\n"
                                  "msgctxt \"A\"\n"
                                  "msgid \"Apples\"\n"
                                  "msgstr \"Äpfel\"\n"
                                  "\n"
                                  "msgctxt \"B\"\n"
                                  "msgid \"Bee\"\n"
                                  "msgstr \"\"\n"
                                  "\n"
                                  "msgctxt \"C\"\n"
                                  "msgid \"x\"\n"
                                  "msgstr \"\"\n");

    const TImportResult back =
        exchange::ImportTable(TExchangeFormat::Po, exported.Bytes, file.Shown());
    EXPECT_TRUE(back.Problems.empty()) << back.Problems.front().Message;
    EXPECT_TRUE(back.Changes.empty());
    EXPECT_EQ(back.RowsApplied, 1);
}

TEST(ExportPo, WithoutAReferenceEveryTextComesBackUnchanged) {
    const Table file({"A", "B", "C"}, {"\x83pfel", "Zwei\nZeilen \"x\"", "\xB4\t\\"});
    const exchange::TExportResult exported =
        exchange::ExportTable(TExchangeFormat::Po, file.Shown(), "g.gxt");
    ASSERT_TRUE(exported.Ok()) << exported.Problem;
    EXPECT_TRUE(exported.Bytes.starts_with(kExportHeader)) << exported.Bytes;
    const TImportResult back =
        exchange::ImportTable(TExchangeFormat::Po, exported.Bytes, file.Shown());
    EXPECT_TRUE(back.Problems.empty()) << back.Problems.front().Message;
    EXPECT_EQ(back.RowsApplied, 3);
    EXPECT_TRUE(back.Changes.empty());
}

TEST(ExportPo, RefusesAKeyTwiceWithTheSameTextAsAProblemOfTheTable) {
    const Table file({"A", "A", "B"}, {"x", "x", "z"});
    const exchange::TExportResult exported =
        exchange::ExportTable(TExchangeFormat::Po, file.Shown(), "g.gxt");
    EXPECT_FALSE(exported.Ok());
    EXPECT_TRUE(exported.ProblemInTable);
    EXPECT_EQ(exported.Bytes, "");
    EXPECT_EQ(exported.Problem,
              "der Schlüssel „A“ steht mehrfach in der Datei, mit demselben Text „x“; eine "
              "PO-Datei kann ihn so nur einmal halten. „check“ meldet doppelte Schlüssel");
}

TEST(PoFiles, GoThroughTheTemporaryFolderAndLeaveNothingThere) {
    const ScopedTempFolder temp;
    const Table table = GermanTable();
    const exchange::TPoFile po = exchange::ReadPo(kWithFuzzy);
    EXPECT_TRUE(po.Problems.empty());
    ASSERT_EQ(po.Messages.size(), 3u);
    EXPECT_EQ(po.Messages[1].Line, 10);
    EXPECT_TRUE(po.Messages[1].Fuzzy);
    EXPECT_TRUE(exchange::ExportTable(TExchangeFormat::Po, table.Shown(), "g.gxt").Ok());
    EXPECT_EQ(temp.Dir().Entries(), std::vector<std::string>{});
}

TEST(PoFiles, AFailedCopyForTheLibraryIsAProblemAndLeavesNothing) {
    const ScopedTempFolder temp;
    FaultyOs os;
    os.Fail(OsCall::Write, 1, kDiskFull);
    const exchange::TPoFile po = exchange::ReadPo(kWithFuzzy);
    ASSERT_EQ(po.Problems.size(), 1u);
    EXPECT_EQ(po.Problems[0].Line, 0);
    EXPECT_EQ(po.Problems[0].Message,
              "die PO-Datei lässt sich nicht lesen: Zu wenig Speicherplatz");
    EXPECT_TRUE(po.Messages.empty());
    EXPECT_EQ(temp.Dir().Entries(), std::vector<std::string>{});
}

TEST(PoFiles, AFailedReadOfTheLibrarysOutputIsNoProblemOfTheTable) {
    const ScopedTempFolder temp;
    const Table table = GermanTable();
    FaultyOs os;
    os.Fail(OsCall::Read, 1, kDeviceError);
    const exchange::TExportResult exported =
        exchange::ExportTable(TExchangeFormat::Po, table.Shown(), "g.gxt");
    EXPECT_FALSE(exported.Ok());
    EXPECT_FALSE(exported.ProblemInTable);
    EXPECT_EQ(exported.Bytes, "");
    EXPECT_EQ(exported.Problem, "E/A-Fehler " + std::to_string(kDeviceError));
    EXPECT_EQ(temp.Dir().Entries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace skrivolt::test
