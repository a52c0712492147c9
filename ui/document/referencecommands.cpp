/*
 * Undo commands that add entries to the document's table. Typing that continues on a newly added
 * key's row is folded into the insertion, while a take-over appends entries and then permutes the
 * whole table, keeping in redo what undo needs to reverse both steps.
 */
#include "ui/document/referencecommands.h"

#include "ui/document/editordocument.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

bool TAddTypedKeyCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const TEditTextCommand*>(other);
    if (!next || next->Row() != row_) return false;
    entry_.Text = next->After();
    return true;
}

TTakeOverCommand::TTakeOverCommand(TEditorDocument& document, TShowRows showRows,
                                   std::vector<TGXTDataEntry> entries, std::vector<int32_t> order)
    : TTableCommand(document, std::move(showRows), u"Fehlende Schlüssel übernehmen"_s),
      entries_(std::move(entries)),
      order_(std::move(order)),
      inverse_(order_.size()) {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        // Entry numbers count from 1, hence the shifts: order 2, 3, 1 gives the inverse 3, 1, 2.
        inverse_[static_cast<std::size_t>(order_[i] - 1)] = static_cast<int32_t>(i) + 1;
    }
}

void TTakeOverCommand::undo() {
    // The new entries must be back at the end before the tail is removed.
    document_.Reorder(inverse_);
    document_.RemoveEntries(countBefore_, static_cast<int>(entries_.size()));
    document_.RestoreTextOrder(orderBefore_);
    Show({});
}

void TTakeOverCommand::redo() {
    orderBefore_ = document_.UsedTextOrder();
    countBefore_ = document_.RowCount();
    document_.InsertEntries(countBefore_, entries_);
    document_.Reorder(order_);
    Show({});
}

}  // namespace skrivolt
