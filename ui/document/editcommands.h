#pragma once

#include <QUndoCommand>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "ui/document/editordocument.h"

namespace skrivolt {

class TEditorDocument;

// Called after a step was done, undone or redone, with the rows (of the table)
// it concerns, so the window can select and show them.
using TShowRows = std::function<void(const std::vector<int>&)>;

// The steps of the undo stack. Each keeps what it needs to go both ways and
// changes the table only through the document, so views follow every step. Steps
// that move entries also restore the text order exactly when undone, so that
// undoing everything gives the file's bytes back.
class TTableCommand : public QUndoCommand {
  public:
    TTableCommand(TEditorDocument& document, TShowRows showRows, const QString& text);

  protected:
    void Show(const std::vector<int>& rows) const;
    TEditorDocument& document_;

  private:
    TShowRows showRows_;
};

// Typing in the text field; the keystrokes on one row make one step. With a
// reference that has the row's key, the reference's text becomes the one the
// text was made from (its source changed no longer).
class TEditTextCommand : public TTableCommand {
  public:
    TEditTextCommand(TEditorDocument& document, TShowRows showRows, int row, TText after);
    // Typing steps share one id (a key added by typing merges them too).
    int id() const override { return static_cast<int>(TMergeId::Typing); }
    int Row() const { return row_; }
    const TText& After() const { return after_; }
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

  private:
    int row_;
    TText before_;
    TText after_;
    std::string stateKey_;
    std::optional<exchange::TEntryState> stateBefore_;
    exchange::TEntryState stateAfter_;
};

// A change of the translator's record of a row's key: the same as the
// reference on purpose, a warning seen, a comment.
class TEntryStateCommand : public TTableCommand {
  public:
    TEntryStateCommand(TEditorDocument& document, TShowRows showRows, int row,
                       exchange::TEntryState after, const QString& text);
    void undo() override;
    void redo() override;

  private:
    int row_;
    std::string stateKey_;
    exchange::TEntryState before_;
    exchange::TEntryState after_;
};

class TRenameCommand : public TTableCommand {
  public:
    TRenameCommand(TEditorDocument& document, TShowRows showRows, int row, TKeyName after);
    void undo() override;
    void redo() override;

  private:
    int row_;
    TKeyName before_;
    TKeyName after_;
    // The records of both names before the rename: the entry's goes with it.
    exchange::TEntryState beforeState_;
    exchange::TEntryState afterState_;
};

// A new entry at `row`.
class TInsertCommand : public TTableCommand {
  public:
    TInsertCommand(TEditorDocument& document, TShowRows showRows, int row, TGXTDataEntry entry);
    void undo() override;
    void redo() override;

  protected:
    int row_;
    TGXTDataEntry entry_;

  private:
    std::vector<int32_t> orderBefore_;
};

// Several rows at once, given in any order.
class TRemoveCommand : public TTableCommand {
  public:
    TRemoveCommand(TEditorDocument& document, TShowRows showRows, std::vector<int> rows);
    void undo() override;
    void redo() override;

  private:
    struct TRun {
        int first = 0;
        std::vector<TGXTDataEntry> entries;
    };
    std::vector<int> rows_;
    // Runs of neighbouring rows, top first, filled while removed.
    std::vector<TRun> runs_;
    std::vector<int32_t> orderBefore_;
};

// The entries put into a new order: entry entries[i] becomes row i.
class TReorderCommand : public TTableCommand {
  public:
    TReorderCommand(TEditorDocument& document, TShowRows showRows, std::vector<int32_t> entries,
                    const QString& text, std::vector<int> rowsToShow = {});
    void undo() override;
    void redo() override;

  private:
    std::vector<int32_t> entries_;
    std::vector<int32_t> inverse_;
    std::vector<int32_t> orderBefore_;
    std::vector<int> rowsToShow_;
};

// New texts for several rows at once.
struct TTextChange {
    int row = 0;
    TText before;
    TText after;
};

// "Ersetzen", or an import, named by `text`.
class TReplaceCommand : public TTableCommand {
  public:
    TReplaceCommand(TEditorDocument& document, TShowRows showRows, std::vector<TTextChange> changes,
                    const QString& text = QStringLiteral("Ersetzen"));
    void undo() override;
    void redo() override;

  private:
    std::vector<TTextChange> changes_;
};

// An import: new texts for rows, and entries for keys the file lacked, put
// where the game's search expects them; their texts go after all others.
class TImportCommand : public TTableCommand {
  public:
    TImportCommand(TEditorDocument& document, TShowRows showRows, std::vector<TTextChange> changes,
                   std::vector<TGXTDataEntry> added);
    void undo() override;
    void redo() override;

  private:
    std::vector<TTextChange> changes_;
    std::vector<TGXTDataEntry> added_;
    int countBefore_ = 0;
    std::vector<int32_t> order_;
    std::vector<int32_t> inverse_;
    std::vector<int32_t> orderBefore_;
};

}  // namespace skrivolt
