/*
 * Drives a real main window the way a user would and reads back what it shows. A test writes its
 * files into the scratch folder, queues the answers for the scripted dialogs and calls Start,
 * without which there is no window for the other helpers to use. Clicks and keys then go to the
 * actual controls, so the window's own handlers run, and a snapshot of the visible state can be
 * compared before and after. Committing an in-place edit is queued work, so the rename helpers let
 * the event loop run before they return.
 */
#include "tests/ui/windowtest.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "core/gxtdata.h"
#include "gxt/charset.h"
#include "gxt/reader.h"
#include "ui/document/bytestrings.h"
#include "ui/widgets/gxtlistview.h"

namespace skrivolt::test {

// Gives only the number of rows, so two views that differ just in a row's text print alike
// although they compare unequal.
void PrintTo(const TWindowView& view, std::ostream* out) {
    *out << "{file " << view.fileName << ", caption " << view.caption.toStdString() << ", save "
         << view.saveEnabled << view.saveAsEnabled << ", count " << view.countVisible << " "
         << view.countText.toStdString() << ", " << view.rows.size() << " rows}";
}

QString TShownRow::text(int column) const {
    return list_.model()->index(row_, column).data().toString();
}

bool TShownRow::isSelected() const {
    // True only when every column of the row is selected. The empty index stands for the top level
    // of the model.
    return list_.selectionModel()->isRowSelected(row_, {});
}

// Built afresh on each call from all boxes shown so far in the test, oldest first.
std::vector<std::string> TErrorBoxLog::Messages() const {
    std::vector<std::string> messages;
    for (const QString& box : dialogs_.errorBoxes) messages.push_back(Utf8FromMessage(box));
    return messages;
}

// Only names the settings file and creates nothing. The folder is declared before this path, so it
// exists by the time the name is taken.
WindowTest::WindowTest() : settingsPath(dir.File("skrivolt.ini")) {}

// The window is the last member and so goes first, while the dialogs it refers to and the scratch
// folder still exist.
WindowTest::~WindowTest() = default;

// The recovery and instance settings are read here, so a test has to change them before this call.
// On a second start the new window is built before the old one is destroyed.
TFMain& WindowTest::Start(std::vector<std::string> arguments) {
    window_ = std::make_unique<TFMain>(
        dialogs, TStartOptions{PathFromNative(settingsPath), std::move(arguments), recoveryFolder,
                               recoveryDelayMs, startInstance});
    window_->show();
    // Clicks and focus need a window that is really on screen. A timeout is recorded as a failure
    // but does not stop the test.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    return *window_;
}

std::string WindowTest::StartLoaded(const std::vector<std::string>& keys,
                                    const std::vector<std::string>& texts,
                                    const std::string& name) {
    loadedPath = WriteGxt(name, keys, texts);
    // Read before the window starts, so these are the bytes as written, whatever the window does
    // to the file later.
    loadedBytes = ReadBytes(loadedPath);
    Start({loadedPath});
    return loadedPath;
}

QAction* WindowTest::Action(const char* name) const {
    auto* action = Window().findChild<QAction*>(QString::fromLatin1(name));
    // Does not stop the test, so a wrong name also hands a null pointer to the caller.
    EXPECT_NE(action, nullptr) << name;
    return action;
}

void WindowTest::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    // With no widget in focus the key goes to the window itself.
    QTest::keyClick(target ? target : window_.get(), key, modifiers);
}

std::string WindowTest::WriteGxt(const std::string& name, const std::vector<std::string>& keys,
                                 const std::vector<std::string>& texts) {
    const std::string file = dir.File(name);
    WriteBytes(file, SimpleGxt(keys, texts));
    return file;
}

std::string WindowTest::WriteBrokenGxt(const std::string& name) {
    Bytes bytes = SimpleGxt({"GOOD", "BAD"}, {"one", "two"});
    // The file is sound up to here, so the cut is its only defect. With two keys, 20 bytes end
    // before the key table does.
    bytes.resize(20);
    const std::string file = dir.File(name);
    WriteBytes(file, bytes);
    return file;
}

// Must run before Start, because the window reads its settings while it is being built. The
// unnamed stream closes at the end of the statement, so the content is on disk when this returns.
void WindowTest::WriteSettings(const std::string& content) {
    std::ofstream(settingsPath, std::ios::binary) << content;
}

TWindowView WindowTest::View() const {
    TWindowView view{window_->Document().FileName(),
                     window_->windowTitle(),
                     Ctl(*window_).BtSave->isEnabled(),
                     Ctl(*window_).BtSaveAs->isEnabled(),
                     !Ctl(*window_).LbItemsCount->isHidden(),
                     Ctl(*window_).LbItemsCount->text(),
                     {}};
    for (int i = 0; i < RowCount(); ++i) view.rows.emplace_back(Row(i)->text(0), Row(i)->text(1));
    return view;
}

// Holds a position, not an entry: after a change of the filter or the order the same object
// describes whichever row stands there. It must not outlive the window.
TShownRow WindowTest::Row(int index) const {
    return TShownRow(*Ctl(*window_).LvGXT, index);
}

int WindowTest::RowCount() const {
    return Ctl(*window_).LvGXT->model()->rowCount();
}

// Entry 1 is the first one. The text is copied before the table is freed on return.
std::string WindowTest::FirstText(const std::string& path) {
    auto table = std::make_unique<TGXTFile>();
    TTextOrder order;
    EXPECT_TRUE(ReadGXTFile(path, *table, order));
    return std::string(table->Data[1].Text.str());
}

bool WindowTest::NoRowSelected() const {
    return !Ctl(*window_).LvGXT->selectionModel()->hasSelection();
}

void WindowTest::RenameKey(int index, const QString& name) {
    ClickRow(index);
    TGXTListView* list = Ctl(Window()).LvGXT;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Ends only this helper. The calling test goes on with the key unchanged.
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    ProcessEvents();
}

void WindowTest::ClickRow(int index) {
    TGXTListView* list = Ctl(*window_).LvGXT;
    const QModelIndex row = list->model()->index(index, 0);
    // A row scrolled out of sight has no place on screen to click, so it is brought into view
    // before its rectangle is taken.
    list->scrollTo(row);
    const QPoint centre = list->visualRect(row).center();
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list around it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
}

void WindowTest::ChooseLanguage(int index) {
    // First letters of the list's items in their order, so index must be 0 to 4. They all differ,
    // which lets a single key pick an item.
    static const char letters[] = {'E', 'D', 'F', 'S', 'I'};
    QComboBox* languages = Ctl(*window_).CbLanguage;
    languages->setFocus();
    // An empty search starts the next one afresh, so that a letter typed soon
    // after another does not extend the search instead.
    languages->view()->keyboardSearch(QString());
    // Listens for the signal that stands for a user's choice. Setting the index from code does not
    // send it, so a window that puts the list back adds nothing to the count.
    const QSignalSpy chosen(languages, &QComboBox::activated);
    QTest::keyClick(languages, letters[index]);
    // Chosen; what the list shows afterwards is up to the window.
    ASSERT_EQ(chosen.count(), 1);
    ASSERT_EQ(chosen.at(0).at(0).toInt(), index);
}

void WindowTest::LoadThroughDialog(const std::string& file) {
    // Queued before the click, since the dialog is asked for its answer while the click is
    // handled.
    dialogs.openAnswers.push_back(PathFromNative(file));
    QTest::mouseClick(Ctl(*window_).BtLoad, Qt::LeftButton);
}

void WindowTest::TypeIntoRow(int index, const QString& typed) {
    // A click on the key of a row that is selected already would start editing the key.
    if (!Row(index)->isSelected()) ClickRow(index);
    Ctl(*window_).EdText->setFocus();
    // Puts the cursor at the end without selecting, so typing adds to the text instead of
    // replacing it.
    Ctl(*window_).EdText->end(false);
    TypeText(Ctl(*window_).EdText, typed);
}

// Types through TypeText, so unlike RenameKey it also takes names with characters that have no
// key.
void WindowTest::RenameInPlace(int index, const QString& name) {
    ClickRow(index);
    Ctl(*window_).LvGXT->setFocus();
    QTest::keyClick(Ctl(*window_).LvGXT, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    TypeText(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    ProcessEvents();
}

void TypeText(QWidget* widget, const QString& text) {
    // Goes by whole code points, so a character that takes two UTF-16 units arrives as one key
    // event and not as two halves.
    for (char32_t ch : text.toUcs4()) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&ch, 1),
                            Qt::NoModifier);
    }
}

void ProcessEvents() {
    QCoreApplication::processEvents();
}

std::string Stored(const std::string& utf8) {
    std::optional<std::string> stored = Utf8ToStored(utf8, TCharTable::Game);
    // Throws, so that a test with an impossible text fails at once instead of comparing against
    // something else.
    if (!stored) throw std::invalid_argument("the game cannot hold " + utf8);
    return *stored;
}

}  // namespace skrivolt::test
