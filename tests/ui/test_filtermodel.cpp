// The list's filter and sort over the rows beside a reference: consistent with
// Qt's rules for models through every change, rows that come and go as
// insertions and removals, and sorting that keeps what is selected.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QUndoStack>
#include <memory>

#include "tests/document/documentfile.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/tempdir.h"
#include "tests/ui/qtprinters.h"
#include "ui/document/editcommands.h"
#include "ui/document/editordocument.h"
#include "ui/models/gxtfilter.h"
#include "ui/models/gxttablemodel.h"
#include "ui/models/referencemodel.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

class FilterModelTest : public ::testing::Test {
  protected:
    FilterModelTest() {
        TGXTFile table;
        TTextOrder order;
        FillTable(table, order, {"ALPHA", "BETA", "DELTA", "ECHO", "GAMMA"},
                  {"Haus", "baum", "Haus", "Apfel", "Zug"});
        LoadTable(document, dir.File("in.gxt"), table, order);
        rows.SetTableModel(&model);
        filter.SetSource(&rows);
    }

    std::vector<QString> Shown(int column = 0) const {
        std::vector<QString> shown;
        for (int row = 0; row < filter.rowCount(); ++row) {
            shown.push_back(filter.index(row, column).data().toString());
        }
        return shown;
    }

    // A reference with the file's keys but BETA, and two keys the file lacks.
    void OpenReference() {
        auto reference = std::make_unique<TGXTDocument>();
        FillTable(reference->GXTFile, reference->TextOrder,
                  {"ALPHA", "CHARLIE", "DELTA", "ECHO", "FOX", "GAMMA"},
                  {"House", "Charlie", "House", "Apple", "Fox", "Train"});
        document.SetReference(std::move(reference));
    }

    void Insert(int row, const char* key) {
        TGXTDataEntry entry;
        entry.Key = TKeyName(key);
        document.UndoStack().push(new TInsertCommand(document, show, row, entry));
    }

    TempDir dir;
    TEditorDocument document;
    TGXTTableModel model{document};
    TReferenceModel rows;
    TGXTFilterModel filter;
    TShowRows show = [](const std::vector<int>&) {};
};

TEST_F(FilterModelTest, StaysConsistentThroughEveryKindOfChange) {
    // Fails the test program at the first signal or index that breaks Qt's rules.
    QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
    filter.SetPattern(u"haus"_s, false);
    Insert(1, "AB");
    filter.sort(1, Qt::DescendingOrder);
    Insert(0, "AA");
    filter.SetPattern(u"a"_s, false);
    OpenReference();
    filter.sort(2);
    filter.SetState(TTranslationState::MissingHere);
    filter.SetState(std::nullopt);
    document.UndoStack().push(new TRemoveCommand(document, show, {0, 2}));
    document.UndoStack().undo();
    document.SetReference(nullptr);
    filter.sort(-1);
    document.UndoStack().undo();
    document.UndoStack().undo();
    EXPECT_EQ(Shown(),
              (std::vector<QString>{u"ALPHA"_s, u"BETA"_s, u"DELTA"_s, u"ECHO"_s, u"GAMMA"_s}));
}

TEST_F(FilterModelTest, SortsByAColumnKeepingTheTablesOrderAmongEqualTextsAndBack) {
    struct Case {
        int column;
        Qt::SortOrder order;
        std::vector<QString> keys;
    };
    const std::vector<Case> cases = {
        // Case counts: capitals before small letters, as the characters order them.
        {1, Qt::AscendingOrder, {u"ECHO"_s, u"ALPHA"_s, u"DELTA"_s, u"GAMMA"_s, u"BETA"_s}},
        {1, Qt::DescendingOrder, {u"BETA"_s, u"GAMMA"_s, u"ALPHA"_s, u"DELTA"_s, u"ECHO"_s}},
        {0, Qt::DescendingOrder, {u"GAMMA"_s, u"ECHO"_s, u"DELTA"_s, u"BETA"_s, u"ALPHA"_s}},
        {-1, Qt::AscendingOrder, {u"ALPHA"_s, u"BETA"_s, u"DELTA"_s, u"ECHO"_s, u"GAMMA"_s}},
    };
    for (const Case& c : cases) {
        filter.sort(c.column, c.order);
        EXPECT_EQ(Shown(), c.keys) << c.column << ' ' << c.order;
    }
}

TEST_F(FilterModelTest, ASortKeepsTheSelectionOnItsRows) {
    QItemSelectionModel selection(&filter);
    selection.setCurrentIndex(filter.index(1, 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_EQ(selection.currentIndex().data().toString(), u"BETA"_s);
    QSignalSpy removed(&filter, &QAbstractItemModel::rowsRemoved);
    filter.sort(1);
    EXPECT_EQ(selection.currentIndex().data().toString(), u"BETA"_s);
    EXPECT_EQ(selection.currentIndex().row(), 4);
    ASSERT_EQ(selection.selectedRows().size(), 1);
    EXPECT_EQ(selection.selectedRows()[0].data().toString(), u"BETA"_s);
    // A sort is a new layout, not rows that go.
    EXPECT_EQ(removed.count(), 0);
}

TEST_F(FilterModelTest, APatternRemovesAndInsertsRowsInRuns) {
    QSignalSpy removed(&filter, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&filter, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&filter, &QAbstractItemModel::modelReset);
    // ALPHA and DELTA stay; BETA goes, then ECHO and GAMMA as one run, lowest first.
    filter.SetPattern(u"haus"_s, false);
    EXPECT_EQ(Shown(), (std::vector<QString>{u"ALPHA"_s, u"DELTA"_s}));
    ASSERT_EQ(removed.count(), 2);
    EXPECT_EQ(removed[0][1].toInt(), 3);
    EXPECT_EQ(removed[0][2].toInt(), 4);
    EXPECT_EQ(removed[1][1].toInt(), 1);
    EXPECT_EQ(removed[1][2].toInt(), 1);
    filter.SetPattern(QString(), false);
    EXPECT_EQ(Shown(),
              (std::vector<QString>{u"ALPHA"_s, u"BETA"_s, u"DELTA"_s, u"ECHO"_s, u"GAMMA"_s}));
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(FilterModelTest, RowsThatComeTakeTheirPlaceInTheOrderShown) {
    // In the table's order, a new key goes where the table has it.
    Insert(2, "CHARLIE");
    EXPECT_EQ(Shown(), (std::vector<QString>{u"ALPHA"_s, u"BETA"_s, u"CHARLIE"_s, u"DELTA"_s,
                                             u"ECHO"_s, u"GAMMA"_s}));
    // Sorted by text, an empty text comes first; rows hidden by the pattern
    // come back in their sorted places.
    filter.sort(1);
    filter.SetPattern(u"u"_s, false);
    EXPECT_EQ(Shown(), (std::vector<QString>{u"ALPHA"_s, u"DELTA"_s, u"GAMMA"_s, u"BETA"_s}));
    Insert(0, "AAA");
    filter.KeepShown(model.index(0, 0));
    EXPECT_EQ(Shown(),
              (std::vector<QString>{u"AAA"_s, u"ALPHA"_s, u"DELTA"_s, u"GAMMA"_s, u"BETA"_s}));
    filter.SetPattern(QString(), false);
    EXPECT_EQ(Shown(1), (std::vector<QString>{u""_s, u""_s, u"Apfel"_s, u"Haus"_s, u"Haus"_s,
                                              u"Zug"_s, u"baum"_s}));
}

TEST_F(FilterModelTest, TheReferenceBringsItsRowsAndColumnAndTheirFlags) {
    filter.sort(0, Qt::DescendingOrder);
    OpenReference();
    ASSERT_EQ(filter.columnCount(), 3);
    EXPECT_EQ(Shown(), (std::vector<QString>{u"GAMMA"_s, u"FOX"_s, u"ECHO"_s, u"DELTA"_s,
                                             u"CHARLIE"_s, u"BETA"_s, u"ALPHA"_s}));
    for (int row = 0; row < filter.rowCount(); ++row) {
        const bool missing = rows.State(filter.mapToSource(filter.index(row, 0)).row()) ==
                             TTranslationState::MissingHere;
        EXPECT_EQ(static_cast<bool>(filter.index(row, 0).flags() & Qt::ItemIsEditable), !missing)
            << row;
        EXPECT_EQ(filter.ToTable(filter.index(row, 1)).isValid(), !missing) << row;
    }
    // Sorted by the reference's column, which then closes: the sort goes with
    // the column, and the rows are in the table's order again.
    filter.sort(2);
    document.SetReference(nullptr);
    EXPECT_EQ(filter.columnCount(), 2);
    EXPECT_EQ(Shown(),
              (std::vector<QString>{u"ALPHA"_s, u"BETA"_s, u"DELTA"_s, u"ECHO"_s, u"GAMMA"_s}));
    filter.SetPattern(u"a"_s, false);
    filter.SetPattern(QString(), false);
    EXPECT_EQ(Shown().size(), 5u);
}

TEST_F(FilterModelTest, ChangedTextsReachTheRowsShownWithoutMovingThem) {
    filter.sort(1);
    QSignalSpy changed(&filter, &QAbstractItemModel::dataChanged);
    document.UndoStack().push(new TEditTextCommand(document, show, 3, TText("Zzz")));
    ASSERT_GE(changed.count(), 1);
    const QModelIndex first = changed.at(0)[0].value<QModelIndex>();
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(first.data().toString(), u"Zzz"_s);
    // Edits do not move a row out from under the user.
    EXPECT_EQ(Shown().front(), u"ECHO"_s);
    EXPECT_EQ(filter.FromTable(model.index(3, 0)).row(), 0);
}

}  // namespace
}  // namespace skrivolt::test
