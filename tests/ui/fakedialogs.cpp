/*
 * Stands in for the user: a test queues answers, triggers a command, and afterwards compares what
 * was recorded. The answers must be queued beforehand, because the window gets them as the return
 * value of the very call that asks. Each dialog with an answer has a queue of its own, so the
 * order between different dialogs is not checked. Answers left over are not reported either; a
 * test that cares looks at the queue or the records.
 */
#include "tests/ui/fakedialogs.h"

#include <gtest/gtest.h>

namespace skrivolt::test {

namespace {

// The next scripted answer, or `fallback` (and a failure) when none is left.
template <typename T>
T Next(std::deque<T>& answers, const char* dialog, T fallback) {
    // ADD_FAILURE marks the test as failed but does not stop it, so the window still needs a value
    // it can go on with.
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected " << dialog;
        return fallback;
    }
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

std::optional<QString> FileAnswer(const QString& answer) {
    // Tests for null, not for empty: QString() cancels, while an empty string that is not null
    // passes as an answer the user typed.
    if (answer.isNull()) return std::nullopt;
    return answer;
}

}  // namespace

// The starting folder is recorded for Open and Save only; Export and Import ignore it.
std::optional<QString> TFakeDialogs::RunFileDialog(QWidget*, TFileDialog kind,
                                                   const QString& initialDir) {
    switch (kind) {
        case TFileDialog::Open:
            openDirs.push_back(initialDir);
            return FileAnswer(Next(openAnswers, "open dialog", kCancelled));
        case TFileDialog::Save:
            saveDirs.push_back(initialDir);
            return FileAnswer(Next(saveAnswers, "save dialog", kCancelled));
        case TFileDialog::Export:
            return FileAnswer(Next(exportAnswers, "export dialog", kCancelled));
        case TFileDialog::Import:
            return FileAnswer(Next(importAnswers, "import dialog", kCancelled));
    }
    return std::nullopt;
}

void TFakeDialogs::ShowMessage(QWidget*, TMessage kind, const QString& message) {
    switch (kind) {
        case TMessage::Error:
            errorBoxes.push_back(message);
            if (onErrorBox) onErrorBox();
            return;
        case TMessage::ErrorReport:
            errorReports.push_back(message);
            return;
        case TMessage::Warning:
            warnings.push_back(message);
            return;
        case TMessage::Information:
            informations.push_back(message);
            return;
    }
}

TSaveAnswer TFakeDialogs::AskToSave(QWidget*, const QString& message) {
    questions.push_back(message);
    return Next(saveQuestionAnswers, "question", TSaveAnswer::Cancel);
}

TErrorSaveAnswer TFakeDialogs::AskSaveWithErrors(QWidget*, const QString& message, bool offerSort) {
    errorSaveQuestions.emplace_back(message, offerSort);
    // The message and the offer to sort are kept as a pair, so a test can check that the two
    // belong together.
    return Next(errorSaveAnswers, "question before saving with errors", TErrorSaveAnswer::Cancel);
}

TOutsideChangeAnswer TFakeDialogs::AskOutsideChange(QWidget*, const QString& message) {
    outsideChangeQuestions.push_back(message);
    return Next(outsideChangeAnswers, "outside-change question", TOutsideChangeAnswer::Cancel);
}

TRecoveryAnswer TFakeDialogs::AskRecovery(QWidget*, const QString& question) {
    recoveryQuestions.push_back(question);
    // Later is the fallback here, as this question has no Cancel among its scripted uses.
    return Next(recoveryAnswers, "recovery question", TRecoveryAnswer::Later);
}

bool TFakeDialogs::AskQuestion(QWidget*, const QString& question, bool yesDefault) {
    yesNoQuestions.push_back(question);
    // Recorded a second time, so the question stands in both lists when "Ja" is the default.
    if (yesDefault) yesDefaultQuestions.push_back(question);
    return Next(yesNoAnswers, "yes/no question", false);
}

std::optional<QString> TFakeDialogs::AskKeyName(QWidget*) {
    ++keyNamesAsked;
    return FileAnswer(Next(keyNameAnswers, "key name dialog", kCancelled));
}

std::optional<TReplaceRequest> TFakeDialogs::RunReplaceDialog(QWidget*,
                                                              const TReplacePlanner& planner,
                                                              bool filtering,
                                                              const QString& initialFind) {
    // Stored on each way out, the failing and the cancelled one included; `count` stays empty
    // unless there is a request to plan.
    TReplaceShown shown{filtering, initialFind, {}};
    if (replaceAnswers.empty()) {
        ADD_FAILURE() << "unexpected replace dialog";
        replaceDialogs.push_back(shown);
        return std::nullopt;
    }
    const bool cancelled = !replaceAnswers.front().has_value();
    // Copied before pop_front destroys the queue's element.
    const TReplaceRequest request = cancelled ? TReplaceRequest{} : *replaceAnswers.front();
    replaceAnswers.pop_front();
    // Runs the window's own planner on the scripted request, so the recorded text comes from the
    // real count and not from the script.
    if (!cancelled) shown.count = DescribePlan(planner(request));
    replaceDialogs.push_back(shown);
    if (cancelled) return std::nullopt;
    return request;
}

std::optional<TLongTextAnswer> TFakeDialogs::EditLongText(QWidget*, const QString& key,
                                                          const QString& text, TCharTable) {
    longTexts.emplace_back(key, text);
    // Two cases that look alike to the window: an empty queue is a failure of the test, while an
    // empty optional at the front is a scripted cancel.
    if (longTextAnswers.empty()) {
        ADD_FAILURE() << "unexpected long-text editor";
        return std::nullopt;
    }
    if (!longTextAnswers.front()) {
        longTextAnswers.pop_front();
        return std::nullopt;
    }
    TLongTextAnswer answer = *longTextAnswers.front();
    longTextAnswers.pop_front();
    return answer;
}

std::optional<QString> TFakeDialogs::AskKeyToGoTo(QWidget*, const QStringList& keys) {
    goToKeyLists.push_back(keys);
    return FileAnswer(Next(goToKeyAnswers, "go-to-key dialog", kCancelled));
}

std::optional<QString> TFakeDialogs::AskComment(QWidget*, const QString& key,
                                                const QString& comment) {
    commentsAsked.emplace_back(key, comment);
    // Does without Next but keeps its rule: a missing answer fails the test and counts as
    // cancelled.
    if (commentAnswers.empty()) {
        ADD_FAILURE() << "unexpected comment dialog";
        return std::nullopt;
    }
    const QString answer = commentAnswers.front();
    commentAnswers.pop_front();
    // A null answer cancels. An empty one that is not null gets through, which is how a test
    // clears a comment.
    return FileAnswer(answer);
}

void TFakeDialogs::ShowModal(QDialog& dialog) {
    ++modalCount;
    // Without a handler the call returns at once, as if the dialog had been closed immediately.
    if (onModal) onModal(dialog);
}

}  // namespace skrivolt::test
