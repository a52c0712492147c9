// The editor document without a window: loading, saving, undo and the
// modified state, outside changes, the recovery of unsaved edits, the
// reference, and CSV and PO files.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <filesystem>
#include <functional>

#include "gxt/reader.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/tempdir.h"
#include "ui/document/editcommands.h"
#include "ui/document/editordocument.h"
#include "ui/document/exchangefile.h"
#include "ui/document/recovery.h"
#include "ui/document/referenceread.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Lets queued work and timers run until `done` holds, at most five seconds.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 5000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

class DocumentTest : public ::testing::Test {
  protected:
    DocumentTest() {
        WriteBytes(file, SimpleGxt({"ALPHA", "BETA", "GAMMA"}, {"eins", "zwei", "drei"}));
    }

    void Load() { ASSERT_TRUE(document.Load(file)); }

    void Type(int row, const char* text) {
        document.UndoStack().push(new TEditTextCommand(document, {}, row, TText(text)));
    }

    std::string Text(int row) const { return std::string(document.Entry(row).Text.str()); }

    TempDir dir;
    std::string file = dir.File("e.gxt");
    TEditorDocument document;
};

TEST_F(DocumentTest, LoadTellsTheModelsAndStartsClean) {
    QSignalSpy before(&document, &TEditorDocument::TableAboutToBeReset);
    QSignalSpy after(&document, &TEditorDocument::TableReset);
    Load();
    EXPECT_EQ(before.count(), 1);
    EXPECT_EQ(after.count(), 1);
    EXPECT_TRUE(document.IsLoaded());
    EXPECT_EQ(document.FileName(), file);
    EXPECT_EQ(document.RowCount(), 3);
    EXPECT_FALSE(document.isModified());
    EXPECT_NE(document.LoadDetails(), nullptr);
}

TEST_F(DocumentTest, AFailedLoadLeavesEverythingAsItWas) {
    Load();
    Type(0, "geändert");
    const std::string broken = dir.File("broken.gxt");
    WriteBytes(broken, Bytes{'G', 'B', 'L'});
    QSignalSpy reset(&document, &TEditorDocument::TableAboutToBeReset);
    EXPECT_FALSE(document.Load(broken));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(document.FileName(), file);
    EXPECT_EQ(Text(0), "geändert");
    EXPECT_TRUE(document.isModified());
}

TEST_F(DocumentTest, ModifiedFollowsTheUndoStackNotAFlag) {
    Load();
    QSignalSpy modified(&document, &TEditorDocument::ModifiedChanged);
    Type(1, "zwei!");
    EXPECT_TRUE(document.isModified());
    document.UndoStack().undo();
    EXPECT_FALSE(document.isModified());
    document.UndoStack().redo();
    ASSERT_TRUE(document.Save());
    EXPECT_FALSE(document.isModified());
    // Undone past the save: the file no longer holds what the table does.
    document.UndoStack().undo();
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(modified.count(), 5);
    EXPECT_EQ(ReadBytes(file), SimpleGxt({"ALPHA", "BETA", "GAMMA"}, {"eins", "zwei!", "drei"}));
}

TEST_F(DocumentTest, EditsAreAnnouncedRowByRow) {
    Load();
    QSignalSpy texts(&document, &TEditorDocument::TextChanged);
    QSignalSpy keys(&document, &TEditorDocument::KeyChanged);
    QSignalSpy removed(&document, &TEditorDocument::RowsRemoved);
    Type(2, "drei!");
    document.UndoStack().push(new TRenameCommand(document, {}, 0, TKeyName("AAA")));
    document.UndoStack().push(new TRemoveCommand(document, {}, {1}));
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toInt(), 2);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 0);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(document.RowCount(), 2);
    EXPECT_THROW(document.Entry(2), RangeError);
}

TEST_F(DocumentTest, WhatTheReaderSawCountsOnlyForTheTableItRead) {
    Load();
    Type(0, "x");
    EXPECT_EQ(document.LoadDetails(), nullptr);
    document.UndoStack().undo();
    EXPECT_NE(document.LoadDetails(), nullptr);
    ASSERT_TRUE(document.Save());
    EXPECT_EQ(document.LoadDetails(), nullptr);
}

TEST_F(DocumentTest, ACopyLeavesTheFileAndItsStateAsTheyAre) {
    Load();
    Type(0, "Kopie");
    const std::string copy = dir.File("copy.gxt");
    ASSERT_TRUE(document.SaveCopy(copy));
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.FileName(), file);
    EXPECT_EQ(ReadBytes(copy), SimpleGxt({"ALPHA", "BETA", "GAMMA"}, {"Kopie", "zwei", "drei"}));
}

TEST_F(DocumentTest, AnOutsideChangeIsSeenAndToldOnce) {
    Load();
    EXPECT_EQ(document.DiskState(), TDiskState::Unchanged);
    WriteBytes(file, SimpleGxt({"ALPHA"}, {"anders, und länger"}));
    EXPECT_EQ(document.DiskState(), TDiskState::Changed);
    EXPECT_TRUE(document.IsNewOutsideChange());
    EXPECT_FALSE(document.IsNewOutsideChange());
    std::filesystem::remove(file);
    EXPECT_EQ(document.DiskState(), TDiskState::Missing);
}

TEST_F(DocumentTest, TheReferenceComesWithTheFileOrSaysWhyNot) {
    const std::string reference = dir.File("ref.gxt");
    WriteBytes(reference, SimpleGxt({"ALPHA"}, {"one"}));
    {
        TReferenceRead read(reference);
        ASSERT_TRUE(document.Load(file, &read));
    }
    ASSERT_NE(document.Reference(), nullptr);
    EXPECT_EQ(document.Reference()->GXTFile.Count, 1);
    TReferenceRead missing(dir.File("fehlt.gxt"));
    TFileResult failure;
    ASSERT_TRUE(document.Load(file, &missing, &failure));
    EXPECT_EQ(document.Reference(), nullptr);
    EXPECT_FALSE(failure.Ok);
    EXPECT_FALSE(failure.Message.empty());
}

TEST_F(DocumentTest, OpeningAndClosingAReferenceIsAnnounced) {
    Load();
    QSignalSpy changed(&document, &TEditorDocument::ReferenceChanged);
    auto reference = std::make_unique<TGXTDocument>();
    ASSERT_TRUE(LoadGXTDocument(*reference, file));
    document.SetReference(std::move(reference));
    EXPECT_NE(document.Reference(), nullptr);
    document.SetReference(nullptr);
    EXPECT_EQ(document.Reference(), nullptr);
    // Closing what is not open is no change.
    document.SetReference(nullptr);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(DocumentTest, UnsavedEditsAreKeptAndRestoredAsUnsaved) {
    const std::string kept = dir.File("kept");
    document.KeepRecoveryIn(kept, 0);
    Load();
    Type(0, "gerettet");
    ASSERT_TRUE(WaitFor([&] { return document.FindRecoveries().size() == 1; }));

    TEditorDocument next;
    next.KeepRecoveryIn(kept, 0);
    const std::vector<TRecoveredEdits> found = next.FindRecoveries();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].originalPath, file);
    ASSERT_EQ(next.Restore(found[0]), "");
    EXPECT_EQ(next.FileName(), file);
    EXPECT_TRUE(next.isModified());
    EXPECT_EQ(next.Entry(0).Text.str(), "gerettet");
    // Saved: nothing is left to recover.
    ASSERT_TRUE(next.Save());
    EXPECT_TRUE(WaitFor([&] { return next.FindRecoveries().empty(); }));
}

TEST_F(DocumentTest, UndoingBackToTheFileDropsTheRecovery) {
    const std::string kept = dir.File("kept");
    document.KeepRecoveryIn(kept, 0);
    Load();
    Type(0, "x");
    ASSERT_TRUE(WaitFor([&] { return document.FindRecoveries().size() == 1; }));
    document.UndoStack().undo();
    EXPECT_TRUE(WaitFor([&] { return document.FindRecoveries().empty(); }));
}

// CSV and PO files

TEST_F(DocumentTest, AnImportIsOneUndoStep) {
    Load();
    const std::string table = dir.File("neu.csv");
    WriteBytes(table, ToBytes("key,text\nALPHA,Eins\nGAMMA,drei\nBETA,Zwei\n"));
    const TImportOutcome outcome = ImportIntoDocument(document, table);
    ASSERT_TRUE(outcome.Taken()) << outcome.problems.join(u'\n').toStdString();
    EXPECT_EQ(outcome.summary, u"3 Texte aus neu.csv übernommen, davon 2 geändert"_s);
    EXPECT_EQ(Text(0), "Eins");
    EXPECT_EQ(Text(1), "Zwei");
    EXPECT_EQ(document.UndoStack().count(), 1);
    EXPECT_EQ(document.UndoStack().undoText(), u"Importieren"_s);
    document.UndoStack().undo();
    EXPECT_EQ(Text(0), "eins");
    EXPECT_EQ(Text(1), "zwei");
    EXPECT_FALSE(document.isModified());
}

TEST_F(DocumentTest, ARefusedImportChangesNothing) {
    Load();
    const std::string table = dir.File("falsch.csv");
    WriteBytes(table, ToBytes("key,text\nALPHA,Eins\nXYZ,Hallo\n"));
    const TImportOutcome outcome = ImportIntoDocument(document, table);
    EXPECT_FALSE(outcome.Taken());
    EXPECT_EQ(
        outcome.problems,
        QStringList{u"falsch.csv, Zeile 3: den Schlüssel „XYZ“ gibt es in der Datei nicht"_s});
    EXPECT_EQ(Text(0), "eins");
    EXPECT_EQ(document.UndoStack().count(), 0);
}

TEST_F(DocumentTest, AnImportFileThatCannotBeReadIsAFailure) {
    Load();
    const TImportOutcome outcome = ImportIntoDocument(document, dir.File("fehlt.csv"));
    EXPECT_FALSE(outcome.Taken());
    EXPECT_EQ(outcome.failure, u"Datei nicht gefunden"_s);
}

TEST_F(DocumentTest, ExportedTablesComeBackUnchanged) {
    Load();
    Type(2, "drei, \"zitiert\"");
    for (const char* name : {"tabelle.csv", "tabelle.po"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        ASSERT_TRUE(ExportDocument(document, path));
        const TImportOutcome outcome = ImportIntoDocument(document, path);
        ASSERT_TRUE(outcome.Taken()) << outcome.problems.join(u'\n').toStdString();
        EXPECT_EQ(document.UndoStack().count(), 1);
        EXPECT_EQ(Text(2), "drei, \"zitiert\"");
    }
}

}  // namespace
}  // namespace skrivolt::test
