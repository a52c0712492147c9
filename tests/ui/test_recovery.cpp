// Unsaved edits survive a crash or a killed process: kept in the recovery
// folder a moment after each change, offered at the next start.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gxt/reader.h"
#include "platform/bytefile.h"
#include "tests/ui/windowtest.h"
#include "ui/document/bytestrings.h"
#include "ui/document/recovery.h"
#include "ui/widgets/gxtlistview.h"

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
            // The locks of running windows are no kept edits.
            const std::string extension = entry.path().extension().string();
            // Nor are the temporary files of a write under way.
            if (extension == ".lock" || extension == ".rmlock" || extension == ".tmp") continue;
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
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

    QString Offer() const { return OfferFor(file); }

    static QString OfferFor(const std::string& path) {
        return RecoveryQuestion(PathFromNative(path));
    }

    // A second window beside the test's own, on the same settings and recovery folder.
    std::unique_ptr<TFMain> StartAnother(std::vector<std::string> arguments) {
        auto other = std::make_unique<TFMain>(
            dialogs, TStartOptions{PathFromNative(settingsPath), std::move(arguments),
                                   recoveryFolder, recoveryDelayMs});
        other->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(other.get()));
        return other;
    }

    // Types at the end of row `row` of `window`'s list.
    static void TypeInto(TFMain& window, int row, const QString& typed) {
        TControls controls = Ctl(window);
        controls.LvGXT->setCurrentIndex(controls.LvGXT->model()->index(row, 0));
        controls.EdText->setFocus();
        controls.EdText->end(false);
        TypeText(controls.EdText, typed);
    }

    // The texts of entries 1 and 2 of each kept table, sorted.
    std::vector<std::string> KeptTexts() const {
        std::vector<std::string> texts;
        for (const std::string& name : Kept()) {
            if (!name.ends_with(".gxt")) continue;
            TGXTDocument table;
            const std::string path = keptIn + "/" + name;
            // A restoring window drops the old pair once it has kept its own,
            // perhaps between the listing and this read.
            if (!LoadGXTDocument(table, path)) {
                EXPECT_FALSE(std::filesystem::exists(path)) << path;
                continue;
            }
            texts.push_back(std::string(table.GXTFile.Data[1].Text.str()) + "/" +
                            std::string(table.GXTFile.Data[2].Text.str()));
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    void Save() { QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton); }

    std::string keptIn;
    std::string file;
    Bytes fileBytes;
};

TEST_F(RecoveryTest, EditsOfAKilledWindowAreRestoredAsUnsavedEditsOfTheirFile) {
    EditAndCrash();
    EXPECT_EQ(ReadBytes(file), fileBytes);

    dialogs.recoveryAnswers = {TRecoveryAnswer::Restore};
    Start();
    EXPECT_EQ(dialogs.recoveryQuestions, std::vector<QString>{Offer()});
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
    dialogs.recoveryAnswers = {TRecoveryAnswer::Restore};
    dialogs.yesNoAnswers = {true};
    Start();
    ASSERT_EQ(dialogs.recoveryQuestions.size(), 1u);
    ASSERT_EQ(dialogs.yesNoQuestions.size(), 1u);
    dialogs.outsideChangeAnswers = {TOutsideChangeAnswer::Cancel};
    Save();
    EXPECT_EQ(dialogs.outsideChangeQuestions.size(), 1u);
    EXPECT_EQ(FirstText(file), Stored("fremd"));
}

TEST_F(RecoveryTest, DiscardingTheOfferDropsTheKeptEditsAndLoadsTheArgument) {
    EditAndCrash();
    dialogs.recoveryAnswers = {TRecoveryAnswer::Discard};
    Start({file});
    EXPECT_EQ(dialogs.recoveryQuestions.size(), 1u);
    EXPECT_TRUE(KeptBecomes(0));
    EXPECT_FALSE(Window().HasUnsavedEdits());
    EXPECT_EQ(Row(0)->text(1), u"geladen"_s);

    // Not offered again.
    Crash();
    Start();
    EXPECT_EQ(dialogs.recoveryQuestions.size(), 1u);
}

// Enter and Esc keep the rescued edits; only "Verwerfen" deletes them.
TEST_F(RecoveryTest, PuttingTheOfferOffKeepsTheEditsForTheNextStart) {
    EditAndCrash();
    const std::vector<std::string> kept = Kept();
    dialogs.recoveryAnswers = {TRecoveryAnswer::Later};
    Start({file});
    EXPECT_EQ(dialogs.recoveryQuestions, std::vector<QString>{Offer()});
    EXPECT_FALSE(Window().HasUnsavedEdits());
    EXPECT_EQ(Row(0)->text(1), u"geladen"_s);
    EXPECT_EQ(Kept(), kept);

    Crash();
    dialogs.recoveryAnswers = {TRecoveryAnswer::Restore};
    Start();
    EXPECT_EQ(dialogs.recoveryQuestions.size(), 2u);
    EXPECT_EQ(Row(0)->text(1), u"geladen bearbeitet"_s);
    EXPECT_TRUE(Window().HasUnsavedEdits());
}

TEST_F(RecoveryTest, TheKeptEditsFollowTheLatestChange) {
    Start({file});
    TypeIntoRow(0, u" eins"_s);
    ASSERT_TRUE(KeptBecomes(2));
    TypeIntoRow(0, u" zwei"_s);
    // Until the kept table holds the second change.
    const std::string kept = TRecoveryStore(keptIn).Kept().at(0).tablePath;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return FirstText(kept) == Stored("geladen eins zwei"); }, 5000));
    Crash();
    dialogs.recoveryAnswers = {TRecoveryAnswer::Restore};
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
    const TRecoveredEdits kept = TRecoveryStore(keptIn).Kept().at(0);
    WriteBytes(kept.tablePath, Bytes{'G', 'B', 'L'});
    dialogs.recoveryAnswers = {TRecoveryAnswer::Restore};
    Start();
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_TRUE(dialogs.errorBoxes.front().startsWith(u"Fehler: Die Sicherung "_s +
                                                      PathFromNative(kept.tablePath)));
    EXPECT_EQ(Window().Document().FileName(), "");
    EXPECT_EQ(Kept().size(), 2u);
}

TEST_F(RecoveryTest, ARunningWindowsEditsAreNeitherOfferedNorDroppedByASecondWindow) {
    Start({file});
    TypeIntoRow(0, u" läuft"_s);
    ASSERT_TRUE(KeptBecomes(2));
    const std::vector<std::string> kept = Kept();

    // Were it asked, "Verwerfen" would drop the edits.
    dialogs.recoveryAnswers = {TRecoveryAnswer::Discard};
    auto second = StartAnother({});
    EXPECT_TRUE(dialogs.recoveryQuestions.empty());
    // Whatever its start left queued has run.
    QCoreApplication::processEvents();
    EXPECT_EQ(Kept(), kept);
    second.reset();
    EXPECT_EQ(Kept(), kept);

    // Once the first window is killed, its edits are offered.
    Crash();
    dialogs.recoveryAnswers = {TRecoveryAnswer::Restore};
    Start();
    EXPECT_EQ(dialogs.recoveryQuestions, std::vector<QString>{Offer()});
    EXPECT_EQ(Row(0)->text(1), u"geladen läuft"_s);
}

TEST_F(RecoveryTest, TwoWindowsOnOneFileKilledInTurnLoseNoEdit) {
    Start({file});
    TypeIntoRow(0, u" eins"_s);
    auto second = StartAnother({file});
    TypeInto(*second, 1, u" zwei"_s);
    ASSERT_TRUE(KeptBecomes(4));
    EXPECT_EQ(KeptTexts(),
              (std::vector<std::string>{"geladen eins/bleibt", "geladen/bleibt zwei"}));

    // The first is killed; the next start offers its edits alone.
    Crash();
    dialogs.recoveryAnswers = {TRecoveryAnswer::Restore};
    Start();
    EXPECT_EQ(dialogs.recoveryQuestions, std::vector<QString>{Offer()});
    EXPECT_EQ(Row(0)->text(1), u"geladen eins"_s);
    EXPECT_EQ(Row(1)->text(1), u"bleibt"_s);
    // Kept anew by the restoring window: still both edits, each once.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return KeptTexts() ==
                   std::vector<std::string>{"geladen eins/bleibt", "geladen/bleibt zwei"};
        },
        5000));

    // Now the second is killed, and the restoring window too.
    second.reset();
    Crash();
    EXPECT_EQ(KeptTexts(),
              (std::vector<std::string>{"geladen eins/bleibt", "geladen/bleibt zwei"}));
    dialogs.recoveryQuestions.clear();
    dialogs.recoveryAnswers = {TRecoveryAnswer::Restore};
    Start();
    EXPECT_EQ(dialogs.recoveryQuestions, std::vector<QString>{Offer()});
    EXPECT_TRUE(Window().HasUnsavedEdits());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return KeptTexts() ==
                   std::vector<std::string>{"geladen eins/bleibt", "geladen/bleibt zwei"};
        },
        5000));
}

TEST_F(RecoveryTest, TheOfferNamesTheAbsolutePathWhicheverFolderTheNextStartIsIn) {
    std::filesystem::create_directory(dir.File("a"));
    std::filesystem::create_directory(dir.File("b"));
    const std::string inA = WriteGxt("a/e.gxt", {"KEY"}, {"englisch"});
    const std::string inB = WriteGxt("b/e.gxt", {"KEY"}, {"spanisch"});
    const Bytes bytesOfB = ReadBytes(inB);
    // Back to the folder before at the end, whatever happens; until then a
    // save to a relative path lands in the scratch folder.
    struct TBack {
        std::filesystem::path folder = std::filesystem::current_path();
        ~TBack() { std::filesystem::current_path(folder); }
    } back;

    std::filesystem::current_path(dir.File("a"));
    Start({"e.gxt"});
    TypeIntoRow(0, u" bearbeitet"_s);
    EXPECT_TRUE(KeptBecomes(2));
    Crash();

    std::filesystem::current_path(dir.File("b"));
    dialogs.recoveryAnswers = {TRecoveryAnswer::Restore};
    Start();
    EXPECT_EQ(dialogs.recoveryQuestions, std::vector<QString>{OfferFor(inA)});
    EXPECT_EQ(Window().Document().FileName(), inA);
    Save();
    EXPECT_EQ(FirstText(inA), Stored("englisch bearbeitet"));
    EXPECT_EQ(ReadBytes(inB), bytesOfB);
}

TEST_F(RecoveryTest, RestoringOntoAFileThatChangedSinceAsksFirst) {
    EditAndCrash();
    // Another program rewrites the file with the same size and sets its time back.
    const auto time = std::filesystem::last_write_time(file);
    WriteGxt("file.gxt", {"KEY", "OTHER"}, {"fremdes", "bleibt"});
    std::filesystem::last_write_time(file, time);
    const Bytes changed = ReadBytes(file);
    const std::vector<std::string> kept = Kept();

    const QString question =
        u"Die Datei "_s + PathFromNative(file) +
        u" ist nicht mehr die, an der diese Änderungen gemacht wurden: Ein anderes Programm hat "
        u"sie inzwischen geändert. Werden die Änderungen wiederhergestellt und gespeichert, "
        u"ersetzen sie den jetzigen Inhalt der Datei. Trotzdem wiederherstellen?"_s;
    // Declined: nothing is restored, and the edits stay for a later start.
    dialogs.recoveryAnswers = {TRecoveryAnswer::Restore};
    dialogs.yesNoAnswers = {false};
    Start({file});
    EXPECT_EQ(dialogs.recoveryQuestions, std::vector<QString>{Offer()});
    EXPECT_EQ(dialogs.yesNoQuestions, std::vector<QString>{question});
    EXPECT_FALSE(Window().HasUnsavedEdits());
    EXPECT_EQ(Row(0)->text(1), u"fremdes"_s);
    EXPECT_EQ(Kept(), kept);
    EXPECT_EQ(ReadBytes(file), changed);

    Crash();
    dialogs.recoveryQuestions.clear();
    dialogs.yesNoQuestions.clear();
    dialogs.recoveryAnswers = {TRecoveryAnswer::Restore};
    dialogs.yesNoAnswers = {true};
    Start();
    EXPECT_EQ(dialogs.recoveryQuestions, std::vector<QString>{Offer()});
    EXPECT_EQ(dialogs.yesNoQuestions, std::vector<QString>{question});
    EXPECT_EQ(Row(0)->text(1), u"geladen bearbeitet"_s);
    EXPECT_TRUE(Window().HasUnsavedEdits());
}

TEST_F(RecoveryTest, RestoringEditsOfAFileThatIsGoneAsksFirst) {
    EditAndCrash();
    std::filesystem::remove(file);
    dialogs.recoveryAnswers = {TRecoveryAnswer::Restore};
    dialogs.yesNoAnswers = {false};
    Start();
    EXPECT_EQ(dialogs.recoveryQuestions, std::vector<QString>{Offer()});
    EXPECT_EQ(dialogs.yesNoQuestions,
              std::vector<QString>{u"Die Datei "_s + PathFromNative(file) +
                                   u", an der diese Änderungen gemacht wurden, gibt es nicht "
                                   u"mehr. Trotzdem wiederherstellen?"_s});
    EXPECT_EQ(Window().Document().FileName(), "");
    EXPECT_EQ(Kept().size(), 2u);
}

TEST_F(RecoveryTest, LeftoversOfAnInterruptedWriteAreRemovedAtStartUnlessTheirWindowRuns) {
    Start({file});
    TypeIntoRow(0, u" läuft"_s);
    ASSERT_TRUE(KeptBecomes(2));
    // The running window's id, from its table's name.
    const std::string table = Kept().at(0);
    const std::string running = table.substr(0, table.rfind('-'));
    const std::string ofRunning = running + "-00000000000000bb.gxt.17.tmp";
    const std::string stale =
        "wiederherstellung-fedcba9876543210fedcba9876543210-00000000000000aa.gxt.4711.tmp";
    WriteBytes(keptIn + "/" + ofRunning, Bytes{'G', 'B', 'L'});
    WriteBytes(keptIn + "/" + stale, Bytes{'G', 'B', 'L'});
    // What the writer itself leaves when killed mid-write: its own temporary name.
    std::string cutShort;
    {
        const ReplacementFile write(
            keptIn + "/wiederherstellung-fedcba9876543210fedcba9876543210-00000000000000cc.gxt");
        cutShort = write.TempPath();
    }
    WriteBytes(cutShort, Bytes{'G', 'B', 'L'});

    auto second = StartAnother({});
    EXPECT_TRUE(dialogs.recoveryQuestions.empty());
    EXPECT_TRUE(std::filesystem::exists(keptIn + "/" + ofRunning));
    EXPECT_FALSE(std::filesystem::exists(keptIn + "/" + stale));
    EXPECT_FALSE(std::filesystem::exists(cutShort)) << cutShort;
}

TEST(RecoveryStore, KeepsThePathsBytesAndTheFingerprint) {
    TempDir dir;
    TGXTDocument document;
    document.GXTFileName = dir.File("f\xFFr\nneu.gxt");
    document.Fingerprint = {true, 1234, 5678, 0xFEDCBA9876543210ull};
    TRecoveryStore store(dir.File("kept"));
    store.Write(document);
    // The store's own edits are never offered to it.
    EXPECT_TRUE(store.Find().empty());
    const std::vector<TRecoveredEdits> found = store.Kept();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].originalPath, document.GXTFileName);
    EXPECT_EQ(found[0].originalFingerprint, document.Fingerprint);
    EXPECT_EQ(found[0].owner, store.Owner());
    store.Remove(document.GXTFileName);
    EXPECT_TRUE(store.Kept().empty());
    // Only the lock of the running store is left.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("kept"))) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"wiederherstellung-" + store.Owner() + ".lock"});
}

}  // namespace
}  // namespace skrivolt::test
