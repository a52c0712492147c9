#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCloseEvent;
class QComboBox;
class QFrame;
class QItemSelection;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

#include "core/gxtdocument.h"
#include "gxt/charset.h"
#include "gxt/result.h"

namespace skrivolt {

class TDialogs;
class TGXTListView;
class TStoredTextValidator;

// What the main window starts from.
struct TStartOptions {
    // The settings file that remembers the data directory.
    QString settingsPath;
    // The command-line arguments after the program's name, as bytes.
    std::vector<std::string> arguments;
};

// The main window: the data directory, the ways to open a file, the list of
// keys and texts, the text of the selected key, and the ways to save. The
// window owns the loaded document; between a load and a save the list is the
// copy the user edits.
class TFMain : public QWidget {
    Q_OBJECT
  public:
    // Builds the form and runs FormCreate. `dialogs` must outlive the window.
    TFMain(TDialogs& dialogs, TStartOptions options, QWidget* parent = nullptr);
    ~TFMain() override;

    // The event handlers; the form's signals reach them through RunGuarded.
    void BtExitClick();
    void BtLoadClick();
    // Rebuilds the list from the table and shows the number of keys.
    void ShowGXTData();
    void FormCreate();
    void BtSaveClick();
    void BtSaveAsClick();
    // `row` gained (`selected`) or lost the selection.
    void LvGXTSelectItem(QTreeWidgetItem* row, bool selected);
    void EdTextChange();
    // Copies every row back into the table; key names keep their first 8 characters.
    void UpdateGXTArray();
    void BtInfoClick();
    // Asks about unsaved edits (and may keep the window open), then remembers
    // the data directory.
    void FormClose(QCloseEvent& event);
    void CbLanguageChange();
    // Reads the whole file's texts with the table the user chose.
    void CbCharTableChange();

    // Whether a text or key name in the list changed since the last load or "Speichern".
    bool HasUnsavedEdits() const { return document_->Modified; }
    // The loaded file; its table is brought up to date with the list at every save.
    const TGXTDocument& Document() const { return *document_; }
    // The table the file's texts are shown and typed with (the lobby's keys
    // of a game file aside).
    TCharTable CharTable() const { return charTable_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The controls; each carries its name as objectName, by which tests find it.
    QFrame* PaTop;
    QLineEdit* EdGTADir;
    QPushButton* BtLoad;
    QPushButton* BtSave;
    QPushButton* BtSaveAs;
    QPushButton* BtExit;
    QLabel* LbGTADirCaption;
    TGXTListView* LvGXT;
    QFrame* PaBottom;
    QLineEdit* EdText;
    QComboBox* CbLanguage;
    QLabel* LbItemsCount;
    QLabel* LbKeyName;
    QPushButton* BtInfo;
    QLabel* Label1;
    QLabel* Label2;
    QComboBox* CbCharTable;
    TStoredTextValidator* textValidator_;

    void BuildTopPanel();
    void BuildBottomPanel();
    void NameControls();
    void SetTabOrder();
    void ConnectEvents();
    void CentreOnScreen();
    // Shows a failure of the file layer in the error box.
    void ShowFileError(const TFileResult& result);
    // Runs `handler` so that no exception reaches Qt.
    void Guard(void (TFMain::*handler)());
    void Guard(const std::function<void()>& handler);

    // Loads `path`; only when that worked it becomes the current file.
    bool LoadGXTFile(const std::string& path);
    // True when there are no unsaved edits, or the user let them be saved or dropped.
    bool ConfirmDiscardEdits();
    // "Speichern": the list into the table, the table over the current file.
    bool SaveCurrentFile();
    void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    // The table for the text of `row`, by its key.
    TCharTable RowTable(const QTreeWidgetItem& row) const;
    // Shows the text of `row` again when its table is no longer the one it was
    // shown with; its bytes stay as they are.
    void ReshowRowText(QTreeWidgetItem& row);
    void OnRowChanged(QTreeWidgetItem* row, int column);

    TDialogs& dialogs_;
    TStartOptions options_;
    // The row that holds the selection, as the selection events have told it so far.
    QTreeWidgetItem* selectedRow_ = nullptr;
    // While ShowGXTData rebuilds the list, dropped rows leave the selection
    // without being shown in EdText and LbKeyName.
    bool rebuildingList_ = false;
    // The language CbLanguage showed before the user's latest choice; a
    // choice that is called off shows it again.
    int shownLanguage_ = -1;
    TCharTable charTable_ = TCharTable::Game;
    std::unique_ptr<TGXTDocument> document_;
};

// The program's main window.
extern TFMain* FMain;

}  // namespace skrivolt
