// Inserting, removing and reordering entries while every text keeps its place
// in the written file.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gxt/tableedits.h"
#include "gxt/writer.h"
#include "platform/errors.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/tempdir.h"

namespace skrivolt {
namespace {

// Starts from three entries whose texts lie in the file in a different order than in the table, so
// a test can tell whether an edit moved an entry, its text in the file, or both. Entries and
// places in the order both count from 1.
class TableEditTest : public ::testing::Test {
  protected:
    // Keys A, B, C with texts a, b, c lying in the file as c, a, b.
    TableEditTest() {
        test::FillTable(*table, order, {"A", "B", "C"}, {"a", "b", "c"});
        // order[k] names the entry whose text stands k-th in the file: entry 3, then 1, then 2.
        // FillTable is given the order too, so these lines must come after it.
        order[1] = 3;
        order[2] = 1;
        order[3] = 2;
    }

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (int32_t n = 1; n <= table->Count; ++n) keys.push_back(table->Data[n].Key.str());
        return keys;
    }

    // The texts in the order the writer puts them into the file.
    std::vector<std::string> TextsInFile() const {
        // TextWriteOrder yields entry numbers. Turning them into texts makes the result comparable
        // across edits that renumber the entries.
        std::vector<std::string> texts;
        for (int32_t n : TextWriteOrder(*table, order))
            texts.emplace_back(table->Data[n].Text.str());
        return texts;
    }

    static TGXTDataEntry Entry(const char* key, const char* text) {
        TGXTDataEntry entry;
        entry.Key = TKeyName(key);
        entry.Text = text;
        return entry;
    }

    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();
    TTextOrder order;
};

TEST_F(TableEditTest, InsertedEntriesTakeTheirPlaceAndTheirTextsGoLast) {
    // "B" and "C" move from 2 and 3 to 4 and 5, so the file order by entry number goes from 3, 1,
    // 2 to 5, 1, 4, 2, 3.
    InsertEntries(*table, order, 2, {Entry("X", "x"), Entry("Y", "y")});
    EXPECT_EQ(table->Count, 5);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"A", "X", "Y", "B", "C"}));
    EXPECT_EQ(TextsInFile(), (std::vector<std::string>{"c", "a", "b", "x", "y"}));
}

TEST_F(TableEditTest, InsertAtTheEndAndAtTheFront) {
    // Place 4, one past the last entry, is allowed and appends. In the file the order of the calls
    // counts: "0" becomes the first entry, but its text goes behind "z".
    InsertEntries(*table, order, 4, {Entry("Z", "z")});
    InsertEntries(*table, order, 1, {Entry("0", "0")});
    EXPECT_EQ(Keys(), (std::vector<std::string>{"0", "A", "B", "C", "Z"}));
    EXPECT_EQ(TextsInFile(), (std::vector<std::string>{"c", "a", "b", "z", "0"}));
}

TEST_F(TableEditTest, RemovedEntriesComeBackAndTheOrderWithThem) {
    const std::vector<int32_t> before = UsedTextOrder(*table, order);
    const TGXTFile original = *table;
    std::vector<TGXTDataEntry> removed = RemoveEntries(*table, order, 2, 2);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].Key.str(), "B");
    EXPECT_EQ(removed[1].Text, "c");
    EXPECT_EQ(Keys(), std::vector<std::string>{"A"});
    EXPECT_EQ(TextsInFile(), std::vector<std::string>{"a"});
    // Nothing of them stays beyond the entries in use.
    EXPECT_EQ(table->Data[2], TGXTDataEntry{});

    InsertEntries(*table, order, 2, std::move(removed));
    // Inserting alone would put the texts of "B" and "C" last, giving a, b, c. The saved order
    // brings back c, a, b, and its entry numbers fit only once all three entries are in place
    // again.
    RestoreTextOrder(order, before);
    EXPECT_TRUE(*table == original);
    EXPECT_EQ(UsedTextOrder(*table, order), before);
}

TEST_F(TableEditTest, InsertThenRemoveGivesTheSameOrderBack) {
    const std::vector<int32_t> before = UsedTextOrder(*table, order);
    // The new entry pushes "C" to 4, so the order becomes 4, 1, 2, 3. Removing entry 3 has to drop
    // that number and turn the 4 back into 3.
    InsertEntries(*table, order, 3, {Entry("N", "n")});
    RemoveEntries(*table, order, 3, 1);
    EXPECT_EQ(UsedTextOrder(*table, order), before);
}

TEST_F(TableEditTest, ReorderingKeepsEachKeysTextAndTheTextsPlaceInTheFile) {
    // The list gives the old entry number for each new place: place 1 gets old entry 3, place 2
    // old entry 1.
    ReorderEntries(*table, order, {3, 1, 2});
    EXPECT_EQ(Keys(), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(table->Data[1].Text, "c");
    EXPECT_EQ(TextsInFile(), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(TableEditTest, SharedTextsStayWhereTheWriterPutsThem) {
    // A text that two keys shared in a file: the order names it once.
    order[1] = 2;
    order[2] = 0;
    order[3] = 0;
    // Two entries are not named by the order, so where their texts go is left to the writer's
    // rule. The list before the edit serves as the standard.
    const std::vector<std::string> file = TextsInFile();
    ReorderEntries(*table, order, {2, 3, 1});
    EXPECT_EQ(TextsInFile(), file);
}

TEST_F(TableEditTest, ATableOfThreeThousandTakesNoMore) {
    auto full = std::make_unique<TGXTFile>();
    for (int32_t n = 1; n <= kMaxEntries; ++n) full->Data[n].Key = TKeyName("K");
    full->Count = kMaxEntries;
    try {
        // The try block is there because the message text is checked as well as the type. The
        // error has to come before anything is moved, as the count and first key below show.
        InsertEntries(*full, order, 1, {Entry("X", "x")});
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Zu viele Texte in der Datei (mehr als 3000) !");
    }
    EXPECT_EQ(full->Count, kMaxEntries);
    EXPECT_EQ(full->Data[1].Key.str(), "K");
}

// The name becomes part of the test's name, so it must be unique in the suite and hold letters,
// digits or underscores only.
struct BadEdit {
    const char* name;
    std::function<void(TGXTFile&, TTextOrder&)> edit;
};

// TableEditTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class BadEditTest : public TableEditTest, public ::testing::WithParamInterface<BadEdit> {};

// With three entries, insertion may go to places 1 to 4, so 0 and 5 fail even with nothing to
// insert. Removing two from place 3 would need an entry 4.
TEST_P(BadEditTest, OutsideTheTableThrowsAndChangesNothing) {
    const TGXTFile original = *table;
    const std::vector<int32_t> before = UsedTextOrder(*table, order);
    EXPECT_THROW(GetParam().edit(*table, order), RangeError);
    EXPECT_TRUE(*table == original);
    EXPECT_EQ(UsedTextOrder(*table, order), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadEditTest,
    ::testing::Values(
        BadEdit{"InsertAtZero",
                [](TGXTFile& tab, TTextOrder& ord) { InsertEntries(tab, ord, 0, {}); }},
        BadEdit{"InsertPastTheEnd",
                [](TGXTFile& tab, TTextOrder& ord) { InsertEntries(tab, ord, 5, {}); }},
        BadEdit{"RemovePastTheEnd",
                [](TGXTFile& tab, TTextOrder& ord) { RemoveEntries(tab, ord, 3, 2); }},
        BadEdit{"RemoveNegative",
                [](TGXTFile& tab, TTextOrder& ord) { RemoveEntries(tab, ord, 1, -1); }},
        BadEdit{"ReorderTooShort",
                [](TGXTFile& tab, TTextOrder& ord) {
                    // Entry 3 has no place in this list and would be lost.
                    ReorderEntries(tab, ord, {1, 2});
                }},
        BadEdit{"ReorderTwice",
                [](TGXTFile& tab, TTextOrder& ord) {
                    // The length is right, but entry 1 would be doubled and entry 3 lost.
                    ReorderEntries(tab, ord, {1, 1, 2});
                }},
        BadEdit{"ReorderStray",
                [](TGXTFile& tab, TTextOrder& ord) {
                    // The length is right and no number repeats, but 4 lies outside 1 to 3.
                    ReorderEntries(tab, ord, {1, 2, 4});
                }}),
    [](const auto& p) { return std::string(p.param.name); });

// What the user sees in the end: the file's bytes after an edit and its undoing.
TEST_F(TableEditTest, FileAfterInsertAndRemoveIsByteForByteTheSame) {
    test::TempDir dir;
    ASSERT_TRUE(WriteGXTFile(dir.File("before.gxt"), *table, order));
    InsertEntries(*table, order, 1, {Entry("NEW", "neu")});
    // This moves "NEW" from the front to the end, and the next call undoes it, so the removal at
    // place 1 takes out "NEW" again.
    ReorderEntries(*table, order, {2, 3, 4, 1});
    ReorderEntries(*table, order, {4, 1, 2, 3});
    RemoveEntries(*table, order, 1, 1);
    ASSERT_TRUE(WriteGXTFile(dir.File("after.gxt"), *table, order));
    EXPECT_EQ(test::ReadBytes(dir.File("after.gxt")), test::ReadBytes(dir.File("before.gxt")));
}

struct OrderCase {
    const char* name;
    std::vector<std::string> keys;
    int32_t entry;
    bool inOrder;
};

class InGameOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(InGameOrderTest, AKeyIsInOrderBetweenItsNeighbours) {
    const OrderCase& c = GetParam();
    auto table = std::make_unique<TGXTFile>();
    TTextOrder order;
    test::FillTable(*table, order, c.keys, std::vector<std::string>(c.keys.size(), "t"));
    EXPECT_EQ(InGameOrder(*table, c.entry), c.inOrder);
}

// A key must be strictly greater than the one before and strictly less than the one after, so
// equal neighbours fail. "D" at 2 fails against the "C" that follows, "A" at 2 against the "B"
// before it. A first or last entry is checked on its one side, and a lone entry passes.
INSTANTIATE_TEST_SUITE_P(Cases, InGameOrderTest,
                         ::testing::Values(OrderCase{"Middle", {"A", "B", "C"}, 2, true},
                                           OrderCase{"AfterItsFollower", {"A", "D", "C"}, 2, false},
                                           OrderCase{
                                               "BeforeItsPredecessor", {"B", "A", "C"}, 2, false},
                                           OrderCase{"FirstOfTwo", {"A", "B"}, 1, true},
                                           OrderCase{"LastOutOfOrder", {"B", "A"}, 2, false},
                                           OrderCase{"Alone", {"Z"}, 1, true},
                                           // Byte order: capitals come before small letters.
                                           OrderCase{"ByteOrder", {"Z", "a", "b"}, 2, true},
                                           OrderCase{"SameKeyTwice", {"A", "A", "B"}, 2, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MovedEntry, PutsTheEntryAtItsPlaceAndKeepsTheOthersInOrder) {
    // The arguments are the count, the entry to move and its place in the finished list; the
    // result has the form ReorderEntries takes. Moving entry 2 to place 3 of 4 gives 1, 3, 2, 4.
    EXPECT_EQ(MovedEntry(4, 4, 1), (std::vector<int32_t>{4, 1, 2, 3}));
    EXPECT_EQ(MovedEntry(4, 1, 4), (std::vector<int32_t>{2, 3, 4, 1}));
    EXPECT_EQ(MovedEntry(4, 2, 3), (std::vector<int32_t>{1, 3, 2, 4}));
    EXPECT_EQ(MovedEntry(3, 2, 2), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(TableEditTest, AppendedEntriesGoWhereTheGamesSearchExpectsThem) {
    // Keys A, B, C; appended: a key before all, two at one place, one after all.
    InsertEntries(*table, order, 4,
                  {Entry("BB", "bb"), Entry("0", "0"), Entry("Z", "z"), Entry("BA", "ba")});
    // The new keys stand at 4 to 7 as "BB", "0", "Z", "BA", so the order needed is 5, 1, 2, 7, 4,
    // 3, 6. Their texts stay in the file in the order they were appended.
    ReorderEntries(*table, order, OrderWithAppended(*table, 4));
    EXPECT_EQ(Keys(), (std::vector<std::string>{"0", "A", "B", "BA", "BB", "C", "Z"}));
    EXPECT_EQ(TextsInFile(), (std::vector<std::string>{"c", "a", "b", "bb", "0", "z", "ba"}));
    for (int32_t n = 1; n <= table->Count; ++n) EXPECT_TRUE(InGameOrder(*table, n)) << n;
}

TEST_F(TableEditTest, NothingAppendedKeepsTheOrderAndTooManyIsARangeError) {
    EXPECT_EQ(OrderWithAppended(*table, 0), (std::vector<int32_t>{1, 2, 3}));
    // The second argument counts entries at the end of the table, and just three are there.
    EXPECT_THROW(OrderWithAppended(*table, 4), RangeError);
}

}  // namespace
}  // namespace skrivolt
