// "Exportieren..." and "Importieren..." in the window: the same files, rules
// and messages as the command-line tool, an import as one undo step.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QProcess>

#include "tests/ui/windowtest.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// Runs export and import through the actions of the started window, while the faked dialogs supply
// the paths. A path has to be in the list of answers before Trigger is called, as the dialog is
// asked during the call. Imports are judged by the rows and the message boxes. The export is
// judged by the command-line tool, which runs on the same saved file and has to give the same
// bytes.
class ExchangeTest : public WindowTest {
  protected:
    void StartLoaded() {
        // Needs the class name in front, since this method hides the one of the same name in the
        // base class.
        WindowTest::StartLoaded({"ALARM", "BANK", "ZZ"}, {"Alarm!", "Bank", "Ende"});
    }

    void Trigger(const char* name) {
        QAction* action = Action(name);
        ASSERT_NE(action, nullptr);
        // trigger() on a disabled action does nothing and says nothing, so that is caught here. A
        // failed ASSERT leaves only this helper, and the test goes on.
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }

    std::string WriteTable(const std::string& name, const std::string& content) {
        const std::string table = dir.File(name);
        WriteBytes(table, Bytes(content.begin(), content.end()));
        return table;
    }
};

TEST_F(ExchangeTest, TheCommandsSitInTheFileMenuAndWaitForAFile) {
    Start();
    for (const char* name : {"AcExport", "AcImport"}) {
        // Looked up directly, since Trigger demands an action that is enabled.
        auto* action = Window().findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->isEnabled()) << name;
    }
    EXPECT_EQ(Window().findChild<QAction*>(u"AcExport"_s)->text(), u"&Exportieren..."_s);
    EXPECT_EQ(Window().findChild<QAction*>(u"AcImport"_s)->text(), u"&Importieren..."_s);
}

TEST_F(ExchangeTest, AnImportIsOneUndoStepAndTellsWhatItTook) {
    StartLoaded();
    dialogs.importAnswers = {QString::fromStdString(
        WriteTable("neu.csv", "key,text\nBANK,Bank von Downtown\nZZ,Ende der Mission\n"))};
    Trigger("AcImport");
    ASSERT_EQ(dialogs.informations.size(), 1u);
    // The header line is not counted. Both texts differ from the loaded ones, hence 2 of 2; ALARM
    // is not in the table and stays as it is.
    EXPECT_EQ(dialogs.informations[0], u"2 Texte aus neu.csv übernommen, davon 2 geändert"_s);
    EXPECT_EQ(Row(1)->text(1), u"Bank von Downtown"_s);
    EXPECT_EQ(Row(2)->text(1), u"Ende der Mission"_s);
    EXPECT_TRUE(Window().HasUnsavedEdits());
    // A single undo takes back both rows and leaves the document without unsaved edits.
    Trigger("AcUndo");
    EXPECT_EQ(Row(1)->text(1), u"Bank"_s);
    EXPECT_EQ(Row(2)->text(1), u"Ende"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());
}

TEST_F(ExchangeTest, ARefusedImportNamesEveryRowAndChangesNothing) {
    StartLoaded();
    dialogs.importAnswers = {QString::fromStdString(
        WriteTable("falsch.csv", "key,text\nZZ,Ende \xE2\x98\xBA\nXYZ,Hallo\n"))};
    Trigger("AcImport");
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0],
              u"Fehler: falsch.csv, Zeile 2: im Text: das Spiel kann „☺“ nicht darstellen "
              u"(U+263A)\nfalsch.csv, Zeile 3: den Schlüssel „XYZ“ gibt es in der Datei nicht\n"
              u"Nichts übernommen."_s);
    EXPECT_EQ(Row(2)->text(1), u"Ende"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());
}

TEST_F(ExchangeTest, TheExportIsTheToolsExport) {
    StartLoaded();
    TypeIntoRow(0, u" und los"_s);
    // The tool sees the saved file, the window the same table.
    Trigger("AcSave");
    for (const char* format : {"csv", "po"}) {
        SCOPED_TRACE(format);
        const std::string name = std::string("e.") + format;
        const std::string exported = dir.File("window-" + name);
        // The window gets nothing but this path, while the tool is told the format by an option.
        dialogs.exportAnswers = {QString::fromStdString(exported)};
        Trigger("AcExport");
        EXPECT_TRUE(dialogs.errorBoxes.empty());
        const std::string byTool = dir.File("tool-" + name);
        QProcess tool;
        tool.start(QString::fromUtf8(SKRIVOLT_GXT_TOOL),
                   {u"export"_s, u"--format"_s, QString::fromLatin1(format),
                    QString::fromStdString(loadedPath), u"-o"_s, QString::fromStdString(byTool)});
        ASSERT_TRUE(tool.waitForFinished(30000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        EXPECT_EQ(ReadBytes(exported), ReadBytes(byTool));
    }
}

TEST_F(ExchangeTest, AnExportThatCannotBeWrittenIsReported) {
    StartLoaded();
    // The folder "fehlt" does not exist, so the file cannot be created.
    dialogs.exportAnswers = {QString::fromStdString(dir.File("fehlt/e.csv"))};
    Trigger("AcExport");
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_TRUE(dialogs.errorBoxes[0].startsWith(u"Fehler: "_s));
}

}  // namespace
}  // namespace skrivolt::test
