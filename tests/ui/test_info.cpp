// The Info dialog: its content, and how it opens and closes.

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "tests/ui/windowtest.h"
#include "ui/dialogs/infodialog.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

struct LineCase {
    const char* name;
    QLabel* TFInfo::*label;
    QString text;  // null: the implementer's own, not empty
    bool bold;
};

TEST(InfoTest, TheLinesSayWhatTheyShow) {
    TFInfo info;
    const std::vector<LineCase> lines = {
        {"Version", &TFInfo::LbVersion, u"Version 1.4"_s, false},
        {"Credits", &TFInfo::LbCredits, QString(), true},
        {"Toolkit", &TFInfo::LbToolkit, QString(), false},
        {"SourceSize", &TFInfo::LbSourceSize, SourceSizeLine(), false},
        {"Freeware", &TFInfo::LbFreeware, u""_s, true},
    };
    for (const LineCase& line : lines) {
        const QLabel* label = info.*line.label;
        EXPECT_EQ(label->font().bold(), line.bold) << line.name;
        EXPECT_EQ(label->font().pixelSize(), 11) << line.name;
        if (line.text.isNull()) {
            EXPECT_FALSE(label->text().isEmpty()) << line.name;
        } else {
            EXPECT_EQ(label->text(), line.text) << line.name;
        }
    }
    for (const QLabel* line : info.LbDisclaimer) {
        EXPECT_TRUE(line->text().isEmpty());
        EXPECT_FALSE(line->font().bold());
    }
    EXPECT_EQ(info.LbTitle->text(), u"Skrivolt"_s);
    EXPECT_EQ(info.LbTitle->font().family(), u"Arial"_s);
    EXPECT_EQ(info.LbTitle->font().pixelSize(), 19);
    EXPECT_FALSE(info.LbTitle->font().bold());
}

// The layout: the icon on top, then every line across the whole width,
// centred, one below the other, and the button centred below them all.
TEST(InfoTest, LinesSpanTheDialogOneBelowTheOtherCentred) {
    TFInfo info;
    const int width = info.width();
    int below = info.ImIcon->geometry().bottom();
    for (const QLabel* line : info.Lines()) {
        EXPECT_EQ(line->x(), 0) << line->text().toStdString();
        EXPECT_EQ(line->width(), width) << line->text().toStdString();
        EXPECT_EQ(line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_GT(line->y(), below) << line->text().toStdString();
        // Each line fits its label: no text is cut, at the side or below.
        EXPECT_LE(line->sizeHint().width(), width) << line->text().toStdString();
        EXPECT_GE(line->height(), line->fontMetrics().height() - 2) << line->text().toStdString();
        below = line->geometry().bottom();
    }
    EXPECT_EQ(info.ImIcon->pixmap().size(), info.ImIcon->size());
    EXPECT_EQ(info.ImIcon->size(), QSize(32, 32));
    for (const QWidget* centred :
         {static_cast<QWidget*>(info.ImIcon), static_cast<QWidget*>(info.BtClose)}) {
        EXPECT_LE(std::abs(centred->geometry().center().x() * 2 + 1 - width), 1);
    }
    EXPECT_GT(info.BtClose->y(), below);
    EXPECT_LE(info.BtClose->geometry().bottom(), info.height() - 1);
}

struct SizeCase {
    int lines;
    QString shown;
};

// From five digits on, thousands are set apart by a space that does not break.
TEST(InfoTest, SourceSizeIsSetAsGermanSetsNumbers) {
    const QString nbsp(QChar(0x00A0));
    const std::vector<SizeCase> cases = {
        {900, u"900"_s},
        {9800, u"9800"_s},
        {12300, u"12"_s + nbsp + u"300"_s},
        {1234500, u"1"_s + nbsp + u"234"_s + nbsp + u"500"_s},
    };
    for (const SizeCase& size : cases) {
        EXPECT_EQ(SourceSizeLine(size.lines), u"Quelltext: rund "_s + size.shown + u" Zeilen C++"_s)
            << size.lines;
    }
}

// The build counts the sources and rounds to hundreds.
TEST(InfoTest, TellsTheCountedSizeRoundedToHundreds) {
    const QString line = SourceSizeLine();
    const QString prefix = u"Quelltext: rund "_s;
    ASSERT_TRUE(line.startsWith(prefix));
    QString number = line.mid(prefix.size()).section(u" Zeilen"_s, 0, 0);
    number.remove(QChar(0x00A0));
    bool isNumber = false;
    const int lines = number.toInt(&isNumber);
    ASSERT_TRUE(isNumber) << line.toStdString();
    EXPECT_GT(lines, 10000);
    EXPECT_EQ(lines % 100, 0);
}

TEST(InfoTest, TitleButtonAndFrame) {
    TFInfo info;
    EXPECT_EQ(info.windowTitle(), u"Info"_s);
    EXPECT_EQ(info.size(), QSize(268, 337));
    EXPECT_EQ(info.minimumSize(), info.maximumSize());
    EXPECT_FALSE(info.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(info.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(info.BtClose->text(), u"Geht schon klar"_s);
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
        EXPECT_EQ(info->parentWidget(), &window);
        EXPECT_EQ(info->LbVersion->text(), u"Version 1.4"_s);
        shown.push_back(info);
    };
    QTest::mouseClick(Ctl(window).BtInfo, Qt::LeftButton);
    EXPECT_EQ(window.findChildren<TFInfo*>().size(), 0);
    QTest::mouseClick(Ctl(window).BtInfo, Qt::LeftButton);
    EXPECT_EQ(dialogs.modalCount, 2);
    EXPECT_EQ(window.findChildren<TFInfo*>().size(), 0);
}

}  // namespace
}  // namespace skrivolt::test
