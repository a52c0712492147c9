// The desktop habits on their own, over a document, its models and a list:
// going to a key by name, rows to the clipboard and back, the next row, and
// another window that cannot be started.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QUndoStack>
#include <QWidget>

#include "tests/document/documentfile.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/tempdir.h"
#include "tests/ui/fakedialogs.h"
#include "tests/ui/qtprinters.h"
#include "ui/document/editordocument.h"
#include "ui/models/gxtfilter.h"
#include "ui/models/gxttablemodel.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/textfield.h"
#include "ui/window/desktophabits.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// Drives TDesktopHabits through its actions, with the fixture in the place of the main window. The
// constructor loads three keys into the document and chains the models up to the list; Habits()
// then builds the object under test at its first call. Its callbacks count commits and note rows,
// while the fake dialogs hold answers set beforehand and collect warnings. A test triggers an
// action and reads these records, the clipboard, the list or the undo stack.
class DesktopHabitsTest : public ::testing::Test {
  protected:
    DesktopHabitsTest() {
        TGXTFile table;
        TTextOrder order;
        FillTable(table, order, {"ALPHA", "BETA", "GAMMA"}, {"eins", "zwei", "drei"});
        LoadTable(document, dir.File("in.gxt"), table, order);
        rows.SetTableModel(&model);
        filter.SetSource(&rows);
        list->setModel(&filter);
    }

    TDesktopHabits& Habits() {
        if (!habits) {
            // The empty index says that no row is being edited. The last callback fails with a
            // fixed message, so no second program is started from here.
            habits = new TDesktopHabits(
                {document, model, filter, *list, *field, dialogs, window, [this] { ++commits; },
                 [] { return QPersistentModelIndex(); },
                 [this](const std::vector<int>& shownRows) { shown = shownRows; },
                 [this](int row) { wentTo.push_back(row); },
                 [](QString* error) {
                     *error = u"kein Programm im Test"_s;
                     return false;
                 }});
        }
        return *habits;
    }
    void Select(int row) {
        // The list works on the filter's indexes, not the table model's. ClearAndSelect drops an
        // earlier selection, so further rows must be added after this call.
        list->selectionModel()->setCurrentIndex(
            filter.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    TempDir dir;
    TEditorDocument document;
    // Must come after document, which its initializer uses; members are built in the order they
    // are declared.
    TGXTTableModel model{document};
    TReferenceModel rows;
    TGXTFilterModel filter;
    QWidget window;
    // The window owns the list and the field as its children and deletes them, before the models
    // declared above it go.
    TGXTListView* list = new TGXTListView(&window);
    TTextField* field = new TTextField(&window);
    TFakeDialogs dialogs;
    TDesktopHabits* habits = nullptr;
    int commits = 0;
    std::vector<int> shown;
    std::vector<int> wentTo;
};

TEST_F(DesktopHabitsTest, GoesToAKeyByItsExactNameOrInAnyCase) {
    // One answer for each trigger: BETA is row 1, " gamma " is row 2 despite its blanks and small
    // letters, DELTA brings the warning, and cancelling does nothing.
    dialogs.goToKeyAnswers = {u"BETA"_s, u" gamma "_s, u"DELTA"_s, kCancelled};
    for (int i = 0; i < 4; ++i) Habits().GoToKey()->trigger();
    EXPECT_EQ(wentTo, (std::vector<int>{1, 2}));
    ASSERT_EQ(dialogs.goToKeyLists.size(), 4u);
    EXPECT_EQ(dialogs.goToKeyLists[0], (QStringList{u"ALPHA"_s, u"BETA"_s, u"GAMMA"_s}));
    EXPECT_EQ(dialogs.warnings,
              std::vector<QString>{u"Einen Schlüssel „DELTA“ gibt es in dieser Datei nicht."_s});
    // The pending edit is committed on each trigger, even when the question is then cancelled.
    EXPECT_EQ(commits, 4);
}

TEST_F(DesktopHabitsTest, RowsGoToTheClipboardAndComeBackAsOneStep) {
    Select(0);
    // Adds row 2 and leaves row 1 out, so the copy has to skip a row in the middle.
    list->selectionModel()->select(filter.index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Habits().CopyRows()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"ALPHA\teins\nGAMMA\tdrei\n"_s);

    // The row is found by its key: BETA is changed although rows 0 and 2 are the selected ones.
    QGuiApplication::clipboard()->setText(u"BETA\tZWEI\n"_s);
    dialogs.yesNoAnswers = {true};
    Habits().PasteRows()->trigger();
    EXPECT_EQ(model.Text(1), u"ZWEI"_s);
    EXPECT_EQ(document.UndoStack().count(), 1);
    document.UndoStack().undo();
    EXPECT_EQ(model.Text(1), u"zwei"_s);
    // Needed for the last count: a step pushed after an undo replaces the undone one, so the count
    // would be 1 whether or not the bad paste added a step.
    document.UndoStack().redo();

    QGuiApplication::clipboard()->setText(u"kein Tabulator"_s);
    Habits().PasteRows()->trigger();
    EXPECT_EQ(dialogs.warnings.size(), 1u);
    EXPECT_EQ(document.UndoStack().count(), 1);
}

TEST_F(DesktopHabitsTest, TheNextRowFollowsTheListAndStopsAtItsEnd) {
    Habits().Update();
    EXPECT_TRUE(Habits().NextRow()->isEnabled());
    // With no current row the first trigger goes to row 0; the fourth finds no row after 2 and
    // stays there.
    for (int expected : {0, 1, 2, 2}) {
        Habits().NextRow()->trigger();
        EXPECT_EQ(list->currentIndex().row(), expected);
    }
    // No row edited: no long text to edit.
    EXPECT_FALSE(Habits().LongText()->isEnabled());
    EXPECT_TRUE(Habits().PasteRows()->isEnabled());
}

TEST_F(DesktopHabitsTest, AnotherWindowThatCannotStartIsReported) {
    Habits().NewWindow()->trigger();
    EXPECT_EQ(
        dialogs.errorBoxes,
        std::vector<QString>{
            u"Fehler: Ein neues Fenster kann nicht geöffnet werden: kein Programm im Test"_s});
}

}  // namespace
}  // namespace skrivolt::test
