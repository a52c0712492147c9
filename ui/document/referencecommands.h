#pragma once

#include <vector>

#include "ui/document/editcommands.h"

namespace skrivolt {

// A key only the reference had, added by typing its text: the keystrokes that
// follow on its row merge into this one step, as typing on any row does.
class TAddTypedKeyCommand : public TInsertCommand {
  public:
    using TInsertCommand::TInsertCommand;
    int id() const override { return static_cast<int>(TMergeId::Typing); }
    bool mergeWith(const QUndoCommand* other) override;
};

// New entries, each at its own place: appended, then moved by `order`, the
// entry numbers of the table with them (see OrderWithMissing). One step.
class TTakeOverCommand : public TTableCommand {
  public:
    TTakeOverCommand(TEditorDocument& document, TShowRows showRows,
                     std::vector<TGXTDataEntry> entries, std::vector<int32_t> order);
    void undo() override;
    void redo() override;

  private:
    std::vector<TGXTDataEntry> entries_;
    std::vector<int32_t> order_;
    std::vector<int32_t> inverse_;
    std::vector<int32_t> orderBefore_;
    int countBefore_ = 0;
};

}  // namespace skrivolt
