// The main window's commands: made, put in the menus and the list's context
// menu, and enabled as the document and the selection allow.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "ui/models/gxtfilter.h"
#include "ui/models/gxttablemodel.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/textfield.h"
#include "ui/window/desktophabits.h"
#include "ui/window/entrystates.h"
#include "ui/window/mainwindow.h"
#include "ui/window/recentfiles.h"
#include "ui/window/zoomcommands.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

// The window is parent of the action and also holds it, so a shortcut works before the action is
// in any menu and even if it never gets there. The handler is not connected directly but run
// through Guard, like the window's other commands. The name must be Latin-1.
QAction* TFMain::NewAction(const char* name, const QString& text, void (TFMain::*handler)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, handler] { Guard(handler); });
    addAction(action);
    return action;
}

// Must run before BuildMenus and UpdateCommands, which use these pointers unchecked, and after
// LvGXT exists, since the delete action is attached to it.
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
    // Qt shows the first shortcut of the list in the menu, here Ctrl+Y; the second works just the
    // same.
    AcRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    AcFind = NewAction("AcFind", u"&Suchen"_s, &TFMain::Find);
    AcFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Made without NewAction because it is a switch: it has no handler to run, only a checked
    // state to be read. The icon text is the short form a tool button shows in place of the menu
    // text.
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
    // With this context the key counts while the list or a child of it has the focus. The action
    // had to leave the window first, because the window's children include every text field.
    AcDeleteKeys->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    LvGXT->addAction(AcDeleteKeys);
    AcSortKeys = NewAction("AcSortKeys", u"Schlüssel s&ortieren"_s, &TFMain::SortKeys);
    AcInfo = NewAction("AcInfo", u"&Info..."_s, &TFMain::BtInfoClick);
}

// The menus hold the same action objects as the list's context menu, so enabling or renaming an
// action once shows in both places. The helpers habits_, recent_, states_ and zoom_ must exist by
// now, and so must the reference and findings actions, which BuildActions does not make.
void TFMain::BuildMenus() {
    QMenu* file = MbMain->addMenu(u"&Datei"_s);
    file->setObjectName(u"MnFile"_s);
    file->addAction(habits_->NewWindow());
    file->addSeparator();
    file->addAction(AcLoad);
    file->addMenu(recent_->Menu());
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
    edit->addActions({AcFind, AcRegularExpression, AcReplace, habits_->GoToKey()});
    edit->addSeparator();
    edit->addActions(
        {habits_->LongText(), habits_->NextRow(), habits_->CopyRows(), habits_->PasteRows()});
    edit->addSeparator();
    edit->addActions({AcAddKey, AcRenameKey, AcDeleteKeys, AcSortKeys});
    edit->addSeparator();
    edit->addAction(AcFindings);
    edit->addSeparator();
    edit->addActions({AcNextOpenRow, AcPreviousOpenRow, AcTakeOverKeys});
    edit->addActions({states_->SameOnPurpose(), states_->Comment()});
    QMenu* view = MbMain->addMenu(u"&Ansicht"_s);
    view->setObjectName(u"MnView"_s);
    view->addActions({zoom_->ZoomIn(), zoom_->ZoomOut(), zoom_->Reset()});
    view->addSeparator();
    view->addAction(habits_->FileOrder());
    QMenu* help = MbMain->addMenu(u"&Hilfe"_s);
    help->setObjectName(u"MnHelp"_s);
    help->addAction(AcInfo);
}

void TFMain::UpdateCommands() {
    const bool loaded = document_->IsLoaded();
    // Already includes loaded, so the commands on selected keys need no second test.
    const bool rows = loaded && LvGXT->selectionModel()->hasSelection();
    AcSave->setEnabled(loaded);
    AcSaveAs->setEnabled(loaded);
    AcExport->setEnabled(loaded);
    AcImport->setEnabled(loaded);
    AcReplace->setEnabled(loaded);
    AcAddKey->setEnabled(loaded);
    AcRenameKey->setEnabled(rows);
    AcDeleteKeys->setEnabled(rows);
    // Counts the rows of the table, not those the filter shows. A single key has no order to
    // change, so sorting needs at least two.
    AcSortKeys->setEnabled(loaded && model_->rowCount() > 1);
    UpdateReferenceCommands();
    AcUndo->setEnabled(document_->UndoStack().canUndo());
    AcRedo->setEnabled(document_->UndoStack().canRedo());
    const QString undo = document_->UndoStack().undoText();
    const QString redo = document_->UndoStack().redoText();
    // The stack gives an empty text when there is nothing to undo, and the bare caption returns.
    // After a step named "Einfügen" the menu reads "Rückgängig: Einfügen". The text is set on each
    // update, so a caption changed in BuildActions must be changed here too.
    AcUndo->setText(undo.isEmpty() ? u"&Rückgängig"_s : u"&Rückgängig: "_s + undo);
    AcRedo->setText(redo.isEmpty() ? u"&Wiederholen"_s : u"&Wiederholen: "_s + redo);
    habits_->Update();
}

// The menu lives on the stack, which works because exec returns only once it is closed. It does
// not own the actions added to it, so they outlive it.
void TFMain::ShowListMenu(const QPoint& at) {
    QMenu menu(this);
    menu.addActions({habits_->LongText(), habits_->CopyRows(), habits_->PasteRows()});
    menu.addSeparator();
    menu.addActions({AcAddKey, AcRenameKey, AcDeleteKeys});
    menu.addSeparator();
    menu.addActions({AcSortKeys, AcReplace});
    // Commands that need a reference are left out without one, not shown disabled as in the menu
    // bar.
    if (reference_->HasReference()) menu.addAction(AcTakeOverKeys);
    menu.addSeparator();
    // Brought up to date before the menu opens, so that it shows the state of the row selected
    // now.
    states_->Update();
    if (reference_->HasReference()) menu.addAction(states_->SameOnPurpose());
    menu.addAction(states_->Comment());
    // The point is taken as relative to the viewport, the area below the header, and not to the
    // list widget itself.
    menu.exec(LvGXT->viewport()->mapToGlobal(at));
}

}  // namespace skrivolt
