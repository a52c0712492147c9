/*
 * Checks exchange from end to end: exporting a small table to CSV, importing CSV into it, the
 * German lines told about an import, and the choice of format by file name. The table tests start
 * from a SmallTable, whose Shown pairs the table with the character table that a path chooses.
 * ImportTable leaves the table alone and returns a result holding either problems or the changes
 * to make; ApplyChanges is the separate step that writes them. Entries are numbered from 1, so a
 * change {3, "z"} concerns key C.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "core/gxtdocument.h"
#include "exchange/exchange.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

using exchange::TExchangeFormat;
using exchange::TImportProblem;
using exchange::TImportResult;
using exchange::TTextChange;

// Texts as stored: 0x83 is the game's "Ä" and Windows-1252's "ƒ", 0xC4 is
// Windows-1252's "Ä", 0xB4 has no letter in the game's font.
const std::vector<std::string> kKeys = {"A", "netuiB", "C"};
const std::vector<std::string> kTexts = {"\x83pfel", "\xC4ra", "x,\ny \xB4"};

// A German game file's table, built in code.
struct SmallTable {
    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();

    // The text order is needed only to call FillTable and ends with the constructor. That is
    // enough here because these tests apply changes through ApplyChanges, which takes the table
    // alone.
    SmallTable() {
        auto order = std::make_unique<TTextOrder>();
        FillTable(*table, *order, kKeys, kTexts);
        table->Language = 'G';
    }
    // The default path stands for a file shown in the game's own letters; a test that wants
    // Windows-1252 passes another path.
    exchange::TShownTable Shown(const std::string& path = "g.gxt") const {
        return exchange::ShownAsLoaded(*table, path);
    }
};

TEST(ExportTable, WritesASmallTableAsCsvThroughTheTableItsFileNameChooses) {
    // Both cases hold the same bytes and the same language, so the path alone makes the
    // difference. Byte 0x83 of A comes out as "Ä" in the first and "ƒ" in the second. Byte 0xB4
    // has no letter in the game's font and becomes U+E0B4, which is 0xE000 plus the byte, so that
    // an import can turn it back. The text of netuiB reads "Ära" in both.
    const struct {
        const char* path;
        std::string csv;
    } cases[] = {
        {"g.gxt",
         "\xEF\xBB\xBFkey,text\r\n"
         "\"A\",\"Äpfel\"\r\n"
         "\"netuiB\",\"Ära\"\r\n"  // the lobby's text is drawn by Windows
         "\"C\",\"x,\ny \uE0B4\"\r\n"},
        {"/spiele/bob_g.gxt",
         "\xEF\xBB\xBFkey,text\r\n"
         "\"A\",\"ƒpfel\"\r\n"
         "\"netuiB\",\"Ära\"\r\n"
         "\"C\",\"x,\ny ´\"\r\n"},
    };
    const SmallTable table;
    for (const auto& c : cases) {
        // The name passed last stays "g.gxt" while the path varies, which shows that the
        // characters follow the path given to ShownAsLoaded and not this name.
        const exchange::TExportResult exported =
            exchange::ExportTable(TExchangeFormat::Csv, table.Shown(c.path), "g.gxt");
        EXPECT_TRUE(exported.Ok()) << c.path << ": " << exported.Problem;
        EXPECT_FALSE(exported.ProblemInTable) << c.path;
        EXPECT_EQ(exported.Bytes, c.csv) << c.path;
    }
}

TEST(ExportTable, ShowsADocumentThroughTheTableOfItsFileName) {
    const SmallTable table;
    auto document = std::make_unique<TGXTDocument>();
    document->GXTFile = *table.table;
    document->GXTFileName = "/spiele/bob_g.gxt";
    const exchange::TExportResult exported = exchange::ExportTable(
        TExchangeFormat::Csv, exchange::ShownAsLoaded(*document), "bob_g.gxt");
    // Equal bytes alone would also result if both overloads chose the same wrong table, so the
    // check after this one looks for the "ƒ" that only the Windows-1252 reading of 0x83 gives.
    EXPECT_EQ(exported.Bytes, exchange::ExportTable(TExchangeFormat::Csv,
                                                    table.Shown("/spiele/bob_g.gxt"), "bob_g.gxt")
                                  .Bytes);
    EXPECT_NE(exported.Bytes.find("\"A\",\"ƒpfel\"\r\n"), std::string::npos) << exported.Bytes;
}

// One accepted CSV file. The changes stand in the order of the file's rows, with entry numbers
// counted from 1 and texts as stored bytes; the summary is the one for the name "t.csv".
struct ImportCase {
    const char* name;
    std::string csv;
    std::vector<TTextChange> changes;
    std::string summary;
};

TEST(ImportTable, GivesTheChangedTextsOfACsvFileAsStoredBytes) {
    // The key decides how a text is stored: "Ä" under C becomes the game's 0x83, while "Ö" and "€"
    // under netuiB become Windows-1252's 0xD6 and 0x80. In the last case the changes keep the row
    // order, entry 3 before entry 1, and the empty field after "A," is a real change to an empty
    // text, not a row to pass over.
    const ImportCase cases[] = {
        {"a plain text",
         "key,text\r\nA,Birne\r\n",
         {{1, "Birne"}},
         "1 Text aus t.csv übernommen, davon 1 geändert"},
        {"a letter of the game's font",
         "key,text\r\nC,Ärger\r\n",
         {{3, "\x83rger"}},
         "1 Text aus t.csv übernommen, davon 1 geändert"},
        {"a lobby text in Windows-1252",
         "key,text\r\nnetuiB,Öl €\r\n",
         {{2, "\xD6l \x80"}},
         "1 Text aus t.csv übernommen, davon 1 geändert"},
        {"unchanged rows counted but not listed",
         "key,text\r\nC,\"x,\ny \uE0B4\"\r\nA,Äpfel\r\nnetuiB,Ära\r\n",
         {},
         "3 Texte aus t.csv übernommen, davon 0 geändert"},
        {"rows in any order, with a byte-order mark and LF",
         "\xEF\xBB\xBFkey,text\nC,z\nA,\n",
         {{3, "z"}, {1, ""}},
         "2 Texte aus t.csv übernommen, davon 2 geändert"},
    };
    for (const ImportCase& c : cases) {
        const SmallTable table;
        const TGXTFile before = *table.table;
        const TImportResult result =
            exchange::ImportTable(TExchangeFormat::Csv, c.csv, table.Shown());
        // The part after << is evaluated only when the check fails, so front() is reached only
        // when there is a problem to show.
        EXPECT_TRUE(result.Problems.empty()) << c.name << ": " << result.Problems.front().Message;
        EXPECT_EQ(result.Changes, c.changes) << c.name;
        EXPECT_EQ(exchange::ImportSummary(result, "t.csv"), c.summary) << c.name;
        EXPECT_TRUE(result.Notes.empty()) << c.name;
        // Compared before ApplyChanges runs, since after it a difference would be expected.
        EXPECT_TRUE(*table.table == before) << c.name << ": the import itself changed the table";

        exchange::ApplyChanges(result.Changes, *table.table);
        // Entries run from 1 to Count inclusive. Applying changes may touch texts but must leave
        // every key where it was.
        for (int32_t n = 1; n <= before.Count; ++n) {
            EXPECT_TRUE(table.table->Data[n].Key == before.Data[n].Key) << c.name;
        }
        for (const TTextChange& change : c.changes) {
            EXPECT_EQ(table.table->Data[change.Entry].Text, change.Text) << c.name;
        }
    }
}

struct RefusalCase {
    const char* name;
    std::string csv;
    std::vector<std::string> lines;  // as ProblemLines gives them for "t.csv"
};

// An import is all or nothing: one faulty row holds back the good ones too, yet reading goes on so
// that the translator sees the problems of all rows at once.
TEST(ImportTable, RefusesAFaultyCsvFileWithEveryProblemAndNoChange) {
    const RefusalCase cases[] = {
        {"rows with problems beside good ones",
         "key,text\r\nA,gut\r\nX,y\r\nC,x中\r\nnetuiB,1,2\r\nC,z\r\n",
         {"t.csv, Zeile 3: den Schlüssel „X“ gibt es in der Datei nicht",
          "t.csv, Zeile 4: im Text: das Spiel kann „中“ nicht darstellen (U+4E2D)",
          "t.csv, Zeile 5: 3 Felder statt 2",
          "t.csv, Zeile 6: der Schlüssel „C“ steht mehrfach in der Tabelle (zuerst in Zeile 4)"}},
        {"a lobby text with what Windows-1252 lacks",
         "key,text\r\nnetuiB,x\xC4\x80\r\n",
         {"t.csv, Zeile 2: im Text: das Zeichen „\xC4\x80“ (U+0100) gibt es in Windows-1252 "
          "nicht"}},
        {"malformed CSV",
         "key,text\r\nA,\"offen\r\n",
         {"t.csv, Zeile 2: Anführungszeichen wird nicht geschlossen"}},
        {"no header", "A,x\r\n", {"t.csv, Zeile 1: die Kopfzeile muss „key,text“ lauten"}},
        {"empty file", "", {"t.csv, Zeile 1: die Kopfzeile muss „key,text“ lauten"}},
    };
    for (const RefusalCase& c : cases) {
        const SmallTable table;
        const TGXTFile before = *table.table;
        const TImportResult result =
            exchange::ImportTable(TExchangeFormat::Csv, c.csv, table.Shown());
        EXPECT_EQ(exchange::ProblemLines(result, "t.csv"), c.lines) << c.name;
        EXPECT_TRUE(result.Changes.empty()) << c.name;
        // The good row "A,gut" of the first case must not be counted either.
        EXPECT_EQ(result.RowsApplied, 0) << c.name;
        EXPECT_TRUE(*table.table == before) << c.name;
    }
}

TEST(ImportTable, ListsTheFirstHundredProblemsAndCountsTheRest) {
    const struct {
        int rows;
        std::string last;
    } cases[] = {
        {100, "t.csv, Zeile 101: den Schlüssel „X99“ gibt es in der Datei nicht"},
        {101, "t.csv: ... und 1 weiterer Fehler, nicht einzeln aufgeführt"},
        {250, "t.csv: ... und 150 weitere Fehler, nicht einzeln aufgeführt"},
    };
    // One table serves all the cases, because an import does not change it.
    const SmallTable table;
    for (const auto& c : cases) {
        std::string csv = "key,text\r\n";
        for (int i = 0; i < c.rows; ++i) csv += "X" + std::to_string(i) + ",x\r\n";
        const TImportResult result =
            exchange::ImportTable(TExchangeFormat::Csv, csv, table.Shown());
        const std::vector<std::string> lines = exchange::ProblemLines(result, "t.csv");
        // At exactly 100 problems there is no closing line; beyond that the list stays at 100 plus
        // one. It is an ASSERT because front() and back() below need a list that is not empty.
        ASSERT_EQ(lines.size(), c.rows == 100 ? 100u : 101u) << c.rows;
        EXPECT_EQ(lines.front(), "t.csv, Zeile 2: den Schlüssel „X0“ gibt es in der Datei nicht");
        EXPECT_EQ(lines.back(), c.last) << c.rows;
        EXPECT_TRUE(result.Changes.empty());
    }
}

TEST(ImportMessages, NameTheLineWhereThereIsOneAndMarkNotes) {
    TImportResult result;
    result.Problems = {{0, "die PO-Datei lässt sich nicht lesen"}, {7, "Syntaxfehler"}};
    result.Notes = {{10, "der Text ist unsicher"}, {0, "ohne Zeile"}};
    EXPECT_EQ(exchange::ProblemLines(result, "a, b.po"),
              (std::vector<std::string>{"a, b.po: die PO-Datei lässt sich nicht lesen",
                                        "a, b.po, Zeile 7: Syntaxfehler"}));
    EXPECT_EQ(exchange::NoteLines(result, "a, b.po"),
              (std::vector<std::string>{"a, b.po, Zeile 10: Hinweis: der Text ist unsicher",
                                        "a, b.po: Hinweis: ohne Zeile"}));
}

TEST(ImportMessages, SummaryCountsRowsChangesAndFuzzyTranslations) {
    // Only the number 1 takes the singular, so zero gives "0 Texte". The part about fuzzy
    // translations is left out when there are none.
    const struct {
        int32_t rows;
        std::size_t changes;
        int32_t fuzzy;
        std::string summary;
    } cases[] = {
        {0, 0, 0, "0 Texte aus t.po übernommen, davon 0 geändert"},
        {1, 0, 0, "1 Text aus t.po übernommen, davon 0 geändert"},
        {2, 1, 1,
         "2 Texte aus t.po übernommen, davon 1 geändert, 1 unsichere Übersetzung (fuzzy) nicht "
         "übernommen"},
        {0, 0, 3,
         "0 Texte aus t.po übernommen, davon 0 geändert, 3 unsichere Übersetzungen (fuzzy) nicht "
         "übernommen"},
    };
    for (const auto& c : cases) {
        TImportResult result;
        result.RowsApplied = c.rows;
        // The summary only counts the changes, so copies of one and the same change will do.
        result.Changes.resize(c.changes, TTextChange{1, "x"});
        result.FuzzyKept = c.fuzzy;
        EXPECT_EQ(exchange::ImportSummary(result, "t.po"), c.summary);
    }
}

TEST(FormatForName, TakesPoOnlyForTheEndingPo) {
    // Only the last ending of the file name counts, in either case: "g.po.csv" is CSV, and so is
    // "texte.po/g.txt", where ".po" belongs to the folder. A name that is nothing but ".po" has no
    // ending and is CSV as well.
    const struct {
        const char* path;
        TExchangeFormat format;
    } cases[] = {
        {"g.po", TExchangeFormat::Po},      {"/a/b/G.PO", TExchangeFormat::Po},
        {"x.Po", TExchangeFormat::Po},      {"g.csv", TExchangeFormat::Csv},
        {"g.po.csv", TExchangeFormat::Csv}, {"texte.po/g.txt", TExchangeFormat::Csv},
        {"po", TExchangeFormat::Csv},       {"g", TExchangeFormat::Csv},
        {"g.pot", TExchangeFormat::Csv},    {".po", TExchangeFormat::Csv},
    };
    for (const auto& c : cases) EXPECT_EQ(exchange::FormatForName(c.path), c.format) << c.path;
}

}  // namespace
}  // namespace skrivolt::test
