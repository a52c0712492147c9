// Unsaved edits survive a crash or a killed process: kept in the recovery
// folder a moment after each change, offered at the next start.

#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gxt/reader.h"
#include "tests/ui/windowtest.h"
#include "ui/document/bytestrings.h"
#include "ui/document/recovery.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

class RecoveryTest : public WindowTest {
  protected:
    void SetUp() override {
        keptIn = dir.File("daten");
        recoveryFolder = PathFromNative(keptIn);
        recoveryDelayMs = 20;
        file = WriteGxt("file.gxt", {"KEY", "OTHER"}, {"geladen", "bleibt"});
        fileBytes = ReadBytes(file);
    }

    std::vector<std::string> Kept() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(keptIn, error)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // The kept edits are written and removed on a thread of their own.
    bool KeptBecomes(std::size_t files) const {
        return QTest::qWaitFor([&] { return Kept().size() == files; }, 5000);
    }

    // Edits, waits until they are kept, then ends the window as a kill would.
    void EditAndCrash() {
        Start({file});
        TypeIntoRow(0, u" bearbeitet"_s);
        EXPECT_TRUE(KeptBecomes(2));
        Crash();
    }

    QString Offer() const {
        return u"Skrivolt wurde beendet, ohne die Änderungen an "_s + PathFromNative(file) +
               u" zu speichern. Eine Sicherung dieser Änderungen ist vorhanden. "
               u"Wiederherstellen?"_s;
    }

    void Save() { QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton); }

    std::string keptIn;
    std::string file;
    Bytes fileBytes;
};

TEST_F(RecoveryTest, EditsOfAKilledWindowAreRestoredAsUnsavedEditsOfTheirFile) {
    EditAndCrash();
    EXPECT_EQ(ReadBytes(file), fileBytes);

    dialogs.yesNoAnswers = {true};
    Start();
    EXPECT_EQ(dialogs.yesNoQuestions, std::vector<QString>{Offer()});
    EXPECT_EQ(Window().Document().FileName(), file);
    EXPECT_TRUE(Window().HasUnsavedEdits());
    EXPECT_TRUE(Window().windowTitle().endsWith(PathFromNative(file) + u'*'));
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(Row(0)->text(1), u"geladen bearbeitet"_s);
    EXPECT_EQ(Row(1)->text(1), u"bleibt"_s);

    // "Speichern" writes to the original file, and nothing is left to recover.
    Save();
    EXPECT_EQ(FirstText(file), Stored("geladen bearbeitet"));
    EXPECT_FALSE(Window().HasUnsavedEdits());
    EXPECT_TRUE(KeptBecomes(0));
}

TEST_F(RecoveryTest, TheRestoredEditsStillKnowWhatTheFileHeldWhenLoaded) {
    EditAndCrash();
    // Another program changes the file after the crash.
    WriteGxt("file.gxt", {"KEY"}, {"fremd"});
    dialogs.yesNoAnswers = {true};
    Start();
    dialogs.outsideChangeAnswers = {TOutsideChangeAnswer::Cancel};
    Save();
    EXPECT_EQ(dialogs.outsideChangeQuestions.size(), 1u);
    EXPECT_EQ(FirstText(file), Stored("fremd"));
}

TEST_F(RecoveryTest, ADeclinedOfferDropsTheKeptEditsAndLoadsTheArgument) {
    EditAndCrash();
    dialogs.yesNoAnswers = {false};
    Start({file});
    EXPECT_EQ(dialogs.yesNoQuestions.size(), 1u);
    EXPECT_TRUE(KeptBecomes(0));
    EXPECT_FALSE(Window().HasUnsavedEdits());
    EXPECT_EQ(Row(0)->text(1), u"geladen"_s);

    // Not offered again.
    Crash();
    Start();
    EXPECT_EQ(dialogs.yesNoQuestions.size(), 1u);
}

TEST_F(RecoveryTest, TheKeptEditsFollowTheLatestChange) {
    Start({file});
    TypeIntoRow(0, u" eins"_s);
    ASSERT_TRUE(KeptBecomes(2));
    TypeIntoRow(0, u" zwei"_s);
    // Until the kept table holds the second change.
    const std::string kept = TRecoveryStore(keptIn).Find().at(0).tablePath;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return FirstText(kept) == Stored("geladen eins zwei"); }, 5000));
    Crash();
    dialogs.yesNoAnswers = {true};
    Start();
    EXPECT_EQ(Row(0)->text(1), u"geladen eins zwei"_s);
}

TEST_F(RecoveryTest, NothingIsKeptOnceTheEditsAreSavedUndoneOrDropped) {
    Start({file});
    TypeIntoRow(0, u" bearbeitet"_s);
    ASSERT_TRUE(KeptBecomes(2));
    Save();
    EXPECT_TRUE(KeptBecomes(0));

    TypeIntoRow(0, u"!"_s);
    ASSERT_TRUE(KeptBecomes(2));
    Window().Undo();
    EXPECT_TRUE(KeptBecomes(0));

    TypeIntoRow(0, u"?"_s);
    ASSERT_TRUE(KeptBecomes(2));
    dialogs.saveQuestionAnswers = {TSaveAnswer::Discard};
    Close();
    EXPECT_TRUE(KeptBecomes(0));
    // The file holds the save, not the dropped edits.
    EXPECT_EQ(FirstText(file), Stored("geladen bearbeitet"));
}

TEST_F(RecoveryTest, ARecoveryThatCannotBeLoadedIsReportedAndKept) {
    EditAndCrash();
    const TRecoveredEdits kept = TRecoveryStore(keptIn).Find().at(0);
    WriteBytes(kept.tablePath, Bytes{'G', 'B', 'L'});
    dialogs.yesNoAnswers = {true};
    Start();
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_TRUE(dialogs.errorBoxes.front().startsWith(u"Fehler: Die Sicherung "_s +
                                                      PathFromNative(kept.tablePath)));
    EXPECT_EQ(Window().Document().FileName(), "");
    EXPECT_EQ(Kept().size(), 2u);
}

TEST(RecoveryStore, KeepsThePathsBytesAndTheFingerprint) {
    TempDir dir;
    TGXTDocument document;
    document.GXTFileName = dir.File("f\xFFr\nneu.gxt");
    document.Fingerprint = {true, 1234, 5678, 0xFEDCBA9876543210ull};
    TRecoveryStore store(dir.File("kept"));
    store.Write(document);
    const std::vector<TRecoveredEdits> found = store.Find();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].originalPath, document.GXTFileName);
    EXPECT_EQ(found[0].originalFingerprint, document.Fingerprint);
    store.Remove(document.GXTFileName);
    EXPECT_TRUE(store.Find().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("kept")));
}

}  // namespace
}  // namespace skrivolt::test
