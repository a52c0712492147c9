#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "exchange/tablecsv.h"
#include "gxt/charset.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

using exchange::TImportResult;
using exchange::TTextChange;

const std::vector<std::string> kKeys = {"A", "B", "C"};
const std::vector<std::string> kTexts = {"a", "b", "c"};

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
    EXPECT_EQ(result.RowsApplied, 3);
    EXPECT_EQ(result.Changes, (std::vector<TTextChange>{{2, "neu"}}));
    // The table checked against stays as it was until the changes are applied.
    EXPECT_EQ(table.table->Data[2].Text, "b");
    exchange::ApplyChanges(result.Changes, *table.table);
    EXPECT_EQ(table.table->Data[2].Text, "neu");
    EXPECT_EQ(table.table->Data[1].Text, "a");
    EXPECT_EQ(table.table->Data[3].Text, "c");
}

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
    for (int rows : {100, 101, 200000}) {
        std::string csv = "key,text\r\n";
        for (int i = 0; i < rows; ++i) csv += "A,1,2\r\n";
        TImportResult result = exchange::ImportCsv(csv, table.Shown());
        ASSERT_EQ(result.Problems.size(), exchange::kMaxReportedProblems) << rows;
        EXPECT_EQ(result.Problems.back().Line, 101) << rows;
        EXPECT_EQ(result.MoreProblems, rows - 100) << rows;
        EXPECT_TRUE(result.Changes.empty()) << rows;
    }
}

TEST(ExportImport, EveryByteOfTextsAndKeysSurvivesTheTable) {
    auto table = std::make_unique<TGXTFile>();
    table->Count = 255;
    std::string all;
    for (int b = 1; b <= 255; ++b) all.push_back(static_cast<char>(b));
    for (int b = 1; b <= 255; ++b) {
        // Every byte as a key of its own and, rotated, in every position of a text.
        table->Data[b].Key = TKeyName(std::string(1, static_cast<char>(b)) + "K");
        table->Data[b].Text = all.substr(static_cast<std::size_t>(b - 1)) +
                              all.substr(0, static_cast<std::size_t>(b - 1));
    }
    for (TCharTable chars : {TCharTable::Game, TCharTable::Windows1252, TCharTable::Legacy}) {
        auto target = std::make_unique<TGXTFile>(*table);
        for (int n = 1; n <= 255; ++n) target->Data[n].Text = TText();

        TImportResult result =
            exchange::ImportCsv(exchange::TableToCsv({*table, chars}), {*target, chars});
        ASSERT_TRUE(result.Problems.empty()) << result.Problems.front().Message;
        EXPECT_EQ(result.RowsApplied, 255);
        EXPECT_EQ(result.Changes.size(), 255u);
        exchange::ApplyChanges(result.Changes, *target);
        EXPECT_TRUE(*target == *table) << TableName(chars);
    }
}

}  // namespace
}  // namespace skrivolt::test
