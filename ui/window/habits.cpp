// The main window's desktop habits that are its own: the files opened last,
// files dropped on the window, and where the focus and the file dialogs go.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "ui/document/bytestrings.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/textfield.h"
#include "ui/window/desktophabits.h"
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

void TFMain::BuildHabits() {
    habits_ = new TDesktopHabits({*document_, *model_, *filter_, *LvGXT, *EdText, dialogs_, *this,
                                  [this] { CommitPendingEdits(); }, [this] { return editRow_; },
                                  RowSelector(), [this](int row) { GoToRow(row); },
                                  options_.startInstance});
    recent_ = new TRecentFiles(options_.settingsPath, dialogs_, *this);
    connect(recent_, &TRecentFiles::OpenRequested, this,
            [this](const QString& file) { Guard([this, file] { OpenFile(file); }); });
    setAcceptDrops(true);
    connect(LvGXT, &TGXTListView::TextEditRequested, this,
            [this] { Guard(&TFMain::EditTextOfRow); });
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
