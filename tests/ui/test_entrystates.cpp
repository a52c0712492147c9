// The commands for the translator's records on their own: a comment, the same
// as the reference on purpose, warnings seen; each an undo step of the
// document, and only for one selected row.

#include <gtest/gtest.h>

#include <QAction>
#include <QUndoStack>
#include <QWidget>
#include <optional>

#include "tests/document/documentfile.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/tempdir.h"
#include "tests/ui/fakedialogs.h"
#include "tests/ui/qtprinters.h"
#include "ui/document/editordocument.h"
#include "ui/window/entrystates.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// Tests the commands without the main window, on a real document with two rows, with faked dialogs
// and a bare widget that carries the actions. What the commands want from a window reaches them
// through four callbacks, which the fixture serves from its fields: `commits` counts calls,
// `selected` and `reference` are answers, and `shown` keeps the rows last handed over. A test
// changes these fields, and Update carries them into the actions. Results are read from the row
// states and the undo stack.
class EntryStatesTest : public ::testing::Test {
  protected:
    EntryStatesTest() {
        TGXTFile table;
        TTextOrder order;
        FillTable(table, order, {"ALPHA", "BETA"}, {"Haus", "Baum"});
        LoadTable(document, dir.File("in.gxt"), table, order);
    }

    // Makes the commands on the first call and gives back the same object afterwards. The
    // callbacks hold `this` and read the fields when they are called, so a test may change
    // `selected` or `reference` at any time.
    TEntryStateCommands& Commands() {
        if (!commands) {
            commands =
                new TEntryStateCommands(document, dialogs, window,
                                        {[this] { ++commits; }, [this] { return selected; },
                                         [this](const std::vector<int>& rows) { shown = rows; },
                                         [this] { return reference; }});
        }
        return *commands;
    }

    TempDir dir;
    TEditorDocument document;
    TFakeDialogs dialogs;
    // Declared after the document and the dialogs and so destroyed before them, as members go in
    // reverse order.
    QWidget window;
    TEntryStateCommands* commands = nullptr;
    // Row 1, "BETA", and not the first row, so that a command that fell back to row 0 would be
    // noticed.
    std::optional<int> selected = 1;
    bool reference = false;
    int commits = 0;
    std::vector<int> shown;
};

TEST_F(EntryStatesTest, TheCommandsFollowTheSelectionAndTheReference) {
    struct Case {
        std::optional<int> selected;
        bool reference;
        bool comment;
        bool sameOnPurpose;
    };
    // Without a row both commands are off, even with a reference. A row alone allows the comment;
    // the other command needs the reference as well.
    for (const Case& c : {Case{std::nullopt, true, false, false}, Case{1, false, true, false},
                          Case{1, true, true, true}}) {
        selected = c.selected;
        reference = c.reference;
        Commands().Update();
        EXPECT_EQ(Commands().Comment()->isEnabled(), c.comment) << c.reference;
        EXPECT_EQ(Commands().SameOnPurpose()->isEnabled(), c.sameOnPurpose) << c.reference;
    }
    // A shortcut of an action works only through a widget the action was added to.
    EXPECT_TRUE(window.actions().contains(Commands().Comment()));
    EXPECT_TRUE(window.actions().contains(Commands().SameOnPurpose()));
}

TEST_F(EntryStatesTest, ACommentIsAskedForTheKeyAndTakenTrimmedAsOneUndoStep) {
    // One answer for each of the two triggers below: the first is taken, the second cancels.
    dialogs.commentAnswers = {u"  prüfen  "_s, kCancelled};
    Commands().Update();
    Commands().Comment()->trigger();
    EXPECT_EQ(commits, 1);
    ASSERT_EQ(dialogs.commentsAsked.size(), 1u);
    EXPECT_EQ(dialogs.commentsAsked[0], std::pair(u"BETA"_s, QString()));
    EXPECT_EQ(document.RowState(1).Comment, "prüfen");
    EXPECT_EQ(document.UndoStack().count(), 1);
    EXPECT_EQ(document.UndoStack().undoText(), u"Kommentar ändern"_s);
    // Cancelled: nothing changes.
    Commands().Comment()->trigger();
    EXPECT_EQ(document.UndoStack().count(), 1);
    document.UndoStack().undo();
    EXPECT_EQ(document.RowState(1).Comment, "");
    EXPECT_EQ(shown, std::vector<int>{1});
}

TEST_F(EntryStatesTest, SameOnPurposeTogglesAndTheCommandShowsIt) {
    reference = true;
    Commands().Update();
    EXPECT_FALSE(Commands().SameOnPurpose()->isChecked());
    Commands().SameOnPurpose()->trigger();
    EXPECT_TRUE(document.RowState(1).SameOnPurpose);
    // The check mark follows the document without another call of Update.
    EXPECT_TRUE(Commands().SameOnPurpose()->isChecked());
    EXPECT_EQ(document.UndoStack().undoText(), u"Mit Absicht wie die Referenz"_s);
    Commands().SameOnPurpose()->trigger();
    EXPECT_FALSE(document.RowState(1).SameOnPurpose);
    EXPECT_EQ(document.UndoStack().undoText(), u"Nicht mehr mit Absicht wie die Referenz"_s);
    // Turning it on and off again are two steps; they are not merged or dropped as cancelling each
    // other out.
    EXPECT_EQ(document.UndoStack().count(), 2);
}

TEST_F(EntryStatesTest, WarningsSeenAreMarkedAndUnmarkedAndNothingTwice) {
    // The row is passed in, so this works on row 0 although row 1 is selected.
    Commands().MarkSeen(0, "lang", true);
    EXPECT_EQ(document.RowState(0).Seen.count("lang"), 1u);
    // Already so: no step.
    Commands().MarkSeen(0, "lang", true);
    EXPECT_EQ(document.UndoStack().count(), 1);
    Commands().MarkSeen(0, "lang", false);
    EXPECT_EQ(document.RowState(0).Seen.count("lang"), 0u);
    EXPECT_EQ(document.UndoStack().undoText(), u"Warnung nicht mehr als gesehen markieren"_s);
}

TEST_F(EntryStatesTest, NoRowSelectedAsksNothing) {
    selected = std::nullopt;
    // Switched on by hand, because trigger() does nothing on a disabled action. The test would
    // then pass without reaching the command's own check for a row.
    Commands().Comment()->setEnabled(true);
    Commands().Comment()->trigger();
    EXPECT_TRUE(dialogs.commentsAsked.empty());
    EXPECT_EQ(document.UndoStack().count(), 0);
    // A state file read fine: nothing to tell.
    Commands().ShowStateProblem();
    EXPECT_TRUE(dialogs.warnings.empty());
}

}  // namespace
}  // namespace skrivolt::test
