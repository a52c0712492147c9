// The text field refuses characters the file cannot hold, however they come,
// and the replace dialog counts before it replaces.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "tests/document/documentfile.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/tempdir.h"
#include "tests/ui/qtprinters.h"
#include "tests/ui/windowtest.h"
#include "ui/dialogs/replacedialog.h"
#include "ui/document/editmessages.h"
#include "ui/document/editordocument.h"
#include "ui/document/letters.h"
#include "ui/document/replace.h"
#include "ui/widgets/textfield.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// Tests what may be put into a text, a key and a replacement. Typing and pastes go to a real
// field, which checks them against the character table given with the shown text and reports a
// refusal by signal; a spy collects those. Key names are checked against a small table and the
// result is turned into a message. Replacing is split in two: a plan over chosen rows, which
// leaves the document as it was, and a dialog that asks for a new plan as its inputs change and
// shows the count.
class TextFieldTest : public ::testing::Test {
  protected:
    // The field is shown and focused so that key events reach it as they would in the window.
    TextFieldTest() : refused(&field, &TTextField::CharacterRefused) {
        field.show();
        field.setFocus();
    }

    // Gives the messages oldest first, over the whole test: the spy is not cleared between steps.
    QStringList Refusals() const {
        QStringList messages;
        for (const QList<QVariant>& call : refused) messages.append(call.at(0).toString());
        return messages;
    }

    TTextField field;
    QSignalSpy refused;
};

struct RefusedCase {
    const char* name;
    QString typed;
};

class RefusedCharacterTest : public TextFieldTest,
                             public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCharacterTest, TypedCharacterIsRefusedAndNamed) {
    field.ShowText(u"ab"_s, TCharTable::Game);
    field.end(false);
    TypeText(&field, GetParam().typed);
    EXPECT_EQ(field.text(), u"ab"_s);
    // One character may take two QChars, as the emoji does. toUcs4() joins the pair, and both
    // halves together must give exactly one refusal.
    const char32_t ch = GetParam().typed.toUcs4().front();
    ASSERT_EQ(Refusals(), QStringList{TextCharRefusal(ch, TCharTable::Game)});
    EXPECT_TRUE(Refusals()[0].contains(u"„"_s + GetParam().typed + u"“"_s));
}

// The seven characters whose Windows-1252 bytes the game shows as German
// letters, and characters outside Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCharacterTest,
    ::testing::Values(RefusedCase{"EnDash", u"–"_s}, RefusedCase{"Bullet", u"•"_s},
                      RefusedCase{"Quote", u"‘"_s}, RefusedCase{"SCaron", u"š"_s},
                      RefusedCase{"NotSign", u"¬"_s}, RefusedCase{"Diaeresis", u"¨"_s},
                      RefusedCase{"Florin", u"ƒ"_s}, RefusedCase{"Omega", u"Ω"_s},
                      RefusedCase{"Emoji", u"\U0001F600"_s}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TextFieldTest, CharactersTheTableHoldsAreTaken) {
    field.ShowText(QString(), TCharTable::Game);
    TypeText(&field, u"Grüße, Ärger ß!"_s);
    EXPECT_EQ(field.text(), u"Grüße, Ärger ß!"_s);
    EXPECT_TRUE(Refusals().isEmpty());
}

TEST_F(TextFieldTest, APasteWithOneBadCharacterIsRefusedWhole) {
    field.ShowText(u"Text"_s, TCharTable::Game);
    field.end(false);
    // No question is set in this test, so the dash is refused outright and the fitting words
    // around it are not taken either.
    QApplication::clipboard()->setText(u" gut – schlecht"_s);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.text(), u"Text"_s);
    ASSERT_EQ(Refusals().size(), 1);
    EXPECT_TRUE(Refusals()[0].contains(u"„–“"_s));
    QApplication::clipboard()->setText(u" gut"_s);
    // The refused paste must have left the cursor at the end, or this one would not land behind
    // "Text".
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.text(), u"Text gut"_s);
}

TEST_F(TextFieldTest, APasteWithNearCharactersIsAskedAboutOnceAndTakenInOneChange) {
    std::vector<QString> asked;
    bool answer = true;
    // The lambda reads `answer` when it is called, so changing the variable below makes the same
    // question get a no.
    field.SetNearestQuestion([&](const QString& question) {
        asked.push_back(question);
        return answer;
    });
    field.ShowText(u"Text"_s, TCharTable::Game);
    field.end(false);
    QSignalSpy changes(&field, &QLineEdit::textChanged);
    QApplication::clipboard()->setText(u" „gut“ – ja"_s);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(asked.size(), 1u);
    // Characters with the same replacement share one item: both quotation marks turn into a
    // straight one.
    EXPECT_TRUE(asked[0].endsWith(u"\n\n„“ → \", – → -"_s)) << asked[0].toStdString();
    EXPECT_EQ(field.text(), u"Text \"gut\" - ja"_s);
    // The refused edit was put back unseen; the taken one is a single change.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(Refusals().isEmpty());

    // The clipboard is still the same. A no leaves the text alone and is not reported as a
    // refusal.
    answer = false;
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(field.text(), u"Text \"gut\" - ja"_s);
    EXPECT_TRUE(Refusals().isEmpty());

    // What has no near character is refused once, naming it.
    QApplication::clipboard()->setText(u"“5 €”"_s);
    // The quotation marks have near characters but the euro sign has none, so no question is
    // asked, and the message names the euro sign although a quotation mark comes first.
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(Refusals(), QStringList{TextCharRefusal(U'€', TCharTable::Game)});
}

TEST_F(TextFieldTest, ATextTooLongToDrawIsHeldWholeAndTypedAtItsEnd) {
    // One past the limit is the shortest text that is not drawn; the end of the test checks that
    // the limit itself still is.
    const QString longText(TTextField::kLongestDrawn + 1, u'x');
    field.ShowText(longText, TCharTable::Game);
    EXPECT_TRUE(field.TooLongToDraw());
    EXPECT_EQ(field.text(), longText);
    // The cursor is sent to the start, yet the letter must land at the end, the one place where
    // such a text is typed.
    field.setCursorPosition(0);
    TypeText(&field, u"ü"_s);
    EXPECT_EQ(field.text(), longText + u"ü"_s);
    // Still refused as in any text.
    TypeText(&field, u"–"_s);
    EXPECT_EQ(field.text(), longText + u"ü"_s);
    EXPECT_EQ(Refusals().size(), 1);

    field.ShowText(QString(TTextField::kLongestDrawn, u'x'), TCharTable::Game);
    EXPECT_FALSE(field.TooLongToDraw());
}

TEST_F(TextFieldTest, TheTableOfTheShownTextDecides) {
    // A lobby text is drawn by Windows, which has the dash.
    field.ShowText(u"Lobby"_s, TCharTable::Windows1252);
    field.end(false);
    TypeText(&field, u" – ok"_s);
    EXPECT_EQ(field.text(), u"Lobby – ok"_s);
    // The same dash is refused now: the table comes with ShowText(), so the field must not keep
    // the one from the text before.
    field.ShowText(u"Spiel"_s, TCharTable::Game);
    field.end(false);
    TypeText(&field, u"–"_s);
    EXPECT_EQ(field.text(), u"Spiel"_s);
    EXPECT_EQ(Refusals().size(), 1);
}

TEST_F(TextFieldTest, UndoAndRedoKeysAreLeftToTheWindow) {
    field.ShowText(u"a"_s, TCharTable::Game);
    field.end(false);
    TypeText(&field, u"bc"_s);
    // QLineEdit has an undo of its own that would take typed letters back on Ctrl+Z; here the text
    // must stay "abc" after each of the keys.
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::ControlModifier, Qt::Key_Z),
          QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
          QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)}) {
        QTest::keyClick(&field, keys.key(), keys.keyboardModifiers());
        EXPECT_EQ(field.text(), u"abc"_s);
    }
}

struct KeyRefusalCase {
    const char* name;
    std::u32string typed;
    QString message;
};

class KeyRefusalTest : public ::testing::TestWithParam<KeyRefusalCase> {};

TEST_P(KeyRefusalTest, SaysWhatAndWhy) {
    auto table = std::make_unique<TGXTFile>();
    TTextOrder order;
    FillTable(*table, order, {"FIRST", "SECOND"}, {"a", "b"});
    const std::u32string& typed = GetParam().typed;
    const QString name = QString::fromUcs4(typed.data(), static_cast<qsizetype>(typed.size()));
    EXPECT_EQ(KeyNameRefusal(CheckKeyName(typed, *table), name), GetParam().message);
}

// "ABCDEFGHIJKL" has 12 characters against the limit of 8 and is refused, not cut. A duplicate is
// named by its entry counted from 1, so SECOND, in row 1, is entry 2. An empty message means the
// name is allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyRefusalTest,
    ::testing::Values(
        KeyRefusalCase{"Fine", U"THIRD", {}},
        KeyRefusalCase{"Empty", U"",
                       u"Ein Schlüssel braucht einen Namen: Das Spiel findet seine Texte über "
                       u"die Namen."_s},
        KeyRefusalCase{"TooLong", U"ABCDEFGHIJKL",
                       u"„ABCDEFGHIJKL“ hat 12 Zeichen: Ein Schlüssel hat höchstens 8 Zeichen, "
                       u"und gekürzt wird nicht."_s},
        KeyRefusalCase{"Greek", U"AΩ",
                       u"Das Zeichen „Ω“ (U+03A9) kann nicht in einen Schlüssel: Eine GXT-Datei "
                       u"speichert nur Zeichen aus Windows-1252."_s},
        KeyRefusalCase{"Duplicate", U"SECOND",
                       u"Den Schlüssel „SECOND“ gibt es schon (Eintrag 2): Das Spiel fände nur "
                       u"einen der beiden."_s}),
    [](const auto& p) { return std::string(p.param.name); });

class ReplaceTest : public ::testing::Test {
  protected:
    // By row, "wagen" occurs 1, 2, 0 and 1 times when case is ignored, and once, in row 1, when it
    // counts. The totals expected below rest on this.
    ReplaceTest() {
        FillTable(*table, order, {"A", "B", "C", "D"},
                  {"Der Wagen", "der wagen, der Wagen", "Boot", "Wagenrad"});
        LoadTable(document, dir.File("replace.gxt"), *table, order);
    }

    TReplacePlan Plan(const TReplaceRequest& request, std::vector<int> rows = {0, 1, 2, 3}) {
        return PlanReplace(document, rows, request);
    }

    TempDir dir;
    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();
    TTextOrder order;
    TEditorDocument document;
};

TEST_F(ReplaceTest, PlainTextIgnoringCase) {
    const TReplacePlan plan = Plan({u"wagen"_s, u"Auto"_s});
    EXPECT_EQ(plan.matches, 4);
    // A row without a match gets no change, so changes[2] belongs to row 3 and not to "Boot" in
    // row 2.
    ASSERT_EQ(plan.changes.size(), 3u);
    EXPECT_EQ(plan.changes[1].row, 1);
    EXPECT_EQ(plan.changes[1].before, "der wagen, der Wagen");
    EXPECT_EQ(plan.changes[1].after, "der Auto, der Auto");
    EXPECT_EQ(plan.changes[2].after, "Autorad");
    EXPECT_EQ(DescribePlan(plan), u"4 Ersetzungen in 3 Texten"_s);
    // Nothing changed yet.
    EXPECT_EQ(document.Entry(1).Text.str(), "der wagen, der Wagen");
}

TEST_F(ReplaceTest, MatchCaseOnlyShownRowsAndBackslashesAsTyped) {
    // The two flags are regular expression off and match case on. The small "wagen" stays, row 0
    // is left out though it would match, and the backslash and digit are plain text.
    const TReplacePlan plan = Plan({u"Wagen"_s, u"\\1"_s, false, true}, {1});
    ASSERT_EQ(plan.changes.size(), 1u);
    EXPECT_EQ(plan.changes[0].after, "der wagen, der \\1");
    EXPECT_EQ(DescribePlan(plan), u"1 Ersetzung in 1 Text"_s);
}

TEST_F(ReplaceTest, RegularExpressionWithItsCaptures) {
    // Captures keep the text's own case, as in "Wagen Der". "Wagenrad" has no word and space
    // before it, so two texts change and not three.
    const TReplacePlan plan = Plan({u"(\\w+) (wagen)"_s, u"\\2 \\1"_s, true});
    ASSERT_EQ(plan.changes.size(), 2u);
    EXPECT_EQ(plan.changes[0].after, "Wagen Der");
    EXPECT_EQ(plan.changes[1].after, "wagen der, Wagen der");
}

TEST_F(ReplaceTest, WhatCannotBeReplacedIsSaid) {
    EXPECT_EQ(DescribePlan(Plan({u"xyz"_s, u"a"_s})), u"Keine Treffer"_s);
    EXPECT_EQ(DescribePlan(Plan({u""_s, u"a"_s})), u"Kein Suchtext"_s);
    EXPECT_EQ(DescribePlan(Plan({u"a["_s, u"b"_s, true})),
              u"Ungültiger regulärer Ausdruck (Fehler bei Zeichen 3)"_s);
    // A replacement the game's table cannot hold gives an empty plan, described with the same
    // message as a refused character in the text field.
    const TReplacePlan refused = Plan({u"Boot"_s, u"Schiff–"_s});
    EXPECT_TRUE(refused.changes.empty());
    EXPECT_EQ(DescribePlan(refused), TextCharRefusal(U'–', TCharTable::Game));
}

TEST_F(ReplaceTest, DialogCountsBeforeReplacing) {
    std::vector<TReplaceRequest> asked;
    TReplaceDialog dialog(
        nullptr,
        [&](const TReplaceRequest& request) {
            // This plans over the four default rows whatever scope the request names, so the
            // counts below do not depend on the scope buttons.
            asked.push_back(request);
            return Plan(request);
        },
        true, u"wagen"_s);
    EXPECT_TRUE(dialog.RbShownRows->isChecked());
    EXPECT_EQ(dialog.LbCount->text(), u"4 Ersetzungen in 3 Texten"_s);
    EXPECT_TRUE(dialog.BtReplace->isEnabled());
    dialog.CbMatchCase->setChecked(true);
    EXPECT_EQ(dialog.LbCount->text(), u"1 Ersetzung in 1 Text"_s);
    dialog.EdFind->setText(u"nichts"_s);
    EXPECT_EQ(dialog.LbCount->text(), u"Keine Treffer"_s);
    EXPECT_FALSE(dialog.BtReplace->isEnabled());
    dialog.EdFind->setText(u"Boot"_s);
    dialog.EdReplace->setText(u"Schiff"_s);
    EXPECT_EQ(dialog.Request(), (TReplaceRequest{u"Boot"_s, u"Schiff"_s, false, true, true}));
    // The last plan asked for must belong to the request the dialog now holds, or the count on
    // show would be for other inputs.
    EXPECT_EQ(asked.back(), dialog.Request());
}

TEST_F(ReplaceTest, DialogWithoutFilterOffersAllTextsOnly) {
    // False says that no filter is on, so the choice of shown rows is disabled. The empty search
    // text gives a message in place of a count.
    TReplaceDialog dialog(nullptr, [&](const TReplaceRequest& r) { return Plan(r); }, false, {});
    EXPECT_TRUE(dialog.RbAllRows->isChecked());
    EXPECT_FALSE(dialog.RbShownRows->isEnabled());
    EXPECT_EQ(dialog.LbCount->text(), u"Kein Suchtext"_s);
}

}  // namespace
}  // namespace skrivolt::test
