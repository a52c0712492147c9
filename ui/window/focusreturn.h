/*
 * Puts a layer with the same TDialogs interface around another one, so that code holding a
 * TDialogs reference gets the focus handling without knowing of it. The main window builds one
 * around the dialogs it is given and passes it on to its parts. The overrides share the template
 * Returning, which fixes the order: dialog first, callback second, answer last.
 */
#pragma once

#include <functional>
#include <type_traits>

#include "ui/dialogs/dialogs.h"

namespace skrivolt {

// The window's dialogs: each runs through `inner` and, once it has closed,
// `afterDialog` puts the focus where the window wants it.
class TFocusReturningDialogs : public TDialogs {
  public:
    TFocusReturningDialogs(TDialogs& inner, std::function<void()> afterDialog);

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

  private:
    // Calls `run` exactly once. If it throws, the callback is skipped and the exception goes on to
    // the caller.
    template <typename Run>
    auto Returning(Run run) {
        // decltype does not evaluate run(), so no dialog opens here. The branch is chosen at
        // compile time because a void result cannot be stored in a variable.
        if constexpr (std::is_void_v<decltype(run())>) {
            run();
            afterDialog_();
        } else {
            // Held by value across the callback, since returning run() directly would leave no
            // place to call it.
            auto answer = run();
            afterDialog_();
            return answer;
        }
    }

    TDialogs& inner_;
    // It runs after every dialog shown through this object, so one that always opened another here
    // would never end.
    std::function<void()> afterDialog_;
};

}  // namespace skrivolt
