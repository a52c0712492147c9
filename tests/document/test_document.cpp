// The editor document without a window: loading, saving, undo and the
// modified state, outside changes, the recovery of unsaved edits, the
// reference, and CSV and PO files.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "exchange/entrystate.h"
#include "gxt/reader.h"
#include "platform/bytefile.h"
#include "platform/filelock.h"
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
    // The condition is tested before the clock, so one that holds already returns at once without
    // running any event, and one met during the last pass still counts although the time is up.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 5000) return false;
        // processEvents returns as soon as nothing is pending, so the short sleep keeps the loop
        // from spinning while a timer or another process is still due.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Gives each test its own folder with a three-entry file and an unloaded document. Loading is left
// to the test, so that spies or a recovery folder can be set up first. The order of the members
// matters: the path is built from the folder, and the document is destroyed before the folder is.
class DocumentTest : public ::testing::Test {
  protected:
    DocumentTest() {
        WriteBytes(file, SimpleGxt({"ALPHA", "BETA", "GAMMA"}, {"eins", "zwei", "drei"}));
    }

    void Load() { ASSERT_TRUE(document.Load(file)); }

    // Pushing a command on the undo stack runs it at once, so the text is in the table when this
    // returns, and the stack owns the command from then on.
    void Type(int row, const char* text) {
        document.UndoStack().push(new TEditTextCommand(document, {}, row, TText(text)));
    }

    // Rows count from 0 here, while the entries in a GXT file's Data are read from 1 further down.
    std::string Text(int row) const { return std::string(document.Entry(row).Text.str()); }

    TempDir dir;
    std::string file = dir.File("e.gxt");
    TEditorDocument document;
};

TEST_F(DocumentTest, LoadTellsTheModelsAndStartsClean) {
    // The spies must exist before the load, as they record just the signals sent after they were
    // made.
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
    // Three bytes are too short for any table, so the load has to fail while reading.
    WriteBytes(broken, Bytes{'G', 'B', 'L'});
    QSignalSpy reset(&document, &TEditorDocument::TableAboutToBeReset);
    EXPECT_FALSE(document.Load(broken));
    // No reset may be announced for a load that fails: models would drop their rows although the
    // table stays. The path, the edit and the modified state must survive as well.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(document.FileName(), file);
    EXPECT_EQ(Text(0), "geändert");
    EXPECT_TRUE(document.isModified());
}

TEST_F(DocumentTest, ModifiedFollowsTheUndoStackNotAFlag) {
    Load();
    // Made after the load, so the count below takes in just the changes of this test.
    QSignalSpy modified(&document, &TEditorDocument::ModifiedChanged);
    Type(1, "zwei!");
    EXPECT_TRUE(document.isModified());
    document.UndoStack().undo();
    EXPECT_FALSE(document.isModified());
    document.UndoStack().redo();
    // The save moves the clean point to the redone edit, so from here on the loaded text is the
    // one that counts as modified.
    ASSERT_TRUE(document.Save());
    EXPECT_FALSE(document.isModified());
    // Undone past the save: the file no longer holds what the table does.
    document.UndoStack().undo();
    EXPECT_TRUE(document.isModified());
    // One signal for each flip: the edit sets it, the undo clears it, the redo sets it, the save
    // clears it and the last undo sets it again, which makes 5.
    EXPECT_EQ(modified.count(), 5);
    // The last undo touched the table alone; the file still holds the text that was saved.
    EXPECT_EQ(ReadBytes(file), SimpleGxt({"ALPHA", "BETA", "GAMMA"}, {"eins", "zwei!", "drei"}));
}

TEST_F(DocumentTest, EditsAreAnnouncedRowByRow) {
    Load();
    QSignalSpy texts(&document, &TEditorDocument::TextChanged);
    QSignalSpy keys(&document, &TEditorDocument::KeyChanged);
    QSignalSpy removed(&document, &TEditorDocument::RowsRemoved);
    // The text in row 2 is edited before row 1 is removed, since that row no longer exists
    // afterwards.
    Type(2, "drei!");
    document.UndoStack().push(new TRenameCommand(document, {}, 0, TKeyName("AAA")));
    document.UndoStack().push(new TRemoveCommand(document, {}, {1}));
    ASSERT_EQ(texts.count(), 1);
    // The first index picks the signal, the second its argument, which is the row. A count of one
    // also shows that the rename and the removal sent no text change of their own.
    EXPECT_EQ(texts.at(0).at(0).toInt(), 2);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 0);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(document.RowCount(), 2);
    // Three rows less one leaves rows 0 and 1, so 2 is the first row out of range.
    EXPECT_THROW(document.Entry(2), RangeError);
}

TEST_F(DocumentTest, WhatTheReaderSawCountsOnlyForTheTableItRead) {
    Load();
    Type(0, "x");
    // The details describe the table as it was read, so an edit hides them; undoing it brings them
    // back without another read.
    EXPECT_EQ(document.LoadDetails(), nullptr);
    document.UndoStack().undo();
    EXPECT_NE(document.LoadDetails(), nullptr);
    ASSERT_TRUE(document.Save());
    // The table is the one that was read, but the save has written the file anew, so the details
    // of the old file no longer apply.
    EXPECT_EQ(document.LoadDetails(), nullptr);
}

TEST_F(DocumentTest, ACopyLeavesTheFileAndItsStateAsTheyAre) {
    Load();
    Type(0, "Kopie");
    const std::string copy = dir.File("copy.gxt");
    // A copy must not become the document's file or its clean point, or closing the window would
    // lose the edit without a question.
    ASSERT_TRUE(document.SaveCopy(copy));
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.FileName(), file);
    EXPECT_EQ(ReadBytes(copy), SimpleGxt({"ALPHA", "BETA", "GAMMA"}, {"Kopie", "zwei", "drei"}));
}

// The state file is part of the document: one written meanwhile by another
// writer is never removed or written over unasked.
class StateFileTest : public DocumentTest {
  protected:
    // The suffix is added to the whole name, so e.gxt has its states in e.gxt.skrivolt beside it.
    std::string StatePath() const { return file + ".skrivolt"; }
    std::string StateBytes() const {
        const Bytes bytes = ReadBytes(StatePath());
        return {bytes.begin(), bytes.end()};
    }
    // What an import beside the open window writes.
    void WriteOutside(const std::string& comment) const {
        // An empty message means success. The write goes past the document, which can learn of it
        // just by looking at the disk.
        ASSERT_EQ(exchange::WriteStateFile(file, {{"BETA", {.Comment = comment}}}), "");
    }
    static void Comment(TEditorDocument& on, const std::string& key, const std::string& comment) {
        // Sets a state holding nothing but the comment; with an empty comment the entry has no
        // record left to write.
        on.SetEntryState(key, {.Comment = comment});
    }
};

TEST_F(StateFileTest, AStateFileWrittenMeanwhileOutlivesASaveWithoutRecords) {
    Load();
    // The state file appears after the load, so the document has neither read it nor any records
    // of its own to put there.
    WriteOutside("vom Import");
    const std::string written = StateBytes();
    Type(0, "bearbeitet");
    // With nothing loaded and nothing to write, the save would not touch the state file, so there
    // is no conflict to ask about. The test then checks that its bytes outlive the save while the
    // text edit is stored.
    EXPECT_FALSE(document.StateFileChangedOnDisk());
    ASSERT_TRUE(document.Save());
    EXPECT_EQ(StateBytes(), written);
    EXPECT_FALSE(document.isModified());
}

TEST_F(StateFileTest, TwoDocumentsOnOneFileLoseNoRecordUnasked) {
    Load();
    TEditorDocument other;
    ASSERT_TRUE(other.Load(file));
    Comment(other, "BETA", "von B");
    // Both documents were loaded while no state file existed. This save creates one, which the
    // first document does not know.
    ASSERT_TRUE(other.Save());
    const std::string ofOther = StateBytes();

    Comment(document, "ALPHA", "von A");
    Type(0, "bearbeitet");
    // Unlike in the test before, the document now has a record to write, and writing it would
    // replace the one for BETA.
    EXPECT_TRUE(document.StateFileChangedOnDisk());
    const Bytes before = ReadBytes(file);
    // The refusal covers the whole save: the text edit could be written without harm to the
    // states, but both files stay as they were and the document stays modified.
    const TFileResult refused = document.Save();
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.Message, "Die Zustandsdatei " + StatePath() +
                                   " wurde seit dem Laden von einem anderen Programm geändert; "
                                   "nichts gespeichert, damit ihre Zustände nicht verloren gehen.");
    EXPECT_EQ(StateBytes(), ofOther);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(document.isModified());

    // Told to, it writes its own; after that the file is its own again.
    ASSERT_TRUE(document.Save(true));
    EXPECT_NE(StateBytes().find("von A"), std::string::npos);
    EXPECT_FALSE(document.StateFileChangedOnDisk());
    Comment(document, "GAMMA", "weiter");
    EXPECT_TRUE(document.Save());
}

TEST_F(StateFileTest, ARemovedOrChangedStateFileIsTold) {
    // Written before the load this time, so the document knows the file and its record for BETA.
    WriteOutside("geladen");
    Load();
    EXPECT_FALSE(document.StateFileChangedOnDisk());
    WriteOutside("nach einem git pull");
    EXPECT_TRUE(document.StateFileChangedOnDisk());
    std::filesystem::remove(StatePath());
    // Even without records left: removing the file loaded would be the question.
    Comment(document, "BETA", "");
    EXPECT_TRUE(document.StateFileChangedOnDisk());
    // The save may neither bring back a file that someone removed nor pass over its absence, so it
    // is refused and no state file appears.
    EXPECT_FALSE(document.Save());
    EXPECT_FALSE(std::filesystem::exists(StatePath()));
}

TEST_F(StateFileTest, ASaveWhileAnotherWriterHoldsTheFileWritesNothing) {
    Load();
    Type(0, "bearbeitet");
    const Bytes before = ReadBytes(file);
    {
        // The lock is taken in the same process, and the save must still respect it. It ends with
        // the block, after which the same edit is saved without any further step.
        const TFileLock importing(file);
        const TFileResult result = document.Save();
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Message, LockedMessage(file));
        EXPECT_EQ(ReadBytes(file), before);
        EXPECT_TRUE(document.isModified());
        // A copy onto the document's own path writes the same file, so it has to heed the lock
        // too.
        EXPECT_FALSE(document.SaveCopy(file));
    }
    EXPECT_TRUE(document.Save());
}

#ifndef _WIN32
TEST_F(StateFileTest, AFileOpenedThroughALinkKeepsItsRecordsBesideTheFileWritten) {
    const std::string link = dir.File("link.gxt");
    // The whole test is left out on Windows, where creating a symbolic link can need a special
    // right.
    std::filesystem::create_symlink(file, link);
    ASSERT_TRUE(document.Load(link));
    Comment(document, "ALPHA", "durch den Verweis");
    ASSERT_TRUE(document.Save());
    // The state file belongs beside the file the link points to. Were it named after the link,
    // opening the file by its real path, as done below, would not find the comment.
    EXPECT_TRUE(std::filesystem::exists(StatePath()));
    EXPECT_FALSE(std::filesystem::exists(link + ".skrivolt"));
    TEditorDocument again;
    ASSERT_TRUE(again.Load(file));
    EXPECT_EQ(again.RowState(0).Comment, "durch den Verweis");
}
#endif

TEST_F(DocumentTest, AnOutsideChangeIsSeenAndToldOnce) {
    Load();
    EXPECT_EQ(document.DiskState(), TDiskState::Unchanged);
    // The new content also differs in length, so the change shows even if both writes carry the
    // same time stamp.
    WriteBytes(file, SimpleGxt({"ALPHA"}, {"anders, und länger"}));
    EXPECT_EQ(document.DiskState(), TDiskState::Changed);
    // The question itself marks the change as told, so the same call gives true and then false.
    // DiskState has no such memory and can be asked repeatedly.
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
        // The document takes the reference out of the read, so it stays valid after the read ends
        // with this block.
        ASSERT_TRUE(document.Load(file, &read));
    }
    ASSERT_NE(document.Reference(), nullptr);
    EXPECT_EQ(document.Reference()->GXTFile.Count, 1);
    TReferenceRead missing(dir.File("fehlt.gxt"));
    TFileResult failure;
    // A reference that cannot be read does not fail the load. The reason goes to the separate
    // result, and the reference from the load before is closed rather than kept beside the newly
    // loaded file.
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
    // Opening and closing count one each; the second close finds nothing open and sends no signal.
    EXPECT_EQ(changed.count(), 2);
}

// The entries of a reference's keys in their order, as the document keeps them.
std::vector<int32_t> IndexedEntries(const TKeyIndex& keys) {
    // The index is walked in the order of its keys, and each value is the number of the entry in
    // the file, counted from 1.
    std::vector<int32_t> entries;
    for (const auto& key : keys) entries.push_back(key.second);
    return entries;
}

TEST_F(DocumentTest, AReferenceComesWithItsKeysInOrderAndItsCharacterTableWhicheverWayItOpens) {
    // Out of order, and an r file, read with the game's umlauts and Windows-1252 else.
    const std::string path = dir.File("ref.gxt");
    WriteBytes(path, SimpleGxt({"GAMMA", "ALPHA", "BETA"}, {"three", "one", "two"}, {}, 'r'));
    // GAMMA is entry 1, ALPHA 2 and BETA 3 in the file; in key order, ALPHA, BETA, GAMMA, that
    // gives 2, 3, 1.
    const std::vector<int32_t> inOrder = {2, 3, 1};
    {
        // Read and prepared on the reading thread.
        TReferenceRead read(path);
        ASSERT_TRUE(document.Load(file, &read));
    }
    ASSERT_NE(document.Reference(), nullptr);
    EXPECT_EQ(IndexedEntries(document.ReferenceKeys()), inOrder);
    // Compares the keys too, which the bare entry numbers above leave out.
    EXPECT_EQ(document.ReferenceKeys(), IndexKeys(document.Reference()->GXTFile));
    EXPECT_EQ(document.ReferenceCharTable(), TCharTable::Legacy);
    // Opened later, on the window's thread.
    document.SetReference(nullptr);
    EXPECT_TRUE(document.ReferenceKeys().empty());
    // Without a reference the index is empty and the character table falls back to the game's, so
    // nothing of the closed r file lingers.
    EXPECT_EQ(document.ReferenceCharTable(), TCharTable::Game);
    auto reference = std::make_unique<TGXTDocument>();
    ASSERT_TRUE(LoadGXTDocument(*reference, path));
    document.SetReference(std::move(reference));
    EXPECT_EQ(IndexedEntries(document.ReferenceKeys()), inOrder);
    EXPECT_EQ(document.ReferenceCharTable(), TCharTable::Legacy);
    // A load without a reference closes it.
    ASSERT_TRUE(document.Load(file));
    EXPECT_EQ(document.Reference(), nullptr);
    EXPECT_TRUE(document.ReferenceKeys().empty());
    EXPECT_EQ(document.ReferenceCharTable(), TCharTable::Game);
}

TEST(ReferenceReadTest, APreparedReferenceIsTheOneReadOnTheWindowsThread) {
    TempDir dir;
    struct Case {
        std::vector<std::string> keys;
        uint8_t language;
    };
    // The cases cover keys in order, keys out of order with B twice, no entries at all, and an r
    // file, whose character table differs.
    const std::vector<Case> cases = {
        {{"A", "B", "C"}, 'e'}, {{"C", "B", "A", "B"}, 'j'}, {{}, 'g'}, {{"Z", "A"}, 'r'}};
    for (const Case& c : cases) {
        const std::string path = dir.File("ref.gxt");
        WriteBytes(path,
                   SimpleGxt(c.keys, std::vector<std::string>(c.keys.size(), "t"), {}, c.language));
        TReferenceRead read(path);
        TFileResult result;
        // Take hands over the document together with the index and the character table worked out
        // for it. Each is compared with what the same file gives when loaded directly.
        TReferenceFile taken = read.Take(result);
        ASSERT_TRUE(result) << result.Message;
        ASSERT_NE(taken.document, nullptr);
        TGXTDocument here;
        ASSERT_TRUE(LoadGXTDocument(here, path));
        EXPECT_EQ(taken.keys, IndexKeys(here.GXTFile));
        EXPECT_EQ(taken.charTable, TableForFile(path, here.GXTFile));
        // A key that occurs twice still counts twice: the second case has 4 entries.
        EXPECT_EQ(taken.document->GXTFile.Count, static_cast<int32_t>(c.keys.size()));
    }
    // A read that failed has no document to prepare; the result is then empty and nothing is
    // dereferenced.
    EXPECT_EQ(PrepareReference(nullptr).document, nullptr);
    EXPECT_TRUE(PrepareReference(nullptr).keys.empty());
}

TEST(ReferenceReadTest, GivenTheFilesTableTheReadingThreadComparesAsTheWindowWould) {
    TempDir dir;
    struct Case {
        std::vector<std::string> fileKeys, fileTexts, referenceKeys, referenceTexts;
    };
    const std::vector<Case> cases = {
        // Translated, untranslated, only here, missing here.
        {{"A", "B", "C"}, {"eins", "two", "drei"}, {"A", "B", "D"}, {"one", "two", "four"}},
        // A key twice in the file, and a file out of order.
        {{"C", "A", "A"}, {"x", "y", "z"}, {"A", "C"}, {"y", "x"}},
        {{}, {}, {"A"}, {"one"}},
    };
    for (const Case& c : cases) {
        TGXTFile file;
        TTextOrder order;
        FillTable(file, order, c.fileKeys, c.fileTexts);
        const std::string path = dir.File("ref.gxt");
        WriteBytes(path, SimpleGxt(c.referenceKeys, c.referenceTexts));
        TGXTDocument here;
        ASSERT_TRUE(LoadGXTDocument(here, path));
        TPairedTexts expectedPairs;
        // The expected result comes from the same comparison, called directly here, so the test
        // checks that the reading thread uses the same input and loses nothing on the way.
        const TTranslation expected =
            CompareWithReference(file, here.GXTFile, IndexKeys(here.GXTFile), &expectedPairs);

        TReferenceRead read(path);
        // The table has to be given before the result is taken, and must stay in place and
        // unchanged meanwhile, since the reading thread works on it.
        read.CompareWith(file);
        TFileResult result;
        const TReferenceFile taken = read.Take(result);
        ASSERT_TRUE(result) << result.Message;
        ASSERT_TRUE(taken.comparison.has_value());
        // The comparison names its table by address; this is how it can later be told whether it
        // belongs to the table asked about.
        EXPECT_EQ(taken.comparison->file, &file);
        const TTranslation& made = taken.comparison->translation;
        EXPECT_EQ(made.Rows, expected.Rows);
        EXPECT_EQ(made.Missing, expected.Missing);
        EXPECT_EQ(made.Translated, expected.Translated);
        EXPECT_EQ(made.Untranslated, expected.Untranslated);
        EXPECT_EQ(made.OnlyHere, expected.OnlyHere);
        const std::vector<TTextPair>& pairs = taken.comparison->differing.Pairs;
        // Must stop the test on a mismatch, as the loop below indexes both lists by the size of
        // one.
        ASSERT_EQ(pairs.size(), expectedPairs.Pairs.size());
        for (std::size_t n = 0; n < pairs.size(); ++n) {
            EXPECT_EQ(pairs[n].Entry, expectedPairs.Pairs[n].Entry);
            EXPECT_EQ(pairs[n].Text, expectedPairs.Pairs[n].Text);
            EXPECT_EQ(pairs[n].ReferenceText, expectedPairs.Pairs[n].ReferenceText);
        }
    }
}

TEST(ReferenceReadTest, WithoutATableOrAReferenceThereIsNoComparison) {
    TempDir dir;
    TGXTFile file;
    TTextOrder order;
    FillTable(file, order, {"A"}, {"eins"});
    const std::string path = dir.File("ref.gxt");
    WriteBytes(path, SimpleGxt({"A"}, {"one"}));
    TFileResult result;
    {
        // Without a call of CompareWith the reference is read as usual, just with no comparison
        // beside it.
        TReferenceRead read(path);
        const TReferenceFile taken = read.Take(result);
        ASSERT_TRUE(result);
        EXPECT_NE(taken.document, nullptr);
        EXPECT_FALSE(taken.comparison.has_value());
    }
    {
        TReferenceRead missing(dir.File("fehlt.gxt"));
        // A table was given, but the reference cannot be read, so there is nothing to compare it
        // with and the result tells the failure.
        missing.CompareWith(file);
        const TReferenceFile taken = missing.Take(result);
        EXPECT_FALSE(result);
        EXPECT_FALSE(taken.comparison.has_value());
    }
    // Given a table but never taken, or given nothing: the end does not wait forever.
    {
        TReferenceRead given(path);
        // The end of this block is the check itself: the destructor must finish although nobody
        // takes the result. A hang here would be the failure.
        given.CompareWith(file);
    }
    { TReferenceRead untouched(path); }
}

TEST_F(DocumentTest, TheComparisonMadeWhileReadingIsHandedOverOnceForItsTable) {
    const std::string reference = dir.File("ref.gxt");
    WriteBytes(reference, SimpleGxt({"ALPHA", "OMEGA"}, {"one", "end"}));
    {
        TReferenceRead read(reference);
        ASSERT_TRUE(document.Load(file, &read));
    }
    const TGXTFile other;
    // Asking with another table gives nothing and also drops the comparison, which is why the file
    // and its reference are loaded again before the next question.
    EXPECT_FALSE(document.TakeComparison(other).has_value());
    // Asked for with another table, it is gone: a later table is compared anew.
    {
        TReferenceRead read(reference);
        ASSERT_TRUE(document.Load(file, &read));
    }
    const std::optional<TReferenceComparison> comparison =
        document.TakeComparison(document.Table());
    ASSERT_TRUE(comparison.has_value());
    // Of the reference's keys ALPHA is in the file and OMEGA is not, so one is missing.
    EXPECT_EQ(comparison->translation.Missing.size(), 1u);
    // The first call moved the comparison out, so even the right table gets it just once.
    EXPECT_FALSE(document.TakeComparison(document.Table()).has_value());
    // A reference opened on the window's thread comes without one.
    auto opened = std::make_unique<TGXTDocument>();
    ASSERT_TRUE(LoadGXTDocument(*opened, reference));
    document.SetReference(std::move(opened));
    EXPECT_FALSE(document.TakeComparison(document.Table()).has_value());
}

// What the recovery folder holds, running windows' edits included.
std::vector<TRecoveredEdits> KeptIn(const std::string& folder) {
    // A new store for each look reads the folder as it is now and claims nothing, so looking does
    // not disturb what the documents find.
    return TRecoveryStore(folder).Kept();
}

// The working folder for as long as it lives.
class TWorkingFolder {
  public:
    // The working folder belongs to the whole process. The old one is saved before the change and
    // put back by the destructor, so it is restored even when a failed assertion leaves the block
    // early.
    explicit TWorkingFolder(const std::string& path) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~TWorkingFolder() { std::filesystem::current_path(before_); }

  private:
    std::filesystem::path before_;
};

class RecoveryTest : public DocumentTest {
  protected:
    // A document that keeps its edits in `kept`, loaded with `path` and edited.
    std::unique_ptr<TEditorDocument> Edited(const std::string& path, int row, const char* text) {
        auto edited = std::make_unique<TEditorDocument>();
        edited->KeepRecoveryIn(kept, 0);
        // EXPECT rather than ASSERT, because a fatal assertion can be used just in functions that
        // return nothing.
        EXPECT_TRUE(edited->Load(path));
        edited->UndoStack().push(new TEditTextCommand(*edited, {}, row, TText(text)));
        return edited;
    }

    // Edits as Edited does, waits until they are kept, and ends the document as a kill would.
    void Crashed(const std::string& path, int row, const char* text) {
        // Counted relative to what is there already, so that this also works in a folder that
        // holds other pairs.
        const std::size_t before = KeptIn(kept).size();
        auto edited = Edited(path, row, text);
        // The wait comes before the document ends: its edits are written from the event loop, and
        // one destroyed earlier would leave no pair. Its destructor then leaves the pair behind,
        // since the edits were neither saved nor undone.
        ASSERT_TRUE(KeptBecomes(before + 1));
    }

    bool KeptBecomes(std::size_t pairs) const {
        // Holds at once if the number is right already. A test that expects 0 must therefore first
        // have seen the pair, or it would pass before anything was written.
        return WaitFor([&] { return KeptIn(kept).size() == pairs; });
    }

    std::string kept = dir.File("kept");
};

TEST_F(RecoveryTest, UnsavedEditsAreKeptAndRestoredAsUnsaved) {
    auto crashed = Edited(file, 0, "gerettet");
    ASSERT_TRUE(KeptBecomes(1));
    // Ended as a kill would: nothing is discarded.
    crashed.reset();

    TEditorDocument next;
    next.KeepRecoveryIn(kept, 0);
    const std::vector<TRecoveredEdits> found = next.FindRecoveries();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].originalPath, file);
    // An empty message means success. The document then goes by the original path and not by that
    // of the kept table, so a save goes to the user's file.
    ASSERT_EQ(next.Restore(found[0]), "");
    EXPECT_EQ(next.FileName(), file);
    EXPECT_TRUE(next.isModified());
    EXPECT_EQ(next.Entry(0).Text.str(), "gerettet");
    // Kept anew as the restoring document's, in place of the pair it came from.
    ASSERT_TRUE(WaitFor([&] {
        const auto now = KeptIn(kept);
        return now.size() == 1 && now[0].notePath != found[0].notePath;
    }));
    // Saved: nothing is left to recover.
    ASSERT_TRUE(next.Save());
    EXPECT_TRUE(KeptBecomes(0));
}

TEST_F(RecoveryTest, TheEditsOfAKilledProcessAreFoundOnlyOnceItIsGone) {
    QProcess other;
    // Starts this same test program with the arguments that main passes on to
    // KeepAnEditUntilKilled.
    other.start(QCoreApplication::applicationFilePath(),
                {u"--keep-an-edit-until-killed"_s, QString::fromStdString(file),
                 QString::fromStdString(kept)});
    ASSERT_TRUE(other.waitForStarted(5000));
    // The word comes after the other process has seen its pair on disk, so the folder can be
    // checked right after it.
    ASSERT_TRUE(WaitFor([&] { return other.readAllStandardOutput().contains("kept"); }));
    ASSERT_EQ(KeptIn(kept).size(), 1u);

    TEditorDocument next;
    next.KeepRecoveryIn(kept, 0);
    // The pair is there but its owner runs, so it is not offered, and dropping it has no effect:
    // the search after the kill still finds it.
    EXPECT_TRUE(next.FindRecoveries().empty());
    next.DropRecovery(KeptIn(kept).at(0));

    // Killed outright, it leaves its lock file behind, which no longer counts.
    other.kill();
    // Waits for the real end, since the edits stay claimed for as long as the process exists.
    ASSERT_TRUE(other.waitForFinished(5000));
    const std::vector<TRecoveredEdits> found = next.FindRecoveries();
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(next.Restore(found[0]), "");
    EXPECT_EQ(next.Entry(0).Text.str(), "aus dem anderen Prozess");
}

TEST_F(RecoveryTest, UndoingBackToTheFileDropsTheRecovery) {
    document.KeepRecoveryIn(kept, 0);
    Load();
    Type(0, "x");
    ASSERT_TRUE(KeptBecomes(1));
    // The table equals the file again, so a kept pair would offer edits that no longer exist.
    document.UndoStack().undo();
    EXPECT_TRUE(KeptBecomes(0));
}

TEST_F(RecoveryTest, TwoDocumentsOnOneFileKeepTheirOwnEditsAndLoseNoneWhenEndedInTurn) {
    auto first = Edited(file, 0, "erstes");
    // A different row is edited in each, so the texts show below whose edits a pair holds.
    auto second = Edited(file, 1, "zweites");
    ASSERT_TRUE(KeptBecomes(2));

    // While both run, a third finds nothing to offer.
    {
        TEditorDocument third;
        third.KeepRecoveryIn(kept, 0);
        EXPECT_TRUE(third.FindRecoveries().empty());
    }

    first.reset();
    TEditorDocument afterFirst;
    afterFirst.KeepRecoveryIn(kept, 0);
    std::vector<TRecoveredEdits> found = afterFirst.FindRecoveries();
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(afterFirst.Restore(found[0]), "");
    EXPECT_EQ(afterFirst.Entry(0).Text.str(), "erstes");
    // Row 1 has the file's text: the pair holds what the first document had, with nothing of the
    // second one's.
    EXPECT_EQ(afterFirst.Entry(1).Text.str(), "zwei");
    // Gives up the claims that the search made, so that later documents can search the folder
    // freely.
    afterFirst.EndRecoveryOffer();

    second.reset();
    TEditorDocument afterSecond;
    afterSecond.KeepRecoveryIn(kept, 0);
    // The restored first edits belong to a running document now.
    ASSERT_TRUE(WaitFor([&] { return afterSecond.FindRecoveries().size() == 1; }));
    found = afterSecond.FindRecoveries();
    ASSERT_EQ(afterSecond.Restore(found[0]), "");
    EXPECT_EQ(afterSecond.Entry(0).Text.str(), "eins");
    EXPECT_EQ(afterSecond.Entry(1).Text.str(), "zweites");
    afterSecond.EndRecoveryOffer();
    // Both edits are kept, each once.
    ASSERT_TRUE(WaitFor([&] {
        std::vector<std::string> texts;
        for (const TRecoveredEdits& edits : KeptIn(kept)) {
            TGXTDocument table;
            // A pair may be replaced while the folder is read; a table that cannot be loaded just
            // means another try.
            if (!LoadGXTDocument(table, edits.tablePath)) return false;
            // Data counts from 1, so entries 1 and 2 are rows 0 and 1: the first document's pair
            // reads erstes/zwei.
            texts.push_back(std::string(table.GXTFile.Data[1].Text.str()) + "/" +
                            std::string(table.GXTFile.Data[2].Text.str()));
        }
        // Sorted, so that the result does not depend on the order in which the store lists the
        // pairs.
        std::sort(texts.begin(), texts.end());
        return texts == std::vector<std::string>{"eins/zweites", "erstes/zwei"};
    }));
}

TEST_F(RecoveryTest, ARunningDocumentsEditsAreNeitherFoundNorDroppedByAnother) {
    auto running = Edited(file, 0, "lebt");
    ASSERT_TRUE(KeptBecomes(1));
    // Read past the claims, as the search would not give it out while its document runs. With it
    // the test can try to drop what another document owns.
    const TRecoveredEdits edits = KeptIn(kept).at(0);

    TEditorDocument other;
    other.KeepRecoveryIn(kept, 0);
    EXPECT_TRUE(other.FindRecoveries().empty());
    other.DropRecovery(edits);
    EXPECT_TRUE(std::filesystem::exists(edits.notePath));
    EXPECT_TRUE(std::filesystem::exists(edits.tablePath));
    // A store without a claim removes nothing either.
    TRecoveryStore(kept).Remove(edits);
    EXPECT_EQ(KeptIn(kept).size(), 1u);

    // Once it has ended, its edits are found and may be dropped.
    running.reset();
    const std::vector<TRecoveredEdits> found = other.FindRecoveries();
    ASSERT_EQ(found.size(), 1u);
    // The search just above has claimed the pair, and that claim is what makes this drop take
    // effect where the one before did nothing.
    other.DropRecovery(found[0]);
    EXPECT_TRUE(KeptIn(kept).empty());
}

TEST_F(RecoveryTest, EditsFoundByOneDocumentAreNotFoundByAnotherUntilItsOfferEnds) {
    Crashed(file, 0, "verwaist");
    // Checked again here because a fatal assertion inside Crashed leaves that helper but not the
    // test.
    ASSERT_EQ(KeptIn(kept).size(), 1u);
    TEditorDocument offering;
    offering.KeepRecoveryIn(kept, 0);
    // Finding is claiming: the search alone, without a restore, keeps the pair from the second
    // document, so two windows starting together do not both offer it.
    ASSERT_EQ(offering.FindRecoveries().size(), 1u);
    TEditorDocument starting;
    starting.KeepRecoveryIn(kept, 0);
    EXPECT_TRUE(starting.FindRecoveries().empty());
    offering.EndRecoveryOffer();
    EXPECT_TRUE(WaitFor([&] { return starting.FindRecoveries().size() == 1; }));
}

TEST_F(RecoveryTest, TheSameNameInTwoFoldersIsKeptAsTwoAbsolutePaths) {
    for (const char* folder : {"a", "b"}) {
        std::filesystem::create_directory(dir.File(folder));
        // Each table's text is its folder's name, and both files are called e.gxt, so just the
        // folder tells them apart.
        WriteBytes(dir.File(folder) + "/e.gxt", SimpleGxt({"K"}, {folder}));
    }
    std::vector<std::unique_ptr<TEditorDocument>> documents;
    {
        TWorkingFolder in(dir.File("a"));
        documents.push_back(Edited("e.gxt", 0, "aus a"));
        // Written while the working folder is still a's.
        ASSERT_TRUE(KeptBecomes(1));
    }
    {
        TWorkingFolder in(dir.File("b"));
        // Spelled with a leading dot to check that the kept path is also brought to its plain
        // form, which the expected b/e.gxt below requires.
        documents.push_back(Edited("./e.gxt", 0, "aus b"));
        ASSERT_TRUE(KeptBecomes(2));
    }
    // Ends both documents, as the edits of running ones would not be found.
    documents.clear();

    TEditorDocument next;
    next.KeepRecoveryIn(kept, 0);
    std::map<std::string, std::string> textOfPath;
    for (const TRecoveredEdits& edits : next.FindRecoveries()) {
        TGXTDocument table;
        ASSERT_TRUE(LoadGXTDocument(table, edits.tablePath));
        textOfPath[edits.originalPath] = table.GXTFile.Data[1].Text.str();
    }
    const std::map<std::string, std::string> expected{{dir.File("a/e.gxt"), "aus a"},
                                                      {dir.File("b/e.gxt"), "aus b"}};
    EXPECT_EQ(textOfPath, expected);
}

TEST_F(RecoveryTest, LeftoversOfAnInterruptedWriteGoAtTheNextSearchUnlessTheirWindowRuns) {
    auto running = Edited(file, 0, "lebt");
    ASSERT_TRUE(KeptBecomes(1));
    const std::string owner = KeptIn(kept).at(0).owner;
    // An empty owner would give the name built below the form without an id, and the test would no
    // longer show that a running window's files are spared.
    ASSERT_FALSE(owner.empty());
    const std::vector<std::string> leftovers{
        // An ended window's table and note, cut short mid-write.
        "wiederherstellung-0123456789abcdef0123456789abcdef-00000000000000aa.gxt.4711.tmp",
        "wiederherstellung-0123456789abcdef0123456789abcdef-00000000000000aa.datei.12.tmp",
        // One of the single pair per path kept before windows had ids.
        "wiederherstellung-00000000000000aa.gxt.815.tmp",
    };
    // Carries the running window's id but the hash of some other path, so it is the id alone that
    // must protect it.
    const std::string ofRunning =
        kept + "/wiederherstellung-" + owner + "-00000000000000bb.gxt.99.tmp";
    for (const std::string& name : leftovers) WriteBytes(kept + "/" + name, Bytes{'G', 'B'});
    WriteBytes(ofRunning, Bytes{'G', 'B'});
    // What the writer itself leaves when killed mid-write, by its own temporary names.
    std::vector<std::string> cutShort;
    for (const char* extension : {".gxt", ".datei"}) {
        // Asks the writer for its temporary name instead of spelling it here, so the search has to
        // recognise the names really in use. The objects end with each pass and the files are made
        // afterwards by hand, so no writer is left to clean them up.
        const ReplacementFile write(
            kept + "/wiederherstellung-0123456789abcdef0123456789abcdef-00000000000000cc" +
            extension);
        cutShort.push_back(write.TempPath());
    }
    for (const std::string& path : cutShort) WriteBytes(path, Bytes{'G', 'B'});

    TEditorDocument next;
    next.KeepRecoveryIn(kept, 0);
    // The search offers none of the leftovers as edits, and clears them on the way. The temporary
    // file of the running window and its complete pair must both remain.
    EXPECT_TRUE(next.FindRecoveries().empty());
    for (const std::string& name : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(kept + "/" + name)) << name;
    }
    for (const std::string& path : cutShort) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::exists(ofRunning));
    EXPECT_EQ(KeptIn(kept).size(), 1u);
}

TEST_F(RecoveryTest, APairKeptBeforeWindowsHadIdsIsFoundAndCanBeDropped) {
    // One pair per path, named by the path's hash alone, and no lock.
    std::filesystem::create_directory(kept);
    const std::string stem = kept + "/wiederherstellung-00000000000000aa";
    WriteBytes(stem + ".gxt", SimpleGxt({"ALPHA"}, {"alt"}));
    // The note ends with the path of the edited file, without a line break after it; that path is
    // what the search must return as the original.
    const std::string note = "Skrivolt-Wiederherstellung 1\n0 0 0 0\n" + file;
    WriteBytes(stem + ".datei", Bytes(note.begin(), note.end()));

    TEditorDocument next;
    next.KeepRecoveryIn(kept, 0);
    const std::vector<TRecoveredEdits> found = next.FindRecoveries();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].originalPath, file);
    next.DropRecovery(found[0]);
    next.EndRecoveryOffer();
    EXPECT_TRUE(KeptIn(kept).empty());
    // Stricter than the line before: the folder must be empty altogether, so the claim made for
    // the search may leave no file of its own behind either.
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::is_empty(kept); }));
}

TEST_F(RecoveryTest, TheFileTheEditsWereMadeOnIsToldApartFromAChangedOrMissingOne) {
    Crashed(file, 0, "verwaist");
    const TRecoveredEdits edits = KeptIn(kept).at(0);
    EXPECT_EQ(RecoveredFileState(edits), TDiskState::Unchanged);

    // The same size, the time set back: only the bytes tell.
    const auto time = std::filesystem::last_write_time(file);
    Bytes changed = ReadBytes(file);
    changed.back() ^= 1;
    WriteBytes(file, changed);
    std::filesystem::last_write_time(file, time);
    EXPECT_EQ(RecoveredFileState(edits), TDiskState::Changed);

    std::filesystem::remove(file);
    EXPECT_EQ(RecoveredFileState(edits), TDiskState::Missing);
}

// CSV and PO files

TEST_F(DocumentTest, AnImportIsOneUndoStep) {
    Load();
    const std::string table = dir.File("neu.csv");
    // The rows are in another order than in the file, so texts must be matched by key. GAMMA
    // already has its text, hence 3 taken over but 2 changed.
    WriteBytes(table, ToBytes("key,text\nALPHA,Eins\nGAMMA,drei\nBETA,Zwei\n"));
    const TImportOutcome outcome = ImportIntoDocument(document, table);
    ASSERT_TRUE(outcome.Taken()) << outcome.problems.join(u'\n').toStdString();
    EXPECT_EQ(outcome.summary, u"3 Texte aus neu.csv übernommen, davon 2 geändert"_s);
    EXPECT_EQ(Text(0), "Eins");
    EXPECT_EQ(Text(1), "Zwei");
    EXPECT_EQ(document.UndoStack().count(), 1);
    EXPECT_EQ(document.UndoStack().undoText(), u"Importieren"_s);
    // A single undo must take back both changed texts and reach the clean state again.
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
    // A file that cannot be read at all is told as a failure, apart from the problems listed for
    // single lines.
    EXPECT_EQ(outcome.failure, u"Datei nicht gefunden"_s);
}

TEST_F(DocumentTest, AnImportFileLargerThanATableCanBeIsRefusedUnread) {
    Load();
    const std::string huge = dir.File("riesig.csv");
    WriteBytes(huge, ToBytes("key,text\n"));
    // Grown to 1 GiB by setting its size, so the test need not write that much. The refusal has to
    // come from the size, as the first line is a valid header.
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
    const TImportOutcome outcome = ImportIntoDocument(document, huge);
    EXPECT_FALSE(outcome.Taken());
    EXPECT_TRUE(outcome.failure.contains(u"zu groß"_s)) << outcome.failure.toStdString();
    EXPECT_EQ(document.UndoStack().count(), 0);
}

TEST_F(DocumentTest, ExportedTablesComeBackUnchanged) {
    Load();
    // The comma and the quotation marks are characters that the formats have to quote or escape,
    // so a plain join would not survive the way back.
    Type(2, "drei, \"zitiert\"");
    for (const char* name : {"tabelle.csv", "tabelle.po"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        ASSERT_TRUE(ExportDocument(document, path));
        const TImportOutcome outcome = ImportIntoDocument(document, path);
        ASSERT_TRUE(outcome.Taken()) << outcome.problems.join(u'\n').toStdString();
        // The one step is the edit above. Importing the same texts changes nothing and must not
        // add an empty step to the stack.
        EXPECT_EQ(document.UndoStack().count(), 1);
        EXPECT_EQ(Text(2), "drei, \"zitiert\"");
    }
}

TEST_F(DocumentTest, AnImportAddsKeysTheOpenReferenceHasAsOneStep) {
    const std::string reference = dir.File("ref.gxt");
    WriteBytes(reference,
               SimpleGxt({"ALPHA", "BETA", "DELTA", "GAMMA"}, {"one", "two", "four", "three"}));
    {
        TReferenceRead read(reference);
        ASSERT_TRUE(document.Load(file, &read));
    }
    const Bytes original = ReadBytes(file);
    const std::string wrong = dir.File("falsch.csv");
    // DELTA could be added, since the reference has it, but OMEGA is in neither. The import is
    // refused as a whole, so DELTA must not appear and the table keeps its 3 rows.
    WriteBytes(wrong, ToBytes("key,text\nDELTA,vier\nOMEGA,x\n"));
    TImportOutcome outcome = ImportIntoDocument(document, wrong);
    EXPECT_EQ(outcome.problems,
              QStringList{u"falsch.csv, Zeile 3: den Schlüssel „OMEGA“ gibt es weder in der Datei "
                          u"noch in der Referenz"_s});
    EXPECT_EQ(document.RowCount(), 3);

    const std::string table = dir.File("neu.csv");
    // DELTA is new and ALPHA gets another text: 2 texts taken over, 1 changed, 1 key added.
    WriteBytes(table, ToBytes("key,text\nDELTA,vier\nALPHA,Eins\n"));
    outcome = ImportIntoDocument(document, table);
    ASSERT_TRUE(outcome.Taken()) << outcome.problems.join(u'\n').toStdString();
    EXPECT_EQ(outcome.summary,
              u"2 Texte aus neu.csv übernommen, davon 1 geändert, 1 Schlüssel hinzugefügt"_s);
    auto keys = [this] {
        std::vector<std::string> shown;
        for (int row = 0; row < document.RowCount(); ++row)
            shown.push_back(document.Entry(row).Key.str());
        return shown;
    };
    // The new key goes to its sorted place, row 2, and moves GAMMA down. The extra parentheses
    // keep the commas in the braces from splitting the macro's argument.
    EXPECT_EQ(keys(), (std::vector<std::string>{"ALPHA", "BETA", "DELTA", "GAMMA"}));
    EXPECT_EQ(Text(0), "Eins");
    EXPECT_EQ(Text(2), "vier");
    EXPECT_EQ(document.UndoStack().count(), 1);
    EXPECT_EQ(document.UndoStack().undoText(), u"Importieren"_s);

    // Takes back the added row and the changed text together. The save after it must give the very
    // bytes of the original, so no trace of the added key may remain.
    document.UndoStack().undo();
    EXPECT_EQ(keys(), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
    EXPECT_EQ(Text(0), "eins");
    EXPECT_FALSE(document.isModified());
    ASSERT_TRUE(document.Save());
    EXPECT_EQ(ReadBytes(file), original);

    // A save keeps the undo stack, so the import can still be done again after it, with its row at
    // the same place.
    document.UndoStack().redo();
    EXPECT_EQ(keys(), (std::vector<std::string>{"ALPHA", "BETA", "DELTA", "GAMMA"}));
    EXPECT_EQ(Text(2), "vier");
}

}  // namespace

// Runs in the process that a test starts and kills. It lies outside the unnamed namespace because
// main.cpp declares and calls it. The folder must be empty at the start, as it waits for exactly
// one pair; a failed load or wait returns 1 without the word the test waits for.
int KeepAnEditUntilKilled(const char* file, const char* folder) {
    TEditorDocument document;
    document.KeepRecoveryIn(folder, 0);
    if (!document.Load(file)) return 1;
    document.UndoStack().push(
        new TEditTextCommand(document, {}, 0, TText("aus dem anderen Prozess")));
    if (!WaitFor([&] { return KeptIn(folder).size() == 1; })) return 1;
    std::printf("kept\n");
    // Output to a pipe is buffered, so without the flush the word would stay here and the test
    // would wait in vain.
    std::fflush(stdout);
    // Does not return, so the document's destructor never runs and the edits stay claimed until
    // the kill.
    for (;;) QThread::sleep(1);
}

}  // namespace skrivolt::test
