#pragma once

#include <QFont>
#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QShowEvent;
class QComboBox;
class QFrame;
class QItemSelection;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QToolButton;

#include "gxt/charset.h"
#include "ui/document/editordocument.h"
#include "ui/window/maincontrols.h"

namespace skrivolt {

class TDialogs;
class TFocusReturningDialogs;
struct TKeyNameCheck;
class TGXTFilterModel;
class TGXTListView;
class TGXTTableModel;
struct TRecoveredEdits;
class TReferenceModel;
class TTextField;
class TTextPreview;
class TDesktopHabits;
class TEntryStateCommands;
class TGameView;
class TRecentFiles;
class TZoomCommands;
struct TWindowSettings;

// What the main window starts from.
struct TStartOptions {
    // The settings file that remembers the data directory.
    QString settingsPath;
    // The command-line arguments after the program's name, as bytes.
    std::vector<std::string> arguments;
    // The per-user folder that keeps unsaved edits against a crash; empty
    // keeps none.
    QString recoveryFolder;
    // How long after a change the edits are kept there.
    int recoveryDelayMs = 3000;
    // Starts another instance of the program for "Neues Fenster"; false, with
    // the reason in `error`, when it could not. Empty: the program's own
    // executable, detached and without a shell.
    std::function<bool(QString* error)> startInstance = nullptr;
};

// The main window: the data directory, the ways to open a file, the list of
// keys and texts with its search field, the text of the selected key, the
// editing commands, and the ways to save. It owns one editor document and
// wires the commands to it; the document holds the file, its undo steps and
// its reference, and the list's models follow it. Qt's layouts place the
// controls; the list takes what the window gains.
class TFMain : public QMainWindow, private TMainControls {
    Q_OBJECT
  public:
    // Builds the form and runs FormCreate. `dialogs` must outlive the window.
    TFMain(TDialogs& dialogs, TStartOptions options, QWidget* parent = nullptr);
    ~TFMain() override;

    // The event handlers; the form's signals reach them through RunGuarded.
    void BtExitClick();
    void BtLoadClick();
    // Shows the loaded table in the list, the number of keys, and no selected row.
    void ShowLoadedTable();
    void FormCreate();
    void BtSaveClick();
    void BtSaveAsClick();
    // The selection changed: the text field and the key label follow it.
    void LvGXTSelectItem();
    // The text field changed: the selected row takes its text as an undo step.
    void EdTextChange();
    // Takes a key name still being typed in place into the table; texts reach
    // it at every keystroke.
    void CommitPendingEdits();
    void BtInfoClick();
    // Asks about unsaved edits (and may keep the window open), then remembers
    // the data directory.
    void FormClose(QCloseEvent& event);
    void CbLanguageChange();
    // Reads the whole file's texts with the table the user chose.
    void CbCharTableChange();
    // The window regained the focus: tells of a change another program made to
    // the loaded file, once per change, and offers to reload it.
    void CheckOutsideChange();

    // The zoom of the list and the text field in percent of the system's font size.
    int Zoom() const;

    // The editing commands of the menus.
    void AddKey();
    void RenameKey();
    void DeleteKeys();
    void SortKeys();
    void Replace();
    void Find();
    void Undo();
    void Redo();
    // Lists the findings of the game's rules and goes to the row chosen.
    void ShowFindings();

    // Opens `path` after asking about unsaved edits.
    void OpenFile(const QString& path);

    // CSV tables and PO files (tableexchange.cpp): the texts written out, or
    // read in as one undo step.
    void ExportClick();
    void ImportClick();

    // The reference file (reference.cpp).
    void LoadReferenceClick();
    void CloseReference();
    void TakeOverMissingKeys();
    // The next or previous row, in the list's order and wrapping, that is
    // untranslated or missing here.
    void NextOpenRow();
    void PreviousOpenRow();
    // The reference shown beside the file; null when none is open.
    const TGXTDocument* ReferenceDocument() const { return document_->Reference(); }

    // Whether the document differs from its file.
    bool HasUnsavedEdits() const { return document_->isModified(); }
    // The open file, its edits and its reference.
    const TEditorDocument& Document() const { return *document_; }
    // The controls and commands, as the window built them.
    const TMainControls& Controls() const { return *this; }
    // The table the file's texts are shown and typed with (the lobby's keys
    // of a game file aside).
    TCharTable CharTable() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildTopPanel();
    void BuildBottomPanel();
    void BuildSearch();
    void BuildActions();
    void BuildMenus();
    void BuildHabits();
    // Where the file dialogs start: the open file (its folder), else the data directory.
    QString DialogStartPath() const;
    QString DialogStartFolder() const;
    // After a dialog: the list takes the focus, unless the text field or the
    // search field had it.
    void ReturnFocusToList();
    // A click on a text in the list: the field edits it.
    void EditTextOfRow();
    // The layouts of the panels and of the client area.
    void LayOut();
    void SetTabOrder();
    void ConnectEvents();
    void ConnectEditing();
    // The size and place the window opens with, its columns and its zoom: as
    // remembered while that still fits a screen, else fitted to the screen.
    void RestoreWindowSettings(const TWindowSettings& settings);
    TWindowSettings CurrentWindowSettings() const;
    // The window follows its document: a new table, the caption, failures of the recovery.
    void FollowDocument();
    // Shows a failure of the file layer in the error box.
    void ShowFileError(const TFileResult& result);
    // Runs `handler` so that no exception reaches Qt.
    void Guard(void (TFMain::*handler)());
    void Guard(const std::function<void()>& handler);
    QAction* NewAction(const char* name, const QString& text, void (TFMain::*handler)());

    // Loads `path`; only when that worked it becomes the current file.
    bool LoadGXTFile(const std::string& path);
    // True when there are no unsaved edits, or the user let them be saved or dropped.
    bool ConfirmDiscardEdits();
    // "Speichern": the table over the current file, after asking when another
    // program has changed that file since it was loaded.
    bool SaveCurrentFile();
    // "Speichern unter...": a copy; false when cancelled or failed.
    bool SaveCopy();
    // The controls after a table became the document's; `referencePath` and
    // `referenceFailure` tell of the remembered reference that came with it.
    void ShowLoadedFile(const std::string& referencePath, const TFileResult& referenceFailure);
    // Offers the edits a crash left behind; true when one was restored.
    bool OfferRecovery();
    // Asks first when the file differs from the one the edits were made on.
    bool ConfirmRestoreOntoFile(const TRecoveredEdits& edits);
    bool RestoreRecovery(const TRecoveredEdits& edits);

    // The caption, the commands' states and the count, after any change.
    void UpdateCaption();
    void UpdateCommands();
    void UpdateCount();
    // The filter follows the search field.
    void ApplyFilter();
    // The row whose text the field shows and edits changed, or its data did.
    void ShowEditRow();
    // No row to edit: an empty key label and an empty, read-only field.
    void ClearEditRow();
    // Shows `key` below the list, in bold from the first key on.
    void ShowKeyName(const QString& key);
    // Selects and shows the model's `rows` (the first becomes current).
    void SelectRows(const std::vector<int>& rows);
    // SelectRows for the undo steps, which call it with the rows they changed.
    std::function<void(const std::vector<int>&)> RowSelector();
    // The model's rows that are selected in the list, top first.
    std::vector<int> SelectedTableRows() const;
    // The rows the filter shows, as rows of the model.
    std::vector<int> ShownTableRows() const;
    void RenameRequested(int row, const QString& name);
    void ApplyPendingRename();
    // Asks about a key of 8 characters; false when the user called it off.
    bool AcceptFullKey(const TKeyNameCheck& check, const QString& name);
    void ShowListMenu(const QPoint& at);

    // The game's rules (rules.cpp).
    void BuildFindingsStrip();
    // The findings anew, after any change of the table.
    void UpdateFindings();
    // Asks before saving to `path` a table with errors, and sorts it when the
    // user wants; false when the user called the save off.
    bool ConfirmSaveFindings(const std::string& path);
    void UpdatePreview();
    // Selects and shows the model's `row`, even where the filter hides it.
    void GoToRow(int row);

    // The reference file (reference.cpp).
    void BuildReference();
    void UpdateReferenceCommands();
    // Loads the file and the reference the command line names.
    void OpenStartFiles();
    // Opens `path` as the reference, remembered for the current file when
    // `remember`; a failure is shown as a load error and keeps what was open.
    bool OpenReference(const std::string& path, bool remember);
    // The window follows a reference opened or closed.
    void ReferenceChanged();
    // After ShowLoadedTable: the reference that came with the file (or why it
    // did not), or the one the command line names.
    void ShowReferenceOfLoadedFile(const std::string& referencePath,
                                   const TFileResult& referenceFailure);
    // The reference remembered for the file at `path` (native); empty when
    // there is none, or when the command line names one.
    std::string RememberedReferencePath(const std::string& path) const;
    void ApplyStateFilter();
    void UpdateProgress();
    void GoToOpenRow(int step);
    // A row that only the reference has was selected: its key, an empty field
    // whose first character adds the key.
    void ShowMissingRow(const QModelIndex& shown);
    void AddTypedKey();

    TReferenceModel* reference_;
    // The row of reference_ shown in the field while it is a key missing here.
    QPersistentModelIndex missingRow_;
    // The reference the command line names, opened in place of the remembered one.
    std::string startReference_;

    // The dialogs the window was given, with the focus returned after each.
    std::unique_ptr<TFocusReturningDialogs> focusReturn_;
    TDialogs& dialogs_;
    TStartOptions options_;
    std::unique_ptr<TEditorDocument> document_;
    TGXTTableModel* model_;
    TGXTFilterModel* filter_;
    // The row of the model that the text field shows and edits.
    QPersistentModelIndex editRow_;
    // A key name typed in place, waiting until its editor has closed.
    struct TPendingRename {
        QPersistentModelIndex row;
        QString name;
    };
    std::optional<TPendingRename> pendingRename_;
    // While a keystroke in the text field becomes an undo step.
    bool typing_ = false;
    // While the list is rebuilt, rows that leave the selection are not shown.
    bool rebuildingList_ = false;
    // The language CbLanguage showed before the user's latest choice; a
    // choice that is called off shows it again.
    int shownLanguage_ = -1;
    // While the user is told of an outside change, the focus coming back from
    // that box is no new occasion to look.
    bool checkingOutside_ = false;
    // The editor of long texts, the next row, going to a key, rows on the
    // clipboard, the file's order, another window.
    TDesktopHabits* habits_ = nullptr;
    // The translator's records of a row: on purpose, seen, a comment.
    TEntryStateCommands* states_ = nullptr;
    // The files opened last and their menu.
    TRecentFiles* recent_ = nullptr;
    // The zoom of the list and the text field.
    TZoomCommands* zoom_ = nullptr;
    // The game folder, its rules and the picture of the selected text.
    TGameView* gameView_ = nullptr;
};

}  // namespace skrivolt
