#include "ui/window/focusreturn.h"

#include <utility>

namespace skrivolt {

TFocusReturningDialogs::TFocusReturningDialogs(TDialogs& inner, std::function<void()> afterDialog)
    : inner_(inner), afterDialog_(std::move(afterDialog)) {}

std::optional<QString> TFocusReturningDialogs::RunOpenDialog(QWidget* parent,
                                                             const QString& initialDir) {
    return Returning([&] { return inner_.RunOpenDialog(parent, initialDir); });
}

std::optional<QString> TFocusReturningDialogs::RunSaveDialog(QWidget* parent,
                                                             const QString& initialDir) {
    return Returning([&] { return inner_.RunSaveDialog(parent, initialDir); });
}

std::optional<QString> TFocusReturningDialogs::RunExportDialog(QWidget* parent,
                                                               const QString& initialDir) {
    return Returning([&] { return inner_.RunExportDialog(parent, initialDir); });
}

std::optional<QString> TFocusReturningDialogs::RunImportDialog(QWidget* parent,
                                                               const QString& initialDir) {
    return Returning([&] { return inner_.RunImportDialog(parent, initialDir); });
}

void TFocusReturningDialogs::ShowErrorBox(QWidget* parent, const QString& message) {
    return Returning([&] { return inner_.ShowErrorBox(parent, message); });
}

void TFocusReturningDialogs::ShowErrorReport(QWidget* parent, const QString& message) {
    return Returning([&] { return inner_.ShowErrorReport(parent, message); });
}

TSaveAnswer TFocusReturningDialogs::AskToSave(QWidget* parent, const QString& message) {
    return Returning([&] { return inner_.AskToSave(parent, message); });
}

TErrorSaveAnswer TFocusReturningDialogs::AskSaveWithErrors(QWidget* parent, const QString& message,
                                                           bool offerSort) {
    return Returning([&] { return inner_.AskSaveWithErrors(parent, message, offerSort); });
}

TOutsideChangeAnswer TFocusReturningDialogs::AskOutsideChange(QWidget* parent,
                                                              const QString& message) {
    return Returning([&] { return inner_.AskOutsideChange(parent, message); });
}

TRecoveryAnswer TFocusReturningDialogs::AskRecovery(QWidget* parent, const QString& question) {
    return Returning([&] { return inner_.AskRecovery(parent, question); });
}

void TFocusReturningDialogs::ShowModal(QDialog& dialog) {
    return Returning([&] { return inner_.ShowModal(dialog); });
}

void TFocusReturningDialogs::ShowWarning(QWidget* parent, const QString& message) {
    return Returning([&] { return inner_.ShowWarning(parent, message); });
}

void TFocusReturningDialogs::ShowInformation(QWidget* parent, const QString& message) {
    return Returning([&] { return inner_.ShowInformation(parent, message); });
}

bool TFocusReturningDialogs::AskYesNo(QWidget* parent, const QString& question) {
    return Returning([&] { return inner_.AskYesNo(parent, question); });
}

bool TFocusReturningDialogs::AskYesNoDefaultYes(QWidget* parent, const QString& question) {
    return Returning([&] { return inner_.AskYesNoDefaultYes(parent, question); });
}

std::optional<QString> TFocusReturningDialogs::AskKeyName(QWidget* parent) {
    return Returning([&] { return inner_.AskKeyName(parent); });
}

std::optional<TReplaceRequest> TFocusReturningDialogs::RunReplaceDialog(
    QWidget* parent, const TReplacePlanner& planner, bool filtering, const QString& initialFind) {
    return Returning(
        [&] { return inner_.RunReplaceDialog(parent, planner, filtering, initialFind); });
}

std::optional<TLongTextAnswer> TFocusReturningDialogs::EditLongText(QWidget* parent,
                                                                    const QString& key,
                                                                    const QString& text,
                                                                    TCharTable table) {
    return Returning([&] { return inner_.EditLongText(parent, key, text, table); });
}

std::optional<QString> TFocusReturningDialogs::AskKeyToGoTo(QWidget* parent,
                                                            const QStringList& keys) {
    return Returning([&] { return inner_.AskKeyToGoTo(parent, keys); });
}

std::optional<QString> TFocusReturningDialogs::AskComment(QWidget* parent, const QString& key,
                                                          const QString& comment) {
    return Returning([&] { return inner_.AskComment(parent, key, comment); });
}

}  // namespace skrivolt
