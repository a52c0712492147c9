#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "gxt/charset.h"
#include "ui/document/replace.h"

class QDialog;
class QFileDialog;
class QInputDialog;
class QMessageBox;
class QWidget;

namespace skrivolt {

// The answers to the question about unsaved edits.
enum class TSaveAnswer { Save, Discard, Cancel };

// The answers to the question before saving a table with errors.
enum class TErrorSaveAnswer { SortAndSave, SaveAsIs, Cancel };
// The answers to the question about a file another program changed.
enum class TOutsideChangeAnswer { Overwrite, SaveAs, Cancel };

// What to do with the edits a crash left: open them, keep them for the next
// start, or delete them for good.
enum class TRecoveryAnswer { Restore, Later, Discard };

// What the editor of long texts gave back: the text, and whether the user
// asked to go on with the next row (Strg+Enter).
struct TLongTextAnswer {
    QString text;
    bool next = false;
};

// The file dialogs: a GXT file to open or to save to, and a CSV table or PO
// file to export to or import from.
enum class TFileDialog { Open, Save, Export, Import };

// The boxes with one "OK" button: the error box through which failures are
// reported, the default report for an error that escaped an event handler, a
// warning for what the user tried and the editor refused, and a box that tells
// what a command did.
enum class TMessage { Error, ErrorReport, Warning, Information };

// Every modal dialog the editor runs. The program uses TQtDialogs; window tests
// put a scripted replacement in its place, so no test waits on a dialog. A new
// kind of dialog is a QDialog run through ShowModal, or one virtual function
// here, in TQtDialogs and in the tests' replacement.
class TDialogs {
  public:
    virtual ~TDialogs() = default;

    // The file dialog `kind`, started at `initialDir`; a path of a file there
    // starts in its folder with its name chosen. The chosen path, or nothing
    // when cancelled.
    virtual std::optional<QString> RunFileDialog(QWidget* parent, TFileDialog kind,
                                                 const QString& initialDir) = 0;
    // The box `kind` with `message`.
    virtual void ShowMessage(QWidget* parent, TMessage kind, const QString& message) = 0;
    // A question answered with "Ja" (true) or "Nein"; "Ja" is the default when
    // `yesDefault`, for a step that is nearly always wanted.
    virtual bool AskQuestion(QWidget* parent, const QString& question, bool yesDefault) = 0;
    // Asks whether unsaved edits are to be saved first.
    virtual TSaveAnswer AskToSave(QWidget* parent, const QString& message) = 0;
    // Asks whether a table with errors is to be saved as it is; `offerSort`
    // offers to sort its keys first.
    virtual TErrorSaveAnswer AskSaveWithErrors(QWidget* parent, const QString& message,
                                               bool offerSort) = 0;
    // Asks what to do with a file another program changed since it was loaded.
    virtual TOutsideChangeAnswer AskOutsideChange(QWidget* parent, const QString& message) = 0;
    // Asks what to do with the edits a crash left; Esc keeps them for later.
    virtual TRecoveryAnswer AskRecovery(QWidget* parent, const QString& question) = 0;
    // Shows `dialog` modally and returns when it has closed.
    virtual void ShowModal(QDialog& dialog) = 0;
    // Asks for the name of a new key; nothing when cancelled.
    virtual std::optional<QString> AskKeyName(QWidget* parent) = 0;
    // The "Ersetzen" dialog; `planner` gives the count it shows before anything
    // is replaced, `filtering` offers the filtered rows. Nothing when cancelled.
    virtual std::optional<TReplaceRequest> RunReplaceDialog(QWidget* parent,
                                                            const TReplacePlanner& planner,
                                                            bool filtering,
                                                            const QString& initialFind) = 0;
    // The editor of long texts, for the text of `key` stored through `table`;
    // nothing when cancelled.
    virtual std::optional<TLongTextAnswer> EditLongText(QWidget* parent, const QString& key,
                                                        const QString& text, TCharTable table) = 0;
    // Asks for a key to go to, completing from `keys`; nothing when cancelled.
    virtual std::optional<QString> AskKeyToGoTo(QWidget* parent, const QStringList& keys) = 0;
    // Asks for the comment on `key`, `comment` so far; nothing when cancelled.
    virtual std::optional<QString> AskComment(QWidget* parent, const QString& key,
                                              const QString& comment) = 0;

    // The same, by name.
    std::optional<QString> RunOpenDialog(QWidget* parent, const QString& initialDir) {
        return RunFileDialog(parent, TFileDialog::Open, initialDir);
    }
    std::optional<QString> RunSaveDialog(QWidget* parent, const QString& initialDir) {
        return RunFileDialog(parent, TFileDialog::Save, initialDir);
    }
    std::optional<QString> RunExportDialog(QWidget* parent, const QString& initialDir) {
        return RunFileDialog(parent, TFileDialog::Export, initialDir);
    }
    std::optional<QString> RunImportDialog(QWidget* parent, const QString& initialDir) {
        return RunFileDialog(parent, TFileDialog::Import, initialDir);
    }
    void ShowErrorBox(QWidget* parent, const QString& message) {
        ShowMessage(parent, TMessage::Error, message);
    }
    void ShowErrorReport(QWidget* parent, const QString& message) {
        ShowMessage(parent, TMessage::ErrorReport, message);
    }
    void ShowWarning(QWidget* parent, const QString& message) {
        ShowMessage(parent, TMessage::Warning, message);
    }
    void ShowInformation(QWidget* parent, const QString& message) {
        ShowMessage(parent, TMessage::Information, message);
    }
    bool AskYesNo(QWidget* parent, const QString& question) {
        return AskQuestion(parent, question, false);
    }
    bool AskYesNoDefaultYes(QWidget* parent, const QString& question) {
        return AskQuestion(parent, question, true);
    }
};

// The real dialogs.
class TQtDialogs : public TDialogs {
  public:
    std::optional<QString> RunFileDialog(QWidget* parent, TFileDialog kind,
                                         const QString& initialDir) override;
    void ShowMessage(QWidget* parent, TMessage kind, const QString& message) override;
    bool AskQuestion(QWidget* parent, const QString& question, bool yesDefault) override;
    TSaveAnswer AskToSave(QWidget* parent, const QString& message) override;
    TErrorSaveAnswer AskSaveWithErrors(QWidget* parent, const QString& message,
                                       bool offerSort) override;
    TOutsideChangeAnswer AskOutsideChange(QWidget* parent, const QString& message) override;
    TRecoveryAnswer AskRecovery(QWidget* parent, const QString& question) override;
    void ShowModal(QDialog& dialog) override;
    std::optional<QString> AskKeyName(QWidget* parent) override;
    std::optional<TReplaceRequest> RunReplaceDialog(QWidget* parent, const TReplacePlanner& planner,
                                                    bool filtering,
                                                    const QString& initialFind) override;
    std::optional<TLongTextAnswer> EditLongText(QWidget* parent, const QString& key,
                                                const QString& text, TCharTable table) override;
    std::optional<QString> AskKeyToGoTo(QWidget* parent, const QStringList& keys) override;
    std::optional<QString> AskComment(QWidget* parent, const QString& key,
                                      const QString& comment) override;
};

// The configured dialogs and boxes, apart from running them.
void SetUpOpenDialog(QFileDialog& dialog, const QString& initialDir);
void SetUpSaveDialog(QFileDialog& dialog, const QString& initialDir);
// The same for a CSV table or a PO file.
void SetUpExportDialog(QFileDialog& dialog, const QString& initialDir);
void SetUpImportDialog(QFileDialog& dialog, const QString& initialDir);
// Error icon, title "Fehler", one "OK" button.
std::unique_ptr<QMessageBox> NewErrorBox(QWidget* parent, const QString& message);
// Error icon, the application title "Skrivolt", one "OK" button.
std::unique_ptr<QMessageBox> NewErrorReport(QWidget* parent, const QString& message);
// Warning icon, the application title "Skrivolt", one "OK" button.
std::unique_ptr<QMessageBox> NewWarningBox(QWidget* parent, const QString& message);
// Information icon, the application title "Skrivolt", one "OK" button.
std::unique_ptr<QMessageBox> NewInformationBox(QWidget* parent, const QString& message);
// Title "Skrivolt", buttons "Ja", "Nein" and "Abbrechen".
std::unique_ptr<QMessageBox> NewSaveQuestion(QWidget* parent, const QString& message);
// Title "Skrivolt", buttons "Ja" and "Nein", "Nein" the default unless `yesDefault`.
std::unique_ptr<QMessageBox> NewYesNoQuestion(QWidget* parent, const QString& question,
                                              bool yesDefault = false);
// The "Gehe zu Schlüssel" dialog, completing the names of `keys` as they are typed.
void SetUpGoToKeyDialog(QInputDialog& dialog, const QStringList& keys);
// The answer that the clicked button of a NewSaveQuestion box stands for.
TSaveAnswer SaveAnswerOf(const QMessageBox& question);
// Title "Skrivolt", buttons "Sortieren und speichern" (with `offerSort`),
// "Trotzdem speichern" and "Abbrechen", the first the default.
std::unique_ptr<QMessageBox> NewSaveErrorsQuestion(QWidget* parent, const QString& message,
                                                   bool offerSort);
// The answer that the clicked button of a NewSaveErrorsQuestion box stands for.
TErrorSaveAnswer ErrorSaveAnswerOf(const QMessageBox& question);
// Title "Skrivolt", buttons "Überschreiben", "Speichern unter..." and
// "Abbrechen", "Abbrechen" the default.
std::unique_ptr<QMessageBox> NewOutsideChangeQuestion(QWidget* parent, const QString& message);
TOutsideChangeAnswer OutsideChangeAnswerOf(const QMessageBox& question);
// Title "Skrivolt", buttons "Wiederherstellen" (the default), "Später" (Esc)
// and "Verwerfen": neither Enter nor Esc deletes the edits.
std::unique_ptr<QMessageBox> NewRecoveryQuestion(QWidget* parent, const QString& question);
TRecoveryAnswer RecoveryAnswerOf(const QMessageBox& question);

// The warning for a path chosen to save to whose folder does not exist, or
// nothing when the folder is there.
std::optional<QString> MissingFolderWarning(const QString& path);

}  // namespace skrivolt
