#include "ui/document/referencecommands.h"

#include "ui/models/gxttablemodel.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TAddTypedKeyCommand::TAddTypedKeyCommand(TGXTTableModel& model, TShowRows showRows, int row,
                                         TGXTDataEntry entry)
    : TTableCommand(model, std::move(showRows), u"Schlüssel hinzufügen"_s),
      row_(row),
      entry_(std::move(entry)) {}

bool TAddTypedKeyCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const TEditTextCommand*>(other);
    if (!next || next->Row() != row_) return false;
    entry_.Text = next->After();
    return true;
}

void TAddTypedKeyCommand::undo() {
    model_.RemoveEntries(row_, 1);
    model_.RestoreTextOrder(orderBefore_);
    Show({});
}

void TAddTypedKeyCommand::redo() {
    orderBefore_ = model_.UsedTextOrder();
    model_.InsertEntries(row_, {entry_});
    Show({row_});
}

TTakeOverCommand::TTakeOverCommand(TGXTTableModel& model, TShowRows showRows,
                                   std::vector<TGXTDataEntry> entries, std::vector<int32_t> order)
    : TTableCommand(model, std::move(showRows), u"Fehlende Schlüssel übernehmen"_s),
      entries_(std::move(entries)),
      order_(std::move(order)),
      inverse_(order_.size()) {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        inverse_[static_cast<std::size_t>(order_[i] - 1)] = static_cast<int32_t>(i) + 1;
    }
}

void TTakeOverCommand::undo() {
    model_.Reorder(inverse_);
    model_.RemoveEntries(countBefore_, static_cast<int>(entries_.size()));
    model_.RestoreTextOrder(orderBefore_);
    Show({});
}

void TTakeOverCommand::redo() {
    orderBefore_ = model_.UsedTextOrder();
    countBefore_ = model_.rowCount();
    model_.InsertEntries(countBefore_, entries_);
    model_.Reorder(order_);
    Show({});
}

}  // namespace skrivolt
