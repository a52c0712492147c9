// The main window's desktop habits: the editor of long texts, the next row,
// going to a key, rows on the clipboard, the files opened last, files dropped
// on the window, another window, and where the focus and the file dialogs go.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>

#include "platform/errors.h"
#include "ui/dialogs/dialogs.h"
#include "ui/document/bytestrings.h"
#include "ui/document/editcommands.h"
#include "ui/document/rowclipboard.h"
#include "ui/models/gxtfilter.h"
#include "ui/models/gxttablemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/textfield.h"
#include "ui/window/mainwindow.h"
#include "ui/window/recentfiles.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

// The local files among dropped data.
QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) files.append(url.toLocalFile());
    }
    return files;
}

}  // namespace

bool StartDetachedProgram(const QString& program, const QStringList& arguments, QString* error) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached()) return true;
    if (error) *error = process.errorString();
    return false;
}

void TFMain::BuildHabits() {
    AcNewWindow = NewAction("AcNewWindow", u"&Neues Fenster"_s, &TFMain::NewWindow);
    AcNewWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    AcLongText =
        NewAction("AcLongText", u"Text &mehrzeilig bearbeiten..."_s, &TFMain::EditLongText);
    AcLongText->setShortcuts(
        {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)});
    AcNextRow = NewAction("AcNextRow", u"Weiter zur nächsten &Zeile"_s, &TFMain::NextRow);
    AcNextRow->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    AcGoToKey = NewAction("AcGoToKey", u"&Gehe zu Schlüssel..."_s, &TFMain::GoToKey);
    AcGoToKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // Strg+C and Strg+V mean rows only in the list; the fields keep their own.
    AcCopyRows = NewAction("AcCopyRows", u"Zeilen &kopieren"_s, &TFMain::CopyRows);
    AcCopyRows->setShortcut(QKeySequence::Copy);
    AcPasteRows = NewAction("AcPasteRows", u"Zeilen ei&nfügen"_s, &TFMain::PasteRows);
    AcPasteRows->setShortcut(QKeySequence::Paste);
    for (QAction* inList : {AcCopyRows, AcPasteRows}) {
        removeAction(inList);
        inList->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        LvGXT->addAction(inList);
    }
    AcFileOrder = NewAction("AcFileOrder", u"In der &Reihenfolge der Datei"_s, &TFMain::FileOrder);
    recent_ = new TRecentFiles(options_.settingsPath, dialogs_, *this);
    connect(recent_, &TRecentFiles::OpenRequested, this,
            [this](const QString& file) { Guard([this, file] { OpenFile(file); }); });
    setAcceptDrops(true);
    connect(LvGXT, &TGXTListView::TextEditRequested, this,
            [this] { Guard(&TFMain::EditTextOfRow); });
}

void TFMain::UpdateHabitCommands() {
    const bool loaded = document_->IsLoaded();
    AcLongText->setEnabled(loaded && editRow_.isValid());
    AcNextRow->setEnabled(loaded && filter_->rowCount() > 0);
    AcGoToKey->setEnabled(loaded && model_->rowCount() > 0);
    AcCopyRows->setEnabled(loaded && LvGXT->selectionModel()->hasSelection());
    AcPasteRows->setEnabled(loaded);
}

QString TFMain::DialogStartPath() const {
    if (!document_->IsLoaded()) return EdGTADir->text();
    return PathFromNative(document_->FileName());
}

QString TFMain::DialogStartFolder() const {
    if (!document_->IsLoaded()) return EdGTADir->text();
    return QFileInfo(PathFromNative(document_->FileName())).absolutePath();
}

void TFMain::ReturnFocusToList() {
    if (!document_->IsLoaded()) return;
    // Typing and searching go on where they were; anywhere else the list takes it.
    QWidget* focus = focusWidget();
    if (focus &&
        (focus == EdText || focus == EdSearch || focus == LvGXT || LvGXT->isAncestorOf(focus))) {
        return;
    }
    LvGXT->setFocus();
}

void TFMain::EditTextOfRow() {
    if (!editRow_.isValid() && !missingRow_.isValid()) return;
    // Once the click is over: the rest of a double click would take the focus back.
    QTimer::singleShot(0, EdText, [this] {
        EdText->setFocus(Qt::MouseFocusReason);
        EdText->end(false);
    });
}

void TFMain::EditLongText() {
    CommitPendingEdits();
    while (editRow_.isValid()) {
        const int row = editRow_.row();
        const TCharTable table = document_->TextTable(row);
        const std::optional<TLongTextAnswer> answer =
            dialogs_.EditLongText(this, model_->Key(row), model_->Text(row), table);
        if (!answer) return;
        std::optional<std::string> stored = StoredFromText(answer->text, table);
        // The editor takes no text its table cannot store.
        if (!stored) throw Error("Der Text passt nicht zu seiner Zeichentabelle.");
        const TText& before = model_->Entry(row).Text;
        if (before.str() != *stored) {
            document_->UndoStack().push(new TReplaceCommand(
                *document_, RowSelector(), {{row, before, TText(std::move(*stored))}},
                u"Text bearbeiten"_s));
        }
        if (!answer->next || !GoToNextRow()) return;
    }
}

void TFMain::NextRow() {
    GoToNextRow();
}

bool TFMain::GoToNextRow() {
    CommitPendingEdits();
    const int rows = filter_->rowCount();
    if (rows == 0) return false;
    const QModelIndex current = LvGXT->currentIndex();
    const int next = current.isValid() ? current.row() + 1 : 0;
    if (next >= rows) return false;
    const QModelIndex shown = filter_->index(next, 0);
    LvGXT->selectionModel()->setCurrentIndex(
        shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    LvGXT->scrollTo(shown);
    if (focusWidget() == EdText) EdText->end(false);
    return true;
}

void TFMain::GoToKey() {
    CommitPendingEdits();
    QStringList keys;
    keys.reserve(model_->rowCount());
    for (int row = 0; row < model_->rowCount(); ++row) keys.append(model_->Key(row));
    const std::optional<QString> chosen = dialogs_.AskKeyToGoTo(this, keys);
    if (!chosen || chosen->trimmed().isEmpty()) return;
    const QString name = chosen->trimmed();
    // The exact name first; keys are upper case in the game, but typing need not be.
    qsizetype found = keys.indexOf(name);
    if (found < 0) {
        for (qsizetype i = 0; i < keys.size() && found < 0; ++i) {
            if (keys[i].compare(name, Qt::CaseInsensitive) == 0) found = i;
        }
    }
    if (found < 0) {
        dialogs_.ShowWarning(this,
                             u"Einen Schlüssel „"_s + name + u"“ gibt es in dieser Datei nicht."_s);
        return;
    }
    GoToRow(static_cast<int>(found));
}

void TFMain::CopyRows() {
    CommitPendingEdits();
    std::vector<TClipRow> rows;
    // In the order the list shows them.
    for (int shown : LvGXT->SelectedRows()) {
        const QModelIndex entry = filter_->ToTable(filter_->index(shown, 0));
        if (entry.isValid()) rows.emplace_back(model_->Key(entry.row()), model_->Text(entry.row()));
    }
    if (rows.empty()) return;
    QGuiApplication::clipboard()->setText(ClipboardFromRows(rows));
}

void TFMain::PasteRows() {
    CommitPendingEdits();
    const std::vector<TClipRow> rows = RowsFromClipboard(QGuiApplication::clipboard()->text());
    if (rows.empty()) {
        dialogs_.ShowWarning(this,
                             u"In der Zwischenablage stehen keine Zeilen aus Schlüssel, "
                             u"Tabulator und Text."_s);
        return;
    }
    TPastePlan plan = PlanPaste(*document_, rows);
    if (plan.changes.empty()) {
        dialogs_.ShowInformation(this, PasteQuestion(plan));
        return;
    }
    if (!dialogs_.AskYesNo(this, PasteQuestion(plan))) return;
    document_->UndoStack().push(
        new TReplaceCommand(*document_, RowSelector(), std::move(plan.changes), u"Einfügen"_s));
}

void TFMain::FileOrder() {
    LvGXT->ShowModelOrder();
}

void TFMain::NewWindow() {
    QString error;
    const bool started =
        options_.startInstance
            ? options_.startInstance(&error)
            : StartDetachedProgram(QCoreApplication::applicationFilePath(), {}, &error);
    if (!started) {
        dialogs_.ShowErrorBox(this,
                              u"Fehler: Ein neues Fenster kann nicht geöffnet werden: "_s + error);
    }
}

void TFMain::OpenFile(const QString& path) {
    if (!ConfirmDiscardEdits()) return;
    LoadGXTFile(NativeFromPath(path));
}

void TFMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TFMain::dropEvent(QDropEvent* event) {
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    // One file is open at a time; the first dropped is the one opened.
    const QString file = files.constFirst();
    // Not inside the drop: the source waits for the drop while a question is open.
    QMetaObject::invokeMethod(
        this, [this, file] { Guard([this, file] { OpenFile(file); }); }, Qt::QueuedConnection);
}

}  // namespace skrivolt
