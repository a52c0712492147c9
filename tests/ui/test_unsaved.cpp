// Unsaved edits are never dropped without asking.

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gxt/reader.h"
#include "platform/inifile.h"
#include "tests/ui/windowtest.h"
#include "ui/document/bytestrings.h"
#include "ui/widgets/gxtlistview.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// What the user does that drops the list.
enum class Leave { Dialog, Language, Close };

// Declared ahead of its definition because the printer below already calls it.
const char* LeaveName(Leave leave);

// GoogleTest finds this overload through the enum's namespace and shows a failing parameter by
// name instead of as raw bytes.
void PrintTo(Leave leave, std::ostream* out) {
    *out << LeaveName(leave);
}

// The names end up in test names, where GoogleTest accepts only letters, digits and underscores,
// so a new case needs a plain word here.
const char* LeaveName(Leave leave) {
    switch (leave) {
        case Leave::Dialog:
            return "Dialog";
        case Leave::Language:
            return "Language";
        case Leave::Close:
            return "Close";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can still
    // warn when a new way of leaving has no name.
    return "?";
}

struct UnsavedCase {
    Leave leave;
    TSaveAnswer answer;
};

// Builds names such as "Dialog_Nein". The answer's numeric value indexes the array, so the order
// of the words must follow the order of the enumerators of TSaveAnswer, and a further answer needs
// a further word.
std::string CaseName(const ::testing::TestParamInfo<UnsavedCase>& info) {
    static const char* answers[] = {"Ja", "Nein", "Abbrechen"};
    return std::string(LeaveName(info.param.leave)) + "_" +
           answers[static_cast<int>(info.param.answer)];
}

// Starts a window on one file with a second one ready to go to. Every way of leaving then has a
// target, and the bytes kept from before the start show whether the first file was touched.
class UnsavedTest : public WindowTest {
  protected:
    void SetUp() override {
        current = WriteGxt("current.gxt", {"KEY", "OTHER"}, {"alt", "bleibt"});
        currentBytes = ReadBytes(current);
        // The name matters: item 0 of the language list leads to "e.gxt" in the data directory, so
        // the dialog and the language choice both arrive at this file.
        next = WriteGxt("e.gxt", {"NEXT"}, {"neu"});
        Start({current});
        // Must follow Start, since the window fills this field from its settings while it is being
        // built and would overwrite an earlier value.
        Ctl(Window()).EdGTADir->setText(PathFromNative(dir.Path()));
    }

    // Turns the first text from "alt" into "alt bearbeitet". A failing ASSERT ends only this
    // helper, and the calling test runs on.
    void Edit() {
        TypeIntoRow(0, u" bearbeitet"_s);
        ASSERT_TRUE(Window().HasUnsavedEdits());
    }

    // Answers to the save question must be queued before this call, because the window asks while
    // the click, key or close is still being handled.
    void DoLeave(Leave leave) {
        switch (leave) {
            case Leave::Dialog:
                LoadThroughDialog(next);
                break;
            case Leave::Language:
                ChooseLanguage(0);
                break;
            case Leave::Close:
                Close();
                break;
        }
    }

    // The fixture only names the settings file and does not create it, so in these tests its
    // existence means that the window wrote it.
    bool SettingsWritten() const { return std::filesystem::exists(settingsPath); }

    // Has to match the window's own wording letter for letter, the path included. It names the
    // file being left, not the one being opened.
    QString Question() const {
        return u"Die Änderungen an "_s + PathFromNative(current) +
               u" wurden nicht gespeichert. Jetzt speichern?"_s;
    }

    // A failed read is recorded as a test failure, yet the caller still gets a table and never a
    // null pointer.
    static std::unique_ptr<TGXTFile> Saved(const std::string& path) {
        auto table = std::make_unique<TGXTFile>();
        TTextOrder order;
        EXPECT_TRUE(ReadGXTFile(path, *table, order));
        return table;
    }

    // Entries count from 1 while rows count from 0, so Data[1] is row 0. The text is copied out
    // because the table is freed when this statement ends.
    static std::string SavedText(const std::string& path) {
        return std::string(Saved(path)->Data[1].Text.str());
    }

    // Opens the key editor of row `index` with F2 and types `name` over the key,
    // leaving the editor open.
    void StartRenaming(int index, const QString& name) {
        ClickRow(index);
        Ctl(Window()).LvGXT->setFocus();
        QTest::keyClick(Ctl(Window()).LvGXT, Qt::Key_F2);
        // F2 moves the focus into the in-place editor. If no editor opened, the cast yields null
        // and the check below stops the helper before it types anywhere.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, name);
    }

    // The window left the current file: loaded the next one, or closed.
    bool WentOn(Leave leave) const {
        // A closed window is hidden but still exists, so it can be asked here. For the other two
        // ways the document's name tells whether the load took place.
        return leave == Leave::Close ? !Window().isVisible()
                                     : Window().Document().FileName() == next;
    }

    std::string current;
    Bytes currentBytes;
    std::string next;
};

class UnsavedAnswerTest : public UnsavedTest, public ::testing::WithParamInterface<UnsavedCase> {};

// Runs each way of leaving against each answer. The question must come exactly once, and only
// "Abbrechen" may keep the window where it was.
TEST_P(UnsavedAnswerTest, QuestionIsAskedAndAnswered) {
    const auto [leave, answer] = GetParam();
    Edit();
    // Taken after the edit, so that the comparison for "Abbrechen" covers the edited text and the
    // caption as well.
    const TWindowView edited = View();
    dialogs.saveQuestionAnswers.push_back(answer);
    DoLeave(leave);

    EXPECT_EQ(dialogs.questions, std::vector<QString>{Question()});
    switch (answer) {
        case TSaveAnswer::Save:
            // Read back from disk, because by now the window may show the next file or be closed.
            EXPECT_EQ(SavedText(current), "alt bearbeitet");
            EXPECT_TRUE(WentOn(leave));
            break;
        case TSaveAnswer::Discard:
            EXPECT_EQ(ReadBytes(current), currentBytes);
            EXPECT_TRUE(WentOn(leave));
            break;
        case TSaveAnswer::Cancel:
            EXPECT_EQ(ReadBytes(current), currentBytes);
            EXPECT_EQ(View(), edited);
            EXPECT_TRUE(Window().isVisible());
            EXPECT_TRUE(Window().HasUnsavedEdits());
            // The window disables the list only once the question is settled, so a cancelled
            // choice must not leave it disabled.
            EXPECT_TRUE(Ctl(Window()).CbLanguage->isEnabled());
            // No language was chosen before, so the list has to go back to showing none. The key
            // press had already moved it to item 0.
            EXPECT_EQ(Ctl(Window()).CbLanguage->currentIndex(), -1);
            break;
    }
    // Settings are written by a close that goes on, and only then.
    EXPECT_EQ(SettingsWritten(), leave == Leave::Close && answer != TSaveAnswer::Cancel);
    EXPECT_TRUE(errors.Messages().empty());
}

// Three ways of leaving times three answers give nine tests. The lambda is called on the spot to
// build the list.
INSTANTIATE_TEST_SUITE_P(All, UnsavedAnswerTest, ::testing::ValuesIn([] {
                             std::vector<UnsavedCase> cases;
                             for (Leave leave : {Leave::Dialog, Leave::Language, Leave::Close}) {
                                 for (TSaveAnswer answer : {TSaveAnswer::Save, TSaveAnswer::Discard,
                                                            TSaveAnswer::Cancel}) {
                                     cases.push_back({leave, answer});
                                 }
                             }
                             return cases;
                         }()),
                         CaseName);

class UnsavedLeaveTest : public UnsavedTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(UnsavedLeaveTest, WithoutEditsNothingIsAsked) {
    // Filling the edit field from a newly selected row also changes its text, which must not be
    // taken for typing.
    ClickRow(1);  // selecting alone is no edit
    DoLeave(GetParam());
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(WentOn(GetParam()));
}

// Saying yes to saving is not enough to go on: when the write fails, the edits exist only in the
// window, so leaving has to stop as if it had been cancelled.
TEST_P(UnsavedLeaveTest, FailedSaveAfterJaStops) {
    Edit();
    const TWindowView edited = View();
    dialogs.saveQuestionAnswers.push_back(TSaveAnswer::Save);
    {
        // The block ends the injector's life before the checks below read files themselves.
        FaultyOs os;
        os.Fail(OsCall::Write, 1, test::kDiskFull);
        DoLeave(GetParam());
    }
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"Fehler: Zu wenig Speicherplatz"});
    EXPECT_EQ(View(), edited);
    EXPECT_TRUE(Window().isVisible());
    // A close writes the settings only after it has been accepted, and the failed save returns
    // before that.
    EXPECT_FALSE(SettingsWritten());
    // The failed write must also leave the old file whole on disk.
    EXPECT_EQ(ReadBytes(current), currentBytes);
    EXPECT_EQ(Ctl(Window()).CbLanguage->currentIndex(), -1);
}

// Changing a key without touching any text must raise the question too.
TEST_P(UnsavedLeaveTest, RenamedKeyCountsAsAnEdit) {
    ClickRow(1);
    QTest::keyClick(Ctl(Window()).LvGXT, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"2"_s);
    // "2" would stand before "KEY": the offer to move it there is declined.
    dialogs.yesNoAnswers.push_back(false);
    // Confirms the name. The answer to the move offer has to be queued by now, since the commit is
    // what brings the offer up.
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit of the editor is queued work. Without this the rename might not have reached the
    // table before the test leaves.
    ProcessEvents();
    dialogs.saveQuestionAnswers.push_back(TSaveAnswer::Discard);
    DoLeave(GetParam());
    EXPECT_EQ(dialogs.questions.size(), 1u);
}

// Leaving first commits the open editor and applies the pending rename, and only then looks for
// unsaved edits. In the other order the typed name would be lost without a question.
TEST_P(UnsavedLeaveTest, RenameStillBeingTypedIsAskedAboutAndSaved) {
    StartRenaming(1, u"NEUNAME"_s);
    ASSERT_FALSE(Window().HasUnsavedEdits());  // the row does not hold it yet
    dialogs.saveQuestionAnswers.push_back(TSaveAnswer::Save);
    DoLeave(GetParam());
    EXPECT_EQ(dialogs.questions, std::vector<QString>{Question()});
    // Row 1 is entry 2. "NEUNAME" still sorts after "KEY", so the entry keeps its place.
    EXPECT_EQ(Saved(current)->Data[2].Key.str(), "NEUNAME");
    EXPECT_TRUE(WentOn(GetParam()));
    EXPECT_TRUE(errors.Messages().empty());
}

// Saving a copy leaves the loaded file and its unsaved state alone, so the question must still
// come and name the original file, not the copy.
TEST_P(UnsavedLeaveTest, SpeichernUnterDoesNotCountAsSaving) {
    Edit();
    dialogs.saveAnswers.push_back(PathFromNative(dir.File("kopie.gxt")));
    QTest::mouseClick(Ctl(Window()).BtSaveAs, Qt::LeftButton);
    dialogs.saveQuestionAnswers.push_back(TSaveAnswer::Discard);
    DoLeave(GetParam());
    EXPECT_EQ(dialogs.questions, std::vector<QString>{Question()});
}

// Saving to the loaded file marks the undo stack clean, so there is nothing left to ask about.
TEST_P(UnsavedLeaveTest, SpeichernSettlesTheEdits) {
    Edit();
    QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton);
    DoLeave(GetParam());
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(WentOn(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(All, UnsavedLeaveTest,
                         ::testing::Values(Leave::Dialog, Leave::Language, Leave::Close),
                         [](const auto& p) { return std::string(LeaveName(p.param)); });

// The window asks about edits only after a file has been picked. Calling off the file dialog ends
// the command before that.
TEST_F(UnsavedTest, CancelledDialogAsksNothing) {
    Edit();
    dialogs.openAnswers.push_back(kCancelled);
    QTest::mouseClick(Ctl(Window()).BtLoad, Qt::LeftButton);
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(UnsavedTest, AbbrechenShowsTheLanguageChosenBefore) {
    // Item 1 of the language list leads to "g.gxt", which the fixture does not write by itself.
    const std::string german = WriteGxt("g.gxt", {"DEUTSCH"}, {"Text"});
    // Nothing is edited yet, so this load goes through without a question and makes item 1 the
    // language to return to.
    ChooseLanguage(1);
    ASSERT_EQ(Window().Document().FileName(), german);
    Edit();
    const TWindowView edited = View();
    dialogs.saveQuestionAnswers.push_back(TSaveAnswer::Cancel);
    ChooseLanguage(0);

    EXPECT_EQ(dialogs.questions.size(), 1u);
    // The key press had moved the list to item 0. The window puts it back to the last language it
    // accepted, here 1 instead of the -1 of a fresh start.
    EXPECT_EQ(Ctl(Window()).CbLanguage->currentIndex(), 1);
    EXPECT_EQ(View(), edited);
    // Chosen again, the language asks again and then loads.
    dialogs.saveQuestionAnswers.push_back(TSaveAnswer::Discard);
    // Works only because the list went back to item 1, so that item 0 is a new choice again.
    ChooseLanguage(0);
    EXPECT_EQ(Window().Document().FileName(), next);
    EXPECT_EQ(Ctl(Window()).CbLanguage->currentIndex(), 0);
}

// The window checks that the file exists before it asks, so nobody has to decide about edits for a
// load that cannot happen. "g.gxt" is not written here, which makes item 1 the missing one.
TEST_F(UnsavedTest, MissingLanguageFileAsksNothing) {
    Edit();
    ChooseLanguage(1);
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(errors.Messages().size(), 1u);
}

}  // namespace
}  // namespace skrivolt::test
