/*
 * Forwards dialog calls to the wrapped TDialogs with the arguments unchanged and returns its
 * answer unchanged. Each method only packs its call into a lambda; Returning, in the header, runs
 * it, then the callback, then hands the answer back. So by the time a caller acts on an answer the
 * callback has already run, and any focus the caller sets afterwards stands.
 */
#include "ui/window/focusreturn.h"

#include <utility>

namespace skrivolt {

// `inner` is kept by reference and must outlive this object. `afterDialog` must hold a function:
// calling an empty std::function throws std::bad_function_call, and that would happen only after
// the first dialog had closed.
TFocusReturningDialogs::TFocusReturningDialogs(TDialogs& inner, std::function<void()> afterDialog)
    : inner_(inner), afterDialog_(std::move(afterDialog)) {}

TSaveAnswer TFocusReturningDialogs::AskToSave(QWidget* parent, const QString& message) {
    // Capturing by reference is enough because Returning calls the lambda before it returns and
    // stores it nowhere; the parameters are still alive then. A version that ran the dialog later
    // would need copies.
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
    // Returning deduces void here, so returning its result is valid in a void method and keeps the
    // same form as the others.
    return Returning([&] { return inner_.ShowModal(dialog); });
}

std::optional<QString> TFocusReturningDialogs::RunFileDialog(QWidget* parent, TFileDialog kind,
                                                             const QString& initialDir) {
    // An empty optional passes through like any other answer, and the callback runs for it too.
    return Returning([&] { return inner_.RunFileDialog(parent, kind, initialDir); });
}

void TFocusReturningDialogs::ShowMessage(QWidget* parent, TMessage kind, const QString& message) {
    return Returning([&] { return inner_.ShowMessage(parent, kind, message); });
}

bool TFocusReturningDialogs::AskQuestion(QWidget* parent, const QString& question,
                                         bool yesDefault) {
    return Returning([&] { return inner_.AskQuestion(parent, question, yesDefault); });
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
