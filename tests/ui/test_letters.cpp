// The game's letters in the window: texts shown and typed through the table
// that applies to the file and the key, the table shown and chosen per file,
// and characters a table cannot hold refused.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

#include "tests/support/letterfiles.h"
#include "tests/ui/windowtest.h"
#include "ui/widgets/gxtlistview.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

class LettersTest : public WindowTest {
  protected:
    std::string WriteFile(const TLetterFile& file) {
        const std::string path = dir.File(file.FileName);
        WriteBytes(path, file.FileBytes());
        return path;
    }

    void Save() { QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton); }

    // Chooses the table `index` in the window's box as a user would.
    void ChooseTable(int index) {
        QComboBox* box = Ctl(Window()).CbCharTable;
        box->setFocus();
        const QSignalSpy chosen(box, &QComboBox::activated);
        QTest::keyClick(box, index > box->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        while (box->currentIndex() != index) {
            QTest::keyClick(box, index > box->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        }
        ASSERT_GE(chosen.count(), 1);
    }
};

class RealStyleWindowTest : public LettersTest,
                            public ::testing::WithParamInterface<TLetterFile> {};

TEST_P(RealStyleWindowTest, ListShowsTheLettersAndSavingGivesTheBytesBack) {
    const TLetterFile& file = GetParam();
    const std::string path = WriteFile(file);
    Start({path});
    std::vector<std::pair<QString, QString>> expected;
    for (const TLetterText& text : file.Texts) {
        expected.emplace_back(QString::fromStdString(text.Key), QString::fromStdString(text.Shown));
    }
    EXPECT_EQ(View().rows, expected);
    // Every text passes through the text field on its way back.
    for (int i = 0; i < static_cast<int>(file.Texts.size()); ++i) {
        ClickRow(i);
        ASSERT_EQ(Ctl(Window()).EdText->text(), expected[static_cast<std::size_t>(i)].second);
    }
    Save();
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(ReadBytes(path), file.FileBytes());
}

INSTANTIATE_TEST_SUITE_P(RealStyle, RealStyleWindowTest, ::testing::ValuesIn(RealStyleFiles()),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(LettersTest, SpanishFileReadsAsTheGameShowsIt) {
    Start({WriteFile(SpanishFile())});
    EXPECT_EQ(Row(0)->text(0), u"accion"_s);
    EXPECT_EQ(Row(0)->text(1), u"acción"_s);
    EXPECT_EQ(Row(1)->text(1), u"¡Muy bien!"_s);
    EXPECT_EQ(Row(4)->text(1), u"Partida rápida"_s);
    EXPECT_EQ(Ctl(Window()).CbCharTable->currentText(), u"wie im Spiel"_s);
}

TEST_F(LettersTest, TheBoxShowsWhichTableAFileIsReadWith) {
    struct Case {
        std::string name;
        uint8_t language;
        QString shown;
    };
    const Case cases[] = {
        {"s.gxt", 'S', u"wie im Spiel"_s},
        {"bob_s.gxt", 'S', u"Windows-1252"_s},
        {"r.gxt", 'R', u"Spiel-Umlaute, sonst 1252"_s},
        {"f.gxt", 'F', u"wie im Spiel"_s},
    };
    TFMain& window = Start();
    EXPECT_FALSE(Ctl(window).CbCharTable->isEnabled());
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        WriteBytes(path, SimpleGxt({"K"}, {"\xCD\x83"}, {}, c.language));
        LoadThroughDialog(path);
        EXPECT_TRUE(Ctl(window).CbCharTable->isEnabled()) << c.name;
        EXPECT_EQ(Ctl(window).CbCharTable->currentText(), c.shown) << c.name;
    }
    EXPECT_EQ(Row(0)->text(1), u"\uE0CDÄ"_s);
}

TEST_F(LettersTest, TypedLettersAreStoredInTheGamesCodes) {
    const std::string path = WriteGxt("s.gxt", {"a", "netui1"}, {"", ""});
    Start({path});
    TypeIntoRow(0, u"é ñ ¿ Ç ¡Ä"_s);
    TypeIntoRow(1, u"é œ €"_s);
    EXPECT_TRUE(dialogs.warnings.empty());
    // The header's "E" does not suit the name s.gxt: saved as it is when asked.
    dialogs.errorSaveAnswers.push_back(TErrorSaveAnswer::SaveAsIs);
    Save();
    EXPECT_EQ(ReadBytes(path),
              SimpleGxt({"a", "netui1"}, {"\x9E \xAE \xAF \x85 \xB0\x83", "\xE9 \x9C \x80"}));
}

TEST_F(LettersTest, TypingWhatTheGameCannotDrawIsRefusedWithItsMessage) {
    const std::string path = WriteGxt("e.gxt", {"a"}, {"x"});
    Start({path});
    TypeIntoRow(0, u"œ€"_s);
    EXPECT_EQ(dialogs.warnings,
              (std::vector<QString>{
                  u"Kann nicht in den Text: das Spiel kann „œ“ nicht darstellen (U+0153)."_s,
                  u"Kann nicht in den Text: das Spiel kann „€“ nicht darstellen (U+20AC)."_s}));
    EXPECT_EQ(Ctl(Window()).EdText->text(), u"x"_s);
    EXPECT_EQ(Row(0)->text(1), u"x"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());
}

TEST_F(LettersTest, ReplacingWithWhatTheGameCannotDrawGivesTheTextFieldsMessage) {
    const std::string path = WriteGxt("e.gxt", {"a", "netui1"}, {"x", "x"});
    const Bytes original = ReadBytes(path);
    Start({path});
    TypeIntoRow(0, u"€"_s);
    ASSERT_EQ(dialogs.warnings.size(), 1u);
    const QString fieldMessage = dialogs.warnings[0];
    EXPECT_EQ(fieldMessage,
              u"Kann nicht in den Text: das Spiel kann „€“ nicht darstellen (U+20AC)."_s);

    // The lobby text could take it, the game's text cannot: nothing is replaced.
    dialogs.replaceAnswers.push_back(TReplaceRequest{u"x"_s, u"€"_s});
    Action("AcReplace")->trigger();
    ASSERT_EQ(dialogs.replaceDialogs.size(), 1u);
    EXPECT_EQ(dialogs.replaceDialogs[0].count, fieldMessage);
    EXPECT_EQ(dialogs.warnings, (std::vector<QString>{fieldMessage, fieldMessage}));
    EXPECT_EQ(Row(0)->text(1), u"x"_s);
    EXPECT_EQ(Row(1)->text(1), u"x"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());
    EXPECT_EQ(ReadBytes(path), original);
}

TEST_F(LettersTest, APasteWithOneCharacterTheTableLacksIsRefusedWhole) {
    Start({WriteGxt("e.gxt", {"a"}, {"x"})});
    ClickRow(0);
    QLineEdit* field = Ctl(Window()).EdText;
    field->setFocus();
    field->end(false);
    field->insert(u"café crème brûlée, 5 €"_s);
    EXPECT_EQ(field->text(), u"x"_s);
    ASSERT_EQ(dialogs.warnings.size(), 1u);
    EXPECT_TRUE(dialogs.warnings[0].contains(u"„€“"_s)) << dialogs.warnings[0].toStdString();
    field->insert(u"café crème brûlée"_s);
    EXPECT_EQ(Row(0)->text(1), u"xcafé crème brûlée"_s);
}

// The ways text from another program reaches the text field.
enum class TPasteRoute { Keys, ContextMenu, Insert };

struct NearestCase {
    const char* name;
    TPasteRoute route;
};

class NearestPasteTest : public LettersTest, public ::testing::WithParamInterface<NearestCase> {
  protected:
    // Clicks row `index` and pastes `text` with the cursor at `cursor`.
    void PasteIntoRow(int index, const QString& text, int cursor) {
        ClickRow(index);
        QLineEdit* field = Ctl(Window()).EdText;
        field->setFocus();
        field->setCursorPosition(cursor);
        QApplication::clipboard()->setText(text);
        switch (GetParam().route) {
            case TPasteRoute::Keys:
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                break;
            case TPasteRoute::ContextMenu: {
                std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
                const QList<QAction*> actions = menu->actions();
                const auto paste = std::find_if(actions.begin(), actions.end(), [](QAction* a) {
                    return a->objectName() == u"edit-paste"_s ||
                           a->text().remove(u'&').startsWith(u"Paste"_s) ||
                           a->text().remove(u'&').startsWith(u"Einfügen"_s);
                });
                ASSERT_NE(paste, actions.end());
                (*paste)->trigger();
                break;
            }
            case TPasteRoute::Insert:
                field->insert(text);
                break;
        }
        // The question comes once the field has put its text back.
        QCoreApplication::processEvents();
    }
};

TEST_P(NearestPasteTest, YesTakesThePasteWithTheNearestCharactersAsOneStep) {
    const std::string path = WriteGxt("e.gxt", {"a"}, {""});
    Start({path});
    dialogs.yesNoAnswers.push_back(true);
    PasteIntoRow(0, u"“Hola” – sí…"_s, 0);
    EXPECT_EQ(dialogs.yesDefaultQuestions,
              (std::vector<QString>{u"Der Text enthält Zeichen, die die Datei nicht aufnehmen "
                                    u"kann. Stattdessen die nächsten Zeichen setzen, die das Spiel "
                                    u"zeigen kann?\n\n“” → \", – → -, … → ..."_s}));
    EXPECT_TRUE(dialogs.warnings.empty());
    QLineEdit* field = Ctl(Window()).EdText;
    EXPECT_EQ(field->text(), u"\"Hola\" - sí..."_s);
    EXPECT_EQ(field->cursorPosition(), field->text().size());
    EXPECT_EQ(Row(0)->text(1), u"\"Hola\" - sí..."_s);
    EXPECT_TRUE(Window().HasUnsavedEdits());

    Action("AcUndo")->trigger();
    EXPECT_EQ(Row(0)->text(1), QString());
    EXPECT_EQ(field->text(), QString());
    EXPECT_FALSE(Window().HasUnsavedEdits());
    EXPECT_FALSE(Action("AcUndo")->isEnabled());
}

TEST_P(NearestPasteTest, TheNearestCharactersGoWhereTheCursorWas) {
    Start({WriteGxt("e.gxt", {"a"}, {"ab"})});
    dialogs.yesNoAnswers.push_back(true);
    PasteIntoRow(0, u"„x“…"_s, 1);
    ASSERT_EQ(dialogs.yesNoQuestions.size(), 1u);
    EXPECT_TRUE(dialogs.yesNoQuestions[0].endsWith(u"„“ → \", … → ..."_s))
        << dialogs.yesNoQuestions[0].toStdString();
    QLineEdit* field = Ctl(Window()).EdText;
    EXPECT_EQ(field->text(), u"a\"x\"...b"_s);
    EXPECT_EQ(field->cursorPosition(), 7);
}

TEST_P(NearestPasteTest, NoLeavesTheTextAsItWas) {
    Start({WriteGxt("e.gxt", {"a"}, {"x"})});
    dialogs.yesNoAnswers.push_back(false);
    PasteIntoRow(0, u"“Hola” – sí…"_s, 1);
    EXPECT_EQ(dialogs.yesNoQuestions.size(), 1u);
    EXPECT_TRUE(dialogs.warnings.empty());
    EXPECT_EQ(Ctl(Window()).EdText->text(), u"x"_s);
    EXPECT_EQ(Row(0)->text(1), u"x"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());
    EXPECT_FALSE(Action("AcUndo")->isEnabled());
}

TEST_P(NearestPasteTest, ACharacterWithNoNearOneGivesOneRefusalAndNoQuestion) {
    Start({WriteGxt("e.gxt", {"a"}, {"x"})});
    PasteIntoRow(0, u"“Hola” 5 €"_s, 1);
    // The message names the character that cannot be put right, not the quotes.
    EXPECT_EQ(dialogs.warnings,
              (std::vector<QString>{
                  u"Kann nicht in den Text: das Spiel kann „€“ nicht darstellen (U+20AC)."_s}));
    EXPECT_TRUE(dialogs.yesNoQuestions.empty());
    EXPECT_EQ(Row(0)->text(1), u"x"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());
}

INSTANTIATE_TEST_SUITE_P(Routes, NearestPasteTest,
                         ::testing::Values(NearestCase{"Keys", TPasteRoute::Keys},
                                           NearestCase{"ContextMenu", TPasteRoute::ContextMenu},
                                           NearestCase{"Insert", TPasteRoute::Insert}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LettersTest, ATypedDashIsOfferedAsAHyphenOnce) {
    Start({WriteGxt("e.gxt", {"a"}, {"x"})});
    dialogs.yesNoAnswers.push_back(true);
    TypeIntoRow(0, u"–"_s);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.yesNoQuestions.size(), 1u);
    EXPECT_TRUE(dialogs.yesNoQuestions[0].endsWith(u"– → -"_s));
    EXPECT_EQ(Row(0)->text(1), u"x-"_s);
}

TEST_F(LettersTest, ALobbyTextOffersWhatWindows1252Lacks) {
    // Windows-1252 holds the typographic quotes, not the narrow space.
    Start({WriteGxt("e.gxt", {"netui1"}, {"x"})});
    dialogs.yesNoAnswers.push_back(true);
    TypeIntoRow(0, u"“\u202F”"_s);
    ASSERT_EQ(dialogs.yesNoQuestions.size(), 1u);
    EXPECT_TRUE(dialogs.yesNoQuestions[0].endsWith(u"\u202F →  "_s));
    EXPECT_EQ(Row(0)->text(1), u"x“ ”"_s);
}

TEST_F(LettersTest, ALobbyTextRefusesWhatWindows1252Lacks) {
    Start({WriteGxt("e.gxt", {"netui1"}, {"x"})});
    TypeIntoRow(0, u"Ω"_s);
    EXPECT_EQ(dialogs.warnings,
              (std::vector<QString>{u"Kann nicht in den Text: das Zeichen „Ω“ (U+03A9) gibt es in "
                                    u"Windows-1252 nicht."_s}));
    EXPECT_EQ(Row(0)->text(1), u"x"_s);
}

TEST_F(LettersTest, ChoosingAnotherTableShowsTheSameBytesAnew) {
    // A Manager file under another name reads as the game's at first.
    const std::string path = dir.File("hilfe.gxt");
    const Bytes original = SimpleGxt({"help", "opt"}, {"\xCDndice", "Opci\xF3n"});
    WriteBytes(path, original);
    Start({path});
    ClickRow(0);
    EXPECT_EQ(Row(0)->text(1), u"\uE0CDndice"_s);
    ChooseTable(1);
    EXPECT_EQ(Window().CharTable(), TCharTable::Windows1252);
    EXPECT_EQ(Row(0)->text(1), u"Índice"_s);
    EXPECT_EQ(Row(1)->text(1), u"Opción"_s);
    EXPECT_EQ(Ctl(Window()).EdText->text(), u"Índice"_s);
    EXPECT_FALSE(Window().HasUnsavedEdits());
    // Typing now goes through Windows-1252.
    TypeIntoRow(1, u" é"_s);
    Save();
    EXPECT_EQ(ReadBytes(path), SimpleGxt({"help", "opt"}, {"\xCDndice", "Opci\xF3n \xE9"}));
    // The next file is read with its own table again.
    LoadThroughDialog(WriteGxt("e.gxt", {"a"}, {"\x9E"}));
    EXPECT_EQ(Ctl(Window()).CbCharTable->currentText(), u"wie im Spiel"_s);
    EXPECT_EQ(Row(0)->text(1), u"é"_s);
}

TEST_F(LettersTest, ARenamedKeyShowsItsTextThroughItsNewTableWithTheSameBytes) {
    const std::string path = WriteGxt("e.gxt", {"a", "b"}, {"r\xE1pida", "x"});
    Start({path});
    EXPECT_EQ(Row(0)->text(1), u"r\uE0E1pida"_s);
    // "netui1" would stand after "b": the offer to move it there is declined.
    dialogs.yesNoAnswers.push_back(false);
    RenameKey(0, u"netui1"_s);
    EXPECT_EQ(Row(0)->text(1), u"rápida"_s);
    EXPECT_EQ(Ctl(Window()).EdText->text(), u"rápida"_s);
    dialogs.errorSaveAnswers.push_back(TErrorSaveAnswer::SaveAsIs);
    Save();
    EXPECT_EQ(ReadBytes(path), SimpleGxt({"netui1", "b"}, {"r\xE1pida", "x"}));
}

}  // namespace
}  // namespace skrivolt::test
