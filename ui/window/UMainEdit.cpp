// The main window's editing commands: the menus, the search field, adding,
// renaming, deleting and sorting keys, replacing, and undo.

#include <QAbstractItemDelegate>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUndoStack>
#include <algorithm>

#include "gxt/keynames.h"
#include "gxt/reader.h"
#include "gxt/rules.h"
#include "gxt/tableedits.h"
#include "ui/dialogs/dialogs.h"
#include "ui/document/bytestrings.h"
#include "ui/document/editcommands.h"
#include "ui/document/editmessages.h"
#include "ui/models/gxtfilter.h"
#include "ui/models/gxttablemodel.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/textfield.h"
#include "ui/window/UMain.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

// Converts UTF-16 text to whole code points. A character outside the basic plane takes two units
// in a QString but becomes one element here, so a name of one such character gives a string of
// length 1. The list is kept in a local so that both iterators come from the same container.
std::u32string Ucs4(const QString& text) {
    const QList<uint> units = text.toUcs4();
    return std::u32string(units.begin(), units.end());
}

}  // namespace

// Each action made here runs its handler through Guard. The lambda drops the checked flag that
// triggered carries, so handlers take no arguments. The window owns the action, and adding it to
// the window lets its shortcut work without a menu being open. The name must be Latin-1.
QAction* TFMain::NewAction(const char* name, const QString& text, void (TFMain::*handler)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, handler] { Guard(handler); });
    addAction(action);
    return action;
}

void TFMain::BuildActions() {
    AcLoad = NewAction("AcLoad", u"&Laden..."_s, &TFMain::BtLoadClick);
    AcLoad->setShortcut(QKeySequence::Open);
    AcSave = NewAction("AcSave", u"&Speichern"_s, &TFMain::BtSaveClick);
    AcSave->setShortcut(QKeySequence::Save);
    AcSaveAs = NewAction("AcSaveAs", u"Speichern &unter..."_s, &TFMain::BtSaveAsClick);
    AcSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    AcExport = NewAction("AcExport", u"&Exportieren..."_s, &TFMain::ExportClick);
    AcImport = NewAction("AcImport", u"&Importieren..."_s, &TFMain::ImportClick);
    AcExit = NewAction("AcExit", u"&Beenden"_s, &TFMain::BtExitClick);
    AcExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    AcUndo = NewAction("AcUndo", u"&Rückgängig"_s, &TFMain::Undo);
    AcUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    AcRedo = NewAction("AcRedo", u"&Wiederholen"_s, &TFMain::Redo);
    AcRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    AcFind = NewAction("AcFind", u"&Suchen"_s, &TFMain::Find);
    AcFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Built without NewAction because switching it runs no handler of its own: ConnectEditing ties
    // its toggled signal to ApplyFilter, which reads the checked state.
    AcRegularExpression = new QAction(u"Suche als &regulärer Ausdruck"_s, this);
    AcRegularExpression->setObjectName(u"AcRegularExpression"_s);
    AcRegularExpression->setIconText(u".*"_s);
    AcRegularExpression->setToolTip(u"Suche als regulärer Ausdruck"_s);
    AcRegularExpression->setCheckable(true);
    AcReplace = NewAction("AcReplace", u"&Ersetzen..."_s, &TFMain::Replace);
    AcReplace->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    AcAddKey = NewAction("AcAddKey", u"Schlüssel &hinzufügen..."_s, &TFMain::AddKey);
    AcAddKey->setShortcut(QKeySequence(Qt::Key_Insert));
    AcRenameKey = NewAction("AcRenameKey", u"Schlüssel &umbenennen"_s, &TFMain::RenameKey);
    AcRenameKey->setShortcut(QKeySequence(Qt::Key_F2));
    AcDeleteKeys = NewAction("AcDeleteKeys", u"Schlüssel &löschen"_s, &TFMain::DeleteKeys);
    AcDeleteKeys->setShortcut(QKeySequence(Qt::Key_Delete));
    // Entf deletes rows only in the list; elsewhere it is the field's own key.
    removeAction(AcDeleteKeys);
    // With this context the key fires only while the focus is in a widget that holds the action,
    // or in one of its children. The window's registration has to go as well, since every field is
    // a child of the window and would lose its own key to it.
    AcDeleteKeys->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    LvGXT->addAction(AcDeleteKeys);
    AcSortKeys = NewAction("AcSortKeys", u"Schlüssel s&ortieren"_s, &TFMain::SortKeys);
    AcInfo = NewAction("AcInfo", u"&Info..."_s, &TFMain::BtInfoClick);
}

// The menus take the action pointers as they stand at this moment, so BuildActions must have run
// first, and so must the code that creates the actions and the submenu not made there, such as
// AcNewWindow, MnRecent and AcLoadReference.
void TFMain::BuildMenus() {
    QMenu* file = MbMain->addMenu(u"&Datei"_s);
    file->setObjectName(u"MnFile"_s);
    file->addAction(AcNewWindow);
    file->addSeparator();
    file->addAction(AcLoad);
    file->addMenu(MnRecent);
    file->addActions({AcSave, AcSaveAs});
    file->addSeparator();
    file->addActions({AcExport, AcImport});
    file->addSeparator();
    file->addActions({AcLoadReference, AcCloseReference});
    file->addSeparator();
    file->addAction(AcExit);
    QMenu* edit = MbMain->addMenu(u"&Bearbeiten"_s);
    edit->setObjectName(u"MnEdit"_s);
    edit->addActions({AcUndo, AcRedo});
    edit->addSeparator();
    edit->addActions({AcFind, AcRegularExpression, AcReplace, AcGoToKey});
    edit->addSeparator();
    edit->addActions({AcLongText, AcNextRow, AcCopyRows, AcPasteRows});
    edit->addSeparator();
    edit->addActions({AcAddKey, AcRenameKey, AcDeleteKeys, AcSortKeys});
    edit->addSeparator();
    edit->addAction(AcFindings);
    edit->addSeparator();
    edit->addActions({AcNextOpenRow, AcPreviousOpenRow, AcTakeOverKeys});
    edit->addActions({AcSameOnPurpose, AcComment});
    QMenu* view = MbMain->addMenu(u"&Ansicht"_s);
    view->setObjectName(u"MnView"_s);
    view->addActions({AcZoomIn, AcZoomOut, AcZoomReset});
    view->addSeparator();
    view->addAction(AcFileOrder);
    QMenu* help = MbMain->addMenu(u"&Hilfe"_s);
    help->setObjectName(u"MnHelp"_s);
    help->addAction(AcInfo);
}

// Needs the document, the model, the list and the fields in place, since it connects to their
// signals.
void TFMain::ConnectEditing() {
    connect(EdSearch, &QLineEdit::textChanged, this, [this] { Guard(&TFMain::ApplyFilter); });
    connect(AcRegularExpression, &QAction::toggled, this, [this] { Guard(&TFMain::ApplyFilter); });
    connect(EdText, &TTextField::CharacterRefused, this,
            [this](const QString& message) { dialogs_.ShowWarning(this, message); });
    EdText->SetNearestQuestion(
        [this](const QString& question) { return dialogs_.AskYesNoDefaultYes(this, question); });
    // The index changes on a push, an undo and a redo alike, so the commands and their texts
    // follow each step without the callers refreshing them.
    connect(&document_->UndoStack(), &QUndoStack::indexChanged, this, &TFMain::UpdateCommands);
    // A step changed the row in the field, or took it away.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) {
                // Both ends of the changed range are inclusive: with rows 3 to 5 changed, a field
                // that shows row 5 is refreshed and one that shows row 6 is left alone.
                if (editRow_.isValid() && editRow_.row() >= first.row() &&
                    editRow_.row() <= last.row()) {
                    ShowEditRow();
                }
            });
    for (auto changed : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted}) {
        connect(model_, changed, this, [this] {
            // The field is cleared only when neither a table row nor a missing row is left to
            // show. While rebuildingList_ is set, both may be invalid for a moment without the
            // field being given up.
            if (!editRow_.isValid() && !missingRow_.isValid() && !rebuildingList_) {
                ClearEditRow();
            }
            UpdateCount();
        });
    }
    connect(model_, &TGXTTableModel::RenameRequested, this, &TFMain::RenameRequested);
    // The list has closed the editor by the time this runs: connected after its own slot.
    connect(LvGXT->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { Guard(&TFMain::ApplyPendingRename); });
    // Without this policy the list does not emit customContextMenuRequested, and ShowListMenu
    // would never run.
    LvGXT->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LvGXT, &QWidget::customContextMenuRequested, this, &TFMain::ShowListMenu);
}

// Derives the state of the commands afresh from the document, the selection and the undo stack, so
// it can be called at any time and in any order. Renaming and deleting need a selection, sorting
// at least two rows.
void TFMain::UpdateCommands() {
    const bool loaded = document_->IsLoaded();
    const bool rows = loaded && LvGXT->selectionModel()->hasSelection();
    AcSave->setEnabled(loaded);
    AcSaveAs->setEnabled(loaded);
    AcExport->setEnabled(loaded);
    AcImport->setEnabled(loaded);
    AcReplace->setEnabled(loaded);
    AcAddKey->setEnabled(loaded);
    AcRenameKey->setEnabled(rows);
    AcDeleteKeys->setEnabled(rows);
    AcSortKeys->setEnabled(loaded && model_->rowCount() > 1);
    UpdateReferenceCommands();
    AcUndo->setEnabled(document_->UndoStack().canUndo());
    AcRedo->setEnabled(document_->UndoStack().canRedo());
    const QString undo = document_->UndoStack().undoText();
    const QString redo = document_->UndoStack().redoText();
    // The step's own text is appended when it has one: after a rename the entry reads "Rückgängig:
    // Schlüssel umbenennen".
    AcUndo->setText(undo.isEmpty() ? u"&Rückgängig"_s : u"&Rückgängig: "_s + undo);
    AcRedo->setText(redo.isEmpty() ? u"&Wiederholen"_s : u"&Wiederholen: "_s + redo);
    UpdateHabitCommands();
}

// Handles key presses of the search field only. Returning true keeps the key from the field, while
// everything else goes on to the base class.
bool TFMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            // Clearing the field emits textChanged if it held text, and that runs ApplyFilter, so
            // the full list comes back without a call here.
            EdSearch->clear();
            return true;
        }
        // On to the rows found.
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            LvGXT->setFocus();
            // An existing selection is left as it is. Otherwise the current row is selected, or
            // the first one if there is none; with an empty list only the focus moves.
            if (!LvGXT->selectionModel()->hasSelection() && filter_->rowCount() > 0) {
                const QModelIndex current = LvGXT->currentIndex();
                const QModelIndex row = current.isValid() ? current : filter_->index(0, 0);
                LvGXT->selectionModel()->setCurrentIndex(
                    row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                LvGXT->scrollTo(row);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFMain::Find() {
    EdSearch->setFocus(Qt::ShortcutFocusReason);
    EdSearch->selectAll();
}

// Applies the search and then settles what it did to the row being edited. The two indexes are
// copied first and are persistent, so they still name the same rows after the filter has changed
// and the members may have been reset.
void TFMain::ApplyFilter() {
    // The list drops the selection of rows it hides before this sees them.
    const QPersistentModelIndex edited = editRow_;
    const QPersistentModelIndex missing = missingRow_;
    filter_->SetPattern(EdSearch->text(), AcRegularExpression->isChecked());
    UpdateCount();
    // The two indexes belong to different models: the edited row is a table index and goes through
    // FromTable, while the missing row is an index of the filter's source and goes through
    // mapFromSource. An invalid result means the filter hides the row.
    if ((edited.isValid() && !filter_->FromTable(edited).isValid()) ||
        (missing.isValid() && !filter_->mapFromSource(missing).isValid())) {
        // The row in the field went out of view: it is no longer edited there.
        LvGXT->clearSelection();
        ClearEditRow();
    }
    // The current row may now stand at a quite different height in the list, so it is brought back
    // to the middle.
    const QModelIndex current = LvGXT->currentIndex();
    if (current.isValid()) LvGXT->scrollTo(current, QAbstractItemView::PositionAtCenter);
    UpdateCommands();
}

// Takes table rows and selects those that the filter shows. Hidden rows are skipped, and the first
// shown one becomes current: for {4, 7} with row 4 hidden, row 7 is both selected and current. If
// none is shown, the selection stays as it was.
void TFMain::SelectRows(const std::vector<int>& rows) {
    if (rows.empty()) return;
    QItemSelection selection;
    QModelIndex first;
    for (int row : rows) {
        const QModelIndex shown = filter_->FromTable(model_->index(row, 0));
        if (!shown.isValid()) continue;
        if (!first.isValid()) first = shown;
        selection.select(shown, shown.siblingAtColumn(filter_->columnCount() - 1));
    }
    if (!first.isValid()) return;
    QItemSelectionModel* selected = LvGXT->selectionModel();
    // When selection and current row already match, the selection model is not touched and sends
    // no signals; the list still scrolls.
    if (selected->selection() != selection || LvGXT->currentIndex() != first) {
        // NoUpdate moves the current row without changing the selection, which the next call then
        // replaces in one go. Slots that run on the selection change thus find the new current row
        // already set.
        selected->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        selected->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    LvGXT->scrollTo(first);
}

// The returned function holds a plain pointer to this window, so it must not be called once the
// window is gone.
std::function<void(const std::vector<int>&)> TFMain::RowSelector() {
    return [this](const std::vector<int>& rows) { SelectRows(rows); };
}

// Returns table rows in ascending order, whatever order the list shows or reports them in. The
// result can be empty although rows are selected.
std::vector<int> TFMain::SelectedTableRows() const {
    std::vector<int> rows;
    for (int row : LvGXT->SelectedRows()) {
        // Keys only the reference has are not in the table.
        const QModelIndex entry = filter_->ToTable(filter_->index(row, 0));
        if (entry.isValid()) rows.push_back(entry.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows come in the order of the list, not sorted as in SelectedTableRows. Rows without a table
// entry are left out, so the result can be shorter than the list.
std::vector<int> TFMain::ShownTableRows() const {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(filter_->rowCount()));
    for (int row = 0; row < filter_->rowCount(); ++row) {
        const QModelIndex entry = filter_->ToTable(filter_->index(row, 0));
        if (entry.isValid()) rows.push_back(entry.row());
    }
    return rows;
}

// Asks only when the check reports that the name fills its field; otherwise the name passes
// without a dialog. On false the callers stop before they push anything.
bool TFMain::AcceptFullKey(const TKeyNameCheck& check, const QString& name) {
    return !check.FillsField || dialogs_.AskYesNo(this, FullKeyQuestion(name));
}

void TFMain::AddKey() {
    CommitPendingEdits();
    const TGXTFile& table = document_->Table();
    // Checked before the name is asked for, so nobody types a name that cannot be added.
    if (table.Count >= kMaxEntries) {
        dialogs_.ShowWarning(this, MessageFromUtf8(TooManyEntriesMessage()));
        return;
    }
    const std::optional<QString> name = dialogs_.AskKeyName(this);
    if (!name) return;
    const TKeyNameCheck check = CheckKeyName(Ucs4(*name), table);
    if (const QString refusal = KeyNameRefusal(check, *name); !refusal.isEmpty()) {
        dialogs_.ShowWarning(this, refusal);
        return;
    }
    if (!AcceptFullKey(check, *name)) return;
    TGXTDataEntry entry;
    entry.Key = TKeyName(check.Key);
    // GamePlace counts from 1 and table rows from 0: place 1 is row 0. The place is worked out
    // before the push, while the new entry is not yet in the table.
    const int row = GamePlace(table, check.Key) - 1;
    document_->UndoStack().push(
        new TInsertCommand(*document_, RowSelector(), row, std::move(entry)));
    // A new key stays in view even where the filter would hide it.
    filter_->KeepShown(model_->index(row, 0));
    // Must follow KeepShown, because SelectRows passes over rows that the filter hides.
    SelectRows({row});
    UpdateCount();
    EdText->setFocus();
}

// Works on the current row, not on the whole selection, and only opens the editor in the key
// column. The new name comes back through RenameRequested and is checked in ApplyPendingRename.
void TFMain::RenameKey() {
    const QModelIndex current = LvGXT->currentIndex();
    if (!current.isValid()) return;
    LvGXT->setFocus();
    LvGXT->edit(current.siblingAtColumn(0));
}

void TFMain::RenameRequested(int row, const QString& name) {
    // Settled once its editor has closed (see ConnectEditing), so that no
    // dialog opens while the editor still commits; failing that, soon after.
    pendingRename_ = TPendingRename{model_->index(row, 0), name};
    // This call and the closing of the editor both lead to ApplyPendingRename. Whichever comes
    // first takes the request, and the other finds none and returns.
    QMetaObject::invokeMethod(
        this, [this] { Guard(&TFMain::ApplyPendingRename); }, Qt::QueuedConnection);
}

void TFMain::ApplyPendingRename() {
    if (!pendingRename_) return;
    const TPendingRename pending = *pendingRename_;
    // Cleared before any dialog opens: a dialog runs its own event loop, in which the queued call
    // can arrive and would otherwise handle the same request again.
    pendingRename_.reset();
    // The row may have been removed since the request, which makes its index invalid. An unchanged
    // name ends here too, so it leaves no undo step.
    if (!pending.row.isValid() || pending.name == model_->Key(pending.row.row())) return;
    const int row = pending.row.row();
    const TGXTFile& table = document_->Table();
    // The gxt functions count entries from 1, so row 4 is passed as entry 5.
    const TKeyNameCheck check = CheckKeyName(Ucs4(pending.name), table, row + 1);
    if (const QString refusal = KeyNameRefusal(check, pending.name); !refusal.isEmpty()) {
        dialogs_.ShowWarning(this, refusal);
        return;
    }
    if (!AcceptFullKey(check, pending.name)) return;
    const TShowRows select = RowSelector();
    // Rename and move form one undo step. The macro opens only after the last early return, so
    // each beginMacro meets its endMacro.
    document_->UndoStack().beginMacro(u"Schlüssel umbenennen"_s);
    document_->UndoStack().push(new TRenameCommand(*document_, select, row, TKeyName(check.Key)));
    // Out of order the game does not find the key: moving it is the answer
    // nearly always wanted, so it is the default.
    if (!InGameOrder(table, row + 1) &&
        dialogs_.AskYesNoDefaultYes(this, MoveKeyQuestion(pending.name))) {
        // The new place also counts from 1, so place 3 is handed to the command as row 2.
        const int32_t place = GamePlace(table, check.Key, row + 1);
        document_->UndoStack().push(new TReorderCommand(*document_, select,
                                                        MovedEntry(table.Count, row + 1, place),
                                                        u"Schlüssel verschieben"_s, {place - 1}));
    }
    document_->UndoStack().endMacro();
}

// The rows are gathered after pending edits are committed, so they fit the table as it then is.
// All of them go into one command, and a single undo brings them back. A selection made up only of
// keys from the reference does nothing.
void TFMain::DeleteKeys() {
    CommitPendingEdits();
    std::vector<int> rows = SelectedTableRows();
    if (rows.empty()) return;
    document_->UndoStack().push(new TRemoveCommand(*document_, RowSelector(), std::move(rows)));
}

void TFMain::SortKeys() {
    CommitPendingEdits();
    std::vector<int32_t> entries = EntriesInGameOrder(document_->Table());
    // The list holds entry numbers in the order wanted. If they already ascend, as in 1, 2, 3,
    // nothing would move and no undo step is made; 2, 1, 3 goes on to the push.
    if (std::is_sorted(entries.begin(), entries.end())) return;
    document_->UndoStack().push(
        new TReorderCommand(*document_, {}, std::move(entries), u"Schlüssel sortieren"_s));
}

// The same planner serves the dialog and the final replacement, so both follow the same rules. It
// works out the rows anew on each call: those shown at that moment, or the whole table.
void TFMain::Replace() {
    CommitPendingEdits();
    const auto rowsFor = [this](const TReplaceRequest& request) {
        if (request.onlyShownRows) return ShownTableRows();
        std::vector<int> all(static_cast<std::size_t>(model_->rowCount()));
        // Without the restriction every table row counts, hidden or not: three rows give 0, 1, 2.
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        return all;
    };
    const TReplacePlanner planner = [this, rowsFor](const TReplaceRequest& request) {
        return PlanReplace(*document_, rowsFor(request), request);
    };
    const std::optional<TReplaceRequest> request =
        dialogs_.RunReplaceDialog(this, planner, filter_->IsFiltering(), EdSearch->text());
    if (!request) return;
    // Planned once more from the accepted request. A plan with an error is only reported, and the
    // document stays unchanged.
    TReplacePlan plan = planner(*request);
    if (!plan.error.isEmpty()) {
        dialogs_.ShowWarning(this, plan.error);
        return;
    }
    // Without this a search that finds nothing would leave an empty step on the undo stack.
    if (plan.changes.empty()) return;
    document_->UndoStack().push(new TReplaceCommand(*document_, {}, std::move(plan.changes)));
}

void TFMain::Undo() {
    // If committing pushes a step, that step is the newest and is the one undone.
    CommitPendingEdits();
    document_->UndoStack().undo();
}

void TFMain::Redo() {
    // A push discards the steps that could be redone. If committing pushes one, the redo below has
    // nothing left to do.
    CommitPendingEdits();
    document_->UndoStack().redo();
}

// The menu lives only for this call, as exec returns once it is closed. The actions belong
// elsewhere and outlast it.
void TFMain::ShowListMenu(const QPoint& at) {
    QMenu menu(this);
    menu.addActions({AcLongText, AcCopyRows, AcPasteRows});
    menu.addSeparator();
    menu.addActions({AcAddKey, AcRenameKey, AcDeleteKeys});
    menu.addSeparator();
    menu.addActions({AcSortKeys, AcReplace});
    if (reference_->HasReference()) menu.addAction(AcTakeOverKeys);
    menu.addSeparator();
    // Brings the state commands up to date before the menu opens, so that they fit the row it was
    // opened on.
    UpdateStateCommands();
    if (reference_->HasReference()) menu.addAction(AcSameOnPurpose);
    menu.addAction(AcComment);
    // The list reports the position relative to its viewport, so it is the viewport that maps it
    // to the screen.
    menu.exec(LvGXT->viewport()->mapToGlobal(at));
}

}  // namespace skrivolt
