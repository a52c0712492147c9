// The real dialogs as configured, the error-box route and the handler guard.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "tests/support/tempdir.h"
#include "tests/ui/fakedialogs.h"
#include "tests/ui/qtprinters.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/guard.h"
#include "ui/document/recovery.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// Checks the dialogs mostly without showing them: a set-up function or factory configures one, and
// the test reads its properties or clicks a button and asks for the resulting answer. Only the
// save dialog test runs real modal windows, where ModalScript plays the user from timers, since
// the call under test blocks until its window closes. The guard tests run handlers that throw and
// read what the fake dialogs recorded.
QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* button : box.buttons()) texts.append(button->text());
    // Sorted so that the order in which the box holds its buttons does not matter. Expected lists
    // must therefore be written in sorted order too.
    texts.sort();
    return texts;
}

TEST(DialogSetUpTest, OpenDialogWantsAnExistingGxtFile) {
    QFileDialog dialog;
    SetUpOpenDialog(dialog, u"/tmp"_s);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.defaultSuffix(), u"gxt"_s);
    EXPECT_EQ(dialog.nameFilters(),
              (QStringList{u"GTA2-GXT-Dateien (*.gxt)"_s, u"Alle Dateien (*)"_s}));
    // Shown, and so chosen, without its pattern.
    EXPECT_TRUE(dialog.testOption(QFileDialog::HideNameFilterDetails));
    EXPECT_EQ(dialog.selectedNameFilter(), u"GTA2-GXT-Dateien"_s);
    EXPECT_EQ(dialog.directory().absolutePath(), u"/tmp"_s);
    EXPECT_TRUE(dialog.isSizeGripEnabled());
}

TEST(DialogSetUpTest, SaveDialogAsksBeforeOverwriting) {
    QFileDialog dialog;
    SetUpSaveDialog(dialog, u"/tmp"_s);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    // The option is a negative one: unset means that the dialog asks before it overwrites.
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    // A name typed without a suffix, such as neu, becomes neu.gxt.
    EXPECT_EQ(dialog.defaultSuffix(), u"gxt"_s);
    EXPECT_EQ(dialog.selectedNameFilter(), u"GTA2-GXT-Dateien"_s);
    EXPECT_EQ(dialog.directory().absolutePath(), u"/tmp"_s);
}

TEST(MissingFolderTest, OnlyAPathIntoAMissingFolderIsWarnedAbout) {
    TempDir dir;
    const QString folder = QString::fromUtf8(dir.Path());
    // The file itself need not exist, only its folder, as saving may create a new file.
    EXPECT_EQ(MissingFolderWarning(folder + u"/neu.gxt"_s), std::nullopt);
    EXPECT_EQ(
        MissingFolderWarning(folder + u"/fehlt/neu.gxt"_s),
        u"Der Ordner "_s + QDir::toNativeSeparators(folder + u"/fehlt"_s) + u" existiert nicht."_s);
    // Neither a nor b exists, and the warning names the whole folder of the file, not the first
    // part that is missing.
    EXPECT_EQ(
        MissingFolderWarning(folder + u"/a/b/neu.gxt"_s),
        u"Der Ordner "_s + QDir::toNativeSeparators(folder + u"/a/b"_s) + u" existiert nicht."_s);
}

// Answers each modal window as it opens, one step for each, in turn. A modal
// window that no step answers (or that its step left open) is rejected after
// a few seconds and fails the test, so the test cannot hang.
class ModalScript {
  public:
    // Build the script before the call that opens the window. The ticks need a running event loop,
    // which the modal window then provides.
    explicit ModalScript(std::vector<std::function<void(QWidget&)>> steps)
        : steps_(std::move(steps)) {
        Tick();
    }
    // Counts the steps begun, not those that closed their window.
    std::size_t Done() const { return done_; }

  private:
    static constexpr int kTickMs = 10;
    // 300 ticks of 10 ms, so about three seconds for one window.
    static constexpr int kPatienceTicks = 300;

    void Tick() {
        // Tied to context_, so no tick outlives the script.
        QTimer::singleShot(kTickMs, &context_, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A pointer other than the last one means a new window, which gets the next step. The
            // same pointer means that the window is still open, and its wait is counted.
            if (modal && modal != last_) {
                last_ = modal;
                waited_ = 0;
                // The next tick is set only after the step returns, so a step must not itself wait
                // for another modal window. With no step left, the window runs into the time limit
                // below.
                if (done_ < steps_.size()) steps_[done_++](*modal);
            } else if (modal && ++waited_ > kPatienceTicks) {
                // Does not end the function, so the window is still rejected and the blocked call
                // can return.
                ADD_FAILURE() << "modal " << modal->metaObject()->className() << " left open";
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                // If the window is still there at the next tick, it counts as new and its wait
                // starts over.
                last_ = nullptr;
            }
            // Goes on while a window is open or steps remain, and otherwise stops by itself.
            if (modal || done_ < steps_.size()) Tick();
        });
    }

    QObject context_;
    std::vector<std::function<void(QWidget&)>> steps_;
    std::size_t done_ = 0;
    // Only compared, never dereferenced, as the window may be gone by the next tick.
    QWidget* last_ = nullptr;
    int waited_ = 0;
};

TEST(SaveDialogTest, PathIntoAMissingFolderIsWarnedAboutAndAskedAgain) {
    TempDir dir;
    const QString folder = QString::fromUtf8(dir.Path());
    QStringList warnings;
    auto choose = [](const QString& path) {
        // Copies the path, because the step runs long after choose has returned.
        return [path](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            ASSERT_NE(dialog, nullptr);
            // Typed into the name field, as a user would.
            auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
            // The object name is that of Qt's own file dialog; a native dialog has no such child.
            // A failed check leaves only this step, and the script later rejects the window.
            ASSERT_NE(name, nullptr);
            name->setText(path);
            // QFileDialog makes accept() protected, so it is called through QDialog, where it is
            // public. Being virtual, it still runs the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();  // as its "Speichern" button does
        };
    };
    // The expected course: a path into a missing folder, the warning box, then the dialog again
    // with a path that works.
    ModalScript script({choose(folder + u"/fehlt/neu.gxt"_s),
                        [&](QWidget& modal) {
                            auto* box = qobject_cast<QMessageBox*>(&modal);
                            ASSERT_NE(box, nullptr);
                            EXPECT_EQ(box->icon(), QMessageBox::Warning);
                            EXPECT_EQ(box->windowTitle(), u"Skrivolt"_s);
                            warnings.append(box->text());
                            // Closes the warning, without which RunSaveDialog could not ask again.
                            box->accept();
                        },
                        choose(folder + u"/neu.gxt"_s)});
    TQtDialogs dialogs;
    EXPECT_EQ(dialogs.RunSaveDialog(nullptr, folder), folder + u"/neu.gxt"_s);
    // Shows that the warning and the second dialog really appeared, which the returned path alone
    // would not.
    EXPECT_EQ(script.Done(), 3u);
    EXPECT_EQ(warnings, QStringList{u"Der Ordner "_s + QDir::toNativeSeparators(folder) +
                                    u"/fehlt existiert nicht."_s});
}

TEST(MessageBoxTest, ErrorBoxAndErrorReport) {
    const auto box = NewErrorBox(nullptr, u"Fehler: Lesefehler!"_s);
    EXPECT_EQ(box->windowTitle(), u"Fehler"_s);
    EXPECT_EQ(box->text(), u"Fehler: Lesefehler!"_s);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(ButtonTexts(*box), QStringList{u"OK"_s});

    const auto report = NewErrorReport(nullptr, u"kaputt"_s);
    // Titled with the program's name, unlike the error box above, though both carry the critical
    // icon.
    EXPECT_EQ(report->windowTitle(), u"Skrivolt"_s);
    EXPECT_EQ(report->icon(), QMessageBox::Critical);
    EXPECT_EQ(ButtonTexts(*report), QStringList{u"OK"_s});

    const auto warning = NewWarningBox(nullptr, u"Der Ordner /x existiert nicht."_s);
    EXPECT_EQ(warning->windowTitle(), u"Skrivolt"_s);
    EXPECT_EQ(warning->icon(), QMessageBox::Warning);
    EXPECT_EQ(ButtonTexts(*warning), QStringList{u"OK"_s});
}

class SaveQuestionTest : public ::testing::TestWithParam<std::pair<QString, TSaveAnswer>> {};

TEST_P(SaveQuestionTest, EachButtonGivesItsAnswer) {
    const auto question = NewSaveQuestion(nullptr, u"Jetzt speichern?"_s);
    EXPECT_EQ(question->windowTitle(), u"Skrivolt"_s);
    EXPECT_EQ(question->text(), u"Jetzt speichern?"_s);
    EXPECT_EQ(ButtonTexts(*question), (QStringList{u"Abbrechen"_s, u"Ja"_s, u"Nein"_s}));
    for (QAbstractButton* button : question->buttons()) {
        // A click also counts on a box that was never shown, so no event loop is needed here.
        if (button->text() == GetParam().first) button->click();
    }
    EXPECT_EQ(SaveAnswerOf(*question), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SaveQuestionTest,
                         ::testing::Values(std::pair{u"Ja"_s, TSaveAnswer::Save},
                                           std::pair{u"Nein"_s, TSaveAnswer::Discard},
                                           std::pair{u"Abbrechen"_s, TSaveAnswer::Cancel}));

TEST(RecoveryQuestionTest, NeitherEnterNorEscDeletesTheRescuedEdits) {
    // Enter presses the default button and Esc the escape button. Neither may be Verwerfen, the
    // one answer that deletes the backup for good.
    const auto question = NewRecoveryQuestion(nullptr, u"Wiederherstellen?"_s);
    EXPECT_EQ(question->windowTitle(), u"Skrivolt"_s);
    EXPECT_EQ(ButtonTexts(*question),
              (QStringList{u"Später"_s, u"Verwerfen"_s, u"Wiederherstellen"_s}));
    // Null if no default button was set, so this must stop the test before the next line uses it.
    ASSERT_NE(question->defaultButton(), nullptr);
    EXPECT_EQ(question->defaultButton()->text(), u"Wiederherstellen"_s);
    ASSERT_NE(question->escapeButton(), nullptr);
    EXPECT_EQ(question->escapeButton()->text(), u"Später"_s);
    const std::pair<QString, TRecoveryAnswer> answers[] = {
        {u"Wiederherstellen"_s, TRecoveryAnswer::Restore},
        {u"Später"_s, TRecoveryAnswer::Later},
        {u"Verwerfen"_s, TRecoveryAnswer::Discard},
    };
    for (const auto& [text, answer] : answers) {
        // A new box for each answer, so an earlier click cannot supply the result.
        const auto box = NewRecoveryQuestion(nullptr, u"Wiederherstellen?"_s);
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == text) button->click();
        }
        EXPECT_EQ(RecoveryAnswerOf(*box), answer) << text.toStdString();
    }
}

TEST(RecoveryQuestionTest, SaysWhatEachAnswerDoes) {
    const QString question = RecoveryQuestion(u"/daten/e.gxt"_s);
    EXPECT_TRUE(question.contains(u"/daten/e.gxt"_s));
    // The quoted words must stay the same as the button labels tested above; rename a button and
    // this text has to follow.
    EXPECT_TRUE(question.contains(u"„Wiederherstellen“ öffnet sie"_s));
    EXPECT_TRUE(question.contains(u"„Später“ lässt die Sicherung liegen"_s));
    EXPECT_TRUE(question.contains(u"„Verwerfen“ löscht sie endgültig"_s));
}

struct GuardCase {
    const char* name;
    std::function<void()> handler;
    // Empty when the handler ends normally and nothing may be reported.
    std::vector<QString> reports;
};

class GuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardTest, WhateverEscapesIsReported) {
    TFakeDialogs dialogs;
    RunGuarded(dialogs, nullptr, GetParam().handler);
    EXPECT_EQ(dialogs.errorReports, GetParam().reports);
}

// The umlaut shows that the exception's message is read as UTF-8. An int carries no message, so a
// fixed text is reported for it, and the exception still does not leave RunGuarded.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardTest,
    ::testing::Values(GuardCase{"Nothing", [] {}, {}},
                      GuardCase{"Error",
                                [] { throw std::runtime_error("Integerüberlauf"); },
                                {u"Integerüberlauf"_s}},
                      GuardCase{"Other", [] { throw 42; }, {u"Unbekannter Fehler"_s}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace skrivolt::test
