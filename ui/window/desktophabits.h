#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <functional>

#include "ui/document/editcommands.h"

class QAction;
class QWidget;

namespace skrivolt {

// Starts `program` with `arguments` on its own, without a shell; false, with
// the reason in `error`, when it could not.
bool StartDetachedProgram(const QString& program, const QStringList& arguments, QString* error);

class TDialogs;
class TEditorDocument;
class TGXTFilterModel;
class TGXTListView;
class TGXTTableModel;
class TTextField;

// The desktop habits of the list and the text field: the editor of long
// texts, the next row, going to a key, rows on the clipboard, the file's order
// again after a sort, and another window. Each is a command of the window.
class TDesktopHabits : public QObject {
    Q_OBJECT
  public:
    // What the habits work on; all of it must outlive them.
    struct TParts {
        TEditorDocument& document;
        TGXTTableModel& model;
        TGXTFilterModel& filter;
        TGXTListView& list;
        TTextField& field;
        TDialogs& dialogs;
        QWidget& window;
        // The window's pending edits taken first; the row the field edits
        // (invalid for none); the rows an undo step shows; a row selected and
        // shown even where the filter hides it.
        std::function<void()> commitEdits;
        std::function<QPersistentModelIndex()> editRow;
        TShowRows show;
        std::function<void(int)> goToRow;
        // Starts another instance of the program; see TStartOptions.
        std::function<bool(QString* error)> startInstance;
    };

    explicit TDesktopHabits(TParts parts);

    QAction* NewWindow() const { return newWindow_; }
    QAction* LongText() const { return longText_; }
    QAction* NextRow() const { return nextRow_; }
    QAction* GoToKey() const { return goToKey_; }
    QAction* CopyRows() const { return copyRows_; }
    QAction* PasteRows() const { return pasteRows_; }
    QAction* FileOrder() const { return fileOrder_; }

    // The commands as the document and the selection allow.
    void Update();

  private:
    QAction* NewCommand(const QString& name, const QString& text, void (TDesktopHabits::*run)());
    void StartNewWindow();
    void EditLongText();
    void GoToNext();
    // The row after the current one in the list's order; false at the end.
    bool GoToNextRow();
    void AskKeyAndGo();
    void Copy();
    void Paste();
    void ShowFileOrder();

    TParts parts_;
    QAction* newWindow_;
    QAction* longText_;
    QAction* nextRow_;
    QAction* goToKey_;
    QAction* copyRows_;
    QAction* pasteRows_;
    QAction* fileOrder_;
};

}  // namespace skrivolt
