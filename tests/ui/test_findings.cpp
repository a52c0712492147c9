// The game's rules in the window: rows with findings marked, the count, the
// list of findings, the question before saving a table with errors, and the
// preview of the selected text.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include "gxt/format.h"
#include "gxt/reader.h"
#include "tests/ui/windowtest.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/findingsdialog.h"
#include "ui/document/bytestrings.h"
#include "ui/document/findings.h"
#include "ui/models/gxttablemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/textpreview.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// Keys in the game's order; renaming HOTEL to ALPHA puts a key where the
// game's search does not find it (and only that one).
const std::vector<std::string> kKeys = {"BRAVO", "DELTA", "FOXTROT", "HOTEL"};
// Paired with kKeys by index. No text holds a "#", so a table loaded from these two lists starts
// without findings, which the tests rely on when they expect exactly one after an edit.
const std::vector<std::string> kTexts = {"Erster Auftrag", "zweiter Auftrag", "Bonus", "Ende"};

// The finding's whole wording, severity word included. The tip is compared with it as it stands,
// while the list of findings and the question before saving put the entry and its key in front.
const QString kOutOfOrder =
    u"Fehler: die binäre Suche des Spiels findet diesen Schlüssel nicht "
    u"(Schlüssel nicht in aufsteigender Bytefolge)"_s;
const QString kOddHashes =
    u"Warnung: ungerade Anzahl von „#“ im Text (Farbmarkierung nicht geschlossen)"_s;

// Reaches widgets by object name and reads marks through the model's roles, so a renamed widget
// shows up as a failing test and not as a compile error. Answers to dialogs are queued before the
// action that opens them.
class FindingsTest : public WindowTest {
  protected:
    std::string StartLoaded(const std::vector<std::string>& keys = kKeys,
                            const std::vector<std::string>& texts = kTexts,
                            const std::string& name = "e.gxt") {
        // The qualified name is needed: this function hides the base's function of the same name,
        // and a plain call would call itself without end. The file name matters as well, since
        // "e.gxt" agrees with the header's language letter and "g.gxt" does not.
        return WindowTest::StartLoaded(keys, texts, name);
    }

    // An alias, not a copy: a test that assigns to `path` changes the base's loadedPath.
    // `original` below works the same way and is what the file on disk is compared with when a
    // save should change nothing.
    std::string& path = loadedPath;
    Bytes& original = loadedBytes;

    QToolButton* FindingsButton() const {
        auto* button = Window().findChild<QToolButton*>(u"BtFindings"_s);
        EXPECT_NE(button, nullptr);
        return button;
    }

    QString Count() const { return FindingsButton()->text(); }

    QString Preview() const {
        auto* label = Window().findChild<QLabel*>(u"LbPreview"_s);
        EXPECT_NE(label, nullptr);
        // EXPECT_NE records the failure and goes on, so the null case still has to be handled
        // here.
        return label ? label->text() : QString();
    }

    // What the key column of row `index` shows beside the key.
    int Severity(int index) const {
        // The index counts rows as the view shows them, from 0. The findings' texts count the
        // table's entries from 1, so row 3 of an unfiltered list is "Eintrag 4".
        const QModelIndex key = Ctl(Window()).LvGXT->model()->index(index, 0);
        return key.data(TGXTTableModel::SeverityRole).toInt();
    }
    bool Marked(int index) const { return Severity(index) != TGXTTableModel::NoFinding; }
    QIcon Mark(int index) const {
        const QModelIndex key = Ctl(Window()).LvGXT->model()->index(index, 0);
        // A model that returns no decoration gives an invalid QVariant, which converts to a null
        // icon. isNull() therefore tells a row without any icon from one that has a blank one to
        // keep the keys in line.
        return key.data(Qt::DecorationRole).value<QIcon>();
    }
    QString Tip(int index) const {
        return Ctl(Window()).LvGXT->model()->index(index, 0).data(Qt::ToolTipRole).toString();
    }
    // Goes through the rows in view only, in rising order, so the result can be compared directly
    // with a literal list.
    std::vector<int> MarkedRows() const {
        std::vector<int> rows;
        for (int i = 0; i < RowCount(); ++i) {
            if (Marked(i)) rows.push_back(i);
        }
        return rows;
    }

    // Renames HOTEL to ALPHA in place and leaves it where it is.
    void RenameOutOfOrder() {
        // Queued first, because the rename takes its yes/no answer while it runs. With false the
        // key stays in row 3, which is what puts it out of order.
        dialogs.yesNoAnswers.push_back(false);
        RenameKey(3, u"ALPHA"_s);
        // An ASSERT in a helper leaves only the helper; the calling test goes on.
        ASSERT_EQ(Row(3)->text(0), u"ALPHA"_s);
    }

    // The key goes to the widget that has the focus, as it would from a keyboard, and to the
    // window itself if no widget has it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &Window(), key, modifiers);
    }

    // The click runs the whole save before it returns, questions included, so a test has to queue
    // its answers before calling this.
    void Save() { QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton); }

    // Reads the saved file back instead of asking the window, so it shows what really reached the
    // disk. Entries run from 1 to Count, hence the loop's start.
    std::vector<std::string> KeysOnDisk(const std::string& file) const {
        TGXTFile table;
        TTextOrder order;
        EXPECT_TRUE(ReadGXTFile(file, table, order));
        std::vector<std::string> keys;
        for (int32_t n = 1; n <= table.Count; ++n) keys.push_back(table.Data[n].Key.str());
        return keys;
    }

    // Lets the findings dialog run: chooses the line that starts with `start`
    // and presses "Gehe zu"; records every line it showed.
    void ChooseFinding(const QString& start) {
        // Only stores the callback; it runs when the next modal dialog opens, so this must be
        // called before the key or click that opens it. `start` is captured by value because it is
        // used after this function has returned.
        dialogs.onModal = [this, start](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>(u"LbFindings"_s);
            ASSERT_NE(list, nullptr);
            // Each dialog starts a new record, so lines from an earlier one cannot mix in.
            shownFindings.clear();
            for (int i = 0; i < list->count(); ++i) {
                shownFindings.push_back(list->item(i)->text());
                // If several lines share the prefix, the last one ends up as the current row.
                if (list->item(i)->text().startsWith(start)) list->setCurrentRow(i);
            }
            for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
                // The caption is compared with its mnemonic sign, as text() returns it.
                if (button->text() == u"&Gehe zu"_s) button->click();
            }
        };
    }

    // Filled inside the dialog's callback and kept in the fixture, so a test can compare the lines
    // after the dialog has closed.
    std::vector<QString> shownFindings;
};

TEST_F(FindingsTest, AKeyRenamedOutOfOrderIsMarkedAndCountedAndUndoClearsIt) {
    StartLoaded();
    // isHidden() tells whether the widget itself was hidden, without depending on whether its
    // parents are on screen at the moment.
    EXPECT_FALSE(FindingsButton()->isHidden());
    EXPECT_EQ(Count(), u"Keine Befunde"_s);
    EXPECT_EQ(MarkedRows(), std::vector<int>{});
    // A clean table leaves no room for marks.
    EXPECT_TRUE(Mark(0).isNull());

    RenameOutOfOrder();
    EXPECT_EQ(MarkedRows(), std::vector<int>{3});
    EXPECT_EQ(Severity(3), TGXTTableModel::ErrorFinding);
    EXPECT_FALSE(Mark(3).isNull());
    EXPECT_EQ(Tip(3), kOutOfOrder);
    EXPECT_EQ(Tip(0), QString());
    // The other rows keep their keys in line with it.
    EXPECT_FALSE(Mark(0).isNull());
    // QIcon has no comparison operator, so cacheKey() stands in for one. Different keys show that
    // row 0 carries another icon than the error mark, one that only takes up the room.
    EXPECT_NE(Mark(0).cacheKey(), Mark(3).cacheKey());
    EXPECT_EQ(Count(), u"1 Fehler, 0 Warnungen"_s);

    Action("AcUndo")->trigger();
    EXPECT_EQ(Row(3)->text(0), u"HOTEL"_s);
    EXPECT_EQ(MarkedRows(), std::vector<int>{});
    EXPECT_EQ(Count(), u"Keine Befunde"_s);

    // Only one yes/no answer was queued, and the first rename used it, so the redo has to bring
    // back key, mark and count without a new question.
    Action("AcRedo")->trigger();
    EXPECT_EQ(MarkedRows(), std::vector<int>{3});
    EXPECT_EQ(Count(), u"1 Fehler, 0 Warnungen"_s);
}

// The text grows from "Bonus" to "Bonus#", "Bonus#x" and "Bonus#x#". One "#" is odd and gives the
// warning, the "x" changes nothing, and the second "#" makes the number even and clears it.
TEST_F(FindingsTest, EveryKeystrokeCountsAnew) {
    StartLoaded();
    TypeIntoRow(2, u"#"_s);
    EXPECT_EQ(Count(), u"0 Fehler, 1 Warnung"_s);
    EXPECT_EQ(MarkedRows(), std::vector<int>{2});
    EXPECT_EQ(Severity(2), TGXTTableModel::WarningFinding);
    EXPECT_EQ(Tip(2), kOddHashes);
    TypeIntoRow(2, u"x"_s);
    EXPECT_EQ(Count(), u"0 Fehler, 1 Warnung"_s);
    TypeIntoRow(2, u"#"_s);
    EXPECT_EQ(Count(), u"Keine Befunde"_s);
    EXPECT_EQ(MarkedRows(), std::vector<int>{});
}

// The tip holds one line for each finding, and the count adds up findings, not rows: one marked
// row gives "2 Warnungen". "LONGNAME" fills all 8 characters of a key and leaves no room for the
// closing null.
TEST_F(FindingsTest, ARowWithSeveralFindingsShowsThemAllInItsTip) {
    // An odd "#" and 8 characters: two warnings on one row.
    StartLoaded({"A", "LONGNAME", "Z"}, {"a", "b#", "c"});
    EXPECT_EQ(MarkedRows(), std::vector<int>{1});
    EXPECT_EQ(Tip(1),
              u"Warnung: 8 Zeichen lang, kein Platz für die abschließende Null\n"_s + kOddHashes);
    EXPECT_EQ(Count(), u"0 Fehler, 2 Warnungen"_s);
}

TEST_F(FindingsTest, WhatTheReaderSawCountsUntilTheFirstEdit) {
    // A text-size field one unit too large: the reader copes, the game does not.
    Bytes bytes = SimpleGxt({"A", "B"}, {"a", "b"});
    // Skips the two key records and four more bytes to reach the size of the text part. The 2 must
    // match the number of keys passed to SimpleGxt.
    const std::size_t sizeField = gxtformat::kFirstKeyRecord + 2 * gxtformat::kKeyRecordSize + 4;
    // Adding 2 bytes makes one more 16-bit unit. The sum is an int and is cast back to a byte;
    // with two texts of one letter each the size is small, so no carry into the next byte arises.
    bytes[sizeField] = static_cast<uint8_t>(bytes[sizeField] + 2);
    path = dir.File("e.gxt");
    WriteBytes(path, bytes);
    Start({path});
    EXPECT_EQ(Count(), u"1 Fehler, 0 Warnungen"_s);
    // The finding belongs to the file as a whole, so it is counted but marks no row.
    EXPECT_EQ(MarkedRows(), std::vector<int>{});

    // Saved, the size will be right.
    TypeIntoRow(0, u"x"_s);
    EXPECT_EQ(Count(), u"Keine Befunde"_s);
    // After the undo the table is as it was read, and what the reader saw counts again.
    Action("AcUndo")->trigger();
    EXPECT_EQ(Count(), u"1 Fehler, 0 Warnungen"_s);
}

TEST_F(FindingsTest, TheListOfFindingsJumpsToTheChosenRowEvenWhenFilteredOut) {
    StartLoaded({"BRAVO", "DELTA", "FOXTROT", "HOTEL"}, {"a", "b#", "c", "d"}, "g.gxt");
    RenameOutOfOrder();
    // Only BRAVO stays in view.
    Ctl(Window()).EdSearch->setText(u"BRAVO"_s);
    // RowCount() counts the rows in view, so 1 proves that ALPHA is filtered out before the jump.
    ASSERT_EQ(RowCount(), 1);

    ChooseFinding(u"Eintrag 4"_s);
    Press(Qt::Key_F7);
    EXPECT_EQ(dialogs.modalCount, 1);
    // The file's own finding comes first, then the error, then the warning. That is why entry 4
    // stands before entry 2: the list goes by severity before it goes by entry.
    EXPECT_EQ(shownFindings,
              (std::vector<QString>{
                  u"Datei: Fehler: Sprachbuchstabe „E“ im Dateikopf, der Dateiname verlangt „G“"_s,
                  u"Eintrag 4, Schlüssel „ALPHA“: "_s + kOutOfOrder,
                  u"Eintrag 2, Schlüssel „DELTA“: "_s + kOddHashes}));
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"ALPHA"_s);
    EXPECT_EQ(Ctl(Window()).EdText->text(), u"d"_s);
    // The search text still holds, with the chosen row let in beside BRAVO. ALPHA is therefore the
    // second row shown, although it is the fourth entry of the table.
    EXPECT_TRUE(Row(1)->isSelected());
    EXPECT_EQ(Row(1)->text(0), u"ALPHA"_s);

    // The file's own finding has no row: nothing moves.
    ChooseFinding(u"Datei"_s);
    QTest::mouseClick(FindingsButton(), Qt::LeftButton);
    // The count runs over the whole test: one dialog by F7 and one by the button, which shows that
    // both ways open the list.
    EXPECT_EQ(dialogs.modalCount, 2);
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"ALPHA"_s);
}

// Without a table there is nothing to check, so the command is disabled and the button hidden,
// while the shortcut and the place in the menu are already there.
TEST_F(FindingsTest, TheCommandSitsInTheEditMenuWithItsShortcut) {
    Start();
    QAction* findings = Action("AcFindings");
    EXPECT_EQ(findings->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_FALSE(findings->isEnabled());
    EXPECT_TRUE(FindingsButton()->isHidden());
    auto* edit = Window().findChild<QMenu*>(u"MnEdit"_s);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->actions().contains(findings));
}

// Saving with keys out of order

struct SortAnswerCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    TErrorSaveAnswer answer;
    // The keys in the file afterwards; empty: the file as it was.
    std::vector<std::string> keysOnDisk;
    // Tells a save from a cancel: a save leaves no unsaved edits, a cancel leaves the rename
    // waiting.
    bool modifiedAfterwards;
};

// FindingsTest already derives from gtest's Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SaveOutOfOrderTest : public FindingsTest,
                           public ::testing::WithParamInterface<SortAnswerCase> {};

TEST_P(SaveOutOfOrderTest, AsksAndDoesWhatTheAnswerSays) {
    StartLoaded();
    RenameOutOfOrder();
    dialogs.errorSaveAnswers.push_back(GetParam().answer);
    Save();
    // Must stop the test when no question came, since front() on an empty list is undefined.
    ASSERT_EQ(dialogs.errorSaveQuestions.size(), 1u);
    const auto& [message, offerSort] = dialogs.errorSaveQuestions.front();
    // Sorting is offered because the only error is one of order, which sorting cures.
    EXPECT_TRUE(offerSort);
    EXPECT_EQ(message,
              u"Die Tabelle hat Fehler, mit denen das Spiel sie nicht richtig lesen "
              u"kann:\n\nEintrag 4, Schlüssel „ALPHA“: "_s +
                  kOutOfOrder +
                  u"\n\nSortieren bringt die Schlüssel in die Reihenfolge, in der das "
                  u"Spiel sie sucht. Sortieren und speichern, trotzdem so speichern "
                  u"oder abbrechen?"_s);
    if (GetParam().keysOnDisk.empty()) {
        EXPECT_EQ(ReadBytes(path), original);
    } else {
        EXPECT_EQ(KeysOnDisk(path), GetParam().keysOnDisk);
    }
    EXPECT_EQ(Window().HasUnsavedEdits(), GetParam().modifiedAfterwards);
    EXPECT_TRUE(errors.Messages().empty());
}

// Sorting moves ALPHA to the front of the file, saving as it is leaves ALPHA last, and cancelling
// keeps the old bytes, for which the empty key list stands.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveOutOfOrderTest,
    ::testing::Values(
        SortAnswerCase{
            "Sort", TErrorSaveAnswer::SortAndSave, {"ALPHA", "BRAVO", "DELTA", "FOXTROT"}, false},
        SortAnswerCase{
            "AsIs", TErrorSaveAnswer::SaveAsIs, {"BRAVO", "DELTA", "FOXTROT", "ALPHA"}, false},
        SortAnswerCase{"Cancel", TErrorSaveAnswer::Cancel, {}, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FindingsTest, SortingBeforeTheSaveIsOneUndoStep) {
    StartLoaded();
    RenameOutOfOrder();
    dialogs.errorSaveAnswers.push_back(TErrorSaveAnswer::SortAndSave);
    Save();
    EXPECT_EQ(Row(0)->text(0), u"ALPHA"_s);
    EXPECT_EQ(Count(), u"Keine Befunde"_s);
    // One undo takes back the sort and no more: ALPHA returns to row 3 and is still called ALPHA,
    // so the rename remains a step of its own. The file now holds the sorted table, hence the
    // unsaved edits.
    Action("AcUndo")->trigger();
    EXPECT_EQ(Row(3)->text(0), u"ALPHA"_s);
    EXPECT_EQ(MarkedRows(), std::vector<int>{3});
    EXPECT_TRUE(Window().HasUnsavedEdits());
}

TEST_F(FindingsTest, SaveAsAsksAboutTheErrorsOfTheChosenName) {
    // Fine as e.gxt; under g.gxt the header's letter is wrong.
    StartLoaded();
    const std::string copy = dir.File("g.gxt");
    dialogs.saveAnswers.push_back(PathFromNative(copy));
    dialogs.errorSaveAnswers.push_back(TErrorSaveAnswer::Cancel);
    QTest::mouseClick(Ctl(Window()).BtSaveAs, Qt::LeftButton);
    ASSERT_EQ(dialogs.errorSaveQuestions.size(), 1u);
    // No sort is offered, since a new order of the keys would not change the letter in the header.
    EXPECT_FALSE(dialogs.errorSaveQuestions.front().second);
    EXPECT_TRUE(dialogs.errorSaveQuestions.front().first.contains(
        u"Datei: Fehler: Sprachbuchstabe „E“ im Dateikopf, der Dateiname verlangt „G“"_s));
    EXPECT_FALSE(QFileInfo::exists(PathFromNative(copy)));

    // Each queued answer serves one question, so the second attempt needs both again.
    dialogs.saveAnswers.push_back(PathFromNative(copy));
    dialogs.errorSaveAnswers.push_back(TErrorSaveAnswer::SaveAsIs);
    QTest::mouseClick(Ctl(Window()).BtSaveAs, Qt::LeftButton);
    // The same bytes as before: saving as it is does not adapt the header's letter to the new
    // name.
    EXPECT_EQ(ReadBytes(copy), original);
}

// Other errors: save as it is or cancel

class SaveWithOtherErrorsTest : public FindingsTest,
                                public ::testing::WithParamInterface<TErrorSaveAnswer> {};

// The second BRAVO is the duplicate, so row 1 is marked and the message points back to entry 1.
// Sorting would not remove it, so only two choices remain.
TEST_P(SaveWithOtherErrorsTest, AsksToSaveAsItIsOrCancel) {
    StartLoaded({"BRAVO", "BRAVO", "DELTA"}, {"a", "b", "c"});
    EXPECT_EQ(MarkedRows(), std::vector<int>{1});
    // An edit that tells the outcomes apart: the saved file holds "cx", a cancelled save leaves
    // "c" on disk.
    TypeIntoRow(2, u"x"_s);
    dialogs.errorSaveAnswers.push_back(GetParam());
    Save();
    ASSERT_EQ(dialogs.errorSaveQuestions.size(), 1u);
    EXPECT_EQ(dialogs.errorSaveQuestions.front(),
              std::pair(u"Die Tabelle hat Fehler, mit denen das Spiel sie nicht richtig lesen "
                        u"kann:\n\nEintrag 2, Schlüssel „BRAVO“: Fehler: doppelter Schlüssel, "
                        u"wie Eintrag 1\n\nTrotzdem so speichern?"_s,
                        false));
    if (GetParam() == TErrorSaveAnswer::SaveAsIs) {
        EXPECT_EQ(ReadBytes(path), SimpleGxt({"BRAVO", "BRAVO", "DELTA"}, {"a", "b", "cx"}));
        EXPECT_FALSE(Window().HasUnsavedEdits());
    } else {
        EXPECT_EQ(ReadBytes(path), original);
        EXPECT_TRUE(Window().HasUnsavedEdits());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveWithOtherErrorsTest,
                         ::testing::Values(TErrorSaveAnswer::SaveAsIs, TErrorSaveAnswer::Cancel));

// No answer is queued because none should be needed: a table with warnings only is saved at once.
TEST_F(FindingsTest, WarningsAloneAskNothing) {
    StartLoaded();
    TypeIntoRow(0, u"#"_s);
    ASSERT_EQ(Count(), u"0 Fehler, 1 Warnung"_s);
    Save();
    EXPECT_TRUE(dialogs.errorSaveQuestions.empty());
    EXPECT_EQ(KeysOnDisk(path), kKeys);
    EXPECT_FALSE(Window().HasUnsavedEdits());
}

// Two questions follow each other: whether to save, answered with yes, then whether to save with
// errors, answered with cancel. The second answer stops the close as well, so no edit is lost.
TEST_F(FindingsTest, ClosingWithUnsavedErrorsAsksAgainAndMayStayOpen) {
    StartLoaded();
    RenameOutOfOrder();
    dialogs.saveQuestionAnswers.push_back(TSaveAnswer::Save);
    dialogs.errorSaveAnswers.push_back(TErrorSaveAnswer::Cancel);
    Close();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(ReadBytes(path), original);
}

// Findings count entries from 1, with 0 for the file itself, while OfRow takes rows from 0. The
// two findings of entry 2 thus belong to row 1, and entry 4's to row 3.
TEST(TableFindingsTest, GroupsByRowAndKnowsNoRowItWasNotTold) {
    TTableFindings findings;
    findings.Set({{0, TFindingKind::UnknownLanguage},
                  {2, TFindingKind::OutOfOrder},
                  {2, TFindingKind::OddHashes},
                  {4, TFindingKind::FullLengthKey}});
    EXPECT_EQ(findings.Errors(), 2);
    EXPECT_EQ(findings.Warnings(), 2);
    EXPECT_TRUE(findings.AnyRowMarked());
    const std::vector<std::size_t> sizes = {0, 2, 0, 1};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(findings.OfRow(row).size(), sizes[static_cast<std::size_t>(row)]) << row;
    }
    EXPECT_EQ(findings.OfRow(1).front().Kind, TFindingKind::OutOfOrder);
    EXPECT_TRUE(findings.RowHasError(1));
    EXPECT_FALSE(findings.RowHasError(3));
    // Rows added since, and nonsense, have none.
    EXPECT_TRUE(findings.OfRow(4).empty());
    // Row -1 would be entry 0 by the same arithmetic, and that entry holds the file's finding; it
    // must not come back as a row's.
    EXPECT_TRUE(findings.OfRow(-1).empty());
    EXPECT_EQ(FindingsCount(findings), u"2 Fehler, 2 Warnungen"_s);

    // The file's own findings mark no row.
    findings.Set({{0, TFindingKind::UnknownLanguage}});
    EXPECT_FALSE(findings.AnyRowMarked());
    EXPECT_TRUE(findings.OfRow(0).empty());
    EXPECT_EQ(FindingsCount(findings), u"1 Fehler, 0 Warnungen"_s);
    // Set replaces what was there before, so an empty list clears all counts.
    findings.Set({});
    EXPECT_EQ(FindingsCount(findings), u"Keine Befunde"_s);
}

TEST(SaveErrorsQuestionTest, NamesFiveErrorsAndCountsTheRest) {
    TGXTFile table;
    table.Language = 'E';
    table.Count = 8;
    // With eight equal keys the first counts as the original and entries 2 to 8 as its duplicates.
    // The message names entries 2 to 6, and entries 7 and 8 are the "2 weitere".
    for (int32_t n = 1; n <= table.Count; ++n) table.Data[n].Key = TKeyName("SAME");
    // Seven duplicates, errors all; the warning of the last is not named.
    table.Data[8].Text = "#";
    const std::optional<TSaveErrorsQuestion> question =
        SaveErrorsQuestion(FindProblems(table, "e.gxt"), table);
    ASSERT_TRUE(question.has_value());
    EXPECT_FALSE(question->offerSort);
    QString named;
    for (int entry = 2; entry <= 6; ++entry) {
        named += u"Eintrag "_s + QString::number(entry) +
                 u", Schlüssel „SAME“: Fehler: doppelter Schlüssel, wie Eintrag 1\n"_s;
    }
    EXPECT_EQ(question->message,
              u"Die Tabelle hat Fehler, mit denen das Spiel sie nicht richtig lesen kann:\n\n"_s +
                  named + u"und 2 weitere\n\nTrotzdem so speichern?"_s);
}

TEST(SaveErrorsQuestionTest, WarningsAloneGiveNoQuestion) {
    TGXTFile table;
    table.Language = 'E';
    table.Count = 1;
    table.Data[1].Key = TKeyName("LONGNAME");
    table.Data[1].Text = "#";
    // Makes sure that both warnings are found, so that the missing question below is due to their
    // severity and not to an empty list.
    ASSERT_EQ(FindProblems(table, "e.gxt").size(), 2u);
    EXPECT_FALSE(SaveErrorsQuestion(FindProblems(table, "e.gxt"), table).has_value());
}

struct ErrorButtonCase {
    bool offerSort;
    // In sorted order, because the test sorts the captions before it compares them.
    QStringList buttons;
    QString clicked;
    TErrorSaveAnswer answer;
};

class SaveErrorsBoxTest : public ::testing::TestWithParam<ErrorButtonCase> {};

TEST_P(SaveErrorsBoxTest, EachButtonGivesItsAnswer) {
    const auto box = NewSaveErrorsQuestion(nullptr, u"Fehler"_s, GetParam().offerSort);
    EXPECT_EQ(box->windowTitle(), u"Skrivolt"_s);
    QStringList texts;
    for (QAbstractButton* button : box->buttons()) texts.append(button->text());
    // The order of a message box's buttons depends on the platform's style, so the captions are
    // sorted first.
    texts.sort();
    EXPECT_EQ(texts, GetParam().buttons);
    EXPECT_EQ(box->escapeButton()->text(), u"Abbrechen"_s);
    // The box is not shown; a click on its button is enough for the box to record which one was
    // chosen, and the answer is read from that.
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == GetParam().clicked) button->click();
    }
    EXPECT_EQ(ErrorSaveAnswerOf(*box), GetParam().answer);
}

const QStringList kThreeButtons = {u"Abbrechen"_s, u"Sortieren und speichern"_s,
                                   u"Trotzdem speichern"_s};
const QStringList kTwoButtons = {u"Abbrechen"_s, u"Trotzdem speichern"_s};

INSTANTIATE_TEST_SUITE_P(
    Buttons, SaveErrorsBoxTest,
    ::testing::Values(
        ErrorButtonCase{true, kThreeButtons, u"Sortieren und speichern"_s,
                        TErrorSaveAnswer::SortAndSave},
        ErrorButtonCase{true, kThreeButtons, u"Trotzdem speichern"_s, TErrorSaveAnswer::SaveAsIs},
        ErrorButtonCase{true, kThreeButtons, u"Abbrechen"_s, TErrorSaveAnswer::Cancel},
        ErrorButtonCase{false, kTwoButtons, u"Trotzdem speichern"_s, TErrorSaveAnswer::SaveAsIs},
        ErrorButtonCase{false, kTwoButtons, u"Abbrechen"_s, TErrorSaveAnswer::Cancel}));

// The preview

struct PreviewCase {
    const char* name;
    // The bytes as the table stores them, not Unicode: the byte 0x96 is "ß" in the game's
    // character table.
    std::string stored;
    TCharTable table;
    QString html;
};

// With pre-wrap, runs of spaces stay as they are in the text; HTML would otherwise draw them as
// one.
QString Div(const QString& inner) {
    return u"<div style=\"white-space:pre-wrap\">"_s + inner + u"</div>"_s;
}

// Takes the colour from the program's own constant, so a new colour needs no change here.
QString Highlight(const QString& inner) {
    return u"<span style=\"color:"_s + QString::fromUtf16(kHighlightColour) + u"\">"_s + inner +
           u"</span>"_s;
}

class PreviewTest : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewTest, ShowsTheTextAsTheGameDoes) {
    EXPECT_EQ(GamePreviewHtml(GetParam().stored, GetParam().table), GetParam().html);
}

// In HugeTextIsCut the limit leaves kPreviewBytes letters and an ellipsis replaces "bc". In
// CutInsideAHashRun the opening "#" uses up one byte, so one letter fewer fits, and the highlight
// is still closed. "Stra\x96" and "e" are separate literals because a hex escape takes in every
// hex digit that follows, and "e" is one.
INSTANTIATE_TEST_SUITE_P(
    Texts, PreviewTest,
    ::testing::Values(
        PreviewCase{"Plain", "Hallo Welt", TCharTable::Game, Div(u"Hallo Welt"_s)},
        PreviewCase{"Portrait", "l!Hallo", TCharTable::Game, Div(u"<i>[Porträt „l“]</i> Hallo"_s)},
        PreviewCase{"UnknownFaceIsNeutral", "A!x", TCharTable::Game,
                    Div(u"<i>[neutrales Porträt]</i> x"_s)},
        PreviewCase{"ExclamationElsewhere", "Hi!", TCharTable::Game, Div(u"Hi!"_s)},
        PreviewCase{"HugeTextIsCut", std::string(kPreviewBytes, 'a') + "bc", TCharTable::Game,
                    Div(QString(kPreviewBytes, u'a') + u'…')},
        PreviewCase{"CutInsideAHashRun", "#" + std::string(kPreviewBytes, 'a') + "#",
                    TCharTable::Game, Div(Highlight(QString(kPreviewBytes - 1, u'a') + u'…'))},
        PreviewCase{"HashRun", "Go to #Bank# now", TCharTable::Game,
                    Div(u"Go to "_s + Highlight(u"Bank"_s) + u" now"_s)},
        PreviewCase{"OpenHashRunEnds", "a#b", TCharTable::Game, Div(u"a"_s + Highlight(u"b"_s))},
        PreviewCase{"LineBreak",
                    "eins\x0A"
                    "zwei",
                    TCharTable::Game, Div(u"eins<br>zwei"_s)},
        PreviewCase{"Escaped", "<b>&\"", TCharTable::Game, Div(u"&lt;b&gt;&amp;&quot;"_s)},
        PreviewCase{"GameLetters",
                    "Stra\x96"
                    "e",
                    TCharTable::Game, Div(u"Straße"_s)},
        PreviewCase{"Empty", "", TCharTable::Game, Div(QString())}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FindingsTest, ThePreviewFollowsTheSelectedRowAndTyping) {
    StartLoaded({"A", "B"}, {"l!Hallo",
                             "Fahr zur #Bank#\x0A"
                             "jetzt"});
    EXPECT_EQ(Preview(), QString());
    ClickRow(0);
    EXPECT_EQ(Preview(), Div(u"<i>[Porträt „l“]</i> Hallo"_s));
    ClickRow(1);
    EXPECT_EQ(Preview(), Div(u"Fahr zur "_s + Highlight(u"Bank"_s) + u"<br>jetzt"_s));
    // The stored text now ends in "jetzt<#". The "<" is escaped, and the third "#" opens a run
    // with nothing in it yet, which gives an empty highlight.
    TypeIntoRow(1, u"<#"_s);
    EXPECT_EQ(Preview(), Div(u"Fahr zur "_s + Highlight(u"Bank"_s) + u"<br>jetzt&lt;"_s +
                             Highlight(QString())));
    // No row matches, so the selected one leaves the view and the preview empties with it.
    Ctl(Window()).EdSearch->setText(u"zzz"_s);
    EXPECT_EQ(Preview(), QString());
}

}  // namespace
}  // namespace skrivolt::test
