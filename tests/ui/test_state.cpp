// The translator's records of the entries in the window: "Ausgangstext
// geändert" in the list, its filter and F8, progress that reaches 100 %, the
// same as the reference on purpose, warnings seen, comments; each an undo
// step, saved beside the file and shown again after a load.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <filesystem>
#include <optional>
#include <set>

#include "tests/ui/windowtest.h"
#include "ui/dialogs/findingsdialog.h"
#include "ui/document/bytestrings.h"
#include "ui/document/outsidechange.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/gxtlistview.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

using State = TTranslationState;

// The English of A changed from "Hello" after it was translated; B is rightly
// "1"; D lost a colour mark.
const std::vector<std::string> kKeys = {"A", "B", "C", "D"};
// Row by row against kTexts: A, C and D differ from the reference and B is equal to it. That
// equality makes B untranslated until it is marked as the same on purpose.
const std::vector<std::string> kReferenceTexts = {"Hello there", "1", "Cat", "#Dog# run"};
const std::vector<std::string> kTexts = {"Hallo", "1", "Katze", "Hund rennt"};

// The tests compare saved files with this byte for byte, so indentation and line breaks must match
// what a save writes. `entries` comes already indented, with commas between the records and no
// line break after the last one.
std::string StateFile(const std::string& entries) {
    return "{\n  \"format\": \"skrivolt-state\",\n  \"version\": 1,\n  \"entries\": {\n" + entries +
           "\n  }\n}\n";
}

// B and D have no record. For D that still means translated, because its text differs from the
// reference and no older source contradicts it.
const std::string kRecorded = StateFile(
    "    \"A\": {\n      \"source\": \"Hello\"\n    },\n"
    "    \"C\": {\n      \"source\": \"Cat\"\n    }");

class StateTest : public WindowTest {
  protected:
    // The records lie beside the file under its full name, "deutsch.gxt.skrivolt". They are
    // written before the window starts; a test that needs other records replaces or removes them
    // before its own Start.
    void SetUp() override {
        referencePath = WriteGxt("english.gxt", kKeys, kReferenceTexts);
        filePath = WriteGxt("deutsch.gxt", kKeys, kTexts);
        statePath = filePath + ".skrivolt";
        WriteBytes(statePath, Bytes(kRecorded.begin(), kRecorded.end()));
    }

    // The answer is queued before the action is triggered, because the file dialog asks for it
    // while trigger() is still running.
    void StartWithReference() {
        Start({filePath});
        dialogs.openAnswers.push_back(PathFromNative(referencePath));
        Action("AcLoadReference")->trigger();
    }
    // A row without a state gives nullopt, which equals no State. Converting the invalid variant
    // directly would give 0 and could pass for a real state.
    std::optional<State> StateOf(int row) const {
        const QVariant state =
            Ctl(Window()).LvGXT->model()->index(row, 0).data(TReferenceModel::StateRole);
        if (!state.isValid()) return std::nullopt;
        return static_cast<State>(state.toInt());
    }
    QString Progress() const { return Window().findChild<QLabel*>(u"LbProgress"_s)->text(); }
    QString FindingsCount() const {
        return Window().findChild<QToolButton*>(u"BtFindings"_s)->text();
    }
    // The current cell may lie in another column, so the key is read from column 0 of the same
    // row.
    QString CurrentKey() const {
        return Ctl(Window()).LvGXT->currentIndex().siblingAtColumn(0).data().toString();
    }
    std::string StateBytes() const {
        const Bytes bytes = ReadBytes(statePath);
        return {bytes.begin(), bytes.end()};
    }

    std::string referencePath;
    std::string filePath;
    std::string statePath;
};

// The record says "Hello" while the reference now says "Hello there", so A is neither translated
// nor untranslated. Progress counts C and D alone, 2 of 4.
TEST_F(StateTest, AChangedEnglishTextShowsAsSourceChanged) {
    StartWithReference();
    EXPECT_EQ(StateOf(0), State::SourceChanged);
    EXPECT_EQ(StateOf(1), State::Untranslated);
    EXPECT_EQ(StateOf(2), State::Translated);
    EXPECT_EQ(Progress(), u"2 von 4 übersetzt (50 %)"_s);
    const QAbstractItemModel* list = Ctl(Window()).LvGXT->model();
    EXPECT_TRUE(list->index(0, 2)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith(u"Ausgangstext geändert: die Referenz hat nicht mehr den Text"_s));

    // The filter shows those rows alone, and F8 reaches them with the untranslated.
    auto* states = Window().findChild<QComboBox*>(u"CbState"_s);
    EXPECT_EQ(states->itemText(5), u"Ausgangstext geändert"_s);
    states->setCurrentIndex(5);
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Row(0)->text(0), u"A"_s);
    // The filter is lifted first, since F8 is to move through the complete list. Three presses
    // show the wrap-around: A, B, then past the translated C and D back to A.
    states->setCurrentIndex(0);
    Ctl(Window()).LvGXT->setFocus();
    std::vector<QString> visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(Ctl(Window()).LvGXT, Qt::Key_F8);
        visited.push_back(CurrentKey());
    }
    EXPECT_EQ(visited, (std::vector<QString>{u"A"_s, u"B"_s, u"A"_s}));
}

// The entry has to carry both English texts: the recorded one as the previous msgid after "#|",
// and the current one as msgid. The flag and the old text stand before msgctxt, as the PO format
// requires.
TEST_F(StateTest, APoExportMarksTheChangedEnglishFuzzyWithTheOldText) {
    StartWithReference();
    const std::string po = filePath + ".po";
    dialogs.exportAnswers = {PathFromNative(po)};
    Action("AcExport")->trigger();
    EXPECT_TRUE(dialogs.errorBoxes.empty());
    const Bytes bytes = ReadBytes(po);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("#, fuzzy\n#| msgid \"Hello\"\nmsgctxt \"A\"\nmsgid \"Hello there\"\n"
                        "msgstr \"Hallo\"\n"),
              std::string::npos)
        << text;
    // The search starts at B's msgctxt, which lies behind A's flag, so the one expected "fuzzy" is
    // not found again.
    EXPECT_EQ(text.find("#, fuzzy", text.find("msgctxt \"B\"")), std::string::npos) << text;
}

// Typing changes the text and the recorded source together. A single undo must bring back both and
// leave the document unmodified; if they were two steps, one of the two would remain and
// isModified() would stay true.
TEST_F(StateTest, EditingTheTextTakesTheNewEnglishAsItsSourceAsOneStep) {
    StartWithReference();
    TypeIntoRow(0, u"!"_s);
    EXPECT_EQ(StateOf(0), State::Translated);
    EXPECT_EQ(Progress(), u"3 von 4 übersetzt (75 %)"_s);
    EXPECT_EQ(Window().Document().RowState(0).Source, "Hello there");
    Action("AcUndo")->trigger();
    EXPECT_EQ(StateOf(0), State::SourceChanged);
    EXPECT_EQ(Window().Document().RowState(0).Source, "Hello");
    EXPECT_FALSE(Window().Document().isModified());
}

TEST_F(StateTest, SameOnPurposeReaches100PercentAndIsAnUndoStep) {
    StartWithReference();
    // Translating A first leaves B as the one open entry, so the mark on B alone takes progress
    // from 3 to 4 of 4.
    TypeIntoRow(0, u"!"_s);
    ClickRow(1);
    QAction* same = Action("AcSameOnPurpose");
    ASSERT_TRUE(same->isEnabled());
    EXPECT_FALSE(same->isChecked());
    same->trigger();
    EXPECT_EQ(StateOf(1), State::Translated);
    EXPECT_EQ(Progress(), u"4 von 4 übersetzt (100 %)"_s);
    EXPECT_TRUE(same->isChecked());
    EXPECT_EQ(Window().Document().UndoStack().undoText(), u"Mit Absicht wie die Referenz"_s);
    Action("AcUndo")->trigger();
    EXPECT_EQ(StateOf(1), State::Untranslated);
    EXPECT_EQ(Progress(), u"3 von 4 übersetzt (75 %)"_s);
    // Undo took back the mark but not the earlier edit of A, so the document still differs from
    // the saved file.
    EXPECT_TRUE(Window().Document().isModified());
}

// One change of each kind goes into the save: A takes the new source, B a mark without a source, C
// a comment beside its old source. D has nothing to record and must not appear in the file.
TEST_F(StateTest, SavingWritesTheStateFileAndALoadShowsItAgain) {
    StartWithReference();
    TypeIntoRow(0, u"!"_s);
    ClickRow(1);
    Action("AcSameOnPurpose")->trigger();
    ClickRow(2);
    // The blanks at both ends must be gone in the saved file, while the ones between the words
    // stay.
    dialogs.commentAnswers.push_back(u"  Kater wäre zu frei  "_s);
    Action("AcComment")->trigger();
    ASSERT_EQ(dialogs.commentsAsked.size(), 1u);
    EXPECT_EQ(dialogs.commentsAsked[0], std::make_pair(u"C"_s, QString()));
    EXPECT_TRUE(Window().Document().isModified());
    Action("AcSave")->trigger();
    EXPECT_FALSE(Window().Document().isModified());
    EXPECT_EQ(StateBytes(), StateFile("    \"A\": {\n      \"source\": \"Hello there\"\n    },\n"
                                      "    \"B\": {\n      \"same\": true\n    },\n"
                                      "    \"C\": {\n      \"source\": \"Cat\",\n"
                                      "      \"comment\": \"Kater wäre zu frei\"\n    }"));

    LoadThroughDialog(filePath);
    // The reference is not loaded again: the one from the start is still compared after the load.
    // B counts as translated through its saved mark, although its text is still equal to the
    // reference.
    EXPECT_EQ(StateOf(0), State::Translated);
    EXPECT_EQ(StateOf(1), State::Translated);
    EXPECT_EQ(Progress(), u"4 von 4 übersetzt (100 %)"_s);
    EXPECT_TRUE(Ctl(Window())
                    .LvGXT->model()
                    ->index(2, 0)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(u"Kommentar: Kater wäre zu frei"_s));
}

// The record is stored under the key's name, so a rename has to move it; otherwise C's source
// would stay behind under a key that no longer exists. "C0" still sorts between B and D, so the
// entry keeps row 2. The undo crosses the save and must move the record back.
TEST_F(StateTest, ARenamedKeyTakesItsRecordAlong) {
    StartWithReference();
    RenameInPlace(2, u"C0"_s);
    ASSERT_EQ(Window().Document().Entry(2).Key.str(), "C0");
    EXPECT_EQ(Window().Document().RowState(2).Source, "Cat");
    EXPECT_EQ(Window().Document().States().count("C"), 0u);
    Action("AcSave")->trigger();
    EXPECT_EQ(StateBytes(), StateFile("    \"A\": {\n      \"source\": \"Hello\"\n    },\n"
                                      "    \"C0\": {\n      \"source\": \"Cat\"\n    }"));

    Action("AcUndo")->trigger();
    EXPECT_EQ(Window().Document().Entry(2).Key.str(), "C");
    EXPECT_EQ(Window().Document().RowState(2).Source, "Cat");
    EXPECT_EQ(Window().Document().States().count("C0"), 0u);
}

// B's comment is the sole record, and the empty answer deletes it. With nothing left to store, the
// save removes the file instead of writing one with empty entries. The question must also offer
// the comment loaded from the file.
TEST_F(StateTest, ClearingEveryRecordRemovesTheStateFileOnSave) {
    const std::string comment = StateFile("    \"B\": {\n      \"comment\": \"Zahl\"\n    }");
    WriteBytes(statePath, Bytes(comment.begin(), comment.end()));
    Start({filePath});
    ClickRow(1);
    dialogs.commentAnswers.push_back(u""_s);
    Action("AcComment")->trigger();
    EXPECT_EQ(dialogs.commentsAsked.at(0).second, u"Zahl"_s);
    Action("AcSave")->trigger();
    EXPECT_FALSE(std::filesystem::exists(statePath));
}

// D's text lacks the "#" marks of "#Dog# run", which gives the one warning. Marking it as seen
// changes the count, the tooltip and the document, and a single undo restores the count.
TEST_F(StateTest, AWarningMarkedSeenLeavesTheMarksAndIsListedOnRequest) {
    StartWithReference();
    const QString before = FindingsCount();
    EXPECT_TRUE(before.contains(u"1 Warnung"_s)) << before.toStdString();
    EXPECT_TRUE(Ctl(Window()).LvGXT->model()->index(3, 0).data(Qt::DecorationRole).isValid());
    bool shown = false;
    // The handler runs while the dialog is open, inside the trigger() below. An ASSERT in it
    // leaves the lambda but not the test, and if no dialog opened its checks would not run at all;
    // `shown` catches that case.
    dialogs.onModal = [&](QDialog& shownDialog) {
        auto& dialog = dynamic_cast<TFindingsDialog&>(shownDialog);
        shown = true;
        ASSERT_EQ(dialog.LbFindings->count(), 1);
        dialog.LbFindings->setCurrentRow(0);
        ASSERT_TRUE(dialog.BtSeen->isEnabled());
        dialog.BtSeen->click();
        // Hidden until asked for.
        EXPECT_TRUE(dialog.LbFindings->item(0)->isHidden());
        dialog.CbShowSeen->setChecked(true);
        EXPECT_FALSE(dialog.LbFindings->item(0)->isHidden());
        EXPECT_TRUE(dialog.LbFindings->item(0)->text().endsWith(u" (gesehen)"_s));
        EXPECT_EQ(dialog.BtSeen->text(), u"Nicht mehr als ge&sehen markieren"_s);
    };
    Action("AcFindings")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(FindingsCount(), u"Keine Befunde"_s);
    EXPECT_EQ(Window().Document().RowState(3).Seen, std::set<std::string>{"ReferenceHashes"});
    EXPECT_FALSE(Ctl(Window())
                     .LvGXT->model()
                     ->index(3, 2)
                     .data(Qt::ToolTipRole)
                     .toString()
                     .contains(u"Warnung"_s));
    EXPECT_TRUE(Window().Document().isModified());
    Action("AcUndo")->trigger();
    EXPECT_EQ(FindingsCount(), before);
}

TEST_F(StateTest, ADamagedStateFileIsNamedAndNeverWrittenOver) {
    const std::string damaged = "{\"format\": \"skrivolt-state\", \"version\": 1, \"entries\": {";
    WriteBytes(statePath, Bytes(damaged.begin(), damaged.end()));
    StartWithReference();
    ASSERT_EQ(dialogs.warnings.size(), 1u);
    EXPECT_TRUE(
        dialogs.warnings[0].contains(u"lässt sich nicht lesen: die Zustandsdatei ist "
                                     u"beschädigt: kein gültiges JSON"_s))
        << dialogs.warnings[0].toStdString();
    EXPECT_EQ(Ctl(Window()).LvGXT->model()->rowCount(), 4);
    // Without readable records the old source "Hello" is unknown, so A counts as translated here
    // and not as source changed.
    EXPECT_EQ(StateOf(0), State::Translated);
    TypeIntoRow(0, u"!"_s);
    ClickRow(1);
    Action("AcSameOnPurpose")->trigger();
    Action("AcSave")->trigger();
    // The text is saved and the document counts as unmodified even though the new mark was not
    // written: the damaged file must keep its exact bytes, as they may still be of use to the
    // user.
    EXPECT_FALSE(Window().Document().isModified());
    EXPECT_EQ(StateBytes(), damaged);
    EXPECT_EQ(FirstText(filePath), "Hallo!");
}

// The window read one version of the state file and finds another when saving. The edit is a
// comment, so the records are what the save has to write.
TEST_F(StateTest, AStateFileAnotherWriterChangedIsWrittenOverOnlyWhenTheUserSaysSo) {
    StartWithReference();
    ClickRow(2);
    dialogs.commentAnswers.push_back(u"aus dem Fenster"_s);
    Action("AcComment")->trigger();
    // An import beside the window records another text.
    const std::string imported = StateFile("    \"B\": {\n      \"source\": \"1\"\n    }");
    WriteBytes(statePath, Bytes(imported.begin(), imported.end()));

    // Esc on the question: nothing is written, the edits stay unsaved.
    dialogs.outsideChangeAnswers = {TOutsideChangeAnswer::Cancel};
    Action("AcSave")->trigger();
    ASSERT_EQ(dialogs.outsideChangeQuestions.size(), 1u);
    EXPECT_EQ(dialogs.outsideChangeQuestions[0],
              StateFileChangedBeforeSaveQuestion(PathFromNative(statePath)));
    EXPECT_TRUE(dialogs.outsideChangeQuestions[0].contains(u"Überschreiben"_s));
    EXPECT_EQ(StateBytes(), imported);
    EXPECT_TRUE(Window().Document().isModified());

    dialogs.outsideChangeAnswers = {TOutsideChangeAnswer::Overwrite};
    Action("AcSave")->trigger();
    // Cancelling did not accept the foreign version, so the next save asks again, which makes two
    // questions in total. Overwriting then replaces the imported records with the window's own.
    EXPECT_EQ(dialogs.outsideChangeQuestions.size(), 2u);
    EXPECT_FALSE(Window().Document().isModified());
    EXPECT_NE(StateBytes().find("aus dem Fenster"), std::string::npos);
    EXPECT_TRUE(errors.Messages().empty());
}

// An edit without a reference creates no record, so the window has nothing to store. Unlike in the
// test that clears the last record, the save must neither ask nor delete: the file appeared after
// the load and its records never belonged to this window.
TEST_F(StateTest, AStateFileAnImportWroteBesideAWindowWithoutRecordsStays) {
    std::filesystem::remove(statePath);
    Start({filePath});
    const std::string imported = StateFile("    \"B\": {\n      \"source\": \"1\"\n    }");
    WriteBytes(statePath, Bytes(imported.begin(), imported.end()));
    TypeIntoRow(0, u"!"_s);
    Action("AcSave")->trigger();
    EXPECT_TRUE(dialogs.outsideChangeQuestions.empty());
    EXPECT_FALSE(Window().Document().isModified());
    EXPECT_EQ(StateBytes(), imported);
}

}  // namespace
}  // namespace skrivolt::test
