// The real dialogs as configured, the error-box route and the handler guard.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>

#include "platform/errorbox.h"
#include "tests/ui/fakedialogs.h"
#include "tests/ui/qtprinters.h"
#include "ui/dialogs.h"
#include "ui/guard.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* button : box.buttons()) texts.append(button->text());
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
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog.defaultSuffix(), u"gxt"_s);
    EXPECT_EQ(dialog.selectedNameFilter(), u"GTA2-GXT-Dateien"_s);
    EXPECT_EQ(dialog.directory().absolutePath(), u"/tmp"_s);
}

TEST(MessageBoxTest, ErrorBoxAndErrorReport) {
    const auto box = NewErrorBox(nullptr, u"Fehler: Lesefehler!"_s);
    EXPECT_EQ(box->windowTitle(), u"Fehler"_s);
    EXPECT_EQ(box->text(), u"Fehler: Lesefehler!"_s);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(ButtonTexts(*box), QStringList{u"OK"_s});

    const auto report = NewErrorReport(nullptr, u"kaputt"_s);
    EXPECT_EQ(report->windowTitle(), u"Skrivolt"_s);
    EXPECT_EQ(report->icon(), QMessageBox::Critical);
    EXPECT_EQ(ButtonTexts(*report), QStringList{u"OK"_s});
}

class SaveQuestionTest : public ::testing::TestWithParam<std::pair<QString, TSaveAnswer>> {};

TEST_P(SaveQuestionTest, EachButtonGivesItsAnswer) {
    const auto question = NewSaveQuestion(nullptr, u"Jetzt speichern?"_s);
    EXPECT_EQ(question->windowTitle(), u"Skrivolt"_s);
    EXPECT_EQ(question->text(), u"Jetzt speichern?"_s);
    EXPECT_EQ(ButtonTexts(*question), (QStringList{u"Abbrechen"_s, u"Ja"_s, u"Nein"_s}));
    for (QAbstractButton* button : question->buttons()) {
        if (button->text() == GetParam().first) button->click();
    }
    EXPECT_EQ(SaveAnswerOf(*question), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SaveQuestionTest,
                         ::testing::Values(std::pair{u"Ja"_s, TSaveAnswer::Save},
                                           std::pair{u"Nein"_s, TSaveAnswer::Discard},
                                           std::pair{u"Abbrechen"_s, TSaveAnswer::Cancel}));

TEST(ErrorBoxRouteTest, FileLayerReportsReachTheDialogs) {
    TFakeDialogs dialogs;
    RouteErrorBoxTo(dialogs);
    ShowErrorBox("Fehler: Datei nicht gefunden");
    SetErrorBoxHandler(nullptr);
    EXPECT_EQ(dialogs.errorBoxes, std::vector<QString>{u"Fehler: Datei nicht gefunden"_s});
}

struct GuardCase {
    const char* name;
    std::function<void()> handler;
    std::vector<QString> reports;
};

class GuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardTest, WhateverEscapesIsReported) {
    TFakeDialogs dialogs;
    RunGuarded(dialogs, nullptr, GetParam().handler);
    EXPECT_EQ(dialogs.errorReports, GetParam().reports);
}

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
