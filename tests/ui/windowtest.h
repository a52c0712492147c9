#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/faultyos.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/tempdir.h"
#include "tests/ui/fakedialogs.h"
#include "tests/ui/qtprinters.h"
#include "ui/widgets/textfield.h"
#include "ui/window/mainwindow.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace skrivolt {
class TGXTListView;
}

namespace skrivolt::test {

// The main window's controls.
using TControls = TMainControls;

// One row of the list as the user sees it; `->` reaches it as a list item's would.
class TShownRow {
  public:
    TShownRow(const TGXTListView& list, int row) : list_(list), row_(row) {}
    const TShownRow* operator->() const { return this; }
    QString text(int column) const;
    bool isSelected() const;

  private:
    const TGXTListView& list_;
    int row_;
};

inline const TControls& Ctl(const TFMain& window) {
    return window.Controls();
}

// What the window's error box showed, as the lines a user read.
class TErrorBoxLog {
  public:
    explicit TErrorBoxLog(const TFakeDialogs& dialogs) : dialogs_(dialogs) {}
    std::vector<std::string> Messages() const;

  private:
    const TFakeDialogs& dialogs_;
};

// What a user sees of the main window, for "nothing changed" checks.
struct TWindowView {
    std::string fileName;
    QString caption;
    bool saveEnabled = false;
    bool saveAsEnabled = false;
    bool countVisible = false;
    QString countText;
    std::vector<std::pair<QString, QString>> rows;

    bool operator==(const TWindowView&) const = default;
};

void PrintTo(const TWindowView& view, std::ostream* out);

// A main window over a fresh table, a scratch folder with its settings file,
// scripted dialogs and the log of its error box.
class WindowTest : public ::testing::Test {
  protected:
    WindowTest();
    ~WindowTest() override;

    // Creates and shows the window with these command-line arguments.
    TFMain& Start(std::vector<std::string> arguments = {});
    // Writes a file in the game's own form named `name` into the scratch
    // folder (its path in `loadedPath`, its bytes in `loadedBytes`) and starts the
    // window with it.
    std::string StartLoaded(const std::vector<std::string>& keys,
                            const std::vector<std::string>& texts,
                            const std::string& name = "e.gxt");
    // The window's command named `name`.
    QAction* Action(const char* name) const;
    // Presses `key` where the user's focus is, as a keyboard would.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    TFMain& Window() { return *window_; }
    const TFMain& Window() const { return *window_; }
    void Close() { window_->close(); }
    // Ends the window as a crash or a kill would: without closing it.
    void Crash() { window_.reset(); }

    // Writes a file in the game's own form into the scratch folder; its path.
    std::string WriteGxt(const std::string& name, const std::vector<std::string>& keys,
                         const std::vector<std::string>& texts);
    // A file that every load refuses (it ends inside its key table).
    std::string WriteBrokenGxt(const std::string& name);
    // The text of entry 1 of the file at `path`, as stored.
    static std::string FirstText(const std::string& path);
    void WriteSettings(const std::string& content);

    TWindowView View() const;
    // Row `index` of the list as shown (the filter applied).
    TShownRow Row(int index) const;
    int RowCount() const;
    bool NoRowSelected() const;
    // Clicks row `index` as a user would.
    void ClickRow(int index);
    // Chooses item `index` of the language list as a user would, by its first letter.
    void ChooseLanguage(int index);
    void LoadThroughDialog(const std::string& file);
    // Opens the key editor of row `index` with F2, replaces its text and confirms.
    void RenameKey(int index, const QString& name);
    // Clicks row `index` and types `typed` at the end of its text.
    void TypeIntoRow(int index, const QString& typed);
    // Opens the key editor of row `index` with F2 and confirms `name`.
    void RenameInPlace(int index, const QString& name);

    TempDir dir;
    // The file StartLoaded wrote, and its bytes then.
    std::string loadedPath;
    Bytes loadedBytes;
    std::string settingsPath;
    TFakeDialogs dialogs;
    TErrorBoxLog errors{dialogs};
    // Where the window keeps unsaved edits against a crash; empty keeps none.
    QString recoveryFolder;
    int recoveryDelayMs = 3000;
    // What "Neues Fenster" starts in place of the program.
    std::function<bool(QString*)> startInstance = [](QString* error) {
        *error = QStringLiteral("kein Programm im Test");
        return false;
    };

  private:
    std::unique_ptr<TFMain> window_;
};

// Types `text` into `widget` one character at a time, as a keyboard would,
// also characters that have no key of their own.
void TypeText(QWidget* widget, const QString& text);

// Lets queued work run, such as the commit of an in-place edit.
void ProcessEvents();

// The bytes a text (UTF-8) takes in the game's codes.
std::string Stored(const std::string& utf8);

}  // namespace skrivolt::test
