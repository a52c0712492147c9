// The main window's file session: the start, opening a file (by dialog,
// language or name), the recovery after a crash, a change another program
// made, saving, saving a copy, and the close with unsaved edits.

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <array>

#include "core/gxtdata.h"
#include "exchange/entrystate.h"
#include "skrivolt_version.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/infodialog.h"
#include "ui/document/bytestrings.h"
#include "ui/document/outsidechange.h"
#include "ui/document/recovery.h"
#include "ui/document/referenceread.h"
#include "ui/models/gxttablemodel.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/textfield.h"
#include "ui/window/entrystates.h"
#include "ui/window/gameview.h"
#include "ui/window/languages.h"
#include "ui/window/mainwindow.h"
#include "ui/window/recentfiles.h"
#include "ui/window/settings.h"

using namespace Qt::Literals::StringLiterals;
namespace skrivolt {

namespace {

const QString kCaption = u"Skrivolt v"_s + QStringLiteral(SKRIVOLT_VERSION);
const QString kCaptionBeforePath = kCaption + u" - "_s;

}  // namespace

void TFMain::closeEvent(QCloseEvent* event) {
    Guard([this, event] { FormClose(*event); });
}

void TFMain::ShowFileError(const TFileResult& result) {
    dialogs_.ShowErrorBox(this, u"Fehler: "_s + MessageFromUtf8(result.Message));
}

void TFMain::FormCreate() {
    EdGTADir->setText(ReadDataDirectory(options_.settingsPath));
    UpdateCaption();
    if (OfferRecovery()) return;
    OpenStartFiles();
}

bool TFMain::OfferRecovery() {
    // Only edits of windows that have ended are offered; those of a window
    // still running are its own business.
    bool restored = false;
    for (const TRecoveredEdits& edits : document_->FindRecoveries()) {
        const QString question = RecoveryQuestion(PathFromNative(edits.originalPath));
        switch (dialogs_.AskRecovery(this, question)) {
            case TRecoveryAnswer::Restore:
                restored = ConfirmRestoreOntoFile(edits) && RestoreRecovery(edits);
                break;
            case TRecoveryAnswer::Later:
                break;
            case TRecoveryAnswer::Discard:
                document_->DropRecovery(edits);
                break;
        }
        if (restored) break;
    }
    document_->EndRecoveryOffer();
    return restored;
}

bool TFMain::ConfirmRestoreOntoFile(const TRecoveredEdits& edits) {
    const QString path = PathFromNative(edits.originalPath);
    QString question;
    switch (RecoveredFileState(edits)) {
        case TDiskState::Unchanged:
            return true;
        case TDiskState::Changed:
            question = u"Die Datei "_s + path +
                       u" ist nicht mehr die, an der diese Änderungen gemacht wurden: Ein anderes "
                       u"Programm hat sie inzwischen geändert. Werden die Änderungen "
                       u"wiederhergestellt und gespeichert, ersetzen sie den jetzigen Inhalt der "
                       u"Datei. Trotzdem wiederherstellen?"_s;
            break;
        case TDiskState::Missing:
            question = u"Die Datei "_s + path +
                       u", an der diese Änderungen gemacht wurden, gibt es nicht mehr. Trotzdem "
                       u"wiederherstellen?"_s;
            break;
    }
    // Declined, the edits stay kept for a later start.
    return dialogs_.AskYesNo(this, question);
}

bool TFMain::RestoreRecovery(const TRecoveredEdits& edits) {
    TReferenceRead reference(RememberedReferencePath(edits.originalPath));
    TFileResult referenceFailure;
    const std::string failure = document_->Restore(edits, &reference, &referenceFailure);
    if (!failure.empty()) {
        // The recovery stays where it is, so that nothing of it is lost.
        dialogs_.ShowErrorBox(this, u"Fehler: Die Sicherung "_s + PathFromNative(edits.tablePath) +
                                        u" kann nicht geladen werden: "_s +
                                        MessageFromUtf8(failure));
        return false;
    }
    ShowLoadedFile(reference.Path(), referenceFailure);
    return true;
}

void TFMain::BtLoadClick() {
    const std::optional<QString> chosen = dialogs_.RunOpenDialog(this, DialogStartPath());
    if (!chosen || !ConfirmDiscardEdits()) return;
    LoadGXTFile(NativeFromPath(*chosen));
}

void TFMain::CbLanguageChange() {
    const int chosen = CbLanguage->currentIndex();
    const std::optional<QString> languageFile = LanguageFilePath(EdGTADir->text(), chosen);
    if (!languageFile) return;
    const QString& path = *languageFile;
    // Something else in the file's place (a folder, a pipe) is refused by the
    // reader, which says what it is.
    if (!QFileInfo::exists(path)) {
        // The missing file is reported, and its language stays shown.
        shownLanguage_ = chosen;
        dialogs_.ShowErrorBox(this, u"Fehler: Datei existiert nicht: "_s + path);
        return;
    }
    if (!ConfirmDiscardEdits()) {
        // Called off: nothing changes, the language shown included. This does
        // not fire `activated`, so it loads nothing.
        CbLanguage->setCurrentIndex(shownLanguage_);
        return;
    }
    shownLanguage_ = chosen;

    CbLanguage->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { CbLanguage->setEnabled(true); });
    QCoreApplication::processEvents();
    LoadGXTFile(NativeFromPath(path));
}

bool TFMain::LoadGXTFile(const std::string& path) {
    // The reference remembered for the file is read meanwhile.
    TReferenceRead reference(RememberedReferencePath(path));
    TFileResult referenceFailure;
    // A failed load has left the document as it was, so the window stays as it is.
    const TFileResult result = document_->Load(path, &reference, &referenceFailure);
    if (!result) {
        ShowFileError(result);
        return false;
    }
    ShowLoadedFile(reference.Path(), referenceFailure);
    recent_->Remember(path);
    return true;
}

void TFMain::ShowLoadedFile(const std::string& referencePath, const TFileResult& referenceFailure) {
    BtSave->setEnabled(true);
    BtSaveAs->setEnabled(true);
    CbCharTable->setCurrentIndex(static_cast<int>(document_->CharTable()));
    CbCharTable->setEnabled(true);
    ShowLoadedTable();
    // Typing and the arrow keys go to the rows now, not to the data directory.
    LvGXT->setFocus();
    ShowReferenceOfLoadedFile(referencePath, referenceFailure);
    states_->ShowStateProblem();
}

void TFMain::ShowLoadedTable() {
    // No stale key or text: the field is empty until a row is selected.
    ClearEditRow();
    UpdateCaption();
    UpdateCommands();
    UpdateCount();
    gameView_->ReadFolder(EdGTADir->text());
    // The findings wait for the reference: ShowReferenceOfLoadedFile finds them
    // once for the table and the reference together.
    LbItemsCount->show();
}

bool TFMain::SaveCurrentFile() {
    CommitPendingEdits();
    const std::string& path = document_->FileName();
    if (document_->DiskState(TDiskCheck::Bytes) == TDiskState::Changed) {
        // The focus coming back from this question is no occasion to tell it again.
        document_->MarkOutsideChangeTold();
        const QString question = OutsideChangeBeforeSaveQuestion(PathFromNative(path));
        switch (dialogs_.AskOutsideChange(this, question)) {
            case TOutsideChangeAnswer::Overwrite:
                break;
            case TOutsideChangeAnswer::SaveAs:
                // The edits are safe in the copy; the loaded file stays as the other program left
                // it.
                return SaveCopy();
            case TOutsideChangeAnswer::Cancel:
                return false;
        }
    }
    if (!ConfirmSaveFindings(path)) return false;
    bool overwriteStates = false;
    if (document_->StateFileChangedOnDisk()) {
        const QString statePath = PathFromNative(exchange::StateFilePath(path));
        switch (dialogs_.AskOutsideChange(this, StateFileChangedBeforeSaveQuestion(statePath))) {
            case TOutsideChangeAnswer::Overwrite:
                overwriteStates = true;
                break;
            case TOutsideChangeAnswer::SaveAs:
                return SaveCopy();
            case TOutsideChangeAnswer::Cancel:
                return false;
        }
    }
    const TFileResult result = document_->Save(overwriteStates);
    if (!result) {
        ShowFileError(result);
        return false;
    }
    return true;
}

void TFMain::BtSaveClick() {
    SaveCurrentFile();
}

void TFMain::BtSaveAsClick() {
    SaveCopy();
}

bool TFMain::SaveCopy() {
    const std::optional<QString> chosen = dialogs_.RunSaveDialog(this, DialogStartPath());
    if (!chosen) return false;
    CommitPendingEdits();
    if (!ConfirmSaveFindings(NativeFromPath(*chosen))) return false;
    // A copy: the current file, and whether it has unsaved edits, stay as they are.
    const TFileResult result = document_->SaveCopy(NativeFromPath(*chosen));
    if (!result) ShowFileError(result);
    return static_cast<bool>(result);
}

void TFMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // Once the activation has settled: a box shown from here moves it again.
    QTimer::singleShot(0, this, [this] { Guard(&TFMain::CheckOutsideChange); });
}

void TFMain::CheckOutsideChange() {
    const std::string path = document_->FileName();
    if (path.empty() || checkingOutside_) return;
    const TDiskState state = document_->DiskState();
    if (state == TDiskState::Unchanged) {
        document_->TakeDiskTime();
        return;
    }
    if (!document_->IsNewOutsideChange()) return;
    const QScopedValueRollback checking(checkingOutside_, true);
    const QString shown = PathFromNative(path);
    if (state == TDiskState::Missing) {
        dialogs_.ShowWarning(this, OutsideRemovalNotice(shown));
    } else if (HasUnsavedEdits()) {
        dialogs_.ShowWarning(this, OutsideChangeEditsKeptNotice(shown));
    } else if (dialogs_.AskYesNo(this, OutsideChangeReloadQuestion(shown))) {
        LoadGXTFile(path);
    }
}

bool TFMain::ConfirmDiscardEdits() {
    // A rename still being typed is an edit too; closing the window would drop it.
    CommitPendingEdits();
    if (!document_->isModified()) return true;
    const QString question = u"Die Änderungen an "_s + PathFromNative(document_->FileName()) +
                             u" wurden nicht gespeichert. Jetzt speichern?"_s;
    switch (dialogs_.AskToSave(this, question)) {
        case TSaveAnswer::Save:
            return SaveCurrentFile();
        case TSaveAnswer::Discard:
            return true;
        case TSaveAnswer::Cancel:
            return false;
    }
    return false;
}

void TFMain::BtInfoClick() {
    TFInfo info(this);
    dialogs_.ShowModal(info);
}

void TFMain::BtExitClick() {
    close();
}

void TFMain::UpdateCaption() {
    if (!document_->IsLoaded()) {
        setWindowTitle(kCaption);
        return;
    }
    const QString star = document_->isModified() ? u"*"_s : QString();
    setWindowTitle(kCaptionBeforePath + PathFromNative(document_->FileName()) + star);
}

void TFMain::FormClose(QCloseEvent& event) {
    // Kept open until the edits are settled; once they are, a settings file
    // that can't be written is reported but does not hold the window.
    event.ignore();
    if (!ConfirmDiscardEdits()) return;
    event.accept();
    // Saved or dropped: nothing is left to recover.
    document_->DiscardRecovery();
    WriteClosingSettings(options_.settingsPath,
                         {EdGTADir->text(), CurrentWindowSettings(), recent_->ToRemember()});
}

}  // namespace skrivolt
