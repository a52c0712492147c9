// The Info dialog: its content, and how it opens and closes.

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "tests/ui/windowtest.h"
#include "ui/dialogs/UInfo.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

struct LineCase {
    const char* name;
    QLabel* TFInfo::*label;
    int top;
    int height;
    QString text;  // null: the implementer's own, not empty
    bool bold;
};

TEST(InfoTest, LinesSpanTheDialogCentred) {
    TFInfo info;
    const std::vector<LineCase> lines = {
        {"Label2", &TFInfo::Label2, 72, 13, u"Version 1.4"_s, false},
        {"Label3", &TFInfo::Label3, 96, 13, QString(), true},
        {"Label4", &TFInfo::Label4, 120, 13, QString(), false},
        {"Label5", &TFInfo::Label5, 144, 13, QString(), false},
        {"Label6", &TFInfo::Label6, 176, 13, u""_s, true},
        {"Label7", &TFInfo::Label7, 200, 13, u""_s, false},
        {"Label8", &TFInfo::Label8, 216, 13, u""_s, false},
        {"Label9", &TFInfo::Label9, 232, 13, u""_s, false},
    };
    for (const LineCase& line : lines) {
        const QLabel* label = info.*line.label;
        EXPECT_EQ(label->geometry(), QRect(0, line.top, 268, line.height)) << line.name;
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << line.name;
        EXPECT_EQ(label->font().bold(), line.bold) << line.name;
        EXPECT_EQ(label->font().pixelSize(), 11) << line.name;
        if (line.text.isNull()) {
            EXPECT_FALSE(label->text().isEmpty()) << line.name;
            // Fits the dialog's width without being cut.
            EXPECT_LE(label->sizeHint().width(), 268) << line.name;
        } else {
            EXPECT_EQ(label->text(), line.text) << line.name;
        }
    }
}

// The lines of the program's sources (not its tests), counted here again.
int ProgramSourceLines() {
    int lines = 0;
    for (const char* folder : {"platform", "core", "gxt", "game", "exchange", "ui", "cli"}) {
        const std::filesystem::path root = std::filesystem::path(SKRIVOLT_SOURCE_DIR) / folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            lines += static_cast<int>(std::count(std::istreambuf_iterator<char>(file),
                                                 std::istreambuf_iterator<char>(), '\n'));
        }
    }
    return lines;
}

TEST(InfoTest, TellsTheTrueSizeOfTheProgram) {
    const int lines = ProgramSourceLines();
    ASSERT_GT(lines, 10000);
    const int rounded = (lines + 50) / 100 * 100;
    QString number = QString::number(rounded);
    number.insert(number.size() - 3, QChar(0x00A0));
    TFInfo info;
    EXPECT_EQ(info.Label5->text(), u"Quelltext: rund "_s + number + u" Zeilen C++"_s);
    EXPECT_LE(info.Label5->sizeHint().width(), 268);
}

TEST(InfoTest, TitleIconButtonAndFrame) {
    TFInfo info;
    EXPECT_EQ(info.windowTitle(), u"Info"_s);
    EXPECT_EQ(info.size(), QSize(268, 337));
    EXPECT_EQ(info.minimumSize(), info.maximumSize());
    EXPECT_FALSE(info.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(info.windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(info.Label1->text(), u"Skrivolt"_s);
    EXPECT_EQ(info.Label1->geometry(), QRect(0, 48, 268, 22));
    EXPECT_EQ(info.Label1->font().family(), u"Arial"_s);
    EXPECT_EQ(info.Label1->font().pixelSize(), 19);
    EXPECT_FALSE(info.Label1->font().bold());

    EXPECT_EQ(info.ImIcon->geometry(), QRect(118, 8, 32, 32));
    EXPECT_EQ(info.ImIcon->pixmap().size(), QSize(32, 32));

    EXPECT_EQ(info.BtClose->text(), u"Geht schon klar"_s);
    EXPECT_EQ(info.BtClose->geometry(), QRect(73, 304, 121, 25));
    EXPECT_FALSE(info.BtClose->isDefault());
}

TEST(InfoTest, OpensCentredOnTheScreenWithTheFocusOnTheButton) {
    QWidget owner;
    owner.setGeometry(10, 10, 200, 150);
    owner.show();
    TFInfo info(&owner);
    info.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // QRect rounds each centre down, by up to a pixel in each direction.
    EXPECT_LE((info.geometry().center() - screenCentre).manhattanLength(), 4);
    EXPECT_EQ(QApplication::focusWidget(), info.BtClose);
}

struct CloseCase {
    const char* name;
    std::function<void(TFInfo&)> act;
    bool closes;
};

class InfoCloseTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(InfoCloseTest, OnlyTheButtonClosesWithOk) {
    TFInfo info;
    info.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    info.BtClose->setFocus();
    GetParam().act(info);
    EXPECT_EQ(info.isVisible(), !GetParam().closes);
    if (GetParam().closes) {
        EXPECT_EQ(info.result(), QDialog::Accepted);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, InfoCloseTest,
    ::testing::Values(
        CloseCase{"Click", [](TFInfo& i) { QTest::mouseClick(i.BtClose, Qt::LeftButton); }, true},
        CloseCase{"Enter", [](TFInfo& i) { QTest::keyClick(i.BtClose, Qt::Key_Return); }, true},
        CloseCase{"Space", [](TFInfo& i) { QTest::keyClick(i.BtClose, Qt::Key_Space); }, true},
        CloseCase{"Escape", [](TFInfo& i) { QTest::keyClick(i.BtClose, Qt::Key_Escape); }, false}),
    [](const auto& p) { return std::string(p.param.name); });

using InfoButtonTest = WindowTest;

TEST_F(InfoButtonTest, InfoShowsAFreshDialogOwnedByTheWindowEachTime) {
    TFMain& window = Start();
    std::vector<const TFInfo*> shown;
    dialogs.onModal = [&](QDialog& dialog) {
        auto* info = qobject_cast<TFInfo*>(&dialog);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(FInfo, info);
        EXPECT_EQ(info->parentWidget(), &window);
        EXPECT_EQ(info->Label2->text(), u"Version 1.4"_s);
        shown.push_back(info);
    };
    QTest::mouseClick(Ctl(window).BtInfo, Qt::LeftButton);
    EXPECT_EQ(FInfo, nullptr);
    QTest::mouseClick(Ctl(window).BtInfo, Qt::LeftButton);
    EXPECT_EQ(dialogs.modalCount, 2);
    EXPECT_EQ(window.findChildren<TFInfo*>().size(), 0);
}

}  // namespace
}  // namespace skrivolt::test
