// Selecting rows, editing texts and key names, and saving.

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gxt/reader.h"
#include "tests/ui/windowtest.h"
#include "ui/document/bytestrings.h"
#include "ui/models/gxttablemodel.h"
#include "ui/widgets/gxtlistview.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// Works the editor window through its widgets, by clicking, typing and renaming, and then checks
// the rows, the document and the bytes on disk. Reload reads a saved file afresh with the reader,
// so what was written is judged apart from what the window shows. Dialogs take their answers from
// lists in `dialogs`, which have to be filled before the step that opens the dialog; warnings and
// the folders asked for collect there too, and reported errors in `errors`. Rows count from 0 in
// the list, but `Data` of a reloaded table counts from 1: row 2 is Data[3].
class EditTest : public WindowTest {
  protected:
    // Starts with a small file loaded; returns its path.
    std::string StartLoaded() {
        // The keys are in alphabetical order, so a save goes through without a question. The last
        // test shows a file whose keys are not.
        const std::string path =
            WriteGxt("e.gxt", {"FIRST", "SECOND", "THIRD"}, {"eins", "zwei", "drei"});
        Start({path});
        return path;
    }

    // The table a fresh load of `path` gives.
    static TGXTFile Reload(const std::string& path) {
        auto table = std::make_unique<TGXTFile>();
        TTextOrder order;
        // EXPECT and not ASSERT: ASSERT returns without a value, which a function with a result
        // does not allow. After a failed read the caller still gets a table.
        EXPECT_TRUE(ReadGXTFile(path, *table, order));
        return *table;
    }
};

TEST_F(EditTest, SelectingARowShowsItsTextAndKeyInBold) {
    // The comma makes sure the file is loaded and the window started before Window() is called.
    TFMain& window = *(StartLoaded(), &Window());
    ClickRow(1);
    EXPECT_EQ(Ctl(window).EdText->text(), u"zwei"_s);
    EXPECT_EQ(Ctl(window).LbKeyName->text(), u"SECOND"_s);
    EXPECT_TRUE(Ctl(window).LbKeyName->font().bold());
    ClickRow(2);
    EXPECT_EQ(Ctl(window).EdText->text(), u"drei"_s);
    EXPECT_EQ(Ctl(window).LbKeyName->text(), u"THIRD"_s);
    // Moving the selection copies no text from one row into another.
    const std::vector<std::pair<QString, QString>> rows = {
        {u"FIRST"_s, u"eins"_s}, {u"SECOND"_s, u"zwei"_s}, {u"THIRD"_s, u"drei"_s}};
    // Selecting a row sets the text field from code. If that counted as typing, a row would take
    // over another's text or the file would pass for edited.
    EXPECT_EQ(View().rows, rows);
    EXPECT_FALSE(window.HasUnsavedEdits());
}

TEST_F(EditTest, SelectingByKeyboardWalksTheRows) {
    StartLoaded();
    ClickRow(0);
    // The key goes to the list, not to the field, and moves the selection from row 0 to row 1.
    QTest::keyClick(Ctl(Window()).LvGXT, Qt::Key_Down);
    EXPECT_EQ(Ctl(Window()).EdText->text(), u"zwei"_s);
    EXPECT_EQ(Row(0)->text(1), u"eins"_s);
    EXPECT_EQ(Row(1)->text(1), u"zwei"_s);
}

TEST_F(EditTest, TypingChangesTheSelectedRowAtEveryKeystroke) {
    StartLoaded();
    ClickRow(1);
    TFMain& window = Window();
    Ctl(window).EdText->setFocus();
    // Puts the cursor behind the last letter without selecting anything, so that "x" makes "zweix"
    // and does not replace the text. Two backspaces then leave "zwe".
    Ctl(window).EdText->end(false);
    QTest::keyClick(Ctl(window).EdText, 'x');
    EXPECT_EQ(Row(1)->text(1), u"zweix"_s);
    QTest::keyClick(Ctl(window).EdText, Qt::Key_Backspace);
    QTest::keyClick(Ctl(window).EdText, Qt::Key_Backspace);
    EXPECT_EQ(Row(1)->text(1), u"zwe"_s);
    EXPECT_EQ(Row(0)->text(1), u"eins"_s);
    EXPECT_EQ(Row(2)->text(1), u"drei"_s);
    EXPECT_TRUE(window.HasUnsavedEdits());
}

TEST_F(EditTest, TypingWithoutASelectedRowChangesNoRow) {
    TFMain& window = Start();
    QTest::keyClicks(Ctl(window).EdText, u"vor dem Laden"_s);
    EXPECT_EQ(RowCount(), 0);

    // Text typed before the load must not end up in a row of the new file. A load selects no row,
    // so typing after it has no target either.
    LoadThroughDialog(WriteGxt("e.gxt", {"A", "B"}, {"alpha", "beta"}));
    Ctl(window).EdText->setFocus();
    QTest::keyClicks(Ctl(window).EdText, u" nach dem Laden"_s);
    EXPECT_EQ(Row(0)->text(1), u"alpha"_s);
    EXPECT_EQ(Row(1)->text(1), u"beta"_s);
    EXPECT_FALSE(window.HasUnsavedEdits());
}

// Typing into a field that no row takes would be lost without a word.
TEST_F(EditTest, DeselectingTheRowEmptiesAndLocksTheField) {
    StartLoaded();
    ClickRow(0);
    // Qt clears only the selection here and keeps the current index. The field therefore has to
    // follow the selection; by the current index it would stay open for row 0.
    Ctl(Window()).LvGXT->clearSelection();
    EXPECT_EQ(Ctl(Window()).EdText->text(), QString());
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), QString());
    QTest::keyClicks(Ctl(Window()).EdText, u"!"_s);
    EXPECT_EQ(Ctl(Window()).EdText->text(), QString());
    EXPECT_EQ(Row(0)->text(1), u"eins"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());
}

// A name longer than 8 characters is refused, never cut silently.
TEST_F(EditTest, KeyRenamedInPlaceToTwelveCharactersIsRefused) {
    const std::string path = StartLoaded();
    const Bytes original = ReadBytes(path);
    RenameKey(1, u"ABCDEFGHIJKL"_s);
    EXPECT_EQ(dialogs.warnings,
              std::vector<QString>{u"„ABCDEFGHIJKL“ hat 12 Zeichen: Ein Schlüssel hat höchstens "
                                   u"8 Zeichen, und gekürzt wird nicht."_s});
    EXPECT_EQ(Row(1)->text(0), u"SECOND"_s);
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"SECOND"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());

    // The refused name must leave nothing behind that a save could write, so the file keeps its
    // bytes.
    QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton);
    EXPECT_EQ(ReadBytes(path), original);
}

TEST_F(EditTest, KeyRenamedInPlaceIsSavedAndShownInTheKeyLabel) {
    const std::string path = StartLoaded();
    // "TO" still sorts behind "SECOND", so the keys stay in order and the save asks nothing.
    RenameKey(2, u"TO"_s);
    EXPECT_EQ(Row(2)->text(0), u"TO"_s);
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), u"TO"_s);
    EXPECT_TRUE(Window().HasUnsavedEdits());
    QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton);
    const TGXTFile saved = Reload(path);
    EXPECT_EQ(saved.Data[3].Key.str(), "TO");
    EXPECT_EQ(saved.Data[3].Text, "drei");
    EXPECT_TRUE(dialogs.warnings.empty());
}

// A load leaves no stale key or text behind, whose typing would be lost.
TEST_F(EditTest, LoadingAnotherFileEmptiesTheKeyLabelAndTheTextField) {
    StartLoaded();
    // The rename leaves an unsaved edit, so the load asks what to do with it. The answer is put in
    // the list before the load starts.
    RenameKey(1, u"NEU"_s);
    ASSERT_EQ(Ctl(Window()).LbKeyName->text(), u"NEU"_s);
    const std::string other = WriteGxt("other.gxt", {"OTHER"}, {"anders"});
    dialogs.saveQuestionAnswers.push_back(TSaveAnswer::Discard);
    LoadThroughDialog(other);

    // Makes sure the other file really is the open one; the checks below would otherwise judge the
    // old one.
    ASSERT_EQ(Window().Document().FileName(), other);
    EXPECT_EQ(Ctl(Window()).LbKeyName->text(), QString());
    EXPECT_EQ(Ctl(Window()).EdText->text(), QString());
    EXPECT_TRUE(Ctl(Window()).EdText->isReadOnly());
    EXPECT_TRUE(NoRowSelected());
}

// A click on the text edits the text instead (see the habits' tests).
TEST_F(EditTest, ClickOnTheSelectedRowsKeyEditsTheKey) {
    StartLoaded();
    ClickRow(0);
    TGXTListView* list = Ctl(Window()).LvGXT;
    // visualRect gives coordinates of the viewport, so the click has to go to the viewport and not
    // to the list itself.
    const QRect keyCell = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, keyCell.center());
    // The edit starts once a double click can no longer come.
    QLineEdit* editor = nullptr;
    // The field below the list is a QLineEdit as well, so the cast alone would accept it. Only
    // another line edit with the focus is the editor of the cell.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor != nullptr && editor != Ctl(Window()).EdText;
    }));
    EXPECT_EQ(editor->text(), u"FIRST"_s);
    editor->selectAll();
    QTest::keyClicks(editor, u"NEU"_s);
    QTest::keyClick(editor, Qt::Key_Enter);
    // Qt's item delegates queue the commit after Enter instead of doing it at once. The events
    // have to run before the row is read.
    ProcessEvents();
    EXPECT_EQ(Row(0)->text(0), u"NEU"_s);
    EXPECT_EQ(Row(0)->text(1), u"eins"_s);
}

TEST_F(EditTest, CancelledKeyEditKeepsTheName) {
    StartLoaded();
    ClickRow(2);
    // F2 opens the editor at once, unlike the click, so no waiting is needed.
    QTest::keyClick(Ctl(Window()).LvGXT, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"XYZ"_s);
    QTest::keyClick(editor, Qt::Key_Escape);
    ProcessEvents();
    EXPECT_EQ(Row(2)->text(0), u"THIRD"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());
}

TEST_F(EditTest, SpeichernWritesTheListOverTheCurrentFile) {
    const std::string path = StartLoaded();
    // Taken before the typing, so that the caption after the save can be compared with one that
    // has no star.
    const TWindowView before = View();
    TypeIntoRow(0, u" plus"_s);
    QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton);

    EXPECT_EQ(Reload(path).Data[1].Text, "eins plus");
    EXPECT_EQ(Window().windowTitle(), before.caption);
    EXPECT_TRUE(Ctl(Window()).BtSave->isEnabled());
    EXPECT_FALSE(Window().HasUnsavedEdits());
    EXPECT_TRUE(errors.Messages().empty());
    // A plain save goes to the open file and asks for no path.
    EXPECT_TRUE(dialogs.saveDirs.empty());
}

TEST_F(EditTest, CharactersTheGameCannotDrawAreRefusedNotSavedAsOthers) {
    const std::string path = StartLoaded();
    // The euro sign, the omega and the emoji are dropped with one warning each, even though the
    // emoji takes two UTF-16 units. The four spaces and the "ä" stay, and the "ä" is stored as
    // byte 0x9A.
    TypeIntoRow(0, u" \u20AC \u03A9 \U0001F600 \u00E4"_s);
    EXPECT_EQ(dialogs.warnings.size(), 3u);
    EXPECT_EQ(Row(0)->text(1), u"eins    ä"_s);
    QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton);
    EXPECT_EQ(Reload(path).Data[1].Text, "eins    \x9A");
}

TEST_F(EditTest, CancelledSpeichernUnterChangesNothing) {
    const std::string path = StartLoaded();
    const Bytes original = ReadBytes(path);
    TypeIntoRow(0, u"!"_s);
    // A data directory different from the file's folder, so that the check of the start path can
    // tell the two apart.
    Ctl(Window()).EdGTADir->setText(u"/ziel"_s);
    dialogs.saveAnswers.push_back(kCancelled);
    QTest::mouseClick(Ctl(Window()).BtSaveAs, Qt::LeftButton);

    // The dialog starts at the open file, not in the data directory.
    EXPECT_EQ(dialogs.saveDirs, std::vector<QString>{PathFromNative(path)});
    EXPECT_EQ(ReadBytes(path), original);
    // Not even a half-written or temporary file may be left in the folder.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"e.gxt"}));
}

TEST_F(EditTest, SpeichernUnterWritesACopyAndSpeichernStillTheLoadedFile) {
    const std::string path = StartLoaded();
    const QString caption = Window().windowTitle();
    TypeIntoRow(1, u" A"_s);
    const std::string copy = dir.File("kopie.gxt");
    dialogs.saveAnswers.push_back(PathFromNative(copy));
    QTest::mouseClick(Ctl(Window()).BtSaveAs, Qt::LeftButton);
    // The copy holds the edit while the loaded file keeps "zwei". Saving a copy does not change
    // which file is open.
    EXPECT_EQ(Reload(copy).Data[2].Text, "zwei A");
    EXPECT_EQ(Reload(path).Data[2].Text, "zwei");
    EXPECT_EQ(Window().Document().FileName(), path);
    // The edits are still unsaved, which the caption's star says.
    EXPECT_EQ(Window().windowTitle(), caption + u"*"_s);
    EXPECT_TRUE(Window().HasUnsavedEdits());

    // Added to "zwei A", which gives "zwei AB". The save goes to the loaded file, and the copy
    // stays as it was.
    TypeIntoRow(1, u"B"_s);
    QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton);
    EXPECT_EQ(Reload(path).Data[2].Text, "zwei AB");
    EXPECT_EQ(Reload(copy).Data[2].Text, "zwei A");
    EXPECT_EQ(Window().windowTitle(), caption);
}

TEST_F(EditTest, FailedSpeichernIsReportedAndKeepsTheEdits) {
    const std::string path = StartLoaded();
    const Bytes original = ReadBytes(path);
    TypeIntoRow(0, u"?"_s);
    {
        // Lives in a block of its own, so it is gone before the file is read back below.
        FaultyOs os;
        os.Fail(OsCall::Write, 1, test::kDiskFull);
        QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton);
    }
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"Fehler: Zu wenig Speicherplatz"});
    // A failed write must not damage the old file, which is the only saved state while the edits
    // are still open.
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_TRUE(Window().HasUnsavedEdits());
}

// Every byte a text may hold, German letters in the game's codes, a "!" in the
// high byte, texts in an order of their own and a text beyond QLineEdit's
// default limit: selecting every row and saving gives back the same bytes.
TEST_F(EditTest, LoadSelectEveryRowSaveGivesTheFileBackByteForByte) {
    std::vector<std::string> keys = {"ALLBYTES", "GERMAN", "HIGH", "LONG", "EMPTY", "KEY8CHAR"};
    std::string allBytes;
    // Starts at 1, because a zero unit ends a text in the file.
    for (int b = 1; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
    const std::string german = Stored("ÄÖÜßäöü und ÀÁÑñ¿¡");
    // 40000 letters and "Ende" make 40004 characters, more than the 32767 a QLineEdit takes by
    // default. The different ending shows whether the tail survives.
    std::string longText(40000, 'x');
    longText += "Ende";
    // The last list is the order in which the texts are stored. It ends with 2, so the text "x"
    // stands at the very end of the file.
    Bytes file = SimpleGxt(keys, {allBytes, german, "x", longText, "", "acht"}, {3, 0, 5, 4, 1, 2});
    // "x!" stored as one unit: "x" below, "!" in the high byte.
    const std::size_t highUnit = file.size() - 4;
    ASSERT_EQ(file[highUnit], 'x');
    file[highUnit + 1] = '!';
    const std::string path = dir.File("e.gxt");
    WriteBytes(path, file);

    TFMain& window = Start({path});
    ASSERT_EQ(RowCount(), 6);
    EXPECT_EQ(Row(2)->text(1), u"x!"_s);
    // The list shows the start of a long text; the field holds all of it.
    EXPECT_EQ(Row(3)->text(1), QString(TGXTTableModel::kShownCharacters, u'x') + u'…');
    const QAbstractItemModel& shown = *Ctl(window).LvGXT->model();
    for (int i = 0; i < 6; ++i) {
        ClickRow(i);
        // EditRole gives the whole text, where the list shows a long one cut off with "…".
        ASSERT_EQ(Ctl(window).EdText->text(), shown.index(i, 1).data(Qt::EditRole).toString())
            << "row " << i;
    }
    // Row 5, "acht", is still selected after the loop. Going back to the long text checks that the
    // field takes all of it again after a short one.
    EXPECT_EQ(Ctl(window).EdText->text().size(), 4);
    ClickRow(3);
    EXPECT_EQ(Ctl(window).EdText->text().size(), 40004);
    // Its keys are out of the game's order: saved as they are when asked.
    dialogs.errorSaveAnswers.push_back(TErrorSaveAnswer::SaveAsIs);
    QTest::mouseClick(Ctl(window).BtSave, Qt::LeftButton);
    EXPECT_TRUE(errors.Messages().empty());
    // Covers the order of the texts and the "!" in the high byte too, which a rebuilt file could
    // easily lose.
    EXPECT_EQ(ReadBytes(path), file);
}

}  // namespace
}  // namespace skrivolt::test
