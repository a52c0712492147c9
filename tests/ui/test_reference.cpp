// A reference file beside the edited one: its column and the rows' states, the
// state filter, the progress, F8, taking over missing keys, typing into a
// missing row, and the reference remembered and named on the command line.

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "gxt/reader.h"
#include "tests/ui/windowtest.h"
#include "ui/document/bytestrings.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/window/settings.h"
#include "ui/window/startarguments.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

using State = TTranslationState;

// The reference has ALARM and EXIT, which the file lacks; the file has FISH,
// which the reference lacks. CAR is untranslated; BRIEF lost its colour marks
// and GUN its portrait.
const std::vector<std::string> kReferenceKeys = {"ALARM", "BRIEF", "CAR", "DOOR", "EXIT", "GUN"};
// Matched to kReferenceKeys by index. CAR reads "Car" here and in the file, which is what makes it
// untranslated; the "#" pair in BRIEF and the "l!" in GUN are there to be missed in the file's
// texts.
const std::vector<std::string> kReferenceTexts = {"Alarm!", "#Go# now", "Car",
                                                  "Door",   "Exit",     "l!Gun"};
// Merged with the reference's six keys these give seven rows, numbered from 0 in the tests: ALARM,
// BRIEF, CAR, DOOR, EXIT, FISH, GUN. The row numbers below rest on this order, so a key added to
// either list shifts them.
const std::vector<std::string> kFileKeys = {"BRIEF", "CAR", "DOOR", "FISH", "GUN"};
const std::vector<std::string> kFileTexts = {"Geh jetzt", "Car", "Tor", "Fisch", "Waffe"};

// Most tests here work on the pair of files written in SetUp. Several replace one or both paths
// first, which has an effect only before the window is started, as Start and LoadReference read
// the members when called.
class ReferenceTest : public WindowTest {
  protected:
    void SetUp() override {
        referencePath = WriteGxt("english.gxt", kReferenceKeys, kReferenceTexts);
        filePath = WriteGxt("deutsch.gxt", kFileKeys, kFileTexts);
    }

    // The function returns a value, so it can't use ASSERT_NE, which needs a void function. A name
    // not found is reported with that name, and null is returned.
    QAction* Action(const char* name) const {
        auto* action = Window().findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    QComboBox* StateBox() const { return Window().findChild<QComboBox*>(u"CbState"_s); }
    QLabel* Progress() const { return Window().findChild<QLabel*>(u"LbProgress"_s); }
    // The stack of the edited file's document. Tests compare its count before and after an action
    // to prove that several changes were bundled into one step.
    const QUndoStack* UndoStack() const { return &Window().Document().UndoStack(); }

    // Starts with the file loaded and the reference opened through the menu.
    void StartWithReference() {
        Start({filePath});
        LoadReference(referencePath);
    }
    // The path is queued before the action is triggered, because the file dialog takes its answer
    // while the trigger is still running.
    void LoadReference(const std::string& path) {
        dialogs.openAnswers.push_back(PathFromNative(path));
        Action("AcLoadReference")->trigger();
    }

    // Reads column 0 of the rows as shown, so missing keys are included and filtered rows are not.
    // TableKeys below gives the file's own keys instead.
    std::vector<QString> Keys() const {
        std::vector<QString> keys;
        for (int i = 0; i < RowCount(); ++i) keys.push_back(Row(i)->text(0));
        return keys;
    }
    // An invalid value means the model gives the row no state, as before a reference is loaded. It
    // has to be caught here: toInt() on it would yield 0 and pass for a real state.
    std::optional<State> StateOf(int row) const {
        const QVariant state =
            Ctl(Window()).LvGXT->model()->index(row, 0).data(TReferenceModel::StateRole);
        if (!state.isValid()) return std::nullopt;
        return static_cast<State>(state.toInt());
    }
    // Takes the keys from the document's table, whatever the list shows. A test that compares both
    // can tell a key that is merely displayed from one that was added.
    std::vector<std::string> TableKeys() const {
        std::vector<std::string> keys;
        const TGXTFile& table = Window().Document().Table();
        // The table counts from 1, so its entries are 1 to Count and not 0 to Count - 1.
        for (int32_t n = 1; n <= table.Count; ++n) keys.push_back(table.Data[n].Key.str());
        return keys;
    }
    // The key shown in the current row of the list.
    QString CurrentKey() const {
        // The current index may lie in another column, so the key is fetched from column 0 of the
        // same row. Without a current row the result is an empty string.
        return Ctl(Window()).LvGXT->currentIndex().siblingAtColumn(0).data().toString();
    }
    void PressInList(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Ctl(Window()).LvGXT, key, modifiers);
    }

    std::string referencePath;
    std::string filePath;
};

// States, column and progress

TEST_F(ReferenceTest, RenamingTheFirstKeyAwayAndBackLeavesTheListSound) {
    // The renamed key's reference row first stands as missing, then is the
    // file's row again: both were followed to one row, which broke the list.
    referencePath = WriteGxt("english2.gxt", {"A", "B", "C"}, {"Hello", "1", "Cat"});
    filePath = WriteGxt("deutsch2.gxt", {"A", "B", "C"}, {"Hallo", "1", "Katze"});
    StartWithReference();
    // With A renamed to A0 the file has A0, B, C and the reference A, B, C. Together that makes
    // four rows, A standing as missing; the undo merges A0 back into A and leaves three.
    RenameInPlace(0, u"A0"_s);
    EXPECT_EQ(RowCount(), 4);
    Action("AcUndo")->trigger();
    // An ASSERT, because the lines after it reach into row 0.
    ASSERT_EQ(RowCount(), 3);
    EXPECT_EQ(Row(0)->text(0), u"A"_s);
    EXPECT_TRUE(Row(0)->isSelected());
    // The list is torn down with the window at the end of the test: that is
    // where the broken list crashed.
}

TEST_F(ReferenceTest, EveryRowShowsItsStateAndTheReferenceText) {
    Start({filePath});
    EXPECT_EQ(Ctl(Window()).LvGXT->model()->columnCount(), 2);
    EXPECT_TRUE(Progress()->text().isEmpty());
    // Without a reference there are two columns, no progress and no state at all, which differs
    // from a state such as OnlyHere.
    EXPECT_EQ(StateOf(0), std::nullopt);

    LoadReference(referencePath);
    EXPECT_EQ(dialogs.errorBoxes, std::vector<QString>{});
    const QAbstractItemModel* list = Ctl(Window()).LvGXT->model();
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->headerData(2, Qt::Horizontal).toString(), u"Referenz"_s);
    struct Shown {
        QString key, text, reference;
        State state;
    };
    // In key order, as the list merges both files. A missing key has an empty text, a key only the
    // file has an empty reference.
    const std::vector<Shown> expected = {
        {u"ALARM"_s, QString(), u"Alarm!"_s, State::MissingHere},
        {u"BRIEF"_s, u"Geh jetzt"_s, u"#Go# now"_s, State::Translated},
        {u"CAR"_s, u"Car"_s, u"Car"_s, State::Untranslated},
        {u"DOOR"_s, u"Tor"_s, u"Door"_s, State::Translated},
        {u"EXIT"_s, QString(), u"Exit"_s, State::MissingHere},
        {u"FISH"_s, u"Fisch"_s, QString(), State::OnlyHere},
        {u"GUN"_s, u"Waffe"_s, u"l!Gun"_s, State::Translated},
    };
    // The loop indexes the expected rows by row number, so a differing count must stop the test
    // before it reads past their end.
    ASSERT_EQ(RowCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < RowCount(); ++i) {
        const Shown& row = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(Row(i)->text(0), row.key);
        EXPECT_EQ(Row(i)->text(1), row.text) << row.key.toStdString();
        EXPECT_EQ(Row(i)->text(2), row.reference) << row.key.toStdString();
        EXPECT_EQ(StateOf(i), row.state) << row.key.toStdString();
    }
    // The missing keys are shown, not added: the file is as it was.
    EXPECT_EQ(TableKeys(), kFileKeys);
    EXPECT_FALSE(Window().HasUnsavedEdits());
    // Row 0 is ALARM, a missing key: it is greyed and can't be renamed, as the file has no such
    // key. Row 1, BRIEF, belongs to the file and can be.
    EXPECT_EQ(list->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    EXPECT_FALSE(list->index(0, 0).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(list->index(1, 0).flags() & Qt::ItemIsEditable);
    // The total is the reference's six keys, of which BRIEF, DOOR and GUN are translated. FISH
    // counts on neither side, as the reference lacks it.
    EXPECT_EQ(Progress()->text(), u"3 von 6 übersetzt (50 %)"_s);
    // The label counts the file's five keys, not the seven rows on show.
    EXPECT_EQ(Ctl(Window()).LbItemsCount->text(), u"5 Schlüssel insgesamt"_s);
}

TEST_F(ReferenceTest, ClosingTheReferenceShowsTheFileAlone) {
    StartWithReference();
    // Entry 3 leaves only FISH visible. Closing the reference has to drop this filter as well,
    // since rows have no state afterwards; otherwise the five keys expected below would not all
    // come back.
    StateBox()->setCurrentIndex(3);
    Action("AcCloseReference")->trigger();
    EXPECT_EQ(Ctl(Window()).LvGXT->model()->columnCount(), 2);
    EXPECT_EQ(Keys(), (std::vector<QString>{u"BRIEF"_s, u"CAR"_s, u"DOOR"_s, u"FISH"_s, u"GUN"_s}));
    // The first row was a missing key; now every key is the file's to rename.
    const QAbstractItemModel* list = Ctl(Window()).LvGXT->model();
    // Checks that no flags linger from the time with the reference: the key column is editable in
    // all rows, the text column in none.
    for (int row = 0; row < list->rowCount(); ++row) {
        EXPECT_TRUE(list->index(row, 0).flags() & Qt::ItemIsEditable) << row;
        EXPECT_FALSE(list->index(row, 1).flags() & Qt::ItemIsEditable) << row;
    }
    EXPECT_TRUE(Progress()->text().isEmpty());
    EXPECT_EQ(StateBox()->currentIndex(), 0);
    EXPECT_FALSE(StateBox()->isEnabled());
    EXPECT_FALSE(Action("AcCloseReference")->isEnabled());
    EXPECT_FALSE(Action("AcNextOpenRow")->isEnabled());
}

TEST_F(ReferenceTest, TheProgressFollowsEveryEdit) {
    StartWithReference();
    // Whatever differs from the reference's "Car" counts as translated. That makes 4 of 6, and
    // 66.67 per cent is shown cut off as 66, not rounded up.
    TypeIntoRow(2, u"!"_s);  // CAR differs from the reference now
    EXPECT_EQ(StateOf(2), State::Translated);
    EXPECT_EQ(Progress()->text(), u"4 von 6 übersetzt (66 %)"_s);
    Action("AcUndo")->trigger();
    EXPECT_EQ(StateOf(2), State::Untranslated);
    EXPECT_EQ(Progress()->text(), u"3 von 6 übersetzt (50 %)"_s);
}

TEST_F(ReferenceTest, AReferenceThatCannotBeReadIsReportedAsALoadError) {
    Start({filePath});
    const std::string broken = WriteBrokenGxt("f.gxt");
    LoadReference(broken);
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    // Only the start of the message is checked, as the rest depends on what the reader found
    // wrong.
    EXPECT_TRUE(dialogs.errorBoxes[0].startsWith(u"Fehler: "_s));
    EXPECT_EQ(Ctl(Window()).LvGXT->model()->columnCount(), 2);
    EXPECT_EQ(Window().ReferenceDocument(), nullptr);
    // A reference that failed to load must not be remembered for the file either, or the next
    // start would try it again.
    EXPECT_TRUE(ReadReferenceFile(PathFromNative(settingsPath), PathFromNative(filePath)).empty());
}

TEST_F(ReferenceTest, ReferenceFindingsAreTheReferenceColumnsTooltip) {
    StartWithReference();
    const QAbstractItemModel* list = Ctl(Window()).LvGXT->model();
    const QString brief = list->index(1, 2).data(Qt::ToolTipRole).toString();
    // The state comes first and the warning on a line of its own. The reference's "#Go# now" has
    // two "#", the file's "Geh jetzt" none.
    EXPECT_EQ(brief,
              u"Übersetzt: der Text weicht von dem der Referenz ab\n"
              u"Warnung: 0 „#“ im Text, die Referenz hat 2"_s);
    // The letter before the "!" in "l!Gun" is the portrait; "Waffe" has none.
    const QString gun = list->index(6, 2).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(gun.endsWith(u"Warnung: Porträt keines, in der Referenz „l“"_s))
        << gun.toStdString();
    // DOOR is the counter-example: its text differs from the reference's, yet neither marks nor a
    // portrait were lost, so its tooltip holds no warning.
    EXPECT_FALSE(list->index(3, 2).data(Qt::ToolTipRole).toString().contains(u"Warnung"_s));
}

TEST_F(ReferenceTest, ReferenceFindingsJoinTheGameRulesFindings) {
    Start({filePath});
    auto* count = Window().findChild<QToolButton*>(u"BtFindings"_s);
    ASSERT_NE(count, nullptr);
    // The text without a reference is kept as the baseline, so the test needs no knowledge of how
    // many findings the game's rules give by themselves.
    const QString alone = count->text();
    LoadReference(referencePath);
    const QAbstractItemModel* list = Ctl(Window()).LvGXT->model();
    // BRIEF lost its colour marks, GUN its portrait: two warnings more.
    EXPECT_TRUE(list->index(1, 0)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(u"Warnung: 0 „#“ im Text, die Referenz hat 2"_s));
    EXPECT_TRUE(list->index(6, 0)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(u"Warnung: Porträt keines, in der Referenz „l“"_s));
    EXPECT_NE(count->text(), alone);
    EXPECT_TRUE(count->text().endsWith(u"Warnungen"_s)) << count->text().toStdString();

    Action("AcCloseReference")->trigger();
    EXPECT_EQ(count->text(), alone);
    // With the missing ALARM row gone, row 0 is BRIEF, the very row whose key carried a reference
    // warning at row 1 before.
    EXPECT_FALSE(list->index(0, 0).data(Qt::ToolTipRole).toString().contains(u"Referenz"_s));
}

// The state filter

TEST_F(ReferenceTest, TheStateFilterCombinesWithTheSearch) {
    StartWithReference();
    struct Case {
        int state;
        QString search;
        std::vector<QString> keys;
    };
    // The state is the index in the box: 0 all, 1 translated, 2 untranslated, 3 only here, 4
    // missing here. Searching "o" among the translated rows finds BRIEF through the reference's
    // "#Go# now" and DOOR through its key, while GUN has no "o" in key or texts. "exit" and "gun"
    // show that case is ignored.
    const std::vector<Case> cases = {
        {0,
         QString(),
         {u"ALARM"_s, u"BRIEF"_s, u"CAR"_s, u"DOOR"_s, u"EXIT"_s, u"FISH"_s, u"GUN"_s}},
        {1, QString(), {u"BRIEF"_s, u"DOOR"_s, u"GUN"_s}},
        {2, QString(), {u"CAR"_s}},
        {3, QString(), {u"FISH"_s}},
        {4, QString(), {u"ALARM"_s, u"EXIT"_s}},
        {1, u"o"_s, {u"BRIEF"_s, u"DOOR"_s}},
        // The reference's text is searched too.
        {4, u"exit"_s, {u"EXIT"_s}},
        {0, u"gun"_s, {u"GUN"_s}},
    };
    // Both filters are set anew in each round, so nothing carries over from the case before.
    for (const Case& c : cases) {
        StateBox()->setCurrentIndex(c.state);
        Ctl(Window()).EdSearch->setText(c.search);
        EXPECT_EQ(Keys(), c.keys) << c.state << " " << c.search.toStdString();
    }
    StateBox()->setCurrentIndex(4);
    Ctl(Window()).EdSearch->clear();
    // While a filter is active the label counts rows, missing ones included: 2 of 7. Unfiltered it
    // named the file's five keys.
    EXPECT_EQ(Ctl(Window()).LbItemsCount->text(), u"2 von 7 Schlüsseln"_s);
    EXPECT_EQ(StateBox()->itemText(0), u"Alle"_s);
    EXPECT_EQ(StateBox()->itemText(4), u"Fehlt hier"_s);
}

// F8

TEST_F(ReferenceTest, F8GoesToTheNextUntranslatedOrMissingRowAndWraps) {
    StartWithReference();
    Ctl(Window()).LvGXT->setFocus();
    std::vector<QString> visited;
    // Three rows are open: ALARM, CAR and EXIT. The fourth press shows the wrap from the last one
    // back to the first.
    for (int i = 0; i < 4; ++i) {
        PressInList(Qt::Key_F8);
        visited.push_back(CurrentKey());
    }
    EXPECT_EQ(visited, (std::vector<QString>{u"ALARM"_s, u"CAR"_s, u"EXIT"_s, u"ALARM"_s}));
    // Backwards from ALARM, the first open row, the walk wraps to EXIT, the last.
    PressInList(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(CurrentKey(), u"EXIT"_s);
    PressInList(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(CurrentKey(), u"CAR"_s);
    // The row is selected and its text ready to be typed over.
    EXPECT_EQ(Ctl(Window()).EdText->text(), u"Car"_s);
    // The whole text is selected, so the next character typed replaces it.
    EXPECT_EQ(Ctl(Window()).EdText->selectedText(), u"Car"_s);
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"CAR"_s);
}

TEST_F(ReferenceTest, F8WalksTheFilteredRows) {
    StartWithReference();
    Ctl(Window()).EdSearch->setText(u"a"_s);
    const std::vector<QString> shown = Keys();
    // GUN is shown because of the "a" in "Waffe", but it is translated and F8 passes it by. EXIT
    // is open but filtered out. That leaves CAR and ALARM, between which the presses below go back
    // and forth.
    ASSERT_EQ(shown, (std::vector<QString>{u"ALARM"_s, u"CAR"_s, u"GUN"_s}));
    Ctl(Window()).LvGXT->setFocus();
    PressInList(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(CurrentKey(), u"CAR"_s);
    PressInList(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(CurrentKey(), u"ALARM"_s);
    PressInList(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(CurrentKey(), u"CAR"_s);
}

// A missing row

TEST_F(ReferenceTest, TypingIntoAMissingRowAddsItsKeyAsOneStep) {
    StartWithReference();
    ClickRow(4);
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"EXIT"_s);
    EXPECT_EQ(Ctl(Window()).EdText->text(), QString());
    EXPECT_FALSE(Ctl(Window()).EdText->isReadOnly());
    // Compared as a difference, so that the test doesn't depend on what is already on the stack.
    const int stepsBefore = UndoStack()->count();
    TypeIntoRow(4, u"Ausgang"_s);

    EXPECT_EQ(TableKeys(),
              (std::vector<std::string>{"BRIEF", "CAR", "DOOR", "EXIT", "FISH", "GUN"}));
    // Entry 4 of the table, counted from 1, is EXIT after BRIEF, CAR and DOOR. It matches row 4,
    // counted from 0, only because the missing ALARM takes up a row before it.
    EXPECT_EQ(Window().Document().Table().Data[4].Text, "Ausgang");
    EXPECT_EQ(UndoStack()->count(), stepsBefore + 1);
    // Still seven rows: the missing row has become the file's own, no second one was added beside
    // it.
    EXPECT_EQ(RowCount(), 7);
    EXPECT_TRUE(Row(4)->isSelected());
    EXPECT_EQ(StateOf(4), State::Translated);
    EXPECT_EQ(Progress()->text(), u"4 von 6 übersetzt (66 %)"_s);
    EXPECT_TRUE(Window().HasUnsavedEdits());

    Action("AcUndo")->trigger();
    // One undo takes back the typed text and the key together and leaves no empty EXIT behind.
    EXPECT_EQ(TableKeys(), kFileKeys);
    EXPECT_EQ(StateOf(4), State::MissingHere);
    EXPECT_FALSE(Window().HasUnsavedEdits());
    Action("AcRedo")->trigger();
    EXPECT_EQ(Window().Document().Table().Data[4].Text, "Ausgang");
}

TEST_F(ReferenceTest, MissingRowsAreLeftOutOfDeleteAndRename) {
    StartWithReference();
    ClickRow(0);
    // A click with Ctrl extends the selection, so the missing ALARM and the file's BRIEF are
    // selected together.
    QTest::mouseClick(
        Ctl(Window()).LvGXT->viewport(), Qt::LeftButton, Qt::ControlModifier,
        Ctl(Window()).LvGXT->visualRect(Ctl(Window()).LvGXT->model()->index(1, 0)).center());
    Action("AcDeleteKeys")->trigger();
    // BRIEF alone is deleted. ALARM was selected too but isn't in the file, so there is nothing of
    // it to remove.
    EXPECT_EQ(TableKeys(), (std::vector<std::string>{"CAR", "DOOR", "FISH", "GUN"}));
    // BRIEF is now a key only the reference has.
    EXPECT_EQ(StateOf(1), State::MissingHere);
    EXPECT_EQ(Row(1)->text(0), u"BRIEF"_s);

    ClickRow(0);
    Ctl(Window()).LvGXT->setFocus();
    PressInList(Qt::Key_F2);
    // An open in-place editor would be found as the index's widget; null means that F2 started
    // none on the missing ALARM.
    EXPECT_EQ(Ctl(Window()).LvGXT->indexWidget(Ctl(Window()).LvGXT->model()->index(0, 0)), nullptr);
}

// Taking over missing keys

TEST_F(ReferenceTest, TakingOverMissingKeysWithTheReferencesTexts) {
    StartWithReference();
    // True stands for "Ja", the answer that copies the reference's texts. It is queued before the
    // action asks.
    dialogs.yesNoAnswers.push_back(true);
    Action("AcTakeOverKeys")->trigger();
    ASSERT_EQ(dialogs.yesNoQuestions.size(), 1u);
    EXPECT_EQ(dialogs.yesNoQuestions[0],
              u"2 Schlüssel der Referenz fehlen in dieser Datei und werden hinzugefügt. Mit dem "
              u"Text der Referenz übernehmen? Bei „Nein“ bekommen sie einen leeren Text."_s);
    EXPECT_EQ(TableKeys(),
              (std::vector<std::string>{"ALARM", "BRIEF", "CAR", "DOOR", "EXIT", "FISH", "GUN"}));
    // In the table of seven, counted from 1, ALARM is entry 1 and EXIT entry 5.
    EXPECT_EQ(Window().Document().Table().Data[1].Text, "Alarm!");
    EXPECT_EQ(Window().Document().Table().Data[5].Text, "Exit");
    // A copied text equals the reference's, so the new keys are untranslated and the progress
    // stays at 3 of 6.
    EXPECT_EQ(StateOf(0), State::Untranslated);
    EXPECT_EQ(RowCount(), 7);
    EXPECT_EQ(Progress()->text(), u"3 von 6 übersetzt (50 %)"_s);
    // No key is missing any more, so there is nothing left to take over.
    EXPECT_FALSE(Action("AcTakeOverKeys")->isEnabled());

    // One step, undone back to the file as loaded.
    Action("AcUndo")->trigger();
    EXPECT_EQ(TableKeys(), kFileKeys);
    EXPECT_FALSE(Window().HasUnsavedEdits());
    Action("AcRedo")->trigger();
    Action("AcSave")->trigger();
    // Read back from disk, to show that the added keys were saved in their sorted places and FISH
    // moved on to entry 6.
    auto saved = std::make_unique<TGXTFile>();
    TTextOrder order;
    ASSERT_TRUE(ReadGXTFile(filePath, *saved, order));
    ASSERT_EQ(saved->Count, 7);
    EXPECT_EQ(saved->Data[1].Key.str(), "ALARM");
    EXPECT_EQ(saved->Data[5].Text, "Exit");
    EXPECT_EQ(saved->Data[6].Text, "Fisch");
}

TEST_F(ReferenceTest, TakingOverMissingKeysWithEmptyTexts) {
    StartWithReference();
    dialogs.yesNoAnswers.push_back(false);
    Action("AcTakeOverKeys")->trigger();
    EXPECT_EQ(TableKeys(),
              (std::vector<std::string>{"ALARM", "BRIEF", "CAR", "DOOR", "EXIT", "FISH", "GUN"}));
    EXPECT_EQ(Window().Document().Table().Data[1].Text, "");
    EXPECT_EQ(Window().Document().Table().Data[5].Text, "");
    // An empty text differs from "Alarm!", and differing is all that the state goes by.
    EXPECT_EQ(StateOf(0), State::Translated);
    // Both keys were added in a single step.
    EXPECT_EQ(UndoStack()->count(), 1);
}

TEST_F(ReferenceTest, TakingOverKeysKeepsTheLimitOf3000) {
    std::vector<std::string> keys, texts;
    for (int i = 0; i < 2999; ++i) {
        char key[8];
        // "K%04d" gives five characters and the terminating zero, which fits the eight bytes. The
        // zero padding keeps the keys in sorted order, K0000 to K2998.
        std::snprintf(key, sizeof key, "K%04d", i);
        keys.push_back(key);
        texts.push_back("t");
    }
    // Written before the lists are changed below for the reference, which starts out as a copy of
    // these 2999 keys.
    filePath = WriteGxt("deutsch.gxt", keys, texts);
    // 3000 keys in the reference, two of them missing here; K2998 is only here.
    keys.back() = "ZA";
    keys.push_back("ZB");
    texts.resize(keys.size(), "z");
    referencePath = WriteGxt("english.gxt", keys, texts);
    StartWithReference();
    Action("AcTakeOverKeys")->trigger();
    // 2999 keys and two more would make 3001, one over the limit. That is found before the user is
    // asked, and no key is added, not even the one that would still fit.
    EXPECT_EQ(dialogs.yesNoQuestions, std::vector<QString>{});
    EXPECT_EQ(dialogs.warnings,
              std::vector<QString>{u"Zu viele Texte in der Datei (mehr als 3000) !"_s});
    EXPECT_EQ(Window().Document().Table().Count, 2999);
    EXPECT_EQ(UndoStack()->count(), 0);
    // The limit holds for the file, not for the list, which shows the 2999 keys and the two
    // missing ones.
    EXPECT_EQ(RowCount(), 3001);
}

// Remembered and named on the command line

TEST_F(ReferenceTest, TheReferenceIsRememberedForItsFileAndReopened) {
    StartWithReference();
    Close();
    const std::string other = WriteGxt("f.gxt", {"CAR"}, {"Voiture"});
    Start({other});
    // The reference belongs to the one file it was opened beside; another file starts without it.
    EXPECT_EQ(Window().ReferenceDocument(), nullptr);
    LoadThroughDialog(filePath);
    ASSERT_NE(Window().ReferenceDocument(), nullptr);
    EXPECT_EQ(Window().ReferenceDocument()->GXTFileName, referencePath);
    EXPECT_EQ(RowCount(), 7);

    // Closing the reference also forgets it. The next start opens the file alone and gives no
    // warning, unlike a reference that has vanished from disk.
    Action("AcCloseReference")->trigger();
    Close();
    Start({filePath});
    EXPECT_EQ(Window().ReferenceDocument(), nullptr);
    EXPECT_EQ(dialogs.warnings, std::vector<QString>{});
}

TEST_F(ReferenceTest, AFileLoadedWithItsReferenceShowsTheReferenceColumnFilled) {
    StartWithReference();
    Close();
    const std::string other = WriteGxt("f.gxt", {"CAR"}, {"Voiture"});
    Start({other});
    // Fetched before the other file is loaded and used afterwards on purpose: the model stays the
    // same while its columns and rows change.
    const QAbstractItemModel* list = Ctl(Window()).LvGXT->model();
    ASSERT_EQ(list->columnCount(), 2);
    // The column comes a moment before the reference, with the other file's rows.
    LoadThroughDialog(filePath);
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->headerData(2, Qt::Horizontal).toString(), u"Referenz"_s);
    ASSERT_EQ(RowCount(), 7);
    EXPECT_EQ(Row(0)->text(2), u"Alarm!"_s);
    EXPECT_EQ(Row(1)->text(1), u"Geh jetzt"_s);
    EXPECT_EQ(Row(1)->text(2), u"#Go# now"_s);
    EXPECT_EQ(Row(5)->text(2), QString());
    EXPECT_EQ(StateOf(1), State::Translated);
    EXPECT_EQ(StateOf(2), State::Untranslated);
    // A flat list: no row is asked for children.
    for (int row = 0; row < RowCount(); ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_TRUE(list->index(row, column).flags() & Qt::ItemNeverHasChildren)
                << row << " " << column;
        }
    }
}

TEST_F(ReferenceTest, AReferenceWithALineBreakOrBytesThatAreNoUtf8IsRememberedAsItIs) {
    // Each folder name would break the settings file's lines or lose bytes as text.
    const std::vector<std::string> folders = {
        "neu\n[Paths]\nGTA2Data=anderswo",
        "r\xFC"
        "ck",
        "wagen\rr\xFC"
        "cklauf",
        " rand ",
    };
    // The first folder would add a section and a GTA2Data line of its own if written raw. The byte
    // FC alone is no valid UTF-8, and the blanks around " rand " could be trimmed on reading.
    for (const std::string& folder : folders) {
        std::filesystem::create_directory(dir.File(folder));
        const std::string reference =
            WriteGxt(folder + "/english.gxt", kReferenceKeys, kReferenceTexts);
        Start({"--reference", reference, filePath});
        ASSERT_NE(Window().ReferenceDocument(), nullptr);
        Close();
        // The reference isn't named this time, so it can come only from the settings written in
        // the run before.
        Start({filePath});
        ASSERT_NE(Window().ReferenceDocument(), nullptr) << folder;
        EXPECT_EQ(Window().ReferenceDocument()->GXTFileName, reference);
        EXPECT_EQ(dialogs.warnings, std::vector<QString>{});
        // The file keeps its own lines: the data directory is the one remembered.
        EXPECT_EQ(ReadDataDirectory(PathFromNative(settingsPath)), Ctl(Window()).EdGTADir->text());
        EXPECT_NE(ReadDataDirectory(PathFromNative(settingsPath)), u"anderswo"_s);
        Close();
    }
}

TEST(ReferenceSettings, EveryPathComesBackByteForByteAndAPlainOneStaysReadable) {
    TempDir dir;
    const QString settings = PathFromNative(dir.File("s.ini"));
    const QString file = PathFromNative(dir.File("e.gxt"));
    // Gives the settings file a data directory first, so the loop can show that writing a
    // reference leaves it alone.
    WriteClosingSettings(settings, {u"/spiele/gta2/data"_s, {}, {}});
    // The literals with \xFC are split because a following "c" is a hex digit and would be read as
    // part of the escape. A plain path comes after the odd ones, so that leftovers of an earlier,
    // encoded value would show.
    const std::vector<std::string> paths = {
        "/a/b.gxt",
        "/neu\nzeile.gxt",
        "/r\xFC"
        "ck.gxt",
        "/tab\t.gxt",
        " /rand.gxt ",
        "/wieder/schlicht.gxt",
        "",
    };
    for (const std::string& path : paths) {
        WriteReferenceFile(settings, file, path);
        EXPECT_EQ(ReadReferenceFile(settings, file), path);
        EXPECT_EQ(ReadDataDirectory(settings), u"/spiele/gta2/data"_s);
    }
    // A plain path stands in the file as it is, and nothing else of it is left.
    WriteReferenceFile(settings, file, "/klar/lesbar.gxt");
    const Bytes bytes = ReadBytes(dir.File("s.ini"));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("=/klar/lesbar.gxt\n"), std::string::npos) << text;
    // The first "Bytes=" must be followed directly by the line's end, so no encoded path is left
    // beside the plain one. If there is no such entry, both searches return npos and the check
    // holds as well.
    EXPECT_EQ(text.find("Bytes="), text.find("Bytes=\n")) << text;
}

TEST_F(ReferenceTest, AReferenceNoLongerReadableIsNamedAndTheFileOpensAlone) {
    StartWithReference();
    Close();
    std::filesystem::remove(referencePath);
    Start({filePath});
    ASSERT_EQ(dialogs.warnings.size(), 1u);
    // The reason in the brackets depends on the reader, so the message is checked by its beginning
    // and its end.
    const QString prefix =
        u"Die Referenz "_s + PathFromNative(referencePath) + u" kann nicht mehr gelesen werden ("_s;
    EXPECT_TRUE(dialogs.warnings[0].startsWith(prefix)) << dialogs.warnings[0].toStdString();
    EXPECT_TRUE(dialogs.warnings[0].endsWith(u"). Die Datei ist ohne Referenz geöffnet."_s));
    EXPECT_EQ(Window().Document().FileName(), filePath);
    EXPECT_EQ(Window().ReferenceDocument(), nullptr);
    EXPECT_EQ(RowCount(), 5);
}

TEST_F(ReferenceTest, TheCommandLineNamesTheReference) {
    Start({"--reference", referencePath, filePath});
    ASSERT_NE(Window().ReferenceDocument(), nullptr);
    EXPECT_EQ(Window().ReferenceDocument()->GXTFileName, referencePath);
    EXPECT_EQ(Window().Document().FileName(), filePath);
    EXPECT_EQ(Progress()->text(), u"3 von 6 übersetzt (50 %)"_s);
    // A reference named on the command line is remembered for the file just like one opened
    // through the menu.
    EXPECT_EQ(ReadReferenceFile(PathFromNative(settingsPath), PathFromNative(filePath)),
              referencePath);
}

TEST_F(ReferenceTest, ACommandLineReferenceWithoutAFileIsRefused) {
    Start({"--reference"});
    EXPECT_EQ(dialogs.errorBoxes,
              std::vector<QString>{u"Fehler: Nach --reference fehlt die Datei der Referenz."_s});
    EXPECT_TRUE(Window().Document().FileName().empty());
}

TEST(StartArgumentsTest, TheFileAndItsReference) {
    struct Case {
        std::vector<std::string> arguments;
        TStartFiles expected;
    };
    // The expected values are file, reference and error, in this order. The option may stand
    // before or after the file or be joined with "=". What was parsed is kept beside an error: a
    // reference without a file still comes back as "e.gxt".
    const std::vector<Case> cases = {
        {{}, {}},
        {{"g.gxt"}, {"g.gxt", "", ""}},
        {{"--reference", "e.gxt", "g.gxt"}, {"g.gxt", "e.gxt", ""}},
        {{"g.gxt", "--reference", "e.gxt"}, {"g.gxt", "e.gxt", ""}},
        {{"g.gxt", "--reference=e.gxt"}, {"g.gxt", "e.gxt", ""}},
        {{"--reference", "e.gxt"},
         {"", "e.gxt", "Eine Referenz braucht eine Datei, neben der sie steht."}},
        {{"g.gxt", "--reference"}, {"g.gxt", "", "Nach --reference fehlt die Datei der Referenz."}},
    };
    for (const Case& c : cases) {
        const TStartFiles files = ParseStartFiles(c.arguments);
        EXPECT_EQ(files.file, c.expected.file);
        EXPECT_EQ(files.reference, c.expected.reference);
        EXPECT_EQ(files.error, c.expected.error);
    }
}

TEST(ReferenceSettingsTest, OneKeyPerFileWhateverItsSpelling) {
    // The "." and the "x/.." cancel out, so both spellings lead to /data/g.gxt and share one entry
    // in the settings.
    EXPECT_EQ(ReferenceKey(u"/data/g.gxt"_s), ReferenceKey(u"/data/./x/../g.gxt"_s));
    EXPECT_NE(ReferenceKey(u"/data/g.gxt"_s), ReferenceKey(u"/data/f.gxt"_s));
    EXPECT_TRUE(ReferenceKey(u"/data/g.gxt"_s).starts_with("File"));
}

}  // namespace
}  // namespace skrivolt::test
