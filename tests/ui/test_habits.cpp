// The window's desktop habits: where clicks and keys edit, the editor of long
// texts, the focus, the file dialogs' start, the files opened last, dropped
// files, another window, going to a key, rows on the clipboard, and sorting
// the list for viewing.

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QUrl>
#include <algorithm>

#include "gxt/reader.h"
#include "gxt/rules.h"
#include "tests/ui/windowtest.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/longtextdialog.h"
#include "ui/document/bytestrings.h"
#include "ui/document/letters.h"
#include "ui/document/longtext.h"
#include "ui/document/rowclipboard.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/window/desktophabits.h"
#include "ui/window/settings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// The keys stand in ascending order and the tests lean on it: GOLF belongs between FOXTROT and
// HOTEL, and the sorted list can be told from the file's order. Texts pair with keys by position.
// List rows count from 0 but the table's Data from 1, so BRAVO is row 0 and Data[1].
const std::vector<std::string> kKeys = {"BRAVO", "DELTA", "FOXTROT", "HOTEL"};
const std::vector<std::string> kTexts = {"Erster Auftrag", "zweiter Auftrag", "Bonus", "Ende"};

// A text of about the credits' size, with line breaks.
std::string CreditsText() {
    std::string text;
    // Whole lines are added until the text has at least 10000 bytes, so it ends with a line break
    // and an editor shows one more, empty, line after the last name. It is plain ASCII, so bytes,
    // characters and units come to the same number.
    for (int line = 0; text.size() < 10000; ++line) {
        text += "Zeile " + std::to_string(line) + " der langen Liste von Namen\n";
    }
    return text;
}

// Dialogs are answered from queues in "dialogs": a test pushes the answer first, then triggers the
// action, as the dialog is asked while the action runs. Afterwards the test reads what was
// recorded there, such as the questions, the warnings or the starting folders.
class HabitTest : public WindowTest {
  protected:
    std::string StartFile() { return StartLoaded(kKeys, kTexts); }

    TGXTListView* List() { return Ctl(Window()).LvGXT; }

    // Scrolls before measuring, since visualRect gives viewport coordinates and a cell out of
    // sight would have its centre outside the area that can be clicked. The point fits events sent
    // to the viewport, not to the list itself.
    QPoint CellCentre(int row, int column) {
        const QModelIndex cell = List()->model()->index(row, column);
        List()->scrollTo(cell);
        return List()->visualRect(cell).center();
    }
    void ClickCell(int row, int column) {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, CellCentre(row, column));
    }
    // As the system delivers one: a click, a press, the double click, the release.
    void DoubleClickCell(int row, int column) {
        QWidget* viewport = List()->viewport();
        const QPoint at = CellCentre(row, column);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        // Built by hand because mouseClick and mousePress send only presses and releases. The
        // event needs the position twice, in the viewport's own coordinates and in the screen's.
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &twice);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
    // The key editor in the list, if one is open, once what the click queued has
    // run and a delayed one (the view's timer of the double-click interval) has
    // had its time.
    QWidget* OpenKeyEditor() {
        QCoreApplication::processEvents();
        // The view's timer is known only by its owner and its interval, so the wait ends once the
        // list has no timer of the double-click interval left. Checking at once would find no
        // editor even where one is about to open, and the tests expecting none would pass wrongly.
        EXPECT_TRUE(QTest::qWaitFor([this] {
            const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(List());
            return std::none_of(timers.begin(), timers.end(), [](const auto& timer) {
                return timer.interval == QApplication::doubleClickInterval();
            });
        })) << "the list's delayed edit never ran";
        // The second round runs whatever the timer's edit has queued in turn, so that an editor it
        // opened is there to be found.
        QCoreApplication::processEvents();
        // Looks in the key column of the current row, whichever column is current, so a click on a
        // text that wrongly opened the key's editor is noticed too. Null means that no editor is
        // open there.
        return List()->indexWidget(List()->currentIndex().siblingAtColumn(0));
    }
    // Reads the rows as the list shows them, so after a sort this is the order on screen and not
    // the file's. For the file's order a test saves and uses Reload.
    std::vector<QString> Keys() const {
        std::vector<QString> keys;
        for (int i = 0; i < RowCount(); ++i) keys.push_back(Row(i)->text(0));
        return keys;
    }
    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (int i = 0; i < RowCount(); ++i) texts.push_back(Row(i)->text(1));
        return texts;
    }
    TGXTFile Reload(const std::string& path) {
        TGXTFile table;
        TTextOrder order;
        // A failed read is reported but doesn't stop the test, which then goes on with whatever
        // the table holds. The text order is read only because the reader asks for it.
        EXPECT_TRUE(ReadGXTFile(path, table, order));
        return table;
    }
};

// Clicks in the list

TEST_F(HabitTest, AClickOnASelectedRowsTextEditsTheTextNotTheKey) {
    StartFile();
    // Selects the row first, so that the click that follows lands on a row already selected, the
    // case in which a list may start editing in place.
    ClickRow(1);
    ClickCell(1, 1);
    EXPECT_EQ(OpenKeyEditor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), Ctl(Window()).EdText);
    // The "!" is expected behind the old text, so the field must have taken the focus with the
    // cursor at the end and nothing selected; a selected text would have been replaced.
    TypeText(QApplication::focusWidget(), u"!"_s);
    EXPECT_EQ(Row(1)->text(0), u"DELTA"_s);
    EXPECT_EQ(Row(1)->text(1), u"zweiter Auftrag!"_s);
}

TEST_F(HabitTest, AClickOnASelectedRowsKeyStillEditsTheKey) {
    StartFile();
    ClickRow(1);
    ClickCell(1, 0);
    // Opens only after the double-click interval, as a second click might still follow;
    // OpenKeyEditor waits for that.
    QWidget* editor = OpenKeyEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), u"DELTA"_s);
}

TEST_F(HabitTest, ADoubleClickEditsTheCellItLandsOn) {
    StartFile();
    // Row 2 isn't selected beforehand, so the first click of the pair has to select it and the
    // double click has to edit it. The label with the key's name shows that the field belongs to
    // FOXTROT and not to the row selected before.
    DoubleClickCell(2, 1);
    EXPECT_EQ(OpenKeyEditor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), Ctl(Window()).EdText);
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"FOXTROT"_s);

    DoubleClickCell(3, 0);
    QWidget* editor = OpenKeyEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), u"HOTEL"_s);
}

TEST_F(HabitTest, F2OnATextStillEditsTheKey) {
    StartFile();
    ClickCell(0, 1);
    // The click left the text's cell current. The focus is put back in the list so that F2 is the
    // list's key and not the text field's; the editor it opens then holds the focus itself.
    List()->setFocus();
    Press(Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"BRAVO"_s);
}

// The move after a rename

TEST_F(HabitTest, TheQuestionToMoveARenamedKeyDefaultsToMoving) {
    StartFile();
    // The answer has to wait in the queue before the rename, which asks its question before it
    // returns. With yes, GOLF leaves row 0 and ends at row 2, between FOXTROT and HOTEL.
    dialogs.yesNoAnswers.push_back(true);
    RenameKey(0, u"GOLF"_s);
    ASSERT_EQ(dialogs.yesDefaultQuestions.size(), 1u);
    EXPECT_TRUE(dialogs.yesDefaultQuestions[0].endsWith(u"An seinen Platz verschieben?"_s));
    EXPECT_EQ(Keys(), (std::vector<QString>{u"DELTA"_s, u"FOXTROT"_s, u"GOLF"_s, u"HOTEL"_s}));
}

// Looks at the real box, which the window's tests replace with queued answers. Only the default
// button depends on the third argument; without it the default is no.
TEST(YesNoBoxTest, TheDefaultButtonIsTheOneAskedFor) {
    const auto no = NewYesNoQuestion(nullptr, u"Frage?"_s);
    EXPECT_EQ(no->defaultButton()->text(), u"Nein"_s);
    const auto yes = NewYesNoQuestion(nullptr, u"Frage?"_s, true);
    EXPECT_EQ(yes->defaultButton()->text(), u"Ja"_s);
    // Escape still says no.
    EXPECT_EQ(yes->escapeButton(), static_cast<QAbstractButton*>(yes->buttons().at(1)));
    EXPECT_EQ(yes->buttons().at(1)->text(), u"Nein"_s);
}

// The editor of long texts

TEST_F(HabitTest, UmschaltEnterOpensTheWholeLongTextAndTakesItAsOneStep) {
    const std::string credits = CreditsText();
    const std::string path = StartLoaded({"CREDITS", "END"}, {Stored(credits), "Ende"});
    ClickRow(0);
    // The new text keeps the old one whole behind two new lines, so a text cut short anywhere on
    // its way to the file would show in the comparison after saving. The false in the answer means
    // not to go on with the next row.
    const QString edited = u"Neu\nzweite Zeile\n"_s + QString::fromUtf8(credits);
    dialogs.longTextAnswers.push_back(TLongTextAnswer{edited, false});
    Press(Qt::Key_Return, Qt::ShiftModifier);

    ASSERT_EQ(dialogs.longTexts.size(), 1u);
    EXPECT_EQ(dialogs.longTexts[0].first, u"CREDITS"_s);
    EXPECT_EQ(dialogs.longTexts[0].second, QString::fromUtf8(credits));
    EXPECT_TRUE(Window().HasUnsavedEdits());
    Action("AcSave")->trigger();
    EXPECT_EQ(Reload(path).Data[1].Text.str(), "Neu\nzweite Zeile\n" + credits);
    // One step, undone at once.
    Press(Qt::Key_Z, Qt::ControlModifier);
    // A single undo has to bring back the whole text, even with a save in between. Several steps
    // would leave part of the edit standing.
    EXPECT_EQ(Window().Document().Table().Data[1].Text.str(), credits);
}

TEST_F(HabitTest, UmschaltEnterFromTheTextFieldToo) {
    StartFile();
    // The typed "!" is part of what the dialog is given, so edits from the text field have reached
    // the row before the long text opens. The key here is the keypad's Enter, while the test
    // before uses Return.
    TypeIntoRow(2, u"!"_s);
    dialogs.longTextAnswers.push_back(std::nullopt);
    Press(Qt::Key_Enter, Qt::ShiftModifier);
    ASSERT_EQ(dialogs.longTexts.size(), 1u);
    EXPECT_EQ(dialogs.longTexts[0].second, u"Bonus!"_s);
    // Cancelled: the text stays as typed.
    EXPECT_EQ(Row(2)->text(1), u"Bonus!"_s);
    EXPECT_EQ(QApplication::focusWidget(), Ctl(Window()).EdText);
}

TEST_F(HabitTest, StrgEnterInTheLongTextEditorGoesOnWithTheNextRow) {
    StartFile();
    ClickRow(1);
    // The true in the first answer stands for Strg+Enter: the text is taken and the dialog opens
    // again for the row below. The empty second answer cancels there and ends the chain, leaving
    // row 2 selected and its text unchanged.
    dialogs.longTextAnswers.push_back(TLongTextAnswer{u"zwei\nZeilen"_s, true});
    dialogs.longTextAnswers.push_back(std::nullopt);
    Action("AcLongText")->trigger();
    ASSERT_EQ(dialogs.longTexts.size(), 2u);
    EXPECT_EQ(dialogs.longTexts[1], std::make_pair(u"FOXTROT"_s, u"Bonus"_s));
    EXPECT_EQ(Window().Document().Table().Data[2].Text.str(), "zwei\nZeilen");
    EXPECT_TRUE(Row(2)->isSelected());
}

TEST_F(HabitTest, StrgEnterInTheTextFieldGoesToTheNextRow) {
    StartFile();
    TypeIntoRow(0, u"!"_s);
    Press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(Row(1)->isSelected());
    EXPECT_FALSE(Row(0)->isSelected());
    EXPECT_EQ(QApplication::focusWidget(), Ctl(Window()).EdText);
    // Typing "?" shows more than the selection does: the field must have been refilled with row
    // 1's text and its edits must go to row 1, not to the row just left.
    TypeText(Ctl(Window()).EdText, u"?"_s);
    EXPECT_EQ(Texts(), (std::vector<QString>{u"Erster Auftrag!"_s, u"zweiter Auftrag?"_s,
                                             u"Bonus"_s, u"Ende"_s}));
    // At the last row it stays there.
    ClickRow(3);
    Action("AcNextRow")->trigger();
    EXPECT_TRUE(Row(3)->isSelected());
}

TEST(LongTextDialogTest, ShowsBreaksAsBreaksAndCountsUnitsLive) {
    const QString credits = QString::fromUtf8(CreditsText());
    TLongTextDialog dialog(nullptr, u"CREDITS"_s, credits, TCharTable::Game);
    // The editor has one block per line, and breaks only separate lines, so there is one block
    // more than there are breaks.
    EXPECT_EQ(dialog.EdLongText->blockCount(), credits.count(u'\n') + 1);
    EXPECT_EQ(dialog.Text(), credits);
    const QLocale locale;
    EXPECT_EQ(dialog.LbUnits->text(), locale.toString(credits.size()) + u" von höchstens "_s +
                                          locale.toString(kMaxTextUnits) +
                                          u" Einheiten – zu lang für das Spiel"_s);
    // Too long is only a warning and the text can still be taken. A character the table lacks, as
    // further down, is refused: the button goes off and the label gives the reason in place of the
    // count.
    EXPECT_TRUE(dialog.BtTake->isEnabled());

    dialog.EdLongText->setPlainText(u"kurz"_s);
    EXPECT_EQ(dialog.LbUnits->text(),
              u"4 von höchstens "_s + locale.toString(kMaxTextUnits) + u" Einheiten"_s);
    dialog.EdLongText->moveCursor(QTextCursor::End);
    TypeText(dialog.EdLongText, u"\u20AC"_s);
    EXPECT_EQ(dialog.LbUnits->text(), TextCharRefusal(U'\u20AC', TCharTable::Game));
    EXPECT_FALSE(dialog.BtTake->isEnabled());
    // "€" has no near character the game shows: nothing to offer.
    EXPECT_TRUE(dialog.BtNearest->isHidden());
}

TEST(LongTextDialogTest, PutsTheNearestCharactersInAsOneEdit) {
    // Only three kinds of character need replacing: the curly quotes, the dash and the dots. The
    // "í" is one the table has, so it must stay as it is, and the line break must survive as well.
    const QString pasted = u"“Hola” – sí…\nzwei"_s;
    TLongTextDialog dialog(nullptr, u"K"_s, u"alt"_s, TCharTable::Game);
    EXPECT_TRUE(dialog.BtNearest->isHidden());
    dialog.EdLongText->selectAll();
    dialog.EdLongText->insertPlainText(pasted);
    ASSERT_FALSE(dialog.BtTake->isEnabled());
    ASSERT_FALSE(dialog.BtNearest->isHidden());
    // The label lists each replacement once, with both quotes together because they turn into the
    // same character.
    EXPECT_TRUE(dialog.LbUnits->text().endsWith(u"“” → \", – → -, … → ..."_s))
        << dialog.LbUnits->text().toStdString();

    // The dots grow from one character to three, so positions behind them shift while the text is
    // replaced. All replacements have to form one undo step, as the single undo below brings back
    // everything that was pasted.
    dialog.BtNearest->click();
    EXPECT_EQ(dialog.Text(), u"\"Hola\" - sí...\nzwei"_s);
    EXPECT_TRUE(dialog.BtTake->isEnabled());
    EXPECT_TRUE(dialog.BtNearest->isHidden());
    dialog.EdLongText->undo();
    EXPECT_EQ(dialog.Text(), pasted);
}

TEST(LongTextDialogTest, KeepsNonBreakingSpacesAndTakesStrgEnterAsNext) {
    const QString text = u"a\u00A0b\nc"_s;
    TLongTextDialog dialog(nullptr, u"K"_s, text, TCharTable::Windows1252);
    // Qt's toPlainText turns a non-breaking space into an ordinary one, so this holds only as long
    // as Text() reads the document in a way that keeps it.
    EXPECT_EQ(dialog.Text(), text);
    ASSERT_TRUE(dialog.BtTake->isEnabled()) << dialog.LbUnits->text().toStdString();
    QTest::keyClick(dialog.EdLongText, Qt::Key_Return);
    // Rejected is also the result of a dialog that hasn't been closed, so this shows that Return
    // alone did not accept. It went into the text instead, making three lines out of two.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.EdLongText->blockCount(), 3);
    QTest::keyClick(dialog.EdLongText, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.GoesToNextRow());
}

TEST(LongTextDialogTest, TakesMostOfTheWindowItEditsFor) {
    QWidget window;
    // The window is never shown; the dialog takes its size from the parent's, and 800 by 600 is
    // two thirds of 1200 by 900 each way.
    window.resize(1200, 900);
    TLongTextDialog dialog(&window, u"K"_s, u"Text"_s, TCharTable::Game);
    EXPECT_GE(dialog.width(), 800);
    EXPECT_GE(dialog.height(), 600);
}

TEST(TextMeasureTest, CountsTheUnitsTheGameStores) {
    EXPECT_EQ(MeasureText(u"abc"_s, TCharTable::Game).units, 3);
    EXPECT_FALSE(MeasureText(u"abc"_s, TCharTable::Game).warns);
    // A face and its "!" share one unit.
    EXPECT_EQ(TextUnits(std::string("\x01!Hallo")), 6);
    EXPECT_EQ(TextUnits(std::string(640, 'a')), 640);
    // The warning starts at exactly 640 units: 639 still pass without one. A character outside the
    // table gives no count at all rather than zero.
    EXPECT_TRUE(MeasureText(QString(640, u'a'), TCharTable::Game).warns);
    EXPECT_FALSE(MeasureText(QString(639, u'a'), TCharTable::Game).warns);
    EXPECT_EQ(MeasureText(u"\u20AC"_s, TCharTable::Game).units, std::nullopt);
}

// The focus

TEST_F(HabitTest, AFileFromTheCommandLineStartsWithTheFocusInTheList) {
    StartFile();
    // Asks the window for its own focus widget and not the application, so the answer doesn't
    // depend on the window being the active one on the desktop.
    EXPECT_EQ(Window().focusWidget(), List());
}

TEST_F(HabitTest, ALoadThroughTheDialogOrTheLanguagesPutsTheFocusInTheList) {
    const std::string first = WriteGxt("first.gxt", {"A"}, {"eins"});
    WriteGxt("e.gxt", {"B"}, {"zwei"});
    Start();
    EXPECT_EQ(Window().focusWidget(), Ctl(Window()).EdGTADir);
    LoadThroughDialog(first);
    EXPECT_EQ(Window().focusWidget(), List());

    // The language buttons load from the folder named in this field, so it must point at the
    // test's folder before the first language, which stands for e.gxt, is chosen.
    Ctl(Window()).EdGTADir->setText(QString::fromStdString(dir.Path()));
    ChooseLanguage(0);
    EXPECT_EQ(Window().Document().FileName(), dir.File("e.gxt"));
    EXPECT_EQ(Window().focusWidget(), List());
}

TEST_F(HabitTest, TheFocusGoesBackToTheListAfterEveryDialog) {
    StartFile();
    const std::vector<std::function<void()>> dialogsRun = {
        [this] {
            dialogs.replaceAnswers.push_back(std::nullopt);
            Action("AcReplace")->trigger();
        },
        [this] { QTest::mouseClick(Ctl(Window()).BtInfo, Qt::LeftButton); },
        [this] {
            dialogs.saveAnswers.push_back(kCancelled);
            QTest::mouseClick(Ctl(Window()).BtSaveAs, Qt::LeftButton);
        },
    };
    for (const auto& run : dialogsRun) {
        // Moves the focus away before each run. Otherwise the list would still have it from the
        // run before, and the check would pass even if a dialog never gave it back.
        Ctl(Window()).EdGTADir->setFocus();
        run();
        EXPECT_EQ(Window().focusWidget(), List());
    }
}

TEST_F(HabitTest, AWarningWhileTypingLeavesTheFocusInTheTextField) {
    StartFile();
    // The exception to the rule that dialogs hand the focus to the list: the euro sign brings up
    // one warning, and whoever is typing must be able to go on in the field.
    TypeIntoRow(0, u"\u20AC"_s);
    EXPECT_EQ(dialogs.warnings.size(), 1u);
    EXPECT_EQ(Window().focusWidget(), Ctl(Window()).EdText);
}

// The file dialogs' start

TEST_F(HabitTest, FileDialogsStartAtTheOpenFile) {
    const std::string path = StartFile();
    // Names a different folder, so that the recorded start can only come from the open file. Both
    // dialogs are cancelled, which keeps that file open for the second one.
    Ctl(Window()).EdGTADir->setText(u"/anderswo"_s);
    dialogs.openAnswers.push_back(kCancelled);
    Action("AcLoad")->trigger();
    dialogs.saveAnswers.push_back(kCancelled);
    Action("AcSaveAs")->trigger();
    EXPECT_EQ(dialogs.openDirs, std::vector<QString>{PathFromNative(path)});
    EXPECT_EQ(dialogs.saveDirs, std::vector<QString>{PathFromNative(path)});
}

TEST(DialogStartTest, AFilesPathStartsInItsFolderWithItsName) {
    TempDir dir;
    const std::string file = dir.File("d.gxt");
    WriteBytes(file, SimpleGxt({"A"}, {"a"}));
    // Opening and saving have separate set-up functions that must agree on where they start. Qt's
    // own dialog is asked for because its folder and selection can be read without showing it.
    for (const auto setUp : {&SetUpOpenDialog, &SetUpSaveDialog}) {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        setUp(dialog, PathFromNative(file));
        EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(dir.Path()));
        ASSERT_FALSE(dialog.selectedFiles().isEmpty());
        EXPECT_EQ(dialog.selectedFiles().constFirst(), PathFromNative(file));
    }
}

// The files opened last

TEST_F(HabitTest, LoadedFilesAreRememberedNewestFirstAndOpenFromTheMenu) {
    const std::string a = WriteGxt("a.gxt", {"A"}, {"eins"});
    const std::string b = WriteGxt("b.gxt", {"B"}, {"zwei"});
    Start();
    LoadThroughDialog(a);
    LoadThroughDialog(b);

    auto* recent = Window().findChild<QMenu*>(u"MnRecent"_s);
    ASSERT_NE(recent, nullptr);
    // The menu is filled when it is about to show, so the signal is sent by hand. With the newest
    // first, the file loaded before the current one is entry 1.
    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_TRUE(recent->actions()[1]->text().endsWith(QDir::toNativeSeparators(PathFromNative(a))));
    // Unsaved edits are asked about first; called off, nothing is opened.
    TypeIntoRow(0, u"!"_s);
    dialogs.saveQuestionAnswers.push_back(TSaveAnswer::Cancel);
    recent->actions()[1]->trigger();
    EXPECT_EQ(Window().Document().FileName(), b);
    dialogs.saveQuestionAnswers.push_back(TSaveAnswer::Discard);
    recent->actions()[1]->trigger();
    EXPECT_EQ(Window().Document().FileName(), a);
    // Kept in the settings file with the window's other settings, newest first.
    Close();
    // Opening a.gxt again from the menu moved it to the front; after the two loads alone the order
    // would have been b, a.
    EXPECT_EQ(ReadRecentFiles(PathFromNative(settingsPath)),
              (QStringList{PathFromNative(a), PathFromNative(b)}));
}

// Another window closing: it writes all its settings, its files opened last too.
void CloseAnotherWindow(const QString& settingsPath, const QStringList& recentFiles) {
    // Reads the data directory and the window's settings back from the same file and writes them
    // unchanged, so that only the list of files differs afterwards.
    WriteClosingSettings(settingsPath, {ReadDataDirectory(settingsPath),
                                        ReadWindowSettings(settingsPath), recentFiles});
}

TEST_F(HabitTest, TheMenuShowsFilesAnotherWindowOpenedAndThisWindowsFirst) {
    const std::string a = WriteGxt("a.gxt", {"A"}, {"eins"});
    CloseAnotherWindow(PathFromNative(settingsPath), {u"/anderes/x.gxt"_s});
    Start();
    auto* recent = Window().findChild<QMenu*>(u"MnRecent"_s);
    ASSERT_NE(recent, nullptr);
    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_TRUE(
        recent->actions()[0]->text().endsWith(QDir::toNativeSeparators(u"/anderes/x.gxt"_s)));
    LoadThroughDialog(a);
    // Meanwhile another window wrote its own.
    CloseAnotherWindow(PathFromNative(settingsPath), {u"/anderes/y.gxt"_s, u"/anderes/x.gxt"_s});
    // The menu has to read the settings again each time it opens. This window's own a.gxt comes
    // first, then the other window's files in their order, and x.gxt, known from both readings,
    // appears only once.
    emit recent->aboutToShow();
    QStringList shown;
    // Compares the path kept in each entry's data, as the text shown has more than the path in it.
    for (QAction* entry : recent->actions()) shown.append(entry->data().toString());
    EXPECT_EQ(shown, (QStringList{PathFromNative(a), u"/anderes/y.gxt"_s, u"/anderes/x.gxt"_s}));
}

TEST(RecentFilesTest, KeepsTenFilesEachOnce) {
    QStringList files;
    // Twelve files go in, numbered 0 to 11, each at the front. The two oldest, 0 and 1, drop off
    // the end, which leaves 11 down to 2.
    for (int i = 0; i < 12; ++i) files = WithRecentFile(files, u"/x/%1.gxt"_s.arg(i));
    ASSERT_EQ(files.size(), kRecentFiles);
    EXPECT_EQ(files.first(), u"/x/11.gxt"_s);
    EXPECT_EQ(files.last(), u"/x/2.gxt"_s);
    // The path is tidied before it is compared, so "/x/./5.gxt" is the same file as "/x/5.gxt". It
    // moves to the front from inside the list, and none of the others is pushed out.
    files = WithRecentFile(files, u"/x/./5.gxt"_s);
    EXPECT_EQ(files.size(), kRecentFiles);
    EXPECT_EQ(files.first(), u"/x/5.gxt"_s);
    EXPECT_EQ(files.count(u"/x/5.gxt"_s), 1);

    TempDir dir;
    const QString settings = PathFromNative(dir.File("s.ini"));
    WriteClosingSettings(settings, {DefaultDataDirectory(), {}, files});
    EXPECT_EQ(ReadRecentFiles(settings), files);
    // Writes one file over ten, so that entries of the longer list left in the settings would show
    // up when it is read back.
    WriteClosingSettings(settings, {DefaultDataDirectory(), {}, QStringList{u"/nur/eine.gxt"_s}});
    EXPECT_EQ(ReadRecentFiles(settings), QStringList{u"/nur/eine.gxt"_s});
}

// Dropped files

TEST_F(HabitTest, AFileDroppedOnTheWindowOpensAfterTheQuestionAboutEdits) {
    StartFile();
    const std::string other = WriteGxt("d.gxt", {"X"}, {"neu"});
    TypeIntoRow(0, u"!"_s);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(PathFromNative(other))});
    // Goes through both halves of a drop: the window has to accept the files as they enter before
    // they can be dropped. The events only point to the mime data, which therefore lives outside
    // the lambda. Processing events afterwards lets work the drop queued finish before the checks.
    const auto drop = [&] {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&Window(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Window(), &event);
        ProcessEvents();
    };
    dialogs.saveQuestionAnswers.push_back(TSaveAnswer::Cancel);
    drop();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(Window().Document().FileName(), loadedPath);
    dialogs.saveQuestionAnswers.push_back(TSaveAnswer::Discard);
    drop();
    EXPECT_EQ(Window().Document().FileName(), other);
    EXPECT_EQ(Keys(), std::vector<QString>{u"X"_s});
}

TEST_F(HabitTest, DroppedTextThatIsNoFileIsNotTaken) {
    StartFile();
    QMimeData data;
    data.setText(u"irgendwas"_s);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts from a refused event, so that only the window itself could have accepted it.
    enter.ignore();
    QApplication::sendEvent(&Window(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// Another window

TEST_F(HabitTest, StrgNStartsAnotherInstance) {
    int started = 0;
    // Takes the place of starting a real program and only counts the calls. The string it is
    // handed is for the reason of a failure, which stays unused when it returns true.
    startInstance = [&started](QString*) {
        ++started;
        return true;
    };
    StartFile();
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(HabitTest, AnInstanceThatDoesNotStartIsReported) {
    StartFile();
    // No starter is set here, so the fixture's own is used, which fails; its reason has to appear
    // behind the window's message.
    Action("AcNewWindow")->trigger();
    EXPECT_EQ(errors.Messages(),
              std::vector<std::string>{
                  "Fehler: Ein neues Fenster kann nicht geöffnet werden: kein Programm im Test"});
}

TEST(StartProgramTest, StartsAProgramWithoutAShellOrSaysWhyNot) {
    QString error;
    // Needs a system that has /bin/true. The first call checks success; the other two must fail,
    // and the reason for the first failure must not be empty.
    EXPECT_TRUE(StartDetachedProgram(u"/bin/true"_s, {}, &error)) << error.toStdString();
    EXPECT_FALSE(StartDetachedProgram(u"/kein/solches/programm"_s, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // A name with shell characters is a name, not a command line.
    EXPECT_FALSE(StartDetachedProgram(u"true; true"_s, {}, &error));
}

// Going to a key

TEST_F(HabitTest, StrgGGoesToAKeyByName) {
    StartFile();
    // The search matches only HOTEL's text, yet the dialog is offered all four keys, and "foxtrot"
    // in small letters finds a row that the search leaves out.
    Ctl(Window()).EdSearch->setText(u"Ende"_s);
    dialogs.goToKeyAnswers.push_back(u"foxtrot"_s);
    Press(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(dialogs.goToKeyLists.size(), 1u);
    EXPECT_EQ(dialogs.goToKeyLists[0],
              (QStringList{u"BRAVO"_s, u"DELTA"_s, u"FOXTROT"_s, u"HOTEL"_s}));
    // Shown even where the search hides it.
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"FOXTROT"_s);
    EXPECT_EQ(Window().focusWidget(), List());

    // An unknown key gives a warning and leaves the row reached before as it was.
    dialogs.goToKeyAnswers.push_back(u"ZULU"_s);
    Action("AcGoToKey")->trigger();
    EXPECT_EQ(dialogs.warnings,
              std::vector<QString>{u"Einen Schlüssel „ZULU“ gibt es in dieser Datei nicht."_s});
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"FOXTROT"_s);
}

TEST(GoToKeyDialogTest, CompletesTheKeysAsTheyAreTyped) {
    QInputDialog dialog;
    SetUpGoToKeyDialog(dialog, {u"BRAVO"_s, u"DELTA"_s, u"FOXTROT"_s});
    auto* field = dialog.findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    QCompleter* completer = field->completer();
    ASSERT_NE(completer, nullptr);
    completer->setCompletionPrefix(u"fox"_s);
    EXPECT_EQ(completer->currentCompletion(), u"FOXTROT"_s);
    // "LT" stands in the middle of DELTA, so a key is found by any part of it and not just by its
    // beginning, with upper and lower case treated alike.
    completer->setCompletionPrefix(u"LT"_s);
    EXPECT_EQ(completer->currentCompletion(), u"DELTA"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Gehe zu Schlüssel"_s);
}

// Rows on the clipboard

TEST_F(HabitTest, StrgCCopiesTheSelectedRowsWithTheirKeys) {
    StartLoaded({"A", "B", "C"}, {"eins", "zwei\ndrei", "vier"});
    ClickRow(0);
    // The click with Strg held adds row 1 to the selection instead of replacing it. The second
    // row's text has a line break, so it is quoted to stay one entry when pasted.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(1, 0));
    List()->setFocus();
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"A\teins\nB\t\"zwei\ndrei\"\n"_s);
}

TEST_F(HabitTest, StrgVOffersTheTextsOfCopiedRowsAsOneStep) {
    StartFile();
    // The rows are in another order than the file's and end as Windows writes them. Each finds its
    // place by key, whatever row is selected, and ZULU, which the file lacks, is named in the
    // question but left out of the count of 2.
    QGuiApplication::clipboard()->setText(u"HOTEL\tSchluss\r\nZULU\tx\r\nBRAVO\tAnfang\r\n"_s);
    ClickRow(1);
    List()->setFocus();
    dialogs.yesNoAnswers.push_back(false);
    Press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(dialogs.yesNoQuestions.size(), 1u);
    EXPECT_EQ(dialogs.yesNoQuestions[0],
              u"Die Texte von 2 Schlüsseln aus der Zwischenablage übernehmen?\n\nDiese Schlüssel "
              u"gibt es in der Datei nicht und bleiben aus: ZULU"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());

    dialogs.yesNoAnswers.push_back(true);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Texts(),
              (std::vector<QString>{u"Anfang"_s, u"zweiter Auftrag"_s, u"Bonus"_s, u"Schluss"_s}));
    // One undo takes back both changed texts together.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Texts(), (std::vector<QString>{u"Erster Auftrag"_s, u"zweiter Auftrag"_s, u"Bonus"_s,
                                             u"Ende"_s}));
}

TEST_F(HabitTest, StrgVOfOtherTextSaysWhatItWants) {
    StartFile();
    QGuiApplication::clipboard()->setText(u"nur ein Satz"_s);
    ClickRow(0);
    List()->setFocus();
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialogs.warnings, std::vector<QString>{u"In der Zwischenablage stehen keine Zeilen "
                                                     u"aus Schlüssel, Tabulator und Text."_s});
    EXPECT_FALSE(Window().HasUnsavedEdits());
}

TEST_F(HabitTest, StrgCAndStrgVInTheTextFieldStayTheFieldsOwn) {
    StartFile();
    // Types nothing and serves only to put the focus in the field of row 2.
    TypeIntoRow(2, QString());
    QLineEdit* field = Ctl(Window()).EdText;
    field->selectAll();
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Bonus"_s);
    // Drops the selection and puts the cursor at the end. Pasting over the selected text would
    // give "Bonus" again, and the test couldn't tell a paste from nothing happening.
    field->end(false);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Row(2)->text(1), u"BonusBonus"_s);
    EXPECT_TRUE(dialogs.yesNoQuestions.empty());
}

struct ClipboardCase {
    // Becomes part of the test's name, so each has to be different and made of letters, digits or
    // underscores only.
    const char* name;
    QString clipboard;
    // Empty where the clipboard must be turned down as a whole; no partial result is expected in
    // any case.
    std::vector<TClipRow> rows;
};

class RowsFromClipboardTest : public ::testing::TestWithParam<ClipboardCase> {};

TEST_P(RowsFromClipboardTest, ReadsRowsOrNothing) {
    EXPECT_EQ(RowsFromClipboard(GetParam().clipboard), GetParam().rows);
}

// One bad line spoils everything: "kaputt" without a tab loses the good row above it as well. An
// empty text is a valid row, an empty key isn't. In the quoted case the tab and the break inside
// the quotes belong to the text and each doubled quote gives one, so the last three quotes are one
// character and the closing quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowsFromClipboardTest,
    ::testing::Values(
        ClipboardCase{"OneRow", u"A\teins"_s, {{u"A"_s, u"eins"_s}}},
        ClipboardCase{"CrLf", u"A\teins\r\nB\t\r\n"_s, {{u"A"_s, u"eins"_s}, {u"B"_s, QString()}}},
        ClipboardCase{"Quoted",
                      u"A\t\"x\ty\n\"\"z\"\"\"\nB\tb\n"_s,
                      {{u"A"_s, u"x\ty\n\"z\""_s}, {u"B"_s, u"b"_s}}},
        ClipboardCase{"NoTab", u"A eins\n"_s, {}},
        ClipboardCase{"OneLineWithoutTab", u"A\teins\nkaputt\n"_s, {}},
        ClipboardCase{"ThreeColumns", u"A\teins\tzwei\n"_s, {}},
        ClipboardCase{"OpenQuote", u"A\t\"eins\n"_s, {}}, ClipboardCase{"NoKey", u"\teins\n"_s, {}},
        ClipboardCase{"Empty", QString(), {}}),
    [](const auto& shown) { return std::string(shown.param.name); });

TEST(ClipboardRowsTest, WhatIsCopiedComesBackWhole) {
    // The first three texts can't be written bare: one starts with a quote, one has a tab, and one
    // ends in a line break that must not be taken for the row's end. Quotes further inside, as in
    // D, need no quoting, and the text stays readable.
    const std::vector<TClipRow> rows = {{u"A"_s, u"\"Zitat\" am Anfang"_s},
                                        {u"B"_s, u"mit\tTab"_s},
                                        {u"C"_s, u"zwei\nZeilen\r\n"_s},
                                        {u"D"_s, u"schlicht \"mitten\""_s}};
    const QString text = ClipboardFromRows(rows);
    EXPECT_TRUE(text.contains(u"D\tschlicht \"mitten\"\n"_s));
    EXPECT_EQ(RowsFromClipboard(text), rows);
}

// Sorting the list for viewing

TEST_F(HabitTest, AHeaderClickSortsTheListButNotTheFile) {
    const std::string path = StartFile();
    QHeaderView* header = List()->header();
    const auto clickHeader = [&](int column) {
        // Aims at the middle of the column's header, as a press near its edge would take hold of
        // the border and resize the column instead of sorting.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    clickHeader(1);
    EXPECT_EQ(Texts(), (std::vector<QString>{u"Bonus"_s, u"Ende"_s, u"Erster Auftrag"_s,
                                             u"zweiter Auftrag"_s}));
    clickHeader(0);
    // The first click on a column sorts upwards, the second downwards. This is exactly the reverse
    // of the file's order, so a row and its place in the file differ for every key.
    clickHeader(0);
    EXPECT_EQ(Keys(), (std::vector<QString>{u"HOTEL"_s, u"FOXTROT"_s, u"DELTA"_s, u"BRAVO"_s}));
    // Edits reach the row shown.
    TypeIntoRow(0, u"!"_s);
    Action("AcSave")->trigger();
    const TGXTFile saved = Reload(path);
    EXPECT_EQ(saved.Data[1].Key.str(), "BRAVO");
    EXPECT_EQ(saved.Data[4].Key.str(), "HOTEL");
    EXPECT_EQ(saved.Data[4].Text.str(), "Ende!");
    // A third click, or the menu, brings back the file's order.
    clickHeader(0);
    EXPECT_EQ(Keys(), (std::vector<QString>{u"BRAVO"_s, u"DELTA"_s, u"FOXTROT"_s, u"HOTEL"_s}));
    // Sorts once more, so that the menu's action has something to undo.
    clickHeader(1);
    Action("AcFileOrder")->trigger();
    EXPECT_EQ(Keys(), (std::vector<QString>{u"BRAVO"_s, u"DELTA"_s, u"FOXTROT"_s, u"HOTEL"_s}));
}

}  // namespace
}  // namespace skrivolt::test
