#include "tests/ui/windowtest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <fstream>

#include "core/gxtdata.h"
#include "gxt/charcodes.h"
#include "ui/bytestrings.h"
#include "ui/gxtlistview.h"

namespace skrivolt::test {

void PrintTo(const TWindowView& view, std::ostream* out) {
    *out << "{file " << view.fileName << ", caption " << view.caption.toStdString() << ", save "
         << view.saveEnabled << view.saveAsEnabled << ", count " << view.countVisible << " "
         << view.countText.toStdString() << ", " << view.rows.size() << " rows}";
}

WindowTest::WindowTest() : settingsPath(dir.File("skrivolt.ini")) {
    GXTFile = TGXTFile{};
    GXTFileName.clear();
    TextOrder = TTextOrder{};
}

WindowTest::~WindowTest() = default;

TFMain& WindowTest::Start(std::vector<std::string> arguments) {
    window_ = std::make_unique<TFMain>(
        dialogs, TStartOptions{PathFromNative(settingsPath), std::move(arguments)});
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    return *window_;
}

std::string WindowTest::WriteGxt(const std::string& name, const std::vector<std::string>& keys,
                                 const std::vector<std::string>& texts) {
    const std::string path = dir.File(name);
    WriteBytes(path, SimpleGxt(keys, texts));
    return path;
}

std::string WindowTest::WriteBrokenGxt(const std::string& name) {
    Bytes bytes = SimpleGxt({"GOOD", "BAD"}, {"one", "two"});
    bytes.resize(20);
    const std::string path = dir.File(name);
    WriteBytes(path, bytes);
    return path;
}

void WindowTest::WriteSettings(const std::string& content) {
    std::ofstream(settingsPath, std::ios::binary) << content;
}

TWindowView WindowTest::View() const {
    TWindowView view{GXTFileName,
                     window_->windowTitle(),
                     window_->BtSave->isEnabled(),
                     window_->BtSaveAs->isEnabled(),
                     !window_->LbItemsCount->isHidden(),
                     window_->LbItemsCount->text(),
                     {}};
    for (int i = 0; i < window_->LvGXT->topLevelItemCount(); ++i) {
        view.rows.emplace_back(Row(i)->text(0), Row(i)->text(1));
    }
    return view;
}

QTreeWidgetItem* WindowTest::Row(int index) const {
    return window_->LvGXT->topLevelItem(index);
}

void WindowTest::ClickRow(int index) {
    TGXTListView* list = window_->LvGXT;
    list->scrollToItem(Row(index));
    const QPoint centre = list->visualItemRect(Row(index)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
}

void WindowTest::ChooseLanguage(int index) {
    static const char letters[] = {'E', 'D', 'F', 'S', 'I'};
    QComboBox* languages = window_->CbLanguage;
    languages->setFocus();
    // An empty search starts the next one afresh, so that a letter typed soon
    // after another does not extend the search instead.
    languages->view()->keyboardSearch(QString());
    const QSignalSpy chosen(languages, &QComboBox::activated);
    QTest::keyClick(languages, letters[index]);
    // Chosen; what the list shows afterwards is up to the window.
    ASSERT_EQ(chosen.count(), 1);
    ASSERT_EQ(chosen.at(0).at(0).toInt(), index);
}

void WindowTest::LoadThroughDialog(const std::string& path) {
    dialogs.openAnswers.push_back(PathFromNative(path));
    QTest::mouseClick(window_->BtLoad, Qt::LeftButton);
}

void WindowTest::TypeIntoRow(int index, const QString& typed) {
    // A click on the row that is selected already would start editing its key.
    if (!Row(index)->isSelected()) ClickRow(index);
    window_->EdText->setFocus();
    window_->EdText->end(false);
    TypeText(window_->EdText, typed);
}

void TypeText(QWidget* widget, const QString& text) {
    for (char32_t ch : text.toUcs4()) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&ch, 1),
                            Qt::NoModifier);
    }
}

void ProcessEvents() {
    QCoreApplication::processEvents();
}

std::string Stored(const std::string& cp1252) {
    std::string stored;
    for (char ch : cp1252) stored.push_back(static_cast<char>(AnsiToGTA(static_cast<uint8_t>(ch))));
    return stored;
}

}  // namespace skrivolt::test
