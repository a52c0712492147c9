// The editing commands in the window: find and filter, add, rename, delete,
// sort, replace, undo and redo, the menus, and the unsaved edits following the
// undo stack.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "gxt/reader.h"
#include "tests/ui/windowtest.h"
#include "ui/document/bytestrings.h"
#include "ui/widgets/gxtlistview.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// Keys in the game's order, texts in key order.
const std::vector<std::string> kKeys = {"BRAVO", "DELTA", "FOXTROT", "HOTEL"};
// Parallel to kKeys. Two of the texts contain "Auftrag" and the other two do not; the filter and
// replace tests below count on that, so a change here changes their expected counts.
const std::vector<std::string> kTexts = {"Erster Auftrag", "zweiter Auftrag", "Bonus", "Ende"};

// Drives the window by clicks and keys and checks three things against each other: the rows shown,
// the window's state, and the file read back from disk. Rows count from 0 here, while the entries
// in the table's Data count from 1, so row 3 of an unfiltered list is Data[4].
class CommandTest : public WindowTest {
  public:
    // Public, so the tables of steps below can use them.
    using WindowTest::Action;
    using WindowTest::ClickRow;
    using WindowTest::dialogs;
    using WindowTest::Press;
    using WindowTest::RenameInPlace;
    using WindowTest::TypeIntoRow;

    // Hides the base's method to add default arguments. The call must name WindowTest, or it would
    // call itself without end.
    std::string StartLoaded(const std::vector<std::string>& keys = kKeys,
                            const std::vector<std::string>& texts = kTexts) {
        return WindowTest::StartLoaded(keys, texts);
    }

    // Public, so the tables of steps below can use them.
    std::string& path = loadedPath;
    // A reference, like `path`: a test that assigns to it changes the base's member, too.
    Bytes& original = loadedBytes;

    void Save() { QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton); }

    // Really saves, so it also moves the saved state to the present one. Code after it that checks
    // for unsaved edits has to reckon with that.
    Bytes SavedBytes() {
        Save();
        return ReadBytes(path);
    }

    // Reads the rows as shown, so a filter shortens the result.
    std::vector<QString> Keys() const {
        std::vector<QString> keys;
        for (const auto& row : View().rows) keys.push_back(row.first);
        return keys;
    }

    // The table a fresh load of the file gives.
    std::unique_ptr<TGXTFile> Reload() const {
        // Read from disk into a new table, independent of the window: edits not yet saved do not
        // appear in it.
        auto table = std::make_unique<TGXTFile>();
        TTextOrder order;
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is noted
        // and the table returned all the same.
        EXPECT_TRUE(ReadGXTFile(path, *table, order));
        return table;
    }

    void Search(const QString& text) {
        QLineEdit* search = Ctl(Window()).EdSearch;
        search->setFocus();
        // Selected first, so that typing replaces the old search and does not extend it.
        search->selectAll();
        if (text.isEmpty()) {
            // Typing an empty text would send no key and leave the old search in place.
            QTest::keyClick(search, Qt::Key_Backspace);
        } else {
            TypeText(search, text);
        }
    }

    QString Count() const { return Ctl(Window()).LbItemsCount->text(); }

    // Clicks row `index` with Strg held, adding it to the selection.
    void CtrlClickRow(int index) {
        TGXTListView* list = Ctl(Window()).LvGXT;
        // The position is in the viewport's coordinates, so the row has to be scrolled into view
        // for the click to hit it.
        const QPoint centre = list->visualRect(list->model()->index(index, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, centre);
    }

    void AddKey(const QString& name) {
        // Queued before the key press, because the dialog runs inside that press. Where the
        // command refuses before asking, the answer would be left in the queue.
        dialogs.keyNameAnswers.push_back(name);
        Ctl(Window()).LvGXT->setFocus();
        QTest::keyClick(Ctl(Window()).LvGXT, Qt::Key_Insert);
    }
};

// Find and filter

TEST_F(CommandTest, StrgFPutsTheCursorIntoTheSearchFieldAndEscEmptiesIt) {
    StartLoaded();
    ClickRow(0);
    Ctl(Window()).EdText->setFocus();
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), Ctl(Window()).EdSearch);
    // The capitals match "Erster Auftrag" and "zweiter Auftrag" all the same, which leaves 2 of
    // the 4 rows.
    TypeText(Ctl(Window()).EdSearch, u"AUFTRAG"_s);
    EXPECT_EQ(Keys(), (std::vector<QString>{u"BRAVO"_s, u"DELTA"_s}));
    EXPECT_EQ(Count(), u"2 von 4 Schlüsseln"_s);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Ctl(Window()).EdSearch->text(), QString());
    EXPECT_EQ(RowCount(), 4);
    EXPECT_EQ(Count(), u"4 Schlüssel insgesamt"_s);
}

TEST_F(CommandTest, TheSearchFieldsClearButtonShowsWithTextAndEmptiesIt) {
    StartLoaded();
    QLineEdit* search = Ctl(Window()).EdSearch;
    QAction* clear = search->findChild<QAction*>(u"AcClearSearch"_s);
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->isVisible());
    EXPECT_FALSE(clear->icon().isNull());
    Search(u"hot"_s);
    EXPECT_TRUE(clear->isVisible());
    EXPECT_EQ(RowCount(), 1);
    // Triggers the action inside the field in place of a click; the rows must come back, not just
    // the text go.
    clear->trigger();
    EXPECT_EQ(search->text(), QString());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(RowCount(), 4);
}

TEST_F(CommandTest, FilterFindsKeysAndTextsIgnoringCase) {
    StartLoaded();
    // Matches the key HOTEL, while the next search matches the text of FOXTROT: one field looks
    // through both columns.
    Search(u"hot"_s);
    EXPECT_EQ(Keys(), std::vector<QString>{u"HOTEL"_s});
    Search(u"BONUS"_s);
    EXPECT_EQ(Keys(), std::vector<QString>{u"FOXTROT"_s});
    EXPECT_EQ(Count(), u"1 von 4 Schlüsseln"_s);
    Search(u"nichts"_s);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(Count(), u"0 von 4 Schlüsseln"_s);
}

TEST_F(CommandTest, RegularExpressionOptionAndAnInvalidExpression) {
    StartLoaded();
    Action("AcRegularExpression")->trigger();
    Search(u"^(br|ho)"_s);
    EXPECT_EQ(Keys(), (std::vector<QString>{u"BRAVO"_s, u"HOTEL"_s}));
    // An expression that does not compile must not hide rows, so all four are shown. The missing
    // bracket is noticed after the third character, hence "Zeichen 4".
    Search(u"a(b"_s);
    EXPECT_EQ(RowCount(), 4);
    EXPECT_EQ(Count(), u"Ungültiger regulärer Ausdruck (Zeichen 4)"_s);
    // The message fits beside the character table's label.
    EXPECT_LT(Ctl(Window()).LbItemsCount->geometry().right(),
              Ctl(Window()).LbCharTableCaption->geometry().left());
    // The same input is now taken literally; no key or text contains "a(b", so the list becomes
    // empty without being typed into again.
    Action("AcRegularExpression")->trigger();
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(Count(), u"0 von 4 Schlüsseln"_s);
}

TEST_F(CommandTest, ClearingTheFilterKeepsTheSelectedRowSelectedAndInView) {
    std::vector<std::string> keys, texts;
    // Enough rows that row 250 is far from the top; with a short list the check for being in view
    // would prove nothing.
    for (int i = 0; i < 300; ++i) {
        char key[8];
        // Three digits keep the keys in ascending order as text, and "K299" with its null takes 5
        // of the 8 bytes.
        std::snprintf(key, sizeof key, "K%03d", i);
        keys.push_back(key);
        texts.push_back("Text " + std::to_string(i));
    }
    StartLoaded(keys, texts);
    Search(u"text 250"_s);
    ASSERT_EQ(RowCount(), 1);
    // Row 0 of the filtered list is entry 250 of the whole one. The selection has to follow the
    // entry, not the row number.
    ClickRow(0);
    Search(QString());
    ASSERT_EQ(RowCount(), 300);
    EXPECT_TRUE(Row(250)->isSelected());
    TGXTListView* list = Ctl(Window()).LvGXT;
    // Checks for the whole rectangle, so a row only partly visible does not count.
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(250, 0))));
    EXPECT_EQ(Ctl(Window()).EdText->text(), u"Text 250"_s);
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"K250"_s);
    EXPECT_TRUE(Ctl(Window()).LbKeyName->font().bold());
    // Measured before the bold face was there, the label still holds a key
    // of eight letters in it.
    const QLabel* label = Ctl(Window()).LbKeyName;
    EXPECT_GE(label->minimumWidth(), label->fontMetrics().horizontalAdvance(u"XXXXXXXX"_s));
}

TEST_F(CommandTest, ARowFilteredAwayLeavesTheTextFieldEmpty) {
    StartLoaded();
    ClickRow(2);
    // "Bonus" in row 2 does not match, so the selected row disappears. The field has to become
    // read-only as well, or typing would have no entry to go to.
    Search(u"auftrag"_s);
    EXPECT_TRUE(NoRowSelected());
    EXPECT_EQ(Ctl(Window()).EdText->text(), QString());
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), QString());
    EXPECT_TRUE(Ctl(Window()).EdText->isReadOnly());
}

TEST_F(CommandTest, TypingInAFilteredListChangesTheRightEntryAndKeepsItShown) {
    StartLoaded();
    // Leaves only the last entry, which is now row 0. An edit that mistook the row for the entry
    // would change BRAVO.
    Search(u"ende"_s);
    TypeIntoRow(0, u" gut"_s);
    Search(u"ende"_s);
    ASSERT_EQ(RowCount(), 1);
    TypeIntoRow(0, u" und weg"_s);
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(Row(0)->text(1), u"Ende gut und weg"_s);
    // The window already shows the new text, but the file must keep the old one until it is saved.
    EXPECT_EQ(Reload()->Data[4].Text, "Ende");
    Save();
    EXPECT_EQ(Reload()->Data[4].Text, "Ende gut und weg");
    // The neighbour is checked, too, to catch an edit written one entry off.
    EXPECT_EQ(Reload()->Data[3].Text, "Bonus");
}

// Add a key

TEST_F(CommandTest, EinfgAddsAnEmptyKeyWhereTheGameLooksForItSelectedWithTheFocusInTheText) {
    StartLoaded();
    AddKey(u"ECHO"_s);
    EXPECT_EQ(dialogs.keyNamesAsked, 1);
    // ECHO sorts between DELTA and FOXTROT, so it becomes row 2 and Data[3], and "Bonus" moves on
    // from Data[3] to Data[4].
    EXPECT_EQ(Keys(),
              (std::vector<QString>{u"BRAVO"_s, u"DELTA"_s, u"ECHO"_s, u"FOXTROT"_s, u"HOTEL"_s}));
    EXPECT_TRUE(Row(2)->isSelected());
    EXPECT_EQ(Row(2)->text(1), QString());
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"ECHO"_s);
    EXPECT_EQ(QApplication::focusWidget(), Ctl(Window()).EdText);
    EXPECT_EQ(Count(), u"5 Schlüssel insgesamt"_s);
    // Typed without a click first: the new key has to be the entry the text field edits.
    TypeText(Ctl(Window()).EdText, u"neu"_s);
    Save();
    const auto saved = Reload();
    ASSERT_EQ(saved->Count, 5);
    EXPECT_EQ(saved->Data[3].Key.str(), "ECHO");
    EXPECT_EQ(saved->Data[3].Text, "neu");
    EXPECT_EQ(saved->Data[4].Text, "Bonus");
    EXPECT_TRUE(dialogs.warnings.empty());
}

// One name that must be refused, with the exact warning. `name` becomes part of the test's name,
// so it may hold only letters and digits.
struct RefusedName {
    const char* name;
    QString typed;
    QString message;
};

// Runs both tests below for each name, so adding and renaming are held to the same rules and the
// same messages.
class AddRefusalTest : public CommandTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(AddRefusalTest, NothingChanges) {
    StartLoaded();
    ClickRow(1);
    // Compared as a whole afterwards, so that a change elsewhere in the window is noticed, too.
    const TWindowView before = View();
    AddKey(GetParam().typed);
    EXPECT_EQ(dialogs.warnings, std::vector<QString>{GetParam().message});
    EXPECT_EQ(View(), before);
    EXPECT_FALSE(Window().HasUnsavedEdits());
    // A refused name must not leave a step behind that undoes nothing.
    EXPECT_FALSE(Action("AcUndo")->isEnabled());
}

TEST_P(AddRefusalTest, RenamingInPlaceRefusesTheSame) {
    StartLoaded();
    const TWindowView before = View();
    // Row 2 is FOXTROT, so the duplicate DELTA is the name of a different row and not the row's
    // own.
    RenameInPlace(2, GetParam().typed);
    EXPECT_EQ(dialogs.warnings, std::vector<QString>{GetParam().message});
    EXPECT_EQ(View(), before);
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"FOXTROT"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());
}

// The empty name is built with fromLatin1 because it must not be null: a null string is kCancelled
// and would end the dialog without a warning. "Eintrag 2" counts from 1 and is DELTA, row 1. Nine
// characters are one more than the limit of eight.
INSTANTIATE_TEST_SUITE_P(
    Names, AddRefusalTest,
    ::testing::Values(
        RefusedName{"Empty", QString::fromLatin1(""),
                    u"Ein Schlüssel braucht einen Namen: Das Spiel findet seine Texte über die "
                    u"Namen."_s},
        RefusedName{"Duplicate", u"DELTA"_s,
                    u"Den Schlüssel „DELTA“ gibt es schon (Eintrag 2): Das Spiel fände nur "
                    u"einen der beiden."_s},
        RefusedName{"NineCharacters", u"ABCDEFGHI"_s,
                    u"„ABCDEFGHI“ hat 9 Zeichen: Ein Schlüssel hat höchstens 8 Zeichen, und "
                    u"gekürzt wird nicht."_s},
        RefusedName{"NotInWindows1252", u"KEYΩ"_s,
                    u"Das Zeichen „Ω“ (U+03A9) kann nicht in einen Schlüssel: Eine GXT-Datei "
                    u"speichert nur Zeichen aus Windows-1252."_s}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CommandTest, EightCharactersAreWarnedAbout) {
    StartLoaded();
    const QString question =
        u"„CHARLIE8“ hat 8 Zeichen: Dann bleibt kein Platz für die Null, die den Namen "
        u"abschließt, und das Spiel vergleicht über das Namensende hinaus. Trotzdem "
        u"verwenden?"_s;
    // The first attempt is declined and must leave no trace, so that the second can add the same
    // name without meeting a duplicate.
    dialogs.yesNoAnswers.push_back(false);
    AddKey(u"CHARLIE8"_s);
    EXPECT_EQ(dialogs.yesNoQuestions, std::vector<QString>{question});
    EXPECT_EQ(RowCount(), 4);
    EXPECT_FALSE(Window().HasUnsavedEdits());
    dialogs.yesNoAnswers.push_back(true);
    AddKey(u"CHARLIE8"_s);
    // CHARLIE8 sorts after BRAVO, so it is row 1 and, once saved, Data[2].
    EXPECT_EQ(Keys()[1], u"CHARLIE8"_s);
    Save();
    EXPECT_EQ(Reload()->Data[2].Key.str(), "CHARLIE8");
}

TEST_F(CommandTest, AFileOfThreeThousandKeysTakesNoMore) {
    std::vector<std::string> keys, texts;
    // Exactly as many keys as the limit allows, so the next one is refused.
    for (int i = 0; i < 3000; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "K%04d", i);
        keys.push_back(key);
        texts.push_back("t");
    }
    StartLoaded(keys, texts);
    Ctl(Window()).LvGXT->setFocus();
    // Pressed directly and not through AddKey: the refusal comes before the name is asked for, so
    // a queued answer would stay unused.
    QTest::keyClick(Ctl(Window()).LvGXT, Qt::Key_Insert);
    EXPECT_EQ(dialogs.keyNamesAsked, 0);
    EXPECT_EQ(dialogs.warnings,
              std::vector<QString>{u"Zu viele Texte in der Datei (mehr als 3000) !"_s});
    EXPECT_EQ(RowCount(), 3000);
}

TEST_F(CommandTest, AKeyAddedWhileFilteringStaysInView) {
    StartLoaded();
    Search(u"bonus"_s);
    AddKey(u"ALPHA"_s);
    // ALPHA and its empty text do not match "bonus", yet the row is shown, so that the user can go
    // on to type its text. The count includes it: 2 of now 5.
    EXPECT_EQ(Keys(), (std::vector<QString>{u"ALPHA"_s, u"FOXTROT"_s}));
    EXPECT_TRUE(Row(0)->isSelected());
    EXPECT_EQ(Count(), u"2 von 5 Schlüsseln"_s);
}

TEST_F(CommandTest, CancelledNameChangesNothing) {
    StartLoaded();
    // A null name means the dialog was cancelled; unlike an empty name it must not bring up a
    // warning.
    AddKey(kCancelled);
    EXPECT_EQ(RowCount(), 4);
    EXPECT_TRUE(dialogs.warnings.empty());
    EXPECT_FALSE(Window().HasUnsavedEdits());
}

// Rename a key

TEST_F(CommandTest, ARenameOutOfOrderOffersToMoveTheKeyToItsPlace) {
    StartLoaded();
    dialogs.yesNoAnswers.push_back(true);
    // GOLF in place of BRAVO would stand before DELTA. Its place is between FOXTROT and HOTEL,
    // which is row 2 once row 0 is gone.
    RenameInPlace(0, u"GOLF"_s);
    EXPECT_EQ(dialogs.yesNoQuestions,
              std::vector<QString>{u"„GOLF“ steht nun außerhalb der Reihenfolge, in der das Spiel "
                                   u"Schlüssel sucht, und das Spiel fände ihn dort nicht. An "
                                   u"seinen Platz verschieben?"_s});
    EXPECT_EQ(Keys(), (std::vector<QString>{u"DELTA"_s, u"FOXTROT"_s, u"GOLF"_s, u"HOTEL"_s}));
    EXPECT_TRUE(Row(2)->isSelected());
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"GOLF"_s);
    // The text has to travel with its key when the row moves.
    EXPECT_EQ(Ctl(Window()).EdText->text(), u"Erster Auftrag"_s);
    // Rename and move are one step.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Keys(), (std::vector<QString>{u"BRAVO"_s, u"DELTA"_s, u"FOXTROT"_s, u"HOTEL"_s}));
    // Compares the whole file, so the undo must restore the layout of the texts as well as the
    // keys shown.
    EXPECT_EQ(SavedBytes(), original);
}

TEST_F(CommandTest, ARenameOutOfOrderStaysWhereItIsWhenTheOfferIsDeclined) {
    StartLoaded();
    dialogs.yesNoAnswers.push_back(false);
    RenameInPlace(0, u"GOLF"_s);
    // The new name is kept although the move was declined; the answer decides only about the
    // place.
    EXPECT_EQ(Keys(), (std::vector<QString>{u"GOLF"_s, u"DELTA"_s, u"FOXTROT"_s, u"HOTEL"_s}));
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"GOLF"_s);
}

TEST_F(CommandTest, ARenameInOrderAsksNothing) {
    StartLoaded();
    // ECHO still lies between BRAVO and FOXTROT. A question here would have no scripted answer and
    // would fail the test as well.
    RenameInPlace(1, u"ECHO"_s);
    EXPECT_TRUE(dialogs.yesNoQuestions.empty());
    EXPECT_EQ(Keys()[1], u"ECHO"_s);
}

// Delete keys

TEST_F(CommandTest, EntfDeletesTheSelectedRowsInOneStep) {
    StartLoaded();
    ClickRow(0);
    // Skips row 1, so the deletion has to cope with rows that are not adjacent.
    CtrlClickRow(2);
    Ctl(Window()).LvGXT->setFocus();
    Press(Qt::Key_Delete);
    EXPECT_EQ(Keys(), (std::vector<QString>{u"DELTA"_s, u"HOTEL"_s}));
    EXPECT_EQ(Count(), u"2 Schlüssel insgesamt"_s);
    // The row that took the first one's place is shown.
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"DELTA"_s);
    // One undo brings both rows back to their separate places, and their selection with them.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Keys(), (std::vector<QString>{u"BRAVO"_s, u"DELTA"_s, u"FOXTROT"_s, u"HOTEL"_s}));
    EXPECT_TRUE(Row(0)->isSelected());
    EXPECT_TRUE(Row(2)->isSelected());
    EXPECT_FALSE(Window().HasUnsavedEdits());
}

TEST_F(CommandTest, EntfOutsideTheListDeletesNoRow) {
    StartLoaded();
    ClickRow(1);
    // Moves the focus away while row 1 stays selected: the key must go by the focus, not by the
    // selection.
    Ctl(Window()).CbLanguage->setFocus();
    Press(Qt::Key_Delete);
    EXPECT_EQ(RowCount(), 4);
    EXPECT_FALSE(Window().HasUnsavedEdits());
    // The menu's command works from anywhere.
    Action("AcDeleteKeys")->trigger();
    EXPECT_EQ(RowCount(), 3);
}

TEST_F(CommandTest, EntfInTheTextFieldDeletesACharacterNotARow) {
    StartLoaded();
    ClickRow(3);
    Ctl(Window()).EdText->setFocus();
    // Goes to the start without selecting anything, so Entf takes just the "E" of "Ende".
    Ctl(Window()).EdText->home(false);
    Press(Qt::Key_Delete);
    EXPECT_EQ(RowCount(), 4);
    EXPECT_EQ(Row(3)->text(1), u"nde"_s);
}

// Sort

TEST_F(CommandTest, SortPutsTheKeysIntoTheGamesOrderAndKeepsTheTextsPlaces) {
    // Does by hand what StartLoaded does, because this file needs a text order of its own. `path`
    // and `original` have to be set for Save and SavedBytes to be checked against it.
    path = dir.File("e.gxt");
    // Keys out of order; texts lying in the file in an order of their own.
    WriteBytes(path, SimpleGxt({"ZULU", "alpha", "MIKE", "\xC4RGER", "ABC"},
                               {"z", "a", "m", Stored("ä"), "abc"}, {2, 0, 4, 1, 3}));
    original = ReadBytes(path);
    Start({path});
    Action("AcSortKeys")->trigger();
    // The order goes by byte value: capitals come before small letters, and the byte C4 for "Ä"
    // comes after both.
    EXPECT_EQ(Keys(),
              (std::vector<QString>{u"ABC"_s, u"MIKE"_s, u"ZULU"_s, u"alpha"_s, u"ÄRGER"_s}));
    EXPECT_EQ(Row(0)->text(1), u"abc"_s);
    EXPECT_EQ(Row(4)->text(1), u"ä"_s);
    Save();
    // The texts lie in the file as before: m, z, abc, a, ä.
    const Bytes sorted = ReadBytes(path);
    // Each character takes two bytes and each text ends with a two-byte null: 4 for m, 4 for z, 8
    // for abc, 4 for a and 4 for ä make 24. The length is passed to the expected string below
    // because its nulls would otherwise end it early.
    const std::string texts(sorted.end() - 24, sorted.end());
    EXPECT_EQ(texts, std::string("m\0\0\0z\0\0\0a\0b\0c\0\0\0a\0\0\0\x9A\0\0\0", 24));
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Keys(),
              (std::vector<QString>{u"ZULU"_s, u"alpha"_s, u"MIKE"_s, u"ÄRGER"_s, u"ABC"_s}));
    // Out of order again: saved as it is when asked.
    dialogs.errorSaveAnswers.push_back(TErrorSaveAnswer::SaveAsIs);
    // Saving keys out of order asks a question first. The save after sorting asked none, so this
    // one answer is enough.
    EXPECT_EQ(SavedBytes(), original);
}

// Replace

TEST_F(CommandTest, StrgHReplacesAfterShowingTheCountInOneStep) {
    StartLoaded();
    ClickRow(1);
    // Written in small letters but found in "Auftrag", since the request leaves the remaining
    // options at their defaults.
    dialogs.replaceAnswers.push_back(TReplaceRequest{u"auftrag"_s, u"Job"_s});
    Press(Qt::Key_H, Qt::ControlModifier);
    ASSERT_EQ(dialogs.replaceDialogs.size(), 1u);
    EXPECT_EQ(dialogs.replaceDialogs[0].count, u"2 Ersetzungen in 2 Texten"_s);
    EXPECT_FALSE(dialogs.replaceDialogs[0].filtering);
    EXPECT_EQ(Row(0)->text(1), u"Erster Job"_s);
    EXPECT_EQ(Row(1)->text(1), u"zweiter Job"_s);
    // The selected row is one of those changed, so the text field has to follow both the
    // replacement and its undo.
    EXPECT_EQ(Ctl(Window()).EdText->text(), u"zweiter Job"_s);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Row(0)->text(1), u"Erster Auftrag"_s);
    EXPECT_EQ(Ctl(Window()).EdText->text(), u"zweiter Auftrag"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());
}

TEST_F(CommandTest, ReplaceOnlyInTheFilteredRows) {
    StartLoaded();
    Search(u"zweiter"_s);
    // The last flag limits the replacement to the rows shown. Without it BRAVO, hidden by the
    // filter, would be changed as well.
    dialogs.replaceAnswers.push_back(TReplaceRequest{u"auftrag"_s, u"Job"_s, false, false, true});
    Action("AcReplace")->trigger();
    EXPECT_TRUE(dialogs.replaceDialogs[0].filtering);
    // The dialog starts with what the user was already searching for.
    EXPECT_EQ(dialogs.replaceDialogs[0].initialFind, u"zweiter"_s);
    EXPECT_EQ(dialogs.replaceDialogs[0].count, u"1 Ersetzung in 1 Text"_s);
    // The filter has to go before row 0 is BRAVO again and can be seen to be unchanged.
    Search(QString());
    EXPECT_EQ(Row(0)->text(1), u"Erster Auftrag"_s);
    EXPECT_EQ(Row(1)->text(1), u"zweiter Job"_s);
}

TEST_F(CommandTest, CancelledReplaceChangesNothing) {
    StartLoaded();
    dialogs.replaceAnswers.push_back(std::nullopt);
    Action("AcReplace")->trigger();
    EXPECT_FALSE(Window().HasUnsavedEdits());
    // Saves although nothing was edited, which shows that neither the replace command nor the save
    // itself alters a byte.
    EXPECT_EQ(SavedBytes(), original);
}

// Undo and redo of every step, back to the saved bytes

struct StepCase {
    const char* name;
    // Must leave exactly one undo step after the last save, since the test goes back with a single
    // Strg+Z. It works on the fixture from outside, which is why CommandTest makes the members it
    // uses public.
    std::function<void(CommandTest&)> step;
};

// Puts each command through the same round of saving, undoing and redoing, so a new command only
// needs a StepCase.
class UndoStepTest : public CommandTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(UndoStepTest, StrgZGivesTheSavedBytesBackAndRedoTheStep) {
    StartLoaded();
    const QString caption = Window().windowTitle();
    GetParam().step(*this);
    ASSERT_TRUE(Window().HasUnsavedEdits());
    EXPECT_EQ(Window().windowTitle(), caption + u"*"_s);
    // This save makes the changed state the saved one, so the star leaves the title, and the undo
    // that follows counts as an unsaved edit.
    const Bytes changed = SavedBytes();
    ASSERT_NE(changed, original);
    EXPECT_EQ(Window().windowTitle(), caption);

    // With the focus here, Strg+Z could be taken by the field's own undo; it has to reach the
    // window's undo stack.
    Ctl(Window()).EdText->setFocus();
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Window().HasUnsavedEdits());
    EXPECT_EQ(SavedBytes(), original);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(SavedBytes(), changed);
    Press(Qt::Key_Z, Qt::ControlModifier);
    // The second shortcut for redo. No save lies between this and the undo before it, so the two
    // only have to cancel out.
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(SavedBytes(), changed);
    EXPECT_TRUE(errors.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, UndoStepTest,
    ::testing::Values(
        StepCase{"Typing", [](CommandTest& test) { test.TypeIntoRow(1, u" neu"_s); }},
        StepCase{"Rename", [](CommandTest& test) { test.RenameInPlace(1, u"ECHO"_s); }},
        StepCase{"Add", [](CommandTest& test) { test.AddKey(u"ZULU"_s); }},
        StepCase{"DeleteSeveral",
                 [](CommandTest& test) {
                     // Rows 1 and 3 with row 2 left between them, deleted by one key press and so
                     // undone by one.
                     test.ClickRow(1);
                     test.CtrlClickRow(3);
                     test.Press(Qt::Key_Delete);
                 }},
        StepCase{"Sort",
                 [](CommandTest& test) {
                     // Out of order first, left in place, and that saved, now
                     // and once the sort is undone.
                     test.dialogs.yesNoAnswers.push_back(false);
                     // One answer is for the save in this step, the other for the save after the
                     // first undo. The sorted states are saved without a question, and the second
                     // undo is not saved at all.
                     test.dialogs.errorSaveAnswers.assign(2, TErrorSaveAnswer::SaveAsIs);
                     test.RenameInPlace(3, u"ALPHA"_s);
                     test.Save();
                     // The single undo leads back to the renamed file and not to the one first
                     // loaded, so the comparison has to start from here.
                     test.original = ReadBytes(test.path);
                     test.Action("AcSortKeys")->trigger();
                 }},
        StepCase{
            "Replace",
            [](CommandTest& test) {
                // The third field turns on regular expressions. Taken literally, "[aeiou]" would
                // find nothing, and the step would leave no edit to undo.
                test.dialogs.replaceAnswers.push_back(TReplaceRequest{u"[aeiou]"_s, u"_"_s, true});
                test.Press(Qt::Key_H, Qt::ControlModifier);
            }}),
    [](const auto& p) { return std::string(p.param.name); });

// The question about unsaved edits follows the undo stack.

TEST_F(CommandTest, UndoneBackToTheSavedStateAsksNothingOnClose) {
    StartLoaded();
    TypeIntoRow(0, u"!"_s);
    AddKey(u"ZULU"_s);
    EXPECT_TRUE(Window().HasUnsavedEdits());
    // Two undos for two steps: the typing first done is undone last, which leads back to the state
    // as loaded.
    Press(Qt::Key_Z, Qt::ControlModifier);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Window().HasUnsavedEdits());
    EXPECT_EQ(Window().windowTitle(), u"Skrivolt v1.4 - "_s + PathFromNative(path));
    Close();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(CommandTest, UndoPastTheSavedStateIsAnUnsavedEdit) {
    StartLoaded();
    TypeIntoRow(0, u"!"_s);
    Save();
    EXPECT_FALSE(Window().HasUnsavedEdits());
    // The saved state now lies ahead on the undo stack, so the file on disk and the window differ
    // although something was taken back.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Window().HasUnsavedEdits());
    // Cancel keeps the window open, so the test can go on and redo.
    dialogs.saveQuestionAnswers.push_back(TSaveAnswer::Cancel);
    Close();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(Window().HasUnsavedEdits());
    Close();
    // Still 1, the question from the first attempt: redo has led back to the saved state, so
    // nothing is asked.
    EXPECT_EQ(dialogs.questions.size(), 1u);
}

TEST_F(CommandTest, TypingAndTakingItBackLeavesNoUnsavedEdit) {
    StartLoaded();
    TypeIntoRow(2, u"xy"_s);
    // Two presses for the two letters typed. The text is then what it was, and the step has to
    // vanish with it, which the disabled undo command shows.
    QTest::keyClick(Ctl(Window()).EdText, Qt::Key_Backspace);
    QTest::keyClick(Ctl(Window()).EdText, Qt::Key_Backspace);
    EXPECT_FALSE(Window().HasUnsavedEdits());
    EXPECT_FALSE(Action("AcUndo")->isEnabled());
}

// Commands where users look for them

TEST_F(CommandTest, MenuBarHoldsEveryCommandWithItsShortcut) {
    StartLoaded();
    // Menus and entries in the order shown, with the & that marks the access key. An empty second
    // string means no shortcut. A new command has to be entered here at its place, or the
    // comparison of its menu fails.
    const std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> expected = {
        {u"&Datei"_s,
         {{u"&Neues Fenster"_s, u"Ctrl+N"_s},
          {u"&Laden..."_s, u"Ctrl+O"_s},
          {u"&Zuletzt geöffnet"_s, QString()},
          {u"&Speichern"_s, u"Ctrl+S"_s},
          {u"Speichern &unter..."_s, u"Ctrl+Shift+S"_s},
          {u"&Exportieren..."_s, QString()},
          {u"&Importieren..."_s, QString()},
          {u"&Referenz laden..."_s, QString()},
          {u"Referenz s&chließen"_s, QString()},
          {u"&Beenden"_s, u"Ctrl+Q"_s}}},
        {u"&Bearbeiten"_s,
         {{u"&Rückgängig"_s, u"Ctrl+Z"_s},
          {u"&Wiederholen"_s, u"Ctrl+Y"_s},
          {u"&Suchen"_s, u"Ctrl+F"_s},
          {u"Suche als &regulärer Ausdruck"_s, QString()},
          {u"&Ersetzen..."_s, u"Ctrl+H"_s},
          {u"&Gehe zu Schlüssel..."_s, u"Ctrl+G"_s},
          {u"Text &mehrzeilig bearbeiten..."_s, u"Shift+Return"_s},
          {u"Weiter zur nächsten &Zeile"_s, u"Ctrl+Return"_s},
          {u"Zeilen &kopieren"_s, u"Ctrl+C"_s},
          {u"Zeilen ei&nfügen"_s, u"Ctrl+V"_s},
          {u"Schlüssel &hinzufügen..."_s, u"Ins"_s},
          {u"Schlüssel &umbenennen"_s, u"F2"_s},
          {u"Schlüssel &löschen"_s, u"Del"_s},
          {u"Schlüssel s&ortieren"_s, QString()},
          {u"&Befunde anzeigen..."_s, u"F7"_s},
          {u"&Nächste unübersetzte Zeile"_s, u"F8"_s},
          {u"&Vorige unübersetzte Zeile"_s, u"Shift+F8"_s},
          {u"Fehlende Schlüssel ü&bernehmen..."_s, QString()},
          {u"Mit &Absicht wie die Referenz"_s, QString()},
          {u"Kommen&tar..."_s, QString()}}},
        {u"&Ansicht"_s,
         {{u"Ver&größern"_s, u"Ctrl++"_s},
          {u"Ver&kleinern"_s, u"Ctrl+-"_s},
          {u"&Originalgröße"_s, u"Ctrl+0"_s},
          {u"In der &Reihenfolge der Datei"_s, QString()}}},
        {u"&Hilfe"_s, {{u"&Info..."_s, QString()}}},
    };
    const QList<QAction*> menus = Ctl(Window()).MbMain->actions();
    // An ASSERT, because the loop below uses the position in `expected` as an index into the
    // menus.
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t m = 0; m < expected.size(); ++m) {
        EXPECT_EQ(menus[m]->text(), expected[m].first);
        std::vector<std::pair<QString, QString>> items;
        for (QAction* item : menus[m]->menu()->actions()) {
            if (!item->isSeparator()) {
                // toString gives the portable form by default, so the shortcuts read "Ctrl" and
                // not "Strg" whatever the system's language. Only the first shortcut of a command
                // is compared.
                items.emplace_back(item->text(), item->shortcut().toString());
            }
        }
        EXPECT_EQ(items, expected[m].second) << expected[m].first.toStdString();
    }
    // The second shortcut, which the table above does not cover; value(1) gives an empty one, not
    // an error, when there is none.
    EXPECT_EQ(Action("AcRedo")->shortcuts().value(1).toString(), u"Ctrl+Shift+Z"_s);
}

TEST_F(CommandTest, StrgSSavesAndStrgOLoads) {
    StartLoaded();
    TypeIntoRow(0, u"!"_s);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Window().HasUnsavedEdits());
    // Checked before the other file is loaded, while `path` is still the window's file.
    EXPECT_EQ(Reload()->Data[1].Text, "Erster Auftrag!");
    const std::string other = WriteGxt("other.gxt", {"OTHER"}, {"anders"});
    dialogs.openAnswers.push_back(PathFromNative(other));
    // The edit is already saved, so loading asks nothing; an unexpected question would have no
    // answer and fail the test.
    Press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Window().Document().FileName(), other);
}

TEST_F(CommandTest, CommandsNeedAFileAndARow) {
    // Starts without a file, the state in which each of these commands has nothing to work on.
    Start();
    for (const char* name : {"AcSave", "AcSaveAs", "AcAddKey", "AcRenameKey", "AcDeleteKeys",
                             "AcSortKeys", "AcReplace", "AcUndo", "AcRedo"}) {
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    }
    LoadThroughDialog(WriteGxt("e.gxt", kKeys, kTexts));
    EXPECT_TRUE(Action("AcAddKey")->isEnabled());
    // A fresh load selects no row, so commands for a file are enabled before those for a row.
    EXPECT_FALSE(Action("AcDeleteKeys")->isEnabled());
    ClickRow(0);
    EXPECT_TRUE(Action("AcDeleteKeys")->isEnabled());
    EXPECT_EQ(Action("AcUndo")->text(), u"&Rückgängig"_s);
    TypeIntoRow(0, u"!"_s);
    // The menu text names the step that would be undone, so it has to change with the undo stack.
    EXPECT_EQ(Action("AcUndo")->text(), u"&Rückgängig: Text ändern"_s);
}

TEST_F(CommandTest, TheListHasAContextMenuWithTheKeyCommands) {
    StartLoaded();
    ClickRow(1);
    QStringList shown;
    // Set up before the menu opens, because the signal below returns only when the menu is closed.
    // The timer fires while the menu is open.
    QTimer::singleShot(0, [&shown] {
        QWidget* popup = QApplication::activePopupWidget();
        // Inside the lambda this leaves only the lambda. `shown` then stays empty, and the
        // comparison at the end fails, too.
        ASSERT_NE(popup, nullptr);
        for (QAction* action : popup->actions()) {
            if (!action->isSeparator()) shown.append(action->text());
        }
        // Lets the emit below return; an open menu would hold up the test.
        popup->close();
    });
    TGXTListView* list = Ctl(Window()).LvGXT;
    // Sent directly in place of a right click, with the centre of row 1 in the viewport's
    // coordinates.
    emit list->customContextMenuRequested(list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(shown,
              (QStringList{u"Text &mehrzeilig bearbeiten..."_s, u"Zeilen &kopieren"_s,
                           u"Zeilen ei&nfügen"_s, u"Schlüssel &hinzufügen..."_s,
                           u"Schlüssel &umbenennen"_s, u"Schlüssel &löschen"_s,
                           u"Schlüssel s&ortieren"_s, u"&Ersetzen..."_s, u"Kommen&tar..."_s}));
}

}  // namespace
}  // namespace skrivolt::test
