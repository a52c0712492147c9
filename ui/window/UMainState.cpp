// What the translator records about an entry from the window: the same as the
// reference on purpose, warnings seen, a comment. Each change is an undo step
// of the document, which saves the records with the file.

#include <QAction>

#include "exchange/entrystate.h"
#include "ui/dialogs/dialogs.h"
#include "ui/document/bytestrings.h"
#include "ui/document/editcommands.h"
#include "ui/document/editordocument.h"
#include "ui/models/gxtfilter.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/window/UMain.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

// Both actions start disabled, since UpdateStateCommands alone decides when one of them can be
// used. Qt flips a checkable action by itself on a click, before the handler runs.
void TFMain::BuildStateActions() {
    AcSameOnPurpose = NewAction("AcSameOnPurpose", u"Mit &Absicht wie die Referenz"_s,
                                &TFMain::ToggleSameOnPurpose);
    AcSameOnPurpose->setCheckable(true);
    AcSameOnPurpose->setToolTip(
        u"Der Text gleicht dem der Referenz mit Absicht und zählt als übersetzt"_s);
    AcSameOnPurpose->setEnabled(false);
    AcComment = NewAction("AcComment", u"Kommen&tar..."_s, &TFMain::EditComment);
    AcComment->setEnabled(false);
}

// The row comes back only when exactly one is selected and a file is loaded. Test the optional,
// not the number: row 0 is a valid result.
std::optional<int> TFMain::SingleTableRow() const {
    const std::vector<int> rows = SelectedTableRows();
    if (rows.size() != 1 || !document_->IsLoaded()) return std::nullopt;
    return rows.front();
}

void TFMain::UpdateStateCommands() {
    const std::optional<int> row = SingleTableRow();
    AcComment->setEnabled(row.has_value());
    AcSameOnPurpose->setEnabled(row && reference_->HasReference());
    // The test of row comes first and keeps an empty optional from being dereferenced. setChecked
    // does not emit triggered, so this does not call ToggleSameOnPurpose again.
    AcSameOnPurpose->setChecked(row && document_->RowState(*row).SameOnPurpose);
}

// Takes the whole new state, not a difference: callers copy the row's state, change the copy and
// hand it over. An equal state pushes nothing, which keeps empty steps out of the undo history.
void TFMain::ChangeRowState(int row, exchange::TEntryState state, const QString& step) {
    if (state == document_->RowState(row)) return;
    // push runs the command's redo at once and takes ownership of it, so nothing else here writes
    // the state.
    document_->UndoStack().push(
        new TEntryStateCommand(*document_, RowSelector(), row, std::move(state), step));
}

void TFMain::ToggleSameOnPurpose() {
    CommitPendingEdits();
    const std::optional<int> row = SingleTableRow();
    if (!row) return;
    exchange::TEntryState state = document_->RowState(*row);
    state.SameOnPurpose = !state.SameOnPurpose;
    const QString step = state.SameOnPurpose ? u"Mit Absicht wie die Referenz"_s
                                             : u"Nicht mehr mit Absicht wie die Referenz"_s;
    ChangeRowState(*row, std::move(state), step);
    // The click has already flipped the check mark; this sets it from the stored state again.
    UpdateStateCommands();
}

void TFMain::EditComment() {
    CommitPendingEdits();
    const std::optional<int> row = SingleTableRow();
    if (!row) return;
    exchange::TEntryState state = document_->RowState(*row);
    const QString key = MessageFromUtf8(exchange::StateKey(document_->Entry(*row).Key.str()));
    const std::optional<QString> comment =
        dialogs_.AskComment(this, key, QString::fromStdString(state.Comment));
    // No value means the dialog was cancelled. An empty text is an answer and clears the comment.
    if (!comment) return;
    state.Comment = comment->trimmed().toStdString();
    ChangeRowState(*row, std::move(state), u"Kommentar ändern"_s);
}

// The row comes from the caller, so neither the selection nor pending edits are looked at. Marking
// an id that is already in Seen leaves the state equal, and ChangeRowState then does nothing.
void TFMain::MarkSeen(int row, const std::string& id, bool seen) {
    exchange::TEntryState state = document_->RowState(row);
    if (seen) {
        state.Seen.insert(id);
    } else {
        state.Seen.erase(id);
    }
    ChangeRowState(
        row, std::move(state),
        seen ? u"Warnung als gesehen markieren"_s : u"Warnung nicht mehr als gesehen markieren"_s);
}

void TFMain::ShowStateProblem() {
    const std::string& problem = document_->StateProblem();
    // An empty text means there is nothing to report, so callers need not check first.
    if (problem.empty()) return;
    dialogs_.ShowWarning(this,
                         u"Die Zustandsdatei "_s +
                             PathFromNative(exchange::StateFilePath(document_->FileName())) +
                             u" lässt sich nicht lesen: "_s + MessageFromUtf8(problem) +
                             u"\nDie Datei ist ohne die festgehaltenen Zustände geöffnet; die "
                             u"Zustandsdatei bleibt, wie sie ist, und wird beim Speichern nicht "
                             u"überschrieben."_s);
}

}  // namespace skrivolt
