#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/dialogs/dialogs.h"

namespace skrivolt::test {

// The scripted answer of a file dialog that the user cancels.
inline const QString kCancelled;

// Dialogs that answer from a script and record what they were asked. A dialog
// that runs without a scripted answer fails the test and is cancelled.
class TFakeDialogs : public TDialogs {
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

    // Scripted answers, used front first; kCancelled cancels the dialog.
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<QString> exportAnswers;
    std::deque<QString> importAnswers;
    std::deque<TSaveAnswer> saveQuestionAnswers;
    std::deque<bool> yesNoAnswers;
    std::deque<TErrorSaveAnswer> errorSaveAnswers;
    std::deque<TOutsideChangeAnswer> outsideChangeAnswers;
    std::deque<TRecoveryAnswer> recoveryAnswers;
    // kCancelled cancels.
    std::deque<QString> keyNameAnswers;
    // Nothing cancels.
    std::deque<std::optional<TReplaceRequest>> replaceAnswers;
    // Nothing cancels.
    std::deque<std::optional<TLongTextAnswer>> longTextAnswers;
    // kCancelled cancels.
    std::deque<QString> goToKeyAnswers;
    // kCancelled cancels; an empty string that is not null clears the comment.
    std::deque<QString> commentAnswers;
    // For each comment asked for: the key and the comment it showed.
    std::vector<std::pair<QString, QString>> commentsAsked;
    // Runs when an error box is shown, after it was recorded.
    std::function<void()> onErrorBox;
    // Runs in place of the modal loop of ShowModal.
    std::function<void(QDialog&)> onModal;

    // What was asked and shown.
    std::vector<QString> openDirs;
    std::vector<QString> saveDirs;
    std::vector<QString> errorBoxes;
    std::vector<QString> errorReports;
    std::vector<QString> questions;
    std::vector<QString> warnings;
    std::vector<QString> informations;
    // Every yes/no question, and those of them that had "Ja" as the default.
    std::vector<QString> yesNoQuestions;
    std::vector<QString> yesDefaultQuestions;
    // For each editor of long texts: the key and the text it was given.
    std::vector<std::pair<QString, QString>> longTexts;
    // The keys each "Gehe zu Schlüssel" dialog offered.
    std::vector<QStringList> goToKeyLists;
    // For each question before saving with errors: its message and whether it offered to sort.
    std::vector<std::pair<QString, bool>> errorSaveQuestions;
    std::vector<QString> outsideChangeQuestions;
    std::vector<QString> recoveryQuestions;
    int keyNamesAsked = 0;
    // For each replace dialog: whether it offered the filtered rows, the text
    // it started with, and the count it showed for the answer given.
    struct TReplaceShown {
        bool filtering = false;
        QString initialFind;
        QString count;
    };
    std::vector<TReplaceShown> replaceDialogs;
    int modalCount = 0;
};

}  // namespace skrivolt::test
