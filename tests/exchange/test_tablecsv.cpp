#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "exchange/csv.h"
#include "exchange/tablecsv.h"
#include "gxt/charset.h"
#include "tests/exchange/csvrecords.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

using exchange::TImportResult;
using exchange::TTextChange;

const std::vector<std::string> kKeys = {"A", "B", "C"};
const std::vector<std::string> kTexts = {"a", "b", "c"};

// Three entries with plain ASCII texts. The order is kept beside the table because one test fills
// both a second time with other keys.
struct Table {
    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();
    std::unique_ptr<TTextOrder> order = std::make_unique<TTextOrder>();

    Table() { FillTable(*table, *order, kKeys, kTexts); }
    exchange::TShownTable Shown() const { return {*table, TCharTable::Game}; }
};

TEST(ImportCsv, GivesNoChangeWhenOneRowIsWrong) {
    const Table table;
    const TGXTFile before = *table.table;
    TImportResult result =
        exchange::ImportCsv("key,text\r\nA,neu\r\nB,neu\r\nZ,x\r\n", table.Shown());
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_EQ(result.Problems[0].Line, 4);
    EXPECT_EQ(result.RowsApplied, 0);
    EXPECT_TRUE(result.Changes.empty());
    EXPECT_TRUE(*table.table == before);
}

TEST(ImportCsv, CountsRowsAndListsOnlyChangedTexts) {
    const Table table;
    TImportResult result =
        exchange::ImportCsv("key,text\r\nA,a\r\nB,neu\r\nC,c\r\n", table.Shown());
    EXPECT_TRUE(result.Problems.empty());
    // All three rows are counted, but A and C repeat the text they already have, so only entry 2
    // is listed as changed.
    EXPECT_EQ(result.RowsApplied, 3);
    EXPECT_EQ(result.Changes, (std::vector<TTextChange>{{2, "neu"}}));
    // The table checked against stays as it was until the changes are applied.
    EXPECT_EQ(table.table->Data[2].Text, "b");
    exchange::ApplyChanges(result.Changes, *table.table);
    EXPECT_EQ(table.table->Data[2].Text, "neu");
    EXPECT_EQ(table.table->Data[1].Text, "a");
    EXPECT_EQ(table.table->Data[3].Text, "c");
}

// The table holds A as entries 1 and 3. The first row for A goes to entry 1 and the second to
// entry 3, passing over B.
TEST(ImportCsv, GivesEachRowOfARepeatedKeyTheNextEntryWithIt) {
    auto table = std::make_unique<TGXTFile>();
    auto order = std::make_unique<TTextOrder>();
    FillTable(*table, *order, {"A", "B", "A"}, {"1", "2", "3"});
    TImportResult result =
        exchange::ImportCsv("key,text\r\nA,x\r\nA,y\r\n", {*table, TCharTable::Game});
    EXPECT_TRUE(result.Problems.empty());
    EXPECT_EQ(result.Changes, (std::vector<TTextChange>{{1, "x"}, {3, "y"}}));

    result = exchange::ImportCsv("key,text\r\nA,x\r\nA,y\r\nA,z\r\n", {*table, TCharTable::Game});
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_EQ(result.Problems[0].Line, 4);
    EXPECT_EQ(result.Problems[0].Message,
              "der Schlüssel „A“ steht mehrfach in der Tabelle (zuerst in Zeile 2)");
    EXPECT_TRUE(result.Changes.empty());
}

TEST(ImportCsv, KeepsOnlyTheFirstHundredProblemsOfATableFullOfThem) {
    const Table table;
    // The sizes lie at the limit, just above it and far beyond it. Each row has three fields
    // instead of two and so gives one problem.
    for (int rows : {100, 101, 200000}) {
        std::string csv = "key,text\r\n";
        for (int i = 0; i < rows; ++i) csv += "A,1,2\r\n";
        TImportResult result = exchange::ImportCsv(csv, table.Shown());
        ASSERT_EQ(result.Problems.size(), exchange::kMaxReportedProblems) << rows;
        EXPECT_EQ(result.Problems.back().Line, 101) << rows;
        // What is not kept is still counted: 0, 1 and 199900 for the three sizes.
        EXPECT_EQ(result.MoreProblems, rows - 100) << rows;
        EXPECT_TRUE(result.Changes.empty()) << rows;
    }
}

TEST(ExportImport, EveryByteOfTextsAndKeysSurvivesTheTable) {
    auto table = std::make_unique<TGXTFile>();
    table->Count = 255;
    std::string all;
    // Byte 0 is left out; the other 255 values each occur once.
    for (int b = 1; b <= 255; ++b) all.push_back(static_cast<char>(b));
    for (int b = 1; b <= 255; ++b) {
        // Every byte as a key of its own and, rotated, in every position of a text.
        table->Data[b].Key = TKeyName(std::string(1, static_cast<char>(b)) + "K");
        // For b = 3 the text runs from 0x03 to 0xFF and then 0x01, 0x02. Over all entries each
        // byte so stands at the start, at the end and next to the quotes of a field.
        table->Data[b].Text = all.substr(static_cast<std::size_t>(b - 1)) +
                              all.substr(0, static_cast<std::size_t>(b - 1));
    }
    for (TCharTable chars : {TCharTable::Game, TCharTable::Windows1252, TCharTable::Legacy}) {
        const std::string csv = exchange::TableToCsv({*table, chars});
        // Each field converts back to exactly the bytes it came from.
        const exchange::test::TCsvRecords parsed = exchange::test::ReadCsvRecords(csv);
        ASSERT_FALSE(parsed.Error) << parsed.Error->Message;
        // One header and 255 entries. Record 0 is the header, so record n belongs to entry n
        // below.
        ASSERT_EQ(parsed.Records.size(), 256u);
        for (int n = 1; n <= 255; ++n) {
            const std::vector<std::string>& fields = parsed.Records[n].Fields;
            ASSERT_EQ(fields.size(), 2u);
            // Keys are converted through Windows-1252 whichever table the texts use, so this line
            // does not take chars.
            EXPECT_EQ(Utf8ToStored(fields[0], TCharTable::Windows1252), table->Data[n].Key.str())
                << n;
            EXPECT_EQ(Utf8ToStored(fields[1], chars), table->Data[n].Text.str())
                << TableName(chars) << " " << n;
        }
        // And the table takes its own texts back: letters that look like UTF-8
        // read as Windows-1252 are refused only where a text would change.
        TImportResult result = exchange::ImportCsv(csv, {*table, chars});
        ASSERT_TRUE(result.Problems.empty()) << result.Problems.front().Message;
        EXPECT_EQ(result.RowsApplied, 255);
        EXPECT_TRUE(result.Changes.empty());
    }
}

TEST(ImportCsv, RefusesAChangedTextThatIsPlainlyUtf8ReadAsWindows1252) {
    // In the first case "ó" is 0xC3 0xB3 in UTF-8; read as Windows-1252 these are "Ã" and "³",
    // which saved again as UTF-8 make the four bytes given here. The message must quote just that
    // stretch, not the whole text, and offer the letter meant.
    const struct {
        const char* text;
        const char* shown;
        const char* meant;
    } refused[] = {
        {"Acci\xC3\x83\xC2\xB3n", "\xC3\x83\xC2\xB3", "\xC3\xB3"},  // "Ã³" for "ó"
        {"\xC3\x83\xC2\xA1rbol", "\xC3\x83\xC2\xA1", "\xC3\xA1"},   // "Ã¡" for "á"
        {"It\xC3\xA2\xE2\x82\xAC\xE2\x84\xA2s", "\xC3\xA2\xE2\x82\xAC\xE2\x84\xA2",  // "â€™"
         "\xE2\x80\x99"},
    };
    for (const auto& c : refused) {
        const Table table;
        // Windows-1252, so that every letter could be stored and only the check refuses.
        const TImportResult result =
            exchange::ImportCsv(std::string("key,text\r\nA,ok\r\nB,") + c.text + "\r\n",
                                {*table.table, TCharTable::Windows1252});
        ASSERT_EQ(result.Problems.size(), 1u) << c.text;
        EXPECT_EQ(result.Problems[0].Line, 3);
        EXPECT_EQ(result.Problems[0].Message,
                  std::string("im Text steht „") + c.shown +
                      "“: das ist UTF-8, als Windows-1252 gelesen (gemeint ist wohl „" + c.meant +
                      "“); die Tabelle bitte als UTF-8 öffnen und speichern");
        EXPECT_TRUE(result.Changes.empty());
    }
    // Letters that only look alike, and a file that holds such a text already.
    for (const char* text :
         {"Fu\xC3\x9F\xE2\x80\x9C", "\xC3\x83", "Ol\xC3\xA9!", "\xC2\xA1Hola!"}) {
        const Table table;
        // These must pass although they come close. In Windows-1252 "ß“" is stored as 0xDF 0x93,
        // which has the form of a two-byte UTF-8 letter, yet it is an ordinary German word end
        // before a closing quotation mark. "Ã" alone, "é!" and "¡H" do not form such a sequence.
        const TImportResult result = exchange::ImportCsv(
            std::string("key,text\r\nB,") + text + "\r\n", {*table.table, TCharTable::Windows1252});
        EXPECT_TRUE(result.Problems.empty()) << text << ": " << result.Problems.front().Message;
    }
    Table holding;
    holding.table->Data[2].Text = TText("\xC3\xA1");  // stored Windows-1252 bytes: "Ã¡"
    // The row shows the text just as entry 2 already holds it, so nothing would change and the
    // check must not refuse it. Otherwise a file with such a text could not take back its own
    // export.
    const TImportResult unchanged = exchange::ImportCsv("key,text\r\nB,\xC3\x83\xC2\xA1\r\n",
                                                        {*holding.table, TCharTable::Windows1252});
    EXPECT_TRUE(unchanged.Problems.empty()) << unchanged.Problems.front().Message;
    EXPECT_TRUE(unchanged.Changes.empty());
}

TEST(ExportImport, TextsThatSpreadsheetsWouldTakeForNumbersOrFormulasComeBackAsTheyAre) {
    // Decided: no prefix, no change; quotes and the README's text columns keep them text.
    const std::vector<std::string> texts = {"=1+1", "+49 30", "-5", "@Ziel", "007", "1/2", "50%"};
    Table table;
    const std::vector<std::string> keys = {"A", "B", "C", "D", "E", "F", "G"};
    FillTable(*table.table, *table.order, keys, texts);
    const std::string csv = exchange::TableToCsv(table.Shown());
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFkey,text\r\n"));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The search includes the line break before the key and the one after the text, so the
        // whole row must match, with both fields in quotes and nothing put before the "=" or "+".
        EXPECT_NE(csv.find("\r\n\"" + keys[i] + "\",\"" + texts[i] + "\"\r\n"), std::string::npos)
            << texts[i];
    }
    EXPECT_FALSE(exchange::TableToCsv(table.Shown(), false).starts_with("\xEF"));
    // Same keys but empty texts, so every row of the CSV is a change and a text lost or altered on
    // the way shows up in the comparison at the end.
    Table emptied;
    FillTable(*emptied.table, *emptied.order, keys, std::vector<std::string>(keys.size()));
    const TImportResult result = exchange::ImportCsv(csv, emptied.Shown());
    ASSERT_TRUE(result.Problems.empty()) << result.Problems.front().Message;
    exchange::ApplyChanges(result.Changes, *emptied.table);
    EXPECT_TRUE(*emptied.table == *table.table);
}

}  // namespace
}  // namespace skrivolt::test

namespace skrivolt::test {
namespace {

// A table large enough for its CSV to take many pieces, with a quote, a comma
// and a line break in some texts and letters of more than one UTF-8 byte.
std::unique_ptr<TGXTFile> LargeTable() {
    auto table = std::make_unique<TGXTFile>();
    table->Count = 3000;
    for (int32_t n = 1; n <= table->Count; ++n) {
        table->Data[n].Key = TKeyName("K" + std::to_string(n));
        // The length goes from 0 to 96 * 7 = 672 letters and starts again every 97 entries, so
        // records end at ever different places. Together this makes about a million bytes.
        std::string text(static_cast<std::size_t>(n % 97) * 7, 'a');
        text += n % 5 == 0 ? "\"zitat\", und\n" : "";
        // 0xE4 is "ä" in Windows-1252 and two bytes in UTF-8, so the CSV is longer than the stored
        // texts.
        text.push_back(static_cast<char>(0xE4));
        table->Data[n].Text = TText(std::move(text));
    }
    return table;
}

TEST(WriteTableCsv, PiecesMakeTheSameBytesAsTheWholeCsv) {
    const std::unique_ptr<TGXTFile> table = LargeTable();
    for (const bool byteOrderMark : {true, false}) {
        const exchange::TShownTable shown{*table, TCharTable::Windows1252};
        std::vector<std::string> pieces;
        // Each piece is copied into a string, because a string_view does not own its bytes.
        exchange::WriteTableCsv(shown, byteOrderMark,
                                [&](std::string_view piece) { pieces.emplace_back(piece); });
        // Makes sure that the table really was split; with a single piece the comparison below
        // would prove little.
        ASSERT_GT(pieces.size(), 2u);
        std::string joined;
        for (const std::string& piece : pieces) {
            EXPECT_FALSE(piece.empty());
            // Each piece ends with a whole record, and none grows far past its size.
            EXPECT_TRUE(piece.ends_with("\r\n"));
            EXPECT_LT(piece.size(), std::size_t{80} << 10);
            joined += piece;
        }
        const std::string whole = exchange::TableToCsv(shown, byteOrderMark);
        EXPECT_EQ(joined, whole);
        // Holds both ways: the mark must be there when asked for and absent when not.
        EXPECT_EQ(whole.starts_with(exchange::kCsvByteOrderMark), byteOrderMark);
        const exchange::test::TCsvRecords parsed = exchange::test::ReadCsvRecords(whole);
        ASSERT_FALSE(parsed.Error);
        // 3000 entries and the header. The line breaks inside quoted texts must not split a
        // record, or there would be more.
        ASSERT_EQ(parsed.Records.size(), 3001u);
        EXPECT_EQ(parsed.Records[3000].Fields[0], "K3000");
        EXPECT_EQ(parsed.Records[3000].Fields[1],
                  StoredToUtf8(table->Data[3000].Text.str(), TCharTable::Windows1252));
    }
}

// Even without entries the writer must hand over the header, since a file without it would be
// refused on import.
TEST(WriteTableCsv, AnEmptyTableIsItsHeaderInOnePiece) {
    TGXTFile table;
    std::vector<std::string> pieces;
    exchange::WriteTableCsv({table, TCharTable::Game}, false,
                            [&](std::string_view piece) { pieces.emplace_back(piece); });
    EXPECT_EQ(pieces, std::vector<std::string>{"key,text\r\n"});
}

TEST(ImportCsv, ReadsALargeTableBackWithoutAChange) {
    const std::unique_ptr<TGXTFile> table = LargeTable();
    const exchange::TShownTable shown{*table, TCharTable::Windows1252};
    const TImportResult result = exchange::ImportCsv(exchange::TableToCsv(shown), shown);
    ASSERT_TRUE(result.Problems.empty());
    EXPECT_EQ(result.RowsApplied, 3000);
    EXPECT_TRUE(result.Changes.empty());
}

// A CSV that cannot be read to its end is told by that fault alone, and the header is judged only
// when the rows are well formed. Both come as a single problem, without others for the rows.
TEST(ImportCsv, AMalformedRowAfterAWrongHeaderIsNamedFirst) {
    const Table table;
    const struct {
        std::string csv;
        int line;
        std::string message;
    } cases[] = {
        {"Key,Text\r\nA,\"offen\r\n", 2, "Anführungszeichen wird nicht geschlossen"},
        {"Key,Text\r\nA,neu\r\n", 1, "die Kopfzeile muss „key,text“ lauten"},
        {"\r\n\r\n", 1, "die Kopfzeile muss „key,text“ lauten"},
        {"\r\nkey\r\nA,neu\r\n", 2, "die Kopfzeile muss „key,text“ lauten"},
        {"key,text\r\nA,neu\r\nB,x\"y\r\n", 3,
         "Anführungszeichen mitten in einem Feld ohne Anführungszeichen"},
    };
    for (const auto& c : cases) {
        const TImportResult result = exchange::ImportCsv(c.csv, table.Shown());
        ASSERT_EQ(result.Problems.size(), 1u) << c.csv;
        EXPECT_EQ(result.Problems[0].Line, c.line) << c.csv;
        EXPECT_EQ(result.Problems[0].Message, c.message) << c.csv;
        EXPECT_EQ(result.RowsApplied, 0) << c.csv;
        EXPECT_TRUE(result.Changes.empty()) << c.csv;
    }
}

}  // namespace
}  // namespace skrivolt::test
