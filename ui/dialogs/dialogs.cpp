/*
 * Builds the editor's German file dialogs, message boxes and input dialogs, and runs them modally
 * for the main window. Building is kept apart from running: the SetUp and New functions only
 * configure, while the methods of TQtDialogs execute the result and translate it into an enum, a
 * value or nothing. For questions, the link between the two halves is the button's role: a New
 * function assigns it, and the matching answer function reads it back from the clicked button.
 * Changing a role on one side therefore means changing the other.
 */
#include "ui/dialogs/dialogs.h"

#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "ui/dialogs/longtextdialog.h"
#include "ui/dialogs/replacedialog.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

const QString kApplicationTitle = u"Skrivolt"_s;

// A file's path starts in its folder with its name chosen; a folder's, there.
void StartAt(QFileDialog& dialog, const QString& initialDir) {
    // isFile looks at the disk, so a name is chosen in advance only if that file exists; other
    // paths are taken as folders.
    const QFileInfo start(initialDir);
    if (start.isFile()) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    } else {
        dialog.setDirectory(initialDir);
    }
}

void SetUpGXTDialog(QFileDialog& dialog, const QString& initialDir) {
    // Completes a name typed without a suffix, so "english" becomes "english.gxt".
    dialog.setDefaultSuffix(u"gxt"_s);
    // Qt's pattern for every file is "*"; "*.*" would skip names without a dot.
    dialog.setNameFilters({u"GTA2-GXT-Dateien (*.gxt)"_s, u"Alle Dateien (*)"_s});
    dialog.selectNameFilter(dialog.nameFilters().constFirst());
    // Leaves the patterns in brackets out of the filter list, so that it reads "GTA2-GXT-Dateien"
    // and "Alle Dateien".
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setSizeGripEnabled(true);
    StartAt(dialog, initialDir);
}

// The caller owns the box although it has a parent too, so the box must be destroyed before the
// parent, or both would delete it. The same goes for the question boxes further down.
std::unique_ptr<QMessageBox> NewOkBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                      const QString& message) {
    auto box = std::make_unique<QMessageBox>(icon, title, message, QMessageBox::NoButton, parent);
    // Messages can contain file names or other text with "<" and "&"; by default QMessageBox
    // guesses the format and could take them for markup.
    box->setTextFormat(Qt::PlainText);
    QPushButton* ok = box->addButton(u"OK"_s, QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    // With the one button as default and escape button, Enter and Esc both close the box.
    box->setEscapeButton(ok);
    return box;
}

std::optional<QString> ExecFileDialog(QFileDialog& dialog) {
    // An accepted dialog without a selection counts as cancelled, which also keeps constFirst from
    // being called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace

void SetUpOpenDialog(QFileDialog& dialog, const QString& initialDir) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the user accept one file that is there, so opening needs no check of the
    // folder afterwards.
    dialog.setFileMode(QFileDialog::ExistingFile);
    SetUpGXTDialog(dialog, initialDir);
}

void SetUpSaveDialog(QFileDialog& dialog, const QString& initialDir) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The option is a negative: false means that the dialog itself asks before an existing file is
    // chosen for overwriting.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    SetUpGXTDialog(dialog, initialDir);
}

namespace {

void SetUpTableDialog(QFileDialog& dialog, const QString& initialDir) {
    // Has to agree with the filter selected below, the CSV one, because the handler at the end
    // changes the suffix only once the user picks another filter.
    dialog.setDefaultSuffix(u"csv"_s);
    dialog.setNameFilters(
        {u"CSV-Tabellen (*.csv)"_s, u"PO-Übersetzungen (*.po)"_s, u"Alle Dateien (*)"_s});
    dialog.selectNameFilter(dialog.nameFilters().constFirst());
    dialog.setSizeGripEnabled(true);
    StartAt(dialog, initialDir);
    // The suffix follows the chosen kind, so that the name says the format.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                         // Looks for the pattern in the filter's text, so the PO entry must keep
                         // "*.po" in its brackets. A typed "texte" becomes "texte.po" with that
                         // entry, and "texte.csv" with the CSV entry or "Alle Dateien".
                         dialog.setDefaultSuffix(filter.contains(u"*.po"_s) ? u"po"_s : u"csv"_s);
                     });
}

}  // namespace

void SetUpExportDialog(QFileDialog& dialog, const QString& initialDir) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    SetUpTableDialog(dialog, initialDir);
}

void SetUpImportDialog(QFileDialog& dialog, const QString& initialDir) {
    // The suffix handling comes along from the shared setup, although a file to import has to
    // exist already.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    SetUpTableDialog(dialog, initialDir);
}

std::unique_ptr<QMessageBox> NewErrorBox(QWidget* parent, const QString& message) {
    return NewOkBox(parent, QMessageBox::Critical, u"Fehler"_s, message);
}

std::unique_ptr<QMessageBox> NewErrorReport(QWidget* parent, const QString& message) {
    return NewOkBox(parent, QMessageBox::Critical, kApplicationTitle, message);
}

std::unique_ptr<QMessageBox> NewInformationBox(QWidget* parent, const QString& message) {
    return NewOkBox(parent, QMessageBox::Information, kApplicationTitle, message);
}

std::unique_ptr<QMessageBox> NewWarningBox(QWidget* parent, const QString& message) {
    return NewOkBox(parent, QMessageBox::Warning, kApplicationTitle, message);
}

// SaveAnswerOf tells the three buttons apart by role, so their texts can change freely but their
// roles can't.
std::unique_ptr<QMessageBox> NewSaveQuestion(QWidget* parent, const QString& message) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, kApplicationTitle, message,
                                             QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    QPushButton* yes = box->addButton(u"Ja"_s, QMessageBox::YesRole);
    box->addButton(u"Nein"_s, QMessageBox::NoRole);
    QPushButton* cancel = box->addButton(u"Abbrechen"_s, QMessageBox::RejectRole);
    box->setDefaultButton(yes);
    box->setEscapeButton(cancel);
    return box;
}

std::unique_ptr<QMessageBox> NewYesNoQuestion(QWidget* parent, const QString& question,
                                              bool yesDefault) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, kApplicationTitle, question,
                                             QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    QPushButton* yes = box->addButton(u"Ja"_s, QMessageBox::YesRole);
    QPushButton* no = box->addButton(u"Nein"_s, QMessageBox::NoRole);
    // Only Enter depends on `yesDefault`; Esc means "Nein" in both cases, so dismissing the
    // question never agrees to it.
    box->setDefaultButton(yesDefault ? yes : no);
    box->setEscapeButton(no);
    return box;
}

// Goes by the clicked button, since the value exec() returns for buttons with their own texts is
// not meant to be interpreted. Call it after exec() has returned and while the box still exists.
TSaveAnswer SaveAnswerOf(const QMessageBox& question) {
    switch (question.buttonRole(question.clickedButton())) {
        case QMessageBox::YesRole:
            return TSaveAnswer::Save;
        case QMessageBox::NoRole:
            return TSaveAnswer::Discard;
        // Takes in "Abbrechen", which Esc stands for as well. Anything that is not a plain yes or
        // no thus leaves the edits alone.
        default:
            return TSaveAnswer::Cancel;
    }
}

std::unique_ptr<QMessageBox> NewSaveErrorsQuestion(QWidget* parent, const QString& message,
                                                   bool offerSort) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, kApplicationTitle, message,
                                             QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    // Stays null when sorting is not offered; the default button then moves on to "Trotzdem
    // speichern".
    QPushButton* sort =
        offerSort ? box->addButton(u"Sortieren und speichern"_s, QMessageBox::ActionRole) : nullptr;
    QPushButton* asIs = box->addButton(u"Trotzdem speichern"_s, QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(u"Abbrechen"_s, QMessageBox::RejectRole);
    box->setDefaultButton(sort ? sort : asIs);
    box->setEscapeButton(cancel);
    return box;
}

std::unique_ptr<QMessageBox> NewOutsideChangeQuestion(QWidget* parent, const QString& message) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, kApplicationTitle, message,
                                             QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    // The role sets overwriting apart from "Speichern unter...", which has AcceptRole;
    // OutsideChangeAnswerOf depends on that difference.
    box->addButton(u"Überschreiben"_s, QMessageBox::DestructiveRole);
    box->addButton(u"Speichern unter..."_s, QMessageBox::AcceptRole);
    // The other program's change is lost only when the user says so.
    QPushButton* cancel = box->addButton(u"Abbrechen"_s, QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}

// AcceptRole means "save as it is" here, but "save under another name" in OutsideChangeAnswerOf
// and "restore" in RecoveryAnswerOf. A box must therefore be read by the function that belongs to
// it.
TErrorSaveAnswer ErrorSaveAnswerOf(const QMessageBox& question) {
    switch (question.buttonRole(question.clickedButton())) {
        case QMessageBox::ActionRole:
            return TErrorSaveAnswer::SortAndSave;
        case QMessageBox::AcceptRole:
            return TErrorSaveAnswer::SaveAsIs;
        default:
            return TErrorSaveAnswer::Cancel;
    }
}
TOutsideChangeAnswer OutsideChangeAnswerOf(const QMessageBox& question) {
    switch (question.buttonRole(question.clickedButton())) {
        case QMessageBox::DestructiveRole:
            return TOutsideChangeAnswer::Overwrite;
        case QMessageBox::AcceptRole:
            return TOutsideChangeAnswer::SaveAs;
        // Esc ends up here through "Abbrechen", so the file on disk is kept unless a button says
        // otherwise.
        default:
            return TOutsideChangeAnswer::Cancel;
    }
}

std::unique_ptr<QMessageBox> NewRecoveryQuestion(QWidget* parent, const QString& question) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, kApplicationTitle, question,
                                             QMessageBox::NoButton, parent);
    box->setTextFormat(Qt::PlainText);
    QPushButton* restore = box->addButton(u"Wiederherstellen"_s, QMessageBox::AcceptRole);
    // RejectRole makes this the answer of RecoveryAnswerOf's default branch, so dismissing the box
    // postpones the decision.
    QPushButton* later = box->addButton(u"Später"_s, QMessageBox::RejectRole);
    box->addButton(u"Verwerfen"_s, QMessageBox::DestructiveRole);
    // The rescued edits go only when the user says so.
    box->setDefaultButton(restore);
    box->setEscapeButton(later);
    return box;
}

TRecoveryAnswer RecoveryAnswerOf(const QMessageBox& question) {
    switch (question.buttonRole(question.clickedButton())) {
        case QMessageBox::AcceptRole:
            return TRecoveryAnswer::Restore;
        case QMessageBox::DestructiveRole:
            return TRecoveryAnswer::Discard;
        default:
            return TRecoveryAnswer::Later;
    }
}

std::optional<QString> MissingFolderWarning(const QString& path) {
    // Takes the folder part of the path without needing the file itself: for
    // "/spiele/neu/texte.gxt" it tests "/spiele/neu". A relative path is resolved against the
    // working directory first.
    const QDir folder = QFileInfo(path).absoluteDir();
    if (folder.exists()) return std::nullopt;
    return u"Der Ordner "_s + QDir::toNativeSeparators(folder.absolutePath()) +
           u" existiert nicht."_s;
}

namespace {

// The dialog accepts a typed path into a folder that isn't there; the writer
// could only fail on it, so the user is asked again.
std::optional<QString> RunSaveDialogUntilTheFolderExists(QWidget* parent, QFileDialog& dialog) {
    // The loop ends with a path whose folder exists, or with nothing once the user cancels. The
    // same dialog object runs each time, so its filters, suffix and accept mode need no second
    // setup.
    while (std::optional<QString> chosen = ExecFileDialog(dialog)) {
        const std::optional<QString> warning = MissingFolderWarning(*chosen);
        if (!warning) return chosen;
        // The box is a temporary that lives until exec() has returned, so the file dialog comes
        // back only after the warning is closed.
        NewWarningBox(parent, *warning)->exec();
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> TQtDialogs::RunFileDialog(QWidget* parent, TFileDialog kind,
                                                 const QString& initialDir) {
    QFileDialog dialog(parent);
    // Saving and exporting accept a name that does not exist yet and so go through the folder
    // check; opening and importing demand an existing file and run the dialog once.
    switch (kind) {
        case TFileDialog::Open:
            SetUpOpenDialog(dialog, initialDir);
            return ExecFileDialog(dialog);
        case TFileDialog::Save:
            SetUpSaveDialog(dialog, initialDir);
            return RunSaveDialogUntilTheFolderExists(parent, dialog);
        case TFileDialog::Export:
            SetUpExportDialog(dialog, initialDir);
            return RunSaveDialogUntilTheFolderExists(parent, dialog);
        case TFileDialog::Import:
            SetUpImportDialog(dialog, initialDir);
            return ExecFileDialog(dialog);
    }
    // Reached only by a value outside the enumeration, as each named kind returns above.
    return std::nullopt;
}

void TQtDialogs::ShowMessage(QWidget* parent, TMessage kind, const QString& message) {
    // There is no default branch, so that compilers which warn about unhandled enumerators can
    // point here when TMessage grows.
    switch (kind) {
        case TMessage::Error:
            NewErrorBox(parent, message)->exec();
            return;
        case TMessage::ErrorReport:
            NewErrorReport(parent, message)->exec();
            return;
        case TMessage::Warning:
            NewWarningBox(parent, message)->exec();
            return;
        case TMessage::Information:
            NewInformationBox(parent, message)->exec();
            return;
    }
}

TSaveAnswer TQtDialogs::AskToSave(QWidget* parent, const QString& message) {
    // Held in a variable, unlike the boxes in ShowMessage, because the clicked button belongs to
    // the box and is read after exec().
    const std::unique_ptr<QMessageBox> question = NewSaveQuestion(parent, message);
    question->exec();
    return SaveAnswerOf(*question);
}

TErrorSaveAnswer TQtDialogs::AskSaveWithErrors(QWidget* parent, const QString& message,
                                               bool offerSort) {
    // `offerSort` affects the box alone: without the sort button no button has ActionRole, so
    // SortAndSave can't be the answer.
    const std::unique_ptr<QMessageBox> question = NewSaveErrorsQuestion(parent, message, offerSort);
    question->exec();
    return ErrorSaveAnswerOf(*question);
}
TOutsideChangeAnswer TQtDialogs::AskOutsideChange(QWidget* parent, const QString& message) {
    const std::unique_ptr<QMessageBox> question = NewOutsideChangeQuestion(parent, message);
    question->exec();
    return OutsideChangeAnswerOf(*question);
}

TRecoveryAnswer TQtDialogs::AskRecovery(QWidget* parent, const QString& question) {
    const std::unique_ptr<QMessageBox> box = NewRecoveryQuestion(parent, question);
    box->exec();
    return RecoveryAnswerOf(*box);
}

void TQtDialogs::ShowModal(QDialog& dialog) {
    dialog.exec();
}

bool TQtDialogs::AskQuestion(QWidget* parent, const QString& question, bool yesDefault) {
    const std::unique_ptr<QMessageBox> box = NewYesNoQuestion(parent, question, yesDefault);
    box->exec();
    // True for "Ja" alone; "Nein" and Esc both give false.
    return box->buttonRole(box->clickedButton()) == QMessageBox::YesRole;
}

void SetUpGoToKeyDialog(QInputDialog& dialog, const QStringList& keys) {
    dialog.setWindowTitle(u"Gehe zu Schlüssel"_s);
    dialog.setLabelText(u"Name des Schlüssels:"_s);
    dialog.setOkButtonText(u"OK"_s);
    dialog.setCancelButtonText(u"Abbrechen"_s);
    dialog.setTextValue(QString());
    // QInputDialog creates its line edit on demand while the setters above run, so looking for it
    // earlier would find none. If there is none, the dialog still works, just without completion.
    auto* field = dialog.findChild<QLineEdit*>();
    if (!field) return;
    // Owned by the dialog, because setCompleter does not hand a completer with a parent over to
    // the field.
    auto* completer = new QCompleter(keys, &dialog);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Matches anywhere in the name, not just at its start: "ar" suggests "CAR1" as well as
    // "ARROW".
    completer->setFilterMode(Qt::MatchContains);
    field->setCompleter(completer);
}

std::optional<QString> TQtDialogs::AskKeyToGoTo(QWidget* parent, const QStringList& keys) {
    QInputDialog dialog(parent);
    SetUpGoToKeyDialog(dialog, keys);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The completer suggests but does not restrict, so this may be empty or a name that is not in
    // `keys`; the caller has to look it up.
    return dialog.textValue();
}

std::optional<TLongTextAnswer> TQtDialogs::EditLongText(QWidget* parent, const QString& key,
                                                        const QString& text, TCharTable table) {
    TLongTextDialog dialog(parent, key, text, table);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Text and flag are fetched while the dialog still exists; it is destroyed on return.
    return TLongTextAnswer{dialog.Text(), dialog.GoesToNextRow()};
}

std::optional<QString> TQtDialogs::AskComment(QWidget* parent, const QString& key,
                                              const QString& comment) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(u"Kommentar"_s);
    dialog.setLabelText(u"Kommentar zum Schlüssel „"_s + key + u"“ (leer: keiner):"_s);
    dialog.setTextValue(comment);
    dialog.setOkButtonText(u"OK"_s);
    dialog.setCancelButtonText(u"Abbrechen"_s);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // An empty text is an answer of its own, no comment, as the label says. Callers must keep it
    // apart from nothing, which means cancelled and leaves the comment as it was.
    return dialog.textValue();
}

std::optional<QString> TQtDialogs::AskKeyName(QWidget* parent) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(u"Schlüssel hinzufügen"_s);
    // The label announces the limit of 8 characters, but the field does not enforce it: the name
    // comes back as typed.
    dialog.setLabelText(u"Name des neuen Schlüssels (höchstens 8 Zeichen):"_s);
    dialog.setOkButtonText(u"OK"_s);
    dialog.setCancelButtonText(u"Abbrechen"_s);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

std::optional<TReplaceRequest> TQtDialogs::RunReplaceDialog(QWidget* parent,
                                                            const TReplacePlanner& planner,
                                                            bool filtering,
                                                            const QString& initialFind) {
    // The dialog works with the caller's `planner` while it runs, and the request is read only
    // after it was accepted; the replacing itself is left to the caller.
    TReplaceDialog dialog(parent, planner, filtering, initialFind);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Request();
}

}  // namespace skrivolt
