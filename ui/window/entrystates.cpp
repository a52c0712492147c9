/*
 * Turns what a translator notes about an entry into undo steps on the document. The two commands
 * first have the window take its pending edits, then read the selected row, alter a copy of its
 * state and hand that to Change, which pushes the step; MarkSeen goes the same way for a row its
 * caller names. The list is reached only through the callbacks in rows_. The actions start
 * disabled and do not watch the selection themselves, so Update has to be called when it changes.
 */
#include "ui/window/entrystates.h"

#include <QAction>
#include <QWidget>
#include <utility>

#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/guard.h"
#include "ui/document/bytestrings.h"
#include "ui/document/editordocument.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

// The window is the parent and deletes this object with itself. NewCommand already uses window_
// while the members are being initialised, so the two actions must stay declared after it.
TEntryStateCommands::TEntryStateCommands(TEditorDocument& document, TDialogs& dialogs,
                                         QWidget& window, TRows rows)
    : QObject(&window),
      document_(document),
      dialogs_(dialogs),
      window_(window),
      rows_(std::move(rows)),
      sameOnPurpose_(NewCommand(u"AcSameOnPurpose"_s, u"Mit &Absicht wie die Referenz"_s,
                                &TEntryStateCommands::ToggleSameOnPurpose)),
      comment_(NewCommand(u"AcComment"_s, u"Kommen&tar..."_s, &TEntryStateCommands::EditComment)) {
    sameOnPurpose_->setCheckable(true);
    sameOnPurpose_->setToolTip(
        u"Der Text gleicht dem der Referenz mit Absicht und zählt als übersetzt"_s);
    sameOnPurpose_->setEnabled(false);
    comment_->setEnabled(false);
}

QAction* TEntryStateCommands::NewCommand(const QString& name, const QString& text,
                                         void (TEntryStateCommands::*run)()) {
    auto* action = new QAction(text, &window_);
    action->setObjectName(name);
    // The handler runs inside RunGuarded, with the window as the parent for what it reports.
    connect(action, &QAction::triggered, this,
            [this, run] { RunGuarded(dialogs_, &window_, [this, run] { (this->*run)(); }); });
    window_.addAction(action);
    return action;
}

void TEntryStateCommands::Update() {
    const std::optional<int> row = rows_.selected();
    comment_->setEnabled(row.has_value());
    sameOnPurpose_->setEnabled(row && rows_.hasReference());
    // The state is read only if there is a row. Setting the check mark fires toggled but not
    // triggered, so this does not start ToggleSameOnPurpose.
    sameOnPurpose_->setChecked(row && document_.RowState(*row).SameOnPurpose);
}

void TEntryStateCommands::Change(int row, exchange::TEntryState state, const QString& step) {
    // An unchanged state adds no undo step, for instance when a comment is confirmed as it was.
    if (state == document_.RowState(row)) return;
    document_.UndoStack().push(
        new TEntryStateCommand(document_, rows_.show, row, std::move(state), step));
}

void TEntryStateCommands::ToggleSameOnPurpose() {
    rows_.commitEdits();
    const std::optional<int> row = rows_.selected();
    if (!row) return;
    exchange::TEntryState state = document_.RowState(*row);
    // The click has already flipped the action's check mark, so the new value is taken from the
    // document's state instead.
    state.SameOnPurpose = !state.SameOnPurpose;
    const QString step = state.SameOnPurpose ? u"Mit Absicht wie die Referenz"_s
                                             : u"Nicht mehr mit Absicht wie die Referenz"_s;
    Change(*row, std::move(state), step);
    // Brings the check mark back in line with the document.
    Update();
}

void TEntryStateCommands::EditComment() {
    rows_.commitEdits();
    const std::optional<int> row = rows_.selected();
    if (!row) return;
    exchange::TEntryState state = document_.RowState(*row);
    const QString key = MessageFromUtf8(exchange::StateKey(document_.Entry(*row).Key.str()));
    const std::optional<QString> comment =
        dialogs_.AskComment(&window_, key, QString::fromStdString(state.Comment));
    if (!comment) return;
    // Outer blanks are dropped, so a comment of blanks alone is stored as empty.
    state.Comment = comment->trimmed().toStdString();
    Change(*row, std::move(state), u"Kommentar ändern"_s);
}

// Marking a warning already seen, or unmarking one that is not, leaves the state equal, and Change
// then adds no step.
void TEntryStateCommands::MarkSeen(int row, const std::string& id, bool seen) {
    exchange::TEntryState state = document_.RowState(row);
    if (seen) {
        state.Seen.insert(id);
    } else {
        state.Seen.erase(id);
    }
    Change(
        row, std::move(state),
        seen ? u"Warnung als gesehen markieren"_s : u"Warnung nicht mehr als gesehen markieren"_s);
}

void TEntryStateCommands::ShowStateProblem() {
    const std::string& problem = document_.StateProblem();
    if (problem.empty()) return;
    dialogs_.ShowWarning(&window_,
                         u"Die Zustandsdatei "_s +
                             PathFromNative(exchange::StateFilePath(document_.FileName())) +
                             u" lässt sich nicht lesen: "_s + MessageFromUtf8(problem) +
                             u"\nDie Datei ist ohne die festgehaltenen Zustände geöffnet; die "
                             u"Zustandsdatei bleibt, wie sie ist, und wird beim Speichern nicht "
                             u"überschrieben."_s);
}

}  // namespace skrivolt
