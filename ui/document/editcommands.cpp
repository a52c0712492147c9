/*
 * Every step here records what it needs, and its undo and redo then change the table through the
 * document's edit functions and end with Show, which tells the window which rows to select.
 * QUndoStack calls redo as soon as a step is pushed, so the constructors change nothing and the
 * first redo makes the edit. Steps that insert, remove or move entries take the used text order in
 * redo before the change and put it back in undo after the entries are in place. Steps run
 * strictly in stack order, which is why stored row numbers are right again whenever a step is
 * called.
 */
#include "ui/document/editcommands.h"

#include <algorithm>

#include "gxt/rules.h"
#include "gxt/tableedits.h"
#include "ui/document/editordocument.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TTableCommand::TTableCommand(TEditorDocument& document, TShowRows showRows, const QString& text)
    : QUndoCommand(text), document_(document), showRows_(std::move(showRows)) {}

// Calling an empty std::function throws, so a step made without a callback stops here.
void TTableCommand::Show(const std::vector<int>& rows) const {
    if (showRows_) showRows_(rows);
}

TEditTextCommand::TEditTextCommand(TEditorDocument& document, TShowRows showRows, int row,
                                   TText after)
    : TTableCommand(document, std::move(showRows), u"Text ändern"_s),
      row_(row),
      before_(document.Entry(row).Text),
      after_(std::move(after)) {
    const TGXTDocument* reference = document.Reference();
    if (!reference) return;
    const std::string& key = document.Entry(row).Key.str();
    const int32_t entry = GameLookup(reference->GXTFile, key);
    // Entry 0 stands for no hit, and the found name is compared once more; without an exact match
    // stateBefore_ stays empty and the step touches only the text.
    if (entry == 0 || reference->GXTFile.Data[entry].Key.str() != key) return;
    stateKey_ = exchange::StateKey(key);
    stateBefore_ = document.RowState(row);
    stateAfter_ = *stateBefore_;
    stateAfter_.Source =
        exchange::ShownText({reference->GXTFile, document.ReferenceCharTable()}, entry);
    // An unchanged source empties stateBefore_, so undo and redo skip the record and send no
    // EntryStatesChanged.
    if (stateAfter_ == *stateBefore_) stateBefore_.reset();
}

// The stack calls this after the newer step's redo has run, so only after_ moves on while before_
// stays that of the first keystroke: A to AB and AB to ABC become A to ABC. The id is shared with
// other typing steps, hence the cast, and another row starts a step of its own.
bool TEditTextCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const TEditTextCommand*>(other);
    if (!next || next->row_ != row_) return false;
    after_ = next->after_;
    // Typed and taken back again: no step at all.
    setObsolete(after_ == before_);
    return true;
}

void TEditTextCommand::undo() {
    // The record goes first, so a slot that hears TextChanged already reads the record belonging
    // to that text.
    if (stateBefore_) document_.SetEntryState(stateKey_, *stateBefore_);
    document_.SetText(row_, before_);
    Show({row_});
}

void TEditTextCommand::redo() {
    if (stateBefore_) document_.SetEntryState(stateKey_, stateAfter_);
    document_.SetText(row_, after_);
    Show({row_});
}

TEntryStateCommand::TEntryStateCommand(TEditorDocument& document, TShowRows showRows, int row,
                                       exchange::TEntryState after, const QString& text)
    : TTableCommand(document, std::move(showRows), text),
      row_(row),
      stateKey_(exchange::StateKey(document.Entry(row).Key.str())),
      before_(document.RowState(row)),
      after_(std::move(after)) {}

void TEntryStateCommand::undo() {
    // An empty before_ erases the record again, which is how undo takes back a first comment or
    // mark.
    document_.SetEntryState(stateKey_, before_);
    Show({row_});
}

void TEntryStateCommand::redo() {
    document_.SetEntryState(stateKey_, after_);
    Show({row_});
}

TRenameCommand::TRenameCommand(TEditorDocument& document, TShowRows showRows, int row,
                               TKeyName after)
    : TTableCommand(document, std::move(showRows), u"Schlüssel umbenennen"_s),
      row_(row),
      before_(document.Entry(row).Key),
      after_(std::move(after)),
      beforeState_(document.RowState(row)) {
    // The new name can already have a record, which redo may overwrite; it is kept here for undo.
    if (const exchange::TEntryState* state = exchange::StateOf(document.States(), after_.str()))
        afterState_ = *state;
}

void TRenameCommand::undo() {
    document_.SetKey(row_, before_);
    // Both records are put back whether or not redo changed them; an empty one erases its key,
    // which does nothing where there was no record.
    document_.SetEntryState(exchange::StateKey(after_.str()), afterState_);
    document_.SetEntryState(exchange::StateKey(before_.str()), beforeState_);
    Show({row_});
}

void TRenameCommand::redo() {
    document_.SetKey(row_, after_);
    // An entry without a record leaves the one the new name may have as it is.
    if (!beforeState_.IsEmpty()) {
        document_.SetEntryState(exchange::StateKey(after_.str()), beforeState_);
        // Another entry under the old name keeps the record it shares.
        bool oldNameLives = false;
        // The row already has its new name here, so a match is another entry, unless old and new
        // name are equal; then the record must stay as well.
        for (int row = 0; row < document_.RowCount() && !oldNameLives; ++row)
            oldNameLives = document_.Entry(row).Key == before_;
        if (!oldNameLives) document_.SetEntryState(exchange::StateKey(before_.str()), {});
    }
    Show({row_});
}

TInsertCommand::TInsertCommand(TEditorDocument& document, TShowRows showRows, int row,
                               TGXTDataEntry entry)
    : TTableCommand(document, std::move(showRows), u"Schlüssel hinzufügen"_s),
      row_(row),
      entry_(std::move(entry)) {}

void TInsertCommand::undo() {
    // The stored order is that of the table without the new entry, so the entry goes before the
    // order comes back.
    document_.RemoveEntries(row_, 1);
    document_.RestoreTextOrder(orderBefore_);
    Show({});
}

void TInsertCommand::redo() {
    orderBefore_ = document_.UsedTextOrder();
    // The braces copy entry_, which keeps it for a later redo.
    document_.InsertEntries(row_, {entry_});
    Show({row_});
}

TRemoveCommand::TRemoveCommand(TEditorDocument& document, TShowRows showRows, std::vector<int> rows)
    : TTableCommand(document, std::move(showRows),
                    rows.size() == 1 ? u"Schlüssel löschen"_s : u"Schlüssel löschen (mehrere)"_s),
      rows_(std::move(rows)) {
    // Redo finds neighbours by a difference of exactly 1, so the rows must be ascending and
    // unique; a row given twice would be removed twice.
    std::sort(rows_.begin(), rows_.end());
    rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());
}

void TRemoveCommand::undo() {
    // Top first, each run's own row number is right once the runs above it are back: for rows 2, 3
    // and 6, two entries go in at 2, then one at 6. The entries are moved out, so the next redo
    // collects them anew.
    for (TRun& run : runs_) {
        document_.InsertEntries(run.first, std::move(run.entries));
    }
    runs_.clear();
    document_.RestoreTextOrder(orderBefore_);
    Show(rows_);
}

void TRemoveCommand::redo() {
    orderBefore_ = document_.UsedTextOrder();
    runs_.clear();
    // From the bottom up, so the rows above keep their numbers.
    for (auto end = rows_.rbegin(); end != rows_.rend();) {
        // In this backward walk *end is a run's highest row and *start its lowest. Rows 2, 3 and 6
        // give first 6 with a count of 1, then 2 with a count of 2.
        auto start = end;
        while (std::next(start) != rows_.rend() && *std::next(start) == *start - 1) ++start;
        const int count = static_cast<int>(std::distance(end, start)) + 1;
        runs_.push_back({*start, document_.RemoveEntries(*start, count)});
        end = std::next(start);
    }
    std::reverse(runs_.begin(), runs_.end());
    // The row that now stands where the first removed one stood.
    const int next = std::min(rows_.front(), document_.RowCount() - 1);
    // When the last entry is gone, RowCount() - 1 is -1 and no row is shown.
    Show(next >= 0 ? std::vector<int>{next} : std::vector<int>{});
}

TReorderCommand::TReorderCommand(TEditorDocument& document, TShowRows showRows,
                                 std::vector<int32_t> entries, const QString& text,
                                 std::vector<int> rowsToShow)
    : TTableCommand(document, std::move(showRows), text),
      entries_(std::move(entries)),
      inverse_(entries_.size()),
      rowsToShow_(std::move(rowsToShow)) {
    // Entries count from 1 and positions from 0: entries_ {3, 1, 2} gives inverse_ {2, 3, 1}.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        inverse_[entries_[i] - 1] = static_cast<int32_t>(i) + 1;
    }
}

void TReorderCommand::undo() {
    document_.Reorder(inverse_);
    document_.RestoreTextOrder(orderBefore_);
    std::vector<int> rows;
    // rowsToShow_ holds rows as they are after the step; with {3, 1, 2}, row 0 came from row 2.
    for (int row : rowsToShow_) rows.push_back(entries_[row] - 1);
    Show(rows);
}

void TReorderCommand::redo() {
    orderBefore_ = document_.UsedTextOrder();
    document_.Reorder(entries_);
    Show(rowsToShow_);
}

TReplaceCommand::TReplaceCommand(TEditorDocument& document, TShowRows showRows,
                                 std::vector<TTextChange> changes, const QString& text)
    : TTableCommand(document, std::move(showRows), text), changes_(std::move(changes)) {}

void TReplaceCommand::undo() {
    // Runs in the same direction as redo, so a row may be in the list only once.
    for (const TTextChange& change : changes_) document_.SetText(change.row, change.before);
    Show({});
}

void TReplaceCommand::redo() {
    for (const TTextChange& change : changes_) document_.SetText(change.row, change.after);
    Show({});
}

TImportCommand::TImportCommand(TEditorDocument& document, TShowRows showRows,
                               std::vector<TTextChange> changes, std::vector<TGXTDataEntry> added)
    : TTableCommand(document, std::move(showRows), u"Importieren"_s),
      changes_(std::move(changes)),
      added_(std::move(added)) {}

void TImportCommand::undo() {
    // Redo backwards: the inverse order brings the added entries back to the end, where they are
    // cut off from countBefore_ on. Only then do the rows of changes_ fit again.
    if (!added_.empty()) {
        document_.Reorder(inverse_);
        document_.RemoveEntries(countBefore_, static_cast<int>(added_.size()));
        document_.RestoreTextOrder(orderBefore_);
    }
    for (const TTextChange& change : changes_) document_.SetText(change.row, change.before);
    Show({});
}

void TImportCommand::redo() {
    // The rows of the changes are those before the keys are added.
    for (const TTextChange& change : changes_) document_.SetText(change.row, change.after);
    if (!added_.empty()) {
        orderBefore_ = document_.UsedTextOrder();
        countBefore_ = document_.RowCount();
        document_.InsertEntries(countBefore_, added_);
        // Worked out on the first redo only, as it reads the table with the added entries at its
        // end; later redos meet the same table and use both orders again.
        if (order_.empty()) {
            order_ = OrderWithAppended(document_.Table(), static_cast<int32_t>(added_.size()));
            inverse_.assign(order_.size(), 0);
            for (std::size_t i = 0; i < order_.size(); ++i)
                inverse_[static_cast<std::size_t>(order_[i] - 1)] = static_cast<int32_t>(i) + 1;
        }
        document_.Reorder(order_);
    }
    Show({});
}

}  // namespace skrivolt
