/*
 * Gives the window its everyday desktop commands: stepping through rows, jumping to a key, editing
 * a text in a dialog, copying and pasting rows, restoring the file's order and opening another
 * window. NewCommand turns each method into an action that runs inside RunGuarded, and Update
 * enables those that depend on the document. All of them work on the window's own parts, held in
 * parts_. Commands that read or change rows commit pending edits first, so they see what was typed
 * last. Changed texts reach the document only as commands on its undo stack.
 */
#include "ui/window/desktophabits.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QUndoStack>
#include <QWidget>
#include <utility>

#include "platform/errors.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/guard.h"
#include "ui/document/bytestrings.h"
#include "ui/document/editordocument.h"
#include "ui/document/rowclipboard.h"
#include "ui/models/gxtfilter.h"
#include "ui/models/gxttablemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/textfield.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

// The new process lives on after this one ends. The error may be null, and it is written only on
// failure.
bool StartDetachedProgram(const QString& program, const QStringList& arguments, QString* error) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached()) return true;
    if (error) *error = process.errorString();
    return false;
}

// NewCommand already uses parts_ while the actions are being initialised, so parts_ must be
// declared before them in the class: members are initialised in that order, not in the order
// written here.
TDesktopHabits::TDesktopHabits(TParts parts)
    : QObject(&parts.window),
      parts_(std::move(parts)),
      newWindow_(
          NewCommand(u"AcNewWindow"_s, u"&Neues Fenster"_s, &TDesktopHabits::StartNewWindow)),
      longText_(NewCommand(u"AcLongText"_s, u"Text &mehrzeilig bearbeiten..."_s,
                           &TDesktopHabits::EditLongText)),
      nextRow_(
          NewCommand(u"AcNextRow"_s, u"Weiter zur nächsten &Zeile"_s, &TDesktopHabits::GoToNext)),
      goToKey_(
          NewCommand(u"AcGoToKey"_s, u"&Gehe zu Schlüssel..."_s, &TDesktopHabits::AskKeyAndGo)),
      copyRows_(NewCommand(u"AcCopyRows"_s, u"Zeilen &kopieren"_s, &TDesktopHabits::Copy)),
      pasteRows_(NewCommand(u"AcPasteRows"_s, u"Zeilen ei&nfügen"_s, &TDesktopHabits::Paste)),
      fileOrder_(NewCommand(u"AcFileOrder"_s, u"In der &Reihenfolge der Datei"_s,
                            &TDesktopHabits::ShowFileOrder)) {
    newWindow_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // Qt tells the main Return key from Enter on the keypad, so both are named, here and for the
    // next row.
    longText_->setShortcuts(
        {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)});
    nextRow_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    goToKey_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // Strg+C and Strg+V mean rows only in the list; the fields keep their own.
    copyRows_->setShortcut(QKeySequence::Copy);
    pasteRows_->setShortcut(QKeySequence::Paste);
    // NewCommand has put these two on the window, where the shortcut would reach into the text
    // fields as well; they move to the list.
    for (QAction* inList : {copyRows_, pasteRows_}) {
        parts_.window.removeAction(inList);
        inList->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        parts_.list.addAction(inList);
    }
}

QAction* TDesktopHabits::NewCommand(const QString& name, const QString& text,
                                    void (TDesktopHabits::*run)()) {
    auto* action = new QAction(text, &parts_.window);
    action->setObjectName(name);
    // The window owns the action, but the connection ends with this object, so no click can reach
    // it once it is gone.
    connect(action, &QAction::triggered, this, [this, run] {
        RunGuarded(parts_.dialogs, &parts_.window, [this, run] { (this->*run)(); });
    });
    parts_.window.addAction(action);
    return action;
}

void TDesktopHabits::Update() {
    const bool loaded = parts_.document.IsLoaded();
    longText_->setEnabled(loaded && parts_.editRow().isValid());
    // Stepping follows the rows the filter shows, while going to a key searches the whole table.
    // With a filter that matches nothing, only the second stays enabled.
    nextRow_->setEnabled(loaded && parts_.filter.rowCount() > 0);
    goToKey_->setEnabled(loaded && parts_.model.rowCount() > 0);
    copyRows_->setEnabled(loaded && parts_.list.selectionModel()->hasSelection());
    pasteRows_->setEnabled(loaded);
}

void TDesktopHabits::EditLongText() {
    parts_.commitEdits();
    // Each turn reads the edit row anew, because GoToNextRow has moved on since. The loop ends on
    // cancel, on an answer without next, or at the last row shown.
    while (parts_.editRow().isValid()) {
        const int row = parts_.editRow().row();
        const TCharTable table = parts_.document.TextTable(row);
        const std::optional<TLongTextAnswer> answer = parts_.dialogs.EditLongText(
            &parts_.window, parts_.model.Key(row), parts_.model.Text(row), table);
        if (!answer) return;
        std::optional<std::string> stored = StoredFromText(answer->text, table);
        // The editor takes no text its table cannot store.
        if (!stored) throw Error("Der Text passt nicht zu seiner Zeichentabelle.");
        const TText& before = parts_.model.Entry(row).Text;
        // Leafing through with next and changing nothing leaves no undo steps.
        if (before.str() != *stored) {
            parts_.document.UndoStack().push(new TReplaceCommand(
                parts_.document, parts_.show, {{row, before, TText(std::move(*stored))}},
                u"Text bearbeiten"_s));
        }
        if (!answer->next || !GoToNextRow()) return;
    }
}

// Drops the result, since NewCommand takes only methods that return nothing.
void TDesktopHabits::GoToNext() {
    GoToNextRow();
}

bool TDesktopHabits::GoToNextRow() {
    parts_.commitEdits();
    const int rows = parts_.filter.rowCount();
    if (rows == 0) return false;
    const QModelIndex current = parts_.list.currentIndex();
    // Rows count as the list shows them, and there is no wrapping round. Of three rows, current
    // row 1 leads to 2; from 2 the next would be 3, which ends the walk. Without a current row it
    // starts at 0.
    const int next = current.isValid() ? current.row() + 1 : 0;
    if (next >= rows) return false;
    const QModelIndex shown = parts_.filter.index(next, 0);
    parts_.list.selectionModel()->setCurrentIndex(
        shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    parts_.list.scrollTo(shown);
    // Only when the user is typing in the field does the cursor go to the end of the new text,
    // with nothing selected.
    if (parts_.window.focusWidget() == &parts_.field) parts_.field.end(false);
    return true;
}

void TDesktopHabits::AskKeyAndGo() {
    parts_.commitEdits();
    QStringList keys;
    keys.reserve(parts_.model.rowCount());
    // Keys are added in table order, so a position in this list is also the table row that goToRow
    // gets below.
    for (int row = 0; row < parts_.model.rowCount(); ++row) keys.append(parts_.model.Key(row));
    const std::optional<QString> chosen = parts_.dialogs.AskKeyToGoTo(&parts_.window, keys);
    if (!chosen || chosen->trimmed().isEmpty()) return;
    const QString name = chosen->trimmed();
    // The exact name first; keys are upper case in the game, but typing need not be.
    qsizetype found = keys.indexOf(name);
    if (found < 0) {
        // Among keys that differ only in case the first wins: with "abc" in row 0 and "ABC" in row
        // 4, "ABC" goes to 4 by the exact search, but "Abc" to 0.
        for (qsizetype i = 0; i < keys.size() && found < 0; ++i) {
            if (keys[i].compare(name, Qt::CaseInsensitive) == 0) found = i;
        }
    }
    if (found < 0) {
        parts_.dialogs.ShowWarning(
            &parts_.window, u"Einen Schlüssel „"_s + name + u"“ gibt es in dieser Datei nicht."_s);
        return;
    }
    parts_.goToRow(static_cast<int>(found));
}

void TDesktopHabits::Copy() {
    parts_.commitEdits();
    std::vector<TClipRow> rows;
    // In the order the list shows them.
    for (int shown : parts_.list.SelectedRows()) {
        // The selection holds positions in the list; the model wants table rows, which differ once
        // the list is filtered or sorted.
        const QModelIndex entry = parts_.filter.ToTable(parts_.filter.index(shown, 0));
        if (entry.isValid()) {
            rows.emplace_back(parts_.model.Key(entry.row()), parts_.model.Text(entry.row()));
        }
    }
    // With nothing to copy, the clipboard keeps what it had.
    if (rows.empty()) return;
    QGuiApplication::clipboard()->setText(ClipboardFromRows(rows));
}

void TDesktopHabits::Paste() {
    parts_.commitEdits();
    const std::vector<TClipRow> rows = RowsFromClipboard(QGuiApplication::clipboard()->text());
    if (rows.empty()) {
        parts_.dialogs.ShowWarning(&parts_.window,
                                   u"In der Zwischenablage stehen keine Zeilen aus Schlüssel, "
                                   u"Tabulator und Text."_s);
        return;
    }
    // The plan is made before anything changes, so the user is asked about exactly what will be
    // pushed. An empty plan gets the same text as plain information.
    TPastePlan plan = PlanPaste(parts_.document, rows);
    if (plan.changes.empty()) {
        parts_.dialogs.ShowInformation(&parts_.window, PasteQuestion(plan));
        return;
    }
    if (!parts_.dialogs.AskYesNo(&parts_.window, PasteQuestion(plan))) return;
    // All pasted rows go into one command, so one undo takes the whole paste back.
    parts_.document.UndoStack().push(
        new TReplaceCommand(parts_.document, parts_.show, std::move(plan.changes), u"Einfügen"_s));
}

void TDesktopHabits::ShowFileOrder() {
    parts_.list.ShowModelOrder();
}

void TDesktopHabits::StartNewWindow() {
    QString error;
    // A startInstance handed in with the parts takes precedence; otherwise the program starts
    // itself again without arguments, so the new window is not told of the open file.
    const bool started =
        parts_.startInstance
            ? parts_.startInstance(&error)
            : StartDetachedProgram(QCoreApplication::applicationFilePath(), {}, &error);
    if (!started) {
        parts_.dialogs.ShowErrorBox(
            &parts_.window, u"Fehler: Ein neues Fenster kann nicht geöffnet werden: "_s + error);
    }
}

}  // namespace skrivolt
