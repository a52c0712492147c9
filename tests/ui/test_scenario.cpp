// A real-style file of 2596 keys edited as a user would: filter to one key,
// change its text, add a key, delete one and take that back, save. The file
// then holds exactly those changes in the game's order, as the command-line
// tool's check and export see it.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "tests/support/realstyle.h"
#include "tests/ui/windowtest.h"
#include "ui/document/bytestrings.h"
#include "ui/widgets/gxtlistview.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

struct TToolOutput {
    int code = -1;
    QString out;
};

TToolOutput RunGxtTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QString::fromUtf8(SKRIVOLT_GXT_TOOL), arguments);
    if (!tool.waitForFinished(30000)) return {};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput())};
}

// A key that no other key contains, so a search for it finds it alone.
std::size_t UniqueKey(const std::vector<std::string>& keys, std::size_t from) {
    for (std::size_t i = from; i < keys.size(); ++i) {
        bool alone = true;
        for (std::size_t j = 0; j < keys.size() && alone; ++j) {
            alone = j == i || keys[j].find(keys[i]) == std::string::npos;
        }
        if (alone) return i;
    }
    return keys.size();
}

using ScenarioTest = WindowTest;

// A row as export writes it: key and text in quotes.
QString CsvRow(const QString& key, QString text) {
    return u"\""_s + key + u"\",\""_s + text.replace(u"\""_s, u"\"\""_s) + u"\""_s;
}

TEST_F(ScenarioTest, FilterEditAddDeleteUndoSaveGivesExactlyThoseChanges) {
    const TRealStyleFile file = RealStyleGxt(2596);
    const std::string path = dir.File("e.gxt");
    WriteBytes(path, file.bytes);
    const QString gxt = PathFromNative(path);
    const TToolOutput before = RunGxtTool({u"export"_s, u"--no-bom"_s, gxt});
    ASSERT_EQ(before.code, 0);
    QStringList expected = before.out.split(u"\r\n"_s);
    ASSERT_EQ(expected.size(), 2596 + 2);  // the header, the rows, and after the last break

    TFMain& window = Start({path});
    ASSERT_EQ(RowCount(), 2596);

    // Filter to one key and change its text.
    const std::size_t target = UniqueKey(file.keys, 1200);
    ASSERT_LT(target, file.keys.size());
    const QString key = TextFromCp1252(file.keys[target]);
    Ctl(window).LvGXT->setFocus();
    QTest::keyClick(Ctl(window).LvGXT, Qt::Key_F, Qt::ControlModifier);
    TypeText(Ctl(window).EdSearch, key);
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Ctl(window).LbItemsCount->text(), u"1 von 2596 Schlüsseln"_s);
    // The dash is offered as a hyphen; "Nein" leaves it out, the rest is taken.
    dialogs.yesNoAnswers.push_back(false);
    TypeIntoRow(0, u" – geändert"_s);
    EXPECT_EQ(dialogs.yesNoQuestions.size(), 1u);
    EXPECT_TRUE(dialogs.warnings.empty());
    const QString changed = QString::fromStdString(file.texts[target]) + u"  geändert"_s;
    EXPECT_EQ(Row(0)->text(1), changed);
    expected[static_cast<qsizetype>(target) + 1] = CsvRow(key, changed);

    // Add a key where the game looks for it.
    QTest::keyClick(Ctl(window).EdSearch, Qt::Key_Escape);
    ASSERT_EQ(RowCount(), 2596);
    dialogs.keyNameAnswers.push_back(u"kill5a"_s);
    Ctl(window).LvGXT->setFocus();
    QTest::keyClick(Ctl(window).LvGXT, Qt::Key_Insert);
    ASSERT_EQ(RowCount(), 2597);
    const auto place = std::upper_bound(file.keys.begin(), file.keys.end(), "kill5a");
    const int newRow = static_cast<int>(place - file.keys.begin());
    EXPECT_EQ(Row(newRow)->text(0), u"kill5a"_s);
    TypeText(Ctl(window).EdText, u"Neuer Auftrag"_s);
    expected.insert(newRow + 1, CsvRow(u"kill5a"_s, u"Neuer Auftrag"_s));

    // Delete a key, then take that back.
    ClickRow(20);
    Ctl(window).LvGXT->setFocus();
    QTest::keyClick(Ctl(window).LvGXT, Qt::Key_Delete);
    ASSERT_EQ(RowCount(), 2596);
    QTest::keyClick(Ctl(window).LvGXT, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(RowCount(), 2597);

    QTest::keyClick(Ctl(window).LvGXT, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window.HasUnsavedEdits());
    EXPECT_TRUE(errors.Messages().empty());

    const TToolOutput check = RunGxtTool({u"check"_s, gxt});
    EXPECT_EQ(check.code, 0);
    EXPECT_EQ(check.out, gxt + u": in Ordnung\n"_s);
    const TToolOutput after = RunGxtTool({u"export"_s, u"--no-bom"_s, gxt});
    ASSERT_EQ(after.code, 0);
    EXPECT_EQ(after.out, expected.join(u"\r\n"_s));
}

}  // namespace
}  // namespace skrivolt::test
