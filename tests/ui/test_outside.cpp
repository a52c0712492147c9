// A file another program changed since it was loaded is never overwritten
// without asking, and the window tells of the change when it regains the focus.

#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gxt/reader.h"
#include "tests/ui/windowtest.h"
#include "ui/document/bytestrings.h"
#include "ui/document/outsidechange.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// Each test starts with file.gxt loaded and one row, "geladen". Answers for the fake dialogs must
// be queued before the save or the change of focus that raises the question.
class OutsideChangeTest : public WindowTest {
  protected:
    void SetUp() override {
        file = WriteGxt("file.gxt", {"KEY"}, {"geladen"});
        Start({file});
    }

    // Another program writes the file: other bytes and, for certain, another time.
    void ChangeOutside(const std::string& text = "fremd") {
        // The same name as in SetUp, so this replaces the very file the window has loaded.
        WriteGxt("file.gxt", {"KEY"}, {text});
        BumpModificationTime();
    }

    void BumpModificationTime() {
        // Set forward by two seconds because a write right after the load could fall within the
        // same tick of a coarse file clock and leave the time looking unchanged.
        const auto later = std::filesystem::last_write_time(file) + std::chrono::seconds(2);
        std::filesystem::last_write_time(file, later);
    }

    void Save() { QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton); }

    // The window loses the focus to another one and gets it back.
    void Refocus() {
        // A real second window takes the focus, as the window under test can regain it only after
        // losing it. A failed ASSERT leaves this helper only; the calling test goes on.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        // Lets events left over from the activation run before the caller looks at the recorded
        // questions and warnings.
        ProcessEvents();
    }

    // The path in the form the questions and notices contain.
    QString Shown() const { return PathFromNative(file); }

    std::string file;
};

TEST_F(OutsideChangeTest, AnUnchangedFileIsSavedWithoutAQuestion) {
    TypeIntoRow(0, u" bearbeitet"_s);
    Save();
    EXPECT_TRUE(dialogs.outsideChangeQuestions.empty());
    EXPECT_EQ(FirstText(file), Stored("geladen bearbeitet"));
    EXPECT_FALSE(Window().HasUnsavedEdits());
}

// The time has moved but the bytes are the same, so a newer time alone must not bring up the
// question.
TEST_F(OutsideChangeTest, AFileOnlyTouchedCountsAsUnchanged) {
    TypeIntoRow(0, u" bearbeitet"_s);
    BumpModificationTime();
    Save();
    EXPECT_TRUE(dialogs.outsideChangeQuestions.empty());
    EXPECT_EQ(FirstText(file), Stored("geladen bearbeitet"));
}

TEST_F(OutsideChangeTest, OverwriteWritesTheEditsAndTheSavedFileIsTheNewReference) {
    TypeIntoRow(0, u" bearbeitet"_s);
    ChangeOutside();
    dialogs.outsideChangeAnswers = {TOutsideChangeAnswer::Overwrite};
    Save();
    ASSERT_EQ(dialogs.outsideChangeQuestions,
              std::vector<QString>{OutsideChangeBeforeSaveQuestion(Shown())});
    EXPECT_TRUE(dialogs.outsideChangeQuestions.front().contains(Shown()));
    EXPECT_EQ(FirstText(file), Stored("geladen bearbeitet"));
    EXPECT_FALSE(Window().HasUnsavedEdits());

    // Its own save is no change by another program.
    TypeIntoRow(0, u"!"_s);
    // No further answer is queued and the count stays at one: the overwrite made the saved file
    // the new reference.
    Save();
    EXPECT_EQ(dialogs.outsideChangeQuestions.size(), 1u);
    EXPECT_EQ(FirstText(file), Stored("geladen bearbeitet!"));
}

// Cancelling changes neither side: the disk keeps "fremd" and the window keeps its edits, still
// marked as unsaved.
TEST_F(OutsideChangeTest, CancelLeavesTheOtherProgramsFileAndTheEdits) {
    TypeIntoRow(0, u" bearbeitet"_s);
    ChangeOutside();
    dialogs.outsideChangeAnswers = {TOutsideChangeAnswer::Cancel};
    Save();
    EXPECT_EQ(dialogs.outsideChangeQuestions.size(), 1u);
    EXPECT_EQ(FirstText(file), Stored("fremd"));
    EXPECT_TRUE(Window().HasUnsavedEdits());
    EXPECT_EQ(Row(0)->text(1), u"geladen bearbeitet"_s);
}

// The save's question already told of this change, so returning to the window must bring neither a
// warning nor an offer to reload.
TEST_F(OutsideChangeTest, AChangeAskedAboutAtASaveIsNotToldAgainOnTheFocus) {
    TypeIntoRow(0, u" bearbeitet"_s);
    ChangeOutside();
    dialogs.outsideChangeAnswers = {TOutsideChangeAnswer::Cancel};
    Save();
    Refocus();
    EXPECT_TRUE(dialogs.warnings.empty());
    EXPECT_TRUE(dialogs.yesNoQuestions.empty());
}

TEST_F(OutsideChangeTest, SaveAsWritesACopyAndLeavesTheLoadedFile) {
    TypeIntoRow(0, u" bearbeitet"_s);
    ChangeOutside();
    const std::string copy = dir.File("kopie.gxt");
    dialogs.outsideChangeAnswers = {TOutsideChangeAnswer::SaveAs};
    // Choosing to save elsewhere opens a second dialog, which needs an answer of its own.
    dialogs.saveAnswers = {PathFromNative(copy)};
    Save();
    EXPECT_EQ(FirstText(copy), Stored("geladen bearbeitet"));
    EXPECT_EQ(FirstText(file), Stored("fremd"));
    // The copy does not become the document: the window stays with file.gxt, and its edits still
    // count as unsaved because that file lacks them.
    EXPECT_EQ(Window().Document().FileName(), file);
    EXPECT_TRUE(Window().HasUnsavedEdits());
}

// With the file gone there is no foreign content to lose, so the save writes it again without
// asking.
TEST_F(OutsideChangeTest, AFileRemovedOutsideIsSavedAnew) {
    TypeIntoRow(0, u" bearbeitet"_s);
    std::filesystem::remove(file);
    Save();
    EXPECT_TRUE(dialogs.outsideChangeQuestions.empty());
    EXPECT_EQ(FirstText(file), Stored("geladen bearbeitet"));
}

TEST_F(OutsideChangeTest, RegainingTheFocusOffersToReloadAFileWithoutEdits) {
    ChangeOutside();
    dialogs.yesNoAnswers = {true};
    Refocus();
    EXPECT_EQ(dialogs.yesNoQuestions, std::vector<QString>{OutsideChangeReloadQuestion(Shown())});
    EXPECT_EQ(Row(0)->text(1), u"fremd"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());

    // The reloaded file is the reference now: nothing more to tell or ask.
    Refocus();
    // Typed onto the reloaded text, so the save must give "fremd!"; "geladen!" would mean the old
    // table was still in use.
    TypeIntoRow(0, u"!"_s);
    Save();
    EXPECT_EQ(dialogs.yesNoQuestions.size(), 1u);
    EXPECT_TRUE(dialogs.outsideChangeQuestions.empty());
    EXPECT_EQ(FirstText(file), Stored("fremd!"));
}

// Declining silences the offer for that one change only. It does not accept the foreign content as
// the reference, which is why the save at the end still asks.
TEST_F(OutsideChangeTest, ADeclinedReloadIsNotOfferedAgainButTheSaveStillAsks) {
    ChangeOutside();
    dialogs.yesNoAnswers = {false};
    Refocus();
    Refocus();
    EXPECT_EQ(dialogs.yesNoQuestions.size(), 1u);
    EXPECT_EQ(Row(0)->text(1), u"geladen"_s);

    // A further change is a new one.
    ChangeOutside("noch einmal");
    dialogs.yesNoAnswers = {false};
    Refocus();
    // One question for each change, two in all: the second focus after the first change added
    // none.
    EXPECT_EQ(dialogs.yesNoQuestions.size(), 2u);

    TypeIntoRow(0, u"!"_s);
    dialogs.outsideChangeAnswers = {TOutsideChangeAnswer::Cancel};
    Save();
    EXPECT_EQ(dialogs.outsideChangeQuestions.size(), 1u);
    EXPECT_EQ(FirstText(file), Stored("noch einmal"));
}

// A reload would throw the edits away, so no question is put; a notice says they were kept, and
// the second focus does not repeat it.
TEST_F(OutsideChangeTest, RegainingTheFocusWithEditsKeepsThemAndSaysSo) {
    TypeIntoRow(0, u" bearbeitet"_s);
    ChangeOutside();
    Refocus();
    Refocus();
    EXPECT_TRUE(dialogs.yesNoQuestions.empty());
    EXPECT_EQ(dialogs.warnings, std::vector<QString>{OutsideChangeEditsKeptNotice(Shown())});
    EXPECT_TRUE(Window().HasUnsavedEdits());
    EXPECT_EQ(Row(0)->text(1), u"geladen bearbeitet"_s);
}

// Nothing is left to reload, so this is a notice and not a question, given once over two changes
// of focus.
TEST_F(OutsideChangeTest, RegainingTheFocusTellsOfARemovedFileOnce) {
    std::filesystem::remove(file);
    Refocus();
    Refocus();
    EXPECT_EQ(dialogs.warnings, std::vector<QString>{OutsideRemovalNotice(Shown())});
    EXPECT_TRUE(dialogs.yesNoQuestions.empty());
}

// The time is moved on so that the check has something to look into; equal bytes must still keep
// the window silent.
TEST_F(OutsideChangeTest, RegainingTheFocusOverAnUnchangedFileSaysNothing) {
    BumpModificationTime();
    Refocus();
    EXPECT_TRUE(dialogs.yesNoQuestions.empty());
    EXPECT_TRUE(dialogs.warnings.empty());
}

}  // namespace
}  // namespace skrivolt::test
