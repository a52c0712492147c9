#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "exchange/entrystate.h"
#include "ui/document/editcommands.h"

class QAction;
class QWidget;

namespace skrivolt {

class TDialogs;
class TEditorDocument;

// What the translator records about an entry: the same as the reference on
// purpose, warnings seen, a comment. Each change is an undo step of the
// document, which saves the records with the file.
class TEntryStateCommands : public QObject {
    Q_OBJECT
  public:
    // How the commands reach the window's list: its pending edits taken
    // first, the one selected row of the table (nothing for none or several),
    // the rows an undo step shows, and whether a reference is open.
    struct TRows {
        std::function<void()> commitEdits;
        std::function<std::optional<int>()> selected;
        TShowRows show;
        std::function<bool()> hasReference;
    };

    // The commands are `window`'s and ask through `dialogs`; the document, the
    // dialogs and the window must outlive this.
    TEntryStateCommands(TEditorDocument& document, TDialogs& dialogs, QWidget& window, TRows rows);

    // "Mit Absicht wie die Referenz", checked for a row that is.
    QAction* SameOnPurpose() const { return sameOnPurpose_; }
    // "Kommentar...".
    QAction* Comment() const { return comment_; }

    // The commands follow the selection; the first needs a reference.
    void Update();
    // Marks the warning `id` of `row` as seen, or no longer.
    void MarkSeen(int row, const std::string& id, bool seen);
    // Tells why the state file beside the file just loaded could not be read.
    void ShowStateProblem();

  private:
    void ToggleSameOnPurpose();
    void EditComment();
    void Change(int row, exchange::TEntryState state, const QString& step);
    QAction* NewCommand(const QString& name, const QString& text,
                        void (TEntryStateCommands::*run)());

    TEditorDocument& document_;
    TDialogs& dialogs_;
    QWidget& window_;
    TRows rows_;
    QAction* sameOnPurpose_;
    QAction* comment_;
};

}  // namespace skrivolt
