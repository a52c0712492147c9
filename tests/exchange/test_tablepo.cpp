/*
 * Checks how GXT texts travel to gettext PO and CSV files and back: import, export with and
 * without a reference table, PO files read and written through a temporary folder, new keys, and
 * tables built from nothing. Small tables are made in memory, handed over as shown tables, and the
 * results compared with the expected changes, notes and German messages. An import only works out
 * what would change; ApplyImport carries it out. Line numbers in the expected messages follow from
 * the layout of the test texts, so a line added to a shared text shifts them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "exchange/exchange.h"
#include "exchange/pofile.h"
#include "platform/utf8path.h"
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
    // Held through a pointer, so a Table can be moved but not copied, and a const Table still
    // leaves the TGXTFile behind it open to change.
    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();

    // FillTable wants a text order too, but it is dropped when the constructor returns; a test
    // that needs one makes its own. Rows count from 1, so the first key lands in Data[1].
    Table(const std::vector<std::string>& keys, const std::vector<std::string>& texts) {
        auto order = std::make_unique<TTextOrder>();
        FillTable(*table, *order, keys, texts);
        // Export turns this letter into the language of the PO header, 'G' into "de". The export
        // tests with a reference set 'E' on that table afterwards.
        table->Language = 'G';
    }
    exchange::TShownTable Shown() const { return exchange::ShownAsLoaded(*table, "g.gxt"); }
};

// Row 1 starts with a byte outside ASCII, so an import against this table has to turn the UTF-8
// "Ä" of the PO file into 0x83 as well.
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
    // gtest evaluates what follows << only when the check fails, so front() is not called on an
    // empty list, here or in the similar checks below.
    EXPECT_TRUE(result.Problems.empty()) << result.Problems.front().Message;
    // A change holds the row, counted from 1, and the new text in the game's own bytes, not in
    // UTF-8.
    EXPECT_EQ(result.Changes, (std::vector<TTextChange>{{1, "\x83pfel!"}}));
    // Only A counts. The empty msgstr of C means "not translated": it is not applied and does not
    // wipe the text "c". B is counted in FuzzyKept instead.
    EXPECT_EQ(result.RowsApplied, 1);
    EXPECT_EQ(result.FuzzyKept, 1);
    EXPECT_EQ(exchange::NoteLines(result, "g.po"),
              std::vector<std::string>{"g.po, Zeile 10: Hinweis: der Text für den Schlüssel „B“ "
                                       "ist als „fuzzy“ (unsicher) markiert und wird nicht "
                                       "übernommen"});
    EXPECT_EQ(exchange::ImportSummary(result, "g.po"),
              "1 Text aus g.po übernommen, davon 1 geändert, 1 unsichere Übersetzung (fuzzy) "
              "nicht übernommen");
    // The result holds the new text, but the table itself must still have the old one. The const
    // on the Table would not prevent a change here.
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
    // An obsolete entry is no problem even for Q, which the table lacks; in a live entry the same
    // key would refuse the whole import.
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

// One problem voids the whole import. In the first case A alone would be a valid change and B
// would give a fuzzy note, yet the result holds neither, only the problem.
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

// Expected start of an export of a 'G' table as "g.gxt"; only the source language varies. The
// blank line before the first entry is not included, so compare it as a prefix. The empty revision
// date keeps the bytes independent of the time of the export.
std::string ExportHeader(const char* source) {
    return "msgid \"\"\n"
           "msgstr \"\"\n"
           "\"Project-Id-Version: g.gxt\\n\"\n"
           "\"PO-Revision-Date: \\n\"\n"
           "\"Last-Translator: \\n\"\n"
           "\"Language-Team: \\n\"\n"
           "\"MIME-Version: 1.0\\n\"\n"
           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Content-Transfer-Encoding: 8bit\\n\"\n"
           "\"Language: de\\n\"\n"
           "\"X-Language: de\\n\"\n"
           "\"X-Source-Language: " +
           std::string(source) +
           "\\n\"\n"
           "\"X-Generator: skrivolt-gxt\\n\"\n";
}

TEST(ExportPo, BesideItsReferenceReadsBackWithOnlyTheOwnTranslationsApplied) {
    const Table file({"A", "C"}, {"\x83pfel", "x"});
    Table reference({"A", "B", "C"}, {"Apples", "Bee", "x"});
    reference.table->Language = 'E';
    // ExportTable takes the reference by pointer, so the shown table needs a name: the address of
    // a temporary cannot be taken.
    const exchange::TShownTable shownReference = reference.Shown();
    const exchange::TExportResult exported =
        exchange::ExportTable(TExchangeFormat::Po, file.Shown(), "g.gxt", &shownReference);
    ASSERT_TRUE(exported.Ok()) << exported.Problem;
    // Its bytes: golden/reference-has-more.po. Only "A" has a translation of its own.
    const TImportResult back =
        exchange::ImportTable(TExchangeFormat::Po, exported.Bytes, file.Shown());
    // The import gets no reference, yet B, which only the reference has, must not turn up as an
    // unknown key. C reads "x" in both tables and so does not count as translated.
    EXPECT_TRUE(back.Problems.empty()) << back.Problems.front().Message;
    // A text equal to the one in the table counts as applied but is not listed as a change, hence
    // one row and no changes.
    EXPECT_TRUE(back.Changes.empty());
    EXPECT_EQ(back.RowsApplied, 1);
}

TEST(ExportPo, WithoutAReferenceEveryTextComesBackUnchanged) {
    // The line break, quotes, tab and backslash have to be escaped in the PO file, and the bytes
    // above 0x7F have to become UTF-8; all must come back as they were.
    const Table file({"A", "B", "C"}, {"\x83pfel", "Zwei\nZeilen \"x\"", "\xB4\t\\"});
    const exchange::TExportResult exported =
        exchange::ExportTable(TExchangeFormat::Po, file.Shown(), "g.gxt");
    ASSERT_TRUE(exported.Ok()) << exported.Problem;
    // Without a reference the table's own language is the source language too.
    EXPECT_TRUE(exported.Bytes.starts_with(ExportHeader("de"))) << exported.Bytes;
    const TImportResult back =
        exchange::ImportTable(TExchangeFormat::Po, exported.Bytes, file.Shown());
    EXPECT_TRUE(back.Problems.empty()) << back.Problems.front().Message;
    EXPECT_EQ(back.RowsApplied, 3);
    EXPECT_TRUE(back.Changes.empty());
}

TEST(ExportPo, WhatGettextWouldRejectIsMarkedFuzzyAndTakenOnceTheMarkIsCleared) {
    // gettext's checks turn down two of these pairs: C, where only the translation ends with a
    // line break, and D, where %s stands against %d. B has %d on both sides and passes.
    const Table file({"A", "B", "C", "D", "netuiL"},
                     {"l!Hallo #rDu#r", "%d \x83pfel", "Zeile\n", "%s Birnen", "Sal\xF3n"});
    Table reference({"A", "B", "C", "D", "netuiL"},
                    {"l!Hello #ryou#r", "%d apples", "Line", "%d pears", "Lobby"});
    reference.table->Language = 'E';
    const exchange::TShownTable shownReference = reference.Shown();
    const exchange::TExportResult exported =
        exchange::ExportTable(TExchangeFormat::Po, file.Shown(), "g.gxt", &shownReference);
    ASSERT_TRUE(exported.Ok()) << exported.Problem;
    // Its notes and flags, byte for byte: golden/translator-notes.po.
    const std::string& po = exported.Bytes;

    // Untouched, the marked texts stay as they are; with the marks cleared, taken.
    TImportResult back = exchange::ImportTable(TExchangeFormat::Po, po, file.Shown());
    ASSERT_TRUE(back.Problems.empty()) << back.Problems.front().Message;
    EXPECT_TRUE(back.Changes.empty());
    EXPECT_EQ(back.FuzzyKept, 2);
    std::string cleared = po;
    // 19 and 9 are the lengths of the searched marks with their line breaks. The first loop keeps
    // the c-format flag. Each pass removes one match and puts no "fuzzy" back, so both loops end.
    for (std::size_t at; (at = cleared.find("#, fuzzy, c-format\n")) != std::string::npos;)
        cleared.replace(at, 19, "#, c-format\n");
    for (std::size_t at; (at = cleared.find("#, fuzzy\n")) != std::string::npos;)
        cleared.erase(at, 9);
    std::string changed = cleared;
    // 18 is the length of the searched text. If the export lacked it, find would give npos and
    // replace would throw.
    changed.replace(changed.find("msgstr \"%s Birnen\""), 18, "msgstr \"%s Pflaumen\"");
    back = exchange::ImportTable(TExchangeFormat::Po, changed, file.Shown());
    ASSERT_TRUE(back.Problems.empty()) << back.Problems.front().Message;
    EXPECT_EQ(back.FuzzyKept, 0);
    // With its mark gone C is taken as well, but its text equals the table's, so only row 4, D, is
    // a change.
    EXPECT_EQ(back.Changes, (std::vector<TTextChange>{{4, "%s Pflaumen"}}));
}

// A PO entry is identified by its msgctxt and msgid together. Without a reference the msgid is the
// text itself, so both rows would become the same entry: context "A", msgid "x".
TEST(ExportPo, RefusesAKeyTwiceWithTheSameTextAsAProblemOfTheTable) {
    const Table file({"A", "A", "B"}, {"x", "x", "z"});
    const exchange::TExportResult exported =
        exchange::ExportTable(TExchangeFormat::Po, file.Shown(), "g.gxt");
    EXPECT_FALSE(exported.Ok());
    // Tells a fault in the rows, which the user can mend, from a failure of the system; the failed
    // read further down expects false.
    EXPECT_TRUE(exported.ProblemInTable);
    EXPECT_EQ(exported.Bytes, "");
    EXPECT_EQ(exported.Problem,
              "der Schlüssel „A“ steht mehrfach in der Datei, mit demselben Text „x“; eine "
              "PO-Datei kann ihn so nur einmal halten. „check“ meldet doppelte Schlüssel");
}

TEST(PoFiles, GoThroughTheTemporaryFolderAndLeaveNothingThere) {
    // Must come before the calls, so that they already work in this folder and its entries can be
    // checked at the end.
    const ScopedTempFolder temp;
    const Table table = GermanTable();
    const exchange::TPoFile po = exchange::ReadPo(kWithFuzzy);
    EXPECT_TRUE(po.Problems.empty());
    // The untranslated C is a message like the others, while the header entry is not in the list.
    ASSERT_EQ(po.Messages.size(), 3u);
    EXPECT_EQ(po.Messages[1].Line, 10);
    EXPECT_TRUE(po.Messages[1].Fuzzy);
    EXPECT_TRUE(exchange::ExportTable(TExchangeFormat::Po, table.Shown(), "g.gxt").Ok());
    EXPECT_EQ(temp.Dir().Entries(), std::vector<std::string>{});
}

TEST(PoFiles, AFailedCopyForTheLibraryIsAProblemAndLeavesNothing) {
    const ScopedTempFolder temp;
    // Created after the folder and therefore destroyed before it, so the folder outlasts the
    // simulated fault.
    FaultyOs os;
    os.Fail(OsCall::Write, 1, kDiskFull);
    const exchange::TPoFile po = exchange::ReadPo(kWithFuzzy);
    ASSERT_EQ(po.Problems.size(), 1u);
    EXPECT_EQ(po.Problems[0].Line, 0);
    EXPECT_EQ(po.Problems[0].Message,
              "die PO-Datei lässt sich nicht lesen: Zu wenig Speicherplatz");
    EXPECT_TRUE(po.Messages.empty());
    // The copy has to be cleared away even when writing it failed halfway.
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
    // The rows are in order and only the system failed, so the table must not get the blame. The
    // partly finished export is given up and Bytes stays empty.
    EXPECT_FALSE(exported.ProblemInTable);
    EXPECT_EQ(exported.Bytes, "");
    EXPECT_EQ(exported.Problem, "E/A-Fehler " + std::to_string(kDeviceError));
    EXPECT_EQ(temp.Dir().Entries(), std::vector<std::string>{});
}

// Windows' narrow file calls, through which the library opens its files, know only the
// system's code page: Cyrillic and Greek are outside Windows-1252.
TEST(PoFiles, GoThroughATemporaryFolderNamedInAnyAlphabet) {
    const ScopedTempFolder temp("Жёлтый ωμέγα");
    const exchange::TPoFile po = exchange::ReadPo(kWithFuzzy);
    EXPECT_EQ(po.Problems.size(), 0u) << po.Problems.front().Message;
    ASSERT_EQ(po.Messages.size(), 3u);
    EXPECT_EQ(po.Messages[0].Text, "Äpfel!");
    EXPECT_TRUE(po.Messages[1].Fuzzy);
    // The temporary table lives until the end of the whole statement, so it is still there while
    // the export reads it.
    const exchange::TExportResult exported =
        exchange::ExportTable(TExchangeFormat::Po, GermanTable().Shown(), "g.gxt");
    EXPECT_TRUE(exported.Ok()) << exported.Problem;
    // Without a reference a text serves as its own source, so msgid and msgstr are the same.
    EXPECT_NE(exported.Bytes.find("msgctxt \"A\"\nmsgid \"Äpfel\"\nmsgstr \"Äpfel\"\n"),
              std::string::npos)
        << exported.Bytes;
    // The path is a UTF-8 string. Windows would read it in the system's code page if a
    // std::filesystem::path were made from it directly, so it is converted first.
    EXPECT_TRUE(std::filesystem::is_empty(PathFromUtf8(temp.Path())));
}

// The bytes reach the library as they are on every system: Windows' C library would
// otherwise read a Ctrl-Z as the end of the file and take line ends apart.
TEST(PoFiles, AreReadAndWrittenByteForByte) {
    // The space after \x1A is needed: a hex escape in C++ takes in every hex digit that follows,
    // and "c" is one.
    const exchange::TPoFile controls =
        exchange::ReadPo(kShortHeader + "msgctxt \"A\"\nmsgid \"a\"\nmsgstr \"b\x1A c\"\n");
    EXPECT_EQ(controls.Problems.size(), 0u) << controls.Problems.front().Message;
    ASSERT_EQ(controls.Messages.size(), 1u);
    EXPECT_EQ(controls.Messages[0].Text, "b\x1A c");

    // With no context set, no msgctxt line is written. The header text becomes the msgstr of the
    // entry with the empty msgid, and lines end with a bare line feed on every system.
    exchange::TPoMessage message;
    message.Id = "a";
    message.Text = "b";
    const std::string written = exchange::WritePo("Language: de\n", {message});
    EXPECT_EQ(written, "msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgid \"a\"\nmsgstr \"b\"\n");
}

TEST(ImportNewKeys, AddsKeysOnlyTheReferenceHasInTheGamesOrder) {
    const Table file({"A", "C"}, {"\x83pfel", "x"});
    const Table reference({"A", "B", "C", "D"}, {"Apples", "Bee", "x", "Dog"});
    // The rows come as D, B, A, against the order of the keys, which shows what follows the rows
    // and what follows the keys. C is left out and must keep its text.
    const std::string po = kShortHeader +
                           "msgctxt \"D\"\nmsgid \"Dog\"\nmsgstr \"Hund\"\n\n"
                           "msgctxt \"B\"\nmsgid \"Bee\"\nmsgstr \"Biene\"\n\n"
                           "msgctxt \"A\"\nmsgid \"Apples\"\nmsgstr \"\xC3\x84pfel!\"\n";
    // Both formats carry the same rows and must give the same result; the summary just repeats the
    // file name it is given.
    for (const TExchangeFormat format : {TExchangeFormat::Po, TExchangeFormat::Csv}) {
        const std::string bytes =
            format == TExchangeFormat::Po ? po : "key,text\nD,Hund\nB,Biene\nA,\xC3\x84pfel!\n";
        const TImportResult result =
            exchange::ImportTable(format, bytes, file.Shown(), reference.table.get());
        ASSERT_TRUE(result.Problems.empty()) << result.Problems.front().Message;
        EXPECT_EQ(result.Changes, (std::vector<TTextChange>{{1, "\x83pfel!"}}));
        // Additions stay in the order of the rows; putting them in their sorted places is left to
        // ApplyImport.
        EXPECT_EQ(result.Additions,
                  (std::vector<exchange::TNewEntry>{{"D", "Hund"}, {"B", "Biene"}}));
        EXPECT_EQ(result.RowsApplied, 3);
        EXPECT_EQ(exchange::ImportSummary(result, "g.po"),
                  "3 Texte aus g.po übernommen, davon 1 geändert, 2 Schlüssel hinzugefügt");

        // A fresh copy for each format, since ApplyImport changes the table and the second round
        // needs the two original rows again. The order starts with each text at the number of its
        // key.
        auto table = std::make_unique<TGXTFile>(*file.table);
        auto order = std::make_unique<TTextOrder>();
        for (int32_t n = 1; n <= table->Count; ++n) (*order)[n] = n;
        // B goes in at row 2, so C moves from 2 to 3 and D becomes 4. The order uses these new
        // numbers: 1 and 3 for the old texts of A and C, then 4 for D and 2 for B.
        exchange::ApplyImport(result, *table, *order);
        ASSERT_EQ(table->Count, 4);
        std::vector<std::string> keys, texts;
        for (int32_t n = 1; n <= 4; ++n) {
            keys.push_back(table->Data[n].Key.str());
            texts.emplace_back(table->Data[n].Text.str());
        }
        EXPECT_EQ(keys, (std::vector<std::string>{"A", "B", "C", "D"}));
        EXPECT_EQ(texts, (std::vector<std::string>{"\x83pfel!", "Biene", "x", "Hund"}));
        // The new texts follow the file's own, in the order of the rows.
        EXPECT_EQ((std::vector<int32_t>{(*order)[1], (*order)[2], (*order)[3], (*order)[4]}),
                  (std::vector<int32_t>{1, 3, 4, 2}));
    }
}

TEST(ImportNewKeys, RefusesKeysNeitherHasAndEveryNewKeyWithoutAReference) {
    const Table file({"A", "C"}, {"a", "c"});
    const Table reference({"A", "B", "C"}, {"a", "b", "c"});
    const std::string csv = "key,text\nB,b\nQ,q\nB,zwei\n";
    const TImportResult withReference =
        exchange::ImportTable(TExchangeFormat::Csv, csv, file.Shown(), reference.table.get());
    EXPECT_EQ(exchange::ProblemLines(withReference, "g.csv"),
              (std::vector<std::string>{
                  "g.csv, Zeile 3: den Schlüssel „Q“ gibt es weder in der Datei noch in der "
                  "Referenz",
                  "g.csv, Zeile 4: der Schlüssel „B“ steht mehrfach in der Tabelle (zuerst in "
                  "Zeile 2)"}));
    EXPECT_TRUE(withReference.Additions.empty());
    const TImportResult alone = exchange::ImportTable(TExchangeFormat::Csv, csv, file.Shown());
    EXPECT_EQ(
        exchange::ProblemLines(alone, "g.csv"),
        (std::vector<std::string>{"g.csv, Zeile 2: den Schlüssel „B“ gibt es in der Datei nicht",
                                  "g.csv, Zeile 3: den Schlüssel „Q“ gibt es in der Datei nicht",
                                  "g.csv, Zeile 4: den Schlüssel „B“ gibt es in der Datei nicht"}));
}

TEST(BuildTable, TakesEveryKeyThatCanBeOneAndTheSourceForAnUntranslatedEntry) {
    // With no rows to match, every key of the PO file is an addition, and no reference is needed
    // to vouch for it.
    const Table empty({}, {});
    const std::string po = kShortHeader +
                           "msgctxt \"B\"\nmsgid \"Bee\"\nmsgstr \"\"\n\n"
                           "#, fuzzy\nmsgctxt \"C\"\nmsgid \"Cat\"\nmsgstr \"Katz\"\n\n"
                           "msgctxt \"A\"\nmsgid \"Apples\"\nmsgstr \"\xC3\x84pfel\"\n";
    const TImportResult result = exchange::BuildTable(TExchangeFormat::Po, po, empty.Shown());
    ASSERT_TRUE(result.Problems.empty()) << result.Problems.front().Message;
    // B has an empty msgstr and C a fuzzy one, so both get their msgid; A gets its msgstr. The
    // order is that of the entries, not of the keys. Only C earns a note.
    EXPECT_EQ(result.Additions,
              (std::vector<exchange::TNewEntry>{{"B", "Bee"}, {"C", "Cat"}, {"A", "\x83pfel"}}));
    EXPECT_EQ(exchange::NoteLines(result, "g.po"),
              std::vector<std::string>{"g.po, Zeile 10: Hinweis: der Text für den Schlüssel „C“ "
                                       "ist als „fuzzy“ (unsicher) markiert; die Datei erhält "
                                       "den Ausgangstext („msgid“)"});
    // Unlike in an import, the fuzzy entry is not left out: its key gets the source text, so
    // nothing is counted here.
    EXPECT_EQ(result.FuzzyKept, 0);
}

TEST(BuildTable, RefusesKeysThatCannotBeKeys) {
    const Table empty({}, {});
    const TImportResult result = exchange::BuildTable(
        TExchangeFormat::Csv, "key,text\n,leer\nABCDEFGHI,lang\nABCDEFGH,voll\nX,1\nX,2\n",
        empty.Shown());
    EXPECT_EQ(exchange::ProblemLines(result, "t.csv"),
              (std::vector<std::string>{
                  "t.csv, Zeile 2: der Schlüssel ist leer; das Spiel findet seine Texte über die "
                  "Namen",
                  "t.csv, Zeile 3: der Schlüssel „ABCDEFGHI“ hat 9 Zeichen; ein Schlüssel hat "
                  "höchstens 8, und gekürzt wird nicht",
                  "t.csv, Zeile 6: der Schlüssel „X“ steht mehrfach in der Tabelle (zuerst in "
                  "Zeile 5)"}));
    EXPECT_TRUE(result.Additions.empty());
}

TEST(BuildTable, RefusesKeysTheGameNeverAsksFor) {
    const Table empty({}, {});
    // Shared by both formats: the CSV check puts "t, " in front, the PO check cuts the line number
    // off. A control character appears as a readable escape, not as a raw byte.
    const std::vector<std::string> expected = {
        "Zeile 2: der Schlüssel „1001 “ beginnt oder endet mit einem Leerzeichen; das Spiel "
        "fragt nur nach Namen ohne (etwa „1001“) und fände ihn nie",
        "Zeile 3: der Schlüssel „ 1002“ beginnt oder endet mit einem Leerzeichen; das Spiel "
        "fragt nur nach Namen ohne (etwa „1002“) und fände ihn nie",
        "Zeile 4: im Schlüssel „a\\x01“ steht das Steuerzeichen 0x01; das Spiel fragt nie nach "
        "einem solchen Namen",
        "Zeile 5: im Schlüssel „a\\x09b“ steht das Steuerzeichen 0x09 (Tabulator); das Spiel "
        "fragt nie nach einem solchen Namen",
    };
    const TImportResult csv = exchange::BuildTable(
        TExchangeFormat::Csv,
        "key,text\n\"1001 \",a\n\" 1002\",b\n\"a\x01\",c\n\"a\tb\",d\n\"a b\",e\n", empty.Shown());
    std::vector<std::string> lines;
    for (const std::string& message : expected) lines.push_back("t, " + message);
    EXPECT_EQ(exchange::ProblemLines(csv, "t"), lines);
    EXPECT_TRUE(csv.Additions.empty());

    std::string po = kShortHeader;
    // PO writes the control characters as escapes, \001 in octal and \t; once read, they are the
    // same bytes that the CSV holds raw.
    for (const char* key : {"1001 ", " 1002", "a\\001", "a\\tb", "a b"})
        po += "\nmsgctxt \"" + std::string(key) + "\"\nmsgid \"x\"\nmsgstr \"y\"\n";
    const TImportResult fromPo = exchange::BuildTable(TExchangeFormat::Po, po, empty.Shown());
    ASSERT_EQ(fromPo.Problems.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Line numbers differ, as an entry takes four lines in PO and one in CSV. The comparison
        // therefore starts after the first ": ", the one behind "Zeile 2".
        const std::string& message = expected[i];
        EXPECT_EQ(fromPo.Problems[i].Message, message.substr(message.find(": ") + 2));
    }
}

TEST(BuildTable, RefusesMoreKeysThanAFileHolds) {
    const Table empty({}, {});
    std::string csv = "key,text\n";
    for (int n = 0; n <= kMaxEntries; ++n) csv += "K" + std::to_string(n) + ",x\n";
    const TImportResult result = exchange::BuildTable(TExchangeFormat::Csv, csv, empty.Shown());
    ASSERT_EQ(result.Problems.size(), 1U);
    EXPECT_EQ(result.Problems.front().Line, kMaxEntries + 2);
    EXPECT_EQ(result.Problems.front().Message,
              "mit dem Schlüssel „K3000“ hätte die Datei mehr als 3000 Schlüssel, mehr hält eine "
              "GXT-Datei nicht");
}

}  // namespace
}  // namespace skrivolt::test
