// The list's model over a table, its filter, and the undo steps, without the window.

#include <gtest/gtest.h>

#include <QUndoStack>
#include <functional>
#include <memory>

#include "gxt/charset.h"
#include "tests/document/documentfile.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/tempdir.h"
#include "tests/ui/qtprinters.h"
#include "ui/document/editcommands.h"
#include "ui/models/gxtfilter.h"
#include "ui/models/gxttablemodel.h"
#include "ui/models/referencemodel.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// Checks the list's chain of models and the undo commands on a four-row table loaded from a file.
// Data runs from the document through the table model and the reference rows to the filter;
// changes go in as commands on the document's undo stack or straight into the document, and are
// read back through the models or as saved bytes. Commands report the rows to show through a
// callback that the fixture records. Rows count from 0, while text orders and the entries of
// findings count from 1.
class TableModelTest : public ::testing::Test {
  protected:
    TableModelTest() {
        FillTable(*table, order, {"ALPHA", "BETA", "GAMMA", "DELTA"},
                  {"Erster Text", "Zweiter", "Dritter Text",
                   Utf8ToStored("Grüße", TCharTable::Game).value()});
        // The texts lie in the file as GAMMA, ALPHA, DELTA, BETA.
        order[1] = 3;
        // Slot and value both count from 1: slot 2 holds entry 1, ALPHA. This order differs from
        // the table's own, so a step that restored the rows but not the order would show in the
        // saved bytes.
        order[2] = 1;
        order[3] = 4;
        order[4] = 2;
        LoadTable(document, dir.File("in.gxt"), *table, order);
        referenceRows.SetTableModel(&model);
        filter.SetSource(&referenceRows);
    }

    std::vector<QString> Keys() const {
        std::vector<QString> keys;
        for (int row = 0; row < model.rowCount(); ++row) keys.push_back(model.Key(row));
        return keys;
    }

    std::vector<QString> ShownKeys() const {
        std::vector<QString> keys;
        for (int row = 0; row < filter.rowCount(); ++row) {
            keys.push_back(filter.index(row, 0).data().toString());
        }
        return keys;
    }

    // The file the table gives now.
    Bytes Saved() {
        const std::string path = dir.File("out.gxt");
        EXPECT_TRUE(document.SaveCopy(path));
        return ReadBytes(path);
    }

    static TGXTDataEntry NewEntry(const char* key) {
        TGXTDataEntry entry;
        entry.Key = TKeyName(key);
        return entry;
    }

    // Declared first so that it is destroyed last, after the document. The model and the stack
    // below likewise need the document declared before them.
    TempDir dir;
    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();
    TTextOrder order;
    TEditorDocument document;
    TGXTTableModel model{document};
    TReferenceModel referenceRows;
    TGXTFilterModel filter;
    QUndoStack& stack = document.UndoStack();
    std::vector<std::vector<int>> shown;
    // Appends the rows a command asks to have shown, so shown.back() is the latest request and
    // earlier ones stay.
    TShowRows show = [this](const std::vector<int>& rows) { shown.push_back(rows); };
};

TEST_F(TableModelTest, RowsAreTheEntriesShownThroughTheirTable) {
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.index(3, 1).data().toString(), u"Grüße"_s);
    EXPECT_EQ(model.index(3, 0).data().toString(), u"DELTA"_s);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), u"Schlüssel"_s);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), u"Text"_s);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    const TEditorDocument none;
    EXPECT_EQ(TGXTTableModel(none).rowCount(), 0);
}

TEST(TableModelLongText, TheListShowsTheStartOfALongTextAndTheFilterSearchesAllOfIt) {
    constexpr int kShown = TGXTTableModel::kShownCharacters;
    auto table = std::make_unique<TGXTFile>();
    TTextOrder order;
    // A text of exactly kShown characters is at the limit and shows whole; one with four more is
    // cut to the first kShown plus an ellipsis.
    const std::string exact(kShown, 'a');
    const std::string longer = std::string(kShown, 'b') + "Ende";
    FillTable(*table, order, {"EXACT", "LONGER"}, {exact, longer});
    TempDir dir;
    TEditorDocument document;
    LoadTable(document, dir.File("long.gxt"), *table, order);
    TGXTTableModel model(document);
    const auto shown = [&](int row) { return model.index(row, 1).data(Qt::DisplayRole); };
    EXPECT_EQ(shown(0).toString(), QString(kShown, u'a'));
    EXPECT_EQ(shown(1).toString(), QString(kShown, u'b') + u'…');
    // The whole text stays where it is edited and searched.
    EXPECT_EQ(model.index(1, 1).data(Qt::EditRole).toString().size(), kShown + 4);
    EXPECT_EQ(model.Text(1), QString(kShown, u'b') + u"Ende"_s);
    TReferenceModel rows;
    rows.SetTableModel(&model);
    TGXTFilterModel filter;
    filter.SetSource(&rows);
    // "Ende" lies wholly past the cut, so a filter that searched the shown text would find no row.
    filter.SetPattern(u"Ende"_s, false);
    EXPECT_EQ(filter.rowCount(), 1);
}

TEST_F(TableModelTest, ATypedKeyIsOnlyPassedOn) {
    std::vector<std::pair<int, QString>> requests;
    QObject::connect(&model, &TGXTTableModel::RenameRequested,
                     [&](int row, const QString& name) { requests.emplace_back(row, name); });
    // False tells the view that nothing was stored: the model hands row and name on by signal, and
    // BETA stays until a receiver renames it.
    EXPECT_FALSE(model.setData(model.index(1, 0), u"NEU"_s));
    EXPECT_EQ(requests, (std::vector<std::pair<int, QString>>{{1, u"NEU"_s}}));
    EXPECT_EQ(model.Key(1), u"BETA"_s);
}

struct FilterCase {
    const char* name;
    QString pattern;
    bool regularExpression;
    std::vector<QString> shown;
    QString error;
};

class FilterTest : public TableModelTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTest, ShowsTheRowsWhoseKeyOrTextMatches) {
    const FilterCase& c = GetParam();
    filter.SetPattern(c.pattern, c.regularExpression);
    EXPECT_EQ(ShownKeys(), c.shown);
    EXPECT_EQ(filter.PatternError(), c.error);
    EXPECT_EQ(filter.IsFiltering(), !c.pattern.isEmpty() && c.error.isEmpty());
}

// The fixture's keys in table order, which is not the file's. It stands for a list with nothing
// hidden and for a step that leaves the keys alone.
const std::vector<QString> kAll = {u"ALPHA"_s, u"BETA"_s, u"GAMMA"_s, u"DELTA"_s};

// Key and text are matched separately and without regard to case: "eta" finds BETA but not DELTA,
// and the anchors in "^(beta|delta)$" fit a whole key. "(ab" has three characters, so the error at
// character 4 is just past its end, where the bracket is still open.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterTest,
    ::testing::Values(
        FilterCase{"Empty", u""_s, false, kAll, {}},
        FilterCase{"TextIgnoringCase", u"text"_s, false, {u"ALPHA"_s, u"GAMMA"_s}, {}},
        FilterCase{"KeyIgnoringCase", u"eta"_s, false, {u"BETA"_s}, {}},
        FilterCase{"Umlaut", u"GRÜ"_s, false, {u"DELTA"_s}, {}},
        FilterCase{"NoMatch", u"xyz"_s, false, {}, {}},
        FilterCase{"DotIsPlain", u"."_s, false, {}, {}},
        FilterCase{"Expression", u"^(beta|delta)$"_s, true, {u"BETA"_s, u"DELTA"_s}, {}},
        FilterCase{"ExpressionOnText", u"r\\s+t"_s, true, {u"ALPHA"_s, u"GAMMA"_s}, {}},
        FilterCase{"InvalidExpressionFiltersNothing", u"(ab"_s, true, kAll,
                   u"Ungültiger regulärer Ausdruck (Zeichen 4)"_s}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TableModelTest, EditsDoNotHideTheEditedRowButANewPatternDoes) {
    filter.SetPattern(u"zweit"_s, false);
    ASSERT_EQ(ShownKeys(), std::vector<QString>{u"BETA"_s});
    // push() runs the command at once and takes ownership of it. BETA no longer matches now, yet
    // its row must not vanish under the edit.
    stack.push(new TEditTextCommand(document, show, 1, TText("anders")));
    EXPECT_EQ(ShownKeys(), std::vector<QString>{u"BETA"_s});
    // The same pattern again is enough: setting it matches the rows afresh.
    filter.SetPattern(u"zweit"_s, false);
    EXPECT_TRUE(ShownKeys().empty());
}

TEST_F(TableModelTest, AKeptRowStaysShownUntilThePatternChanges) {
    filter.SetPattern(u"dritter"_s, false);
    stack.push(new TInsertCommand(document, show, 0, NewEntry("AAA")));
    ASSERT_EQ(ShownKeys(), std::vector<QString>{u"GAMMA"_s});
    // AAA does not match "dritter" and so has no row in the filter yet; the index passed here is
    // therefore one of the table model.
    filter.KeepShown(model.index(0, 0));
    EXPECT_EQ(ShownKeys(), (std::vector<QString>{u"AAA"_s, u"GAMMA"_s}));
    filter.SetPattern(u"dritte"_s, false);
    EXPECT_EQ(ShownKeys(), std::vector<QString>{u"GAMMA"_s});
}

TEST_F(TableModelTest, TypingOnOneRowIsOneStep) {
    // An edit merges with the step on top of the stack if that is for the same row. These three
    // become one step; row 2 then comes between, so the later edit of row 1 starts a third.
    for (const char* text : {"Zweiter!", "Zweiter!!", "Zweiter!!!"}) {
        stack.push(new TEditTextCommand(document, show, 1, TText(text)));
    }
    stack.push(new TEditTextCommand(document, show, 2, TText("neu")));
    stack.push(new TEditTextCommand(document, show, 1, TText("wieder")));
    EXPECT_EQ(stack.count(), 3);
    stack.undo();
    EXPECT_EQ(model.Text(1), u"Zweiter!!!"_s);
    stack.undo();
    EXPECT_EQ(model.Text(2), u"Dritter Text"_s);
    stack.undo();
    EXPECT_EQ(model.Text(1), u"Zweiter"_s);
    EXPECT_EQ(shown.back(), std::vector<int>{1});
    EXPECT_EQ(stack.undoText(), QString());
}

TEST_F(TableModelTest, TypingTakenBackLeavesNoStep) {
    stack.push(new TEditTextCommand(document, show, 0, TText("Erster Tex")));
    // This merges into the step before and brings back the text it began with, so the step is
    // dropped and the stack is at its clean index again.
    stack.push(new TEditTextCommand(document, show, 0, TText("Erster Text")));
    EXPECT_EQ(stack.count(), 0);
    EXPECT_TRUE(stack.isClean());
}

// Every kind of step, done, undone and redone, gives the file's bytes back.
struct StepCase {
    const char* name;
    std::function<QUndoCommand*(TEditorDocument&, const TShowRows&)> step;
    std::vector<QString> keysAfter;
};

class StepTest : public TableModelTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, UndoGivesTheSavedBytesBackAndRedoTheStep) {
    // Bytes are compared as well as keys because they also hold the texts and their order in the
    // file. The second undo shows that redo leaves the command able to go back again.
    const Bytes original = Saved();
    stack.push(GetParam().step(document, show));
    EXPECT_EQ(Keys(), GetParam().keysAfter);
    const Bytes changed = Saved();
    EXPECT_NE(changed, original);
    stack.undo();
    EXPECT_EQ(Keys(), kAll);
    EXPECT_EQ(Saved(), original);
    stack.redo();
    EXPECT_EQ(Saved(), changed);
    stack.undo();
    EXPECT_EQ(Saved(), original);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepTest,
    ::testing::Values(
        StepCase{"Text",
                 [](auto& m, const auto& s) { return new TEditTextCommand(m, s, 3, TText("x")); },
                 kAll},
        StepCase{"Rename",
                 [](auto& m, const auto& s) { return new TRenameCommand(m, s, 0, TKeyName("A")); },
                 {u"A"_s, u"BETA"_s, u"GAMMA"_s, u"DELTA"_s}},
        StepCase{"Insert",
                 [](auto& m, const auto& s) {
                     TGXTDataEntry entry;
                     entry.Key = TKeyName("BB");
                     return new TInsertCommand(m, s, 2, entry);
                 },
                 {u"ALPHA"_s, u"BETA"_s, u"BB"_s, u"GAMMA"_s, u"DELTA"_s}},
        StepCase{"RemoveSeveral",
                 [](auto& m, const auto& s) {
                     // The rows are those before the removal, in no order: without 3, 0 and 1, row
                     // 2 is left, GAMMA. Taken out one after another as listed, they would leave
                     // BETA.
                     return new TRemoveCommand(m, s, {3, 0, 1});
                 },
                 {u"GAMMA"_s}},
        StepCase{"Sort",
                 [](auto& m, const auto& s) {
                     // Gives for each new row the old entry number, counted from 1: row 2 takes
                     // entry 4, DELTA, and row 3 takes entry 3, GAMMA.
                     return new TReorderCommand(m, s, {1, 2, 4, 3}, u"Sortieren"_s);
                 },
                 {u"ALPHA"_s, u"BETA"_s, u"DELTA"_s, u"GAMMA"_s}},
        StepCase{"Replace",
                 [](auto& m, const auto& s) {
                     // Each change is row, text before, text after. The old texts are read here,
                     // before the command runs.
                     return new TReplaceCommand(
                         m, s,
                         {{0, m.Entry(0).Text, TText("A")}, {2, m.Entry(2).Text, TText("C")}});
                 },
                 kAll}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TableModelTest, RemovedRowsComeBackSelectedAndTheNextRowIsShown) {
    stack.push(new TRemoveCommand(document, show, {2, 1}));
    EXPECT_EQ(Keys(), (std::vector<QString>{u"ALPHA"_s, u"DELTA"_s}));
    // With rows 1 and 2 gone, DELTA has moved up from row 3 to row 1, and that is the row shown.
    EXPECT_EQ(shown.back(), std::vector<int>{1});
    stack.undo();
    EXPECT_EQ(shown.back(), (std::vector<int>{1, 2}));
}

TEST_F(TableModelTest, SortingKeepsTheSelectedEntrySelected) {
    // A persistent index follows its entry only if the model updates it on a reorder; a view's
    // selection rests on such indexes.
    QPersistentModelIndex gamma = model.index(2, 0);
    stack.push(new TReorderCommand(document, show, {1, 2, 4, 3}, u"Sortieren"_s));
    EXPECT_EQ(gamma.row(), 3);
    stack.undo();
    EXPECT_EQ(gamma.row(), 2);
}

TEST_F(TableModelTest, AMovedKeyIsShownWhereItWentAndWhereItCameBack) {
    // DELTA (row 3) moves to row 1.
    stack.push(new TReorderCommand(document, show, {1, 4, 2, 3}, u"Verschieben"_s, {1}));
    EXPECT_EQ(shown.back(), std::vector<int>{1});
    stack.undo();
    // New row 1 took entry 4, which is old row 3. Just {1} was passed, so undo has to work this
    // row out from the order.
    EXPECT_EQ(shown.back(), std::vector<int>{3});
}

// The fixture's table beside a reference: ALPHA's hashes and DELTA's line break
// disagree with the reference, BETA differs in its words only, GAMMA is the
// same, and OMEGA is the reference's alone.
class ReferenceFindingsTest : public TableModelTest {
  protected:
    ReferenceFindingsTest() {
        FillTable(reference->GXTFile, reference->TextOrder,
                  {"ALPHA", "BETA", "DELTA", "GAMMA", "OMEGA"},
                  {"#First# text", "Second", "Greetings\n", "Dritter Text", "#Last#"});
    }

    // The findings are being found on the worker from here on.
    void OpenReference() { document.SetReference(std::move(reference)); }

    // What comparing the table as it is now with the reference finds.
    std::vector<TFinding> FoundNow() const {
        // Needs an open reference, so call it after OpenReference(). It compares within the call,
        // which makes it the yardstick for what Problems() returns.
        const TGXTFile& beside = document.Reference()->GXTFile;
        return FindReferenceProblems(document.Table(), beside,
                                     CompareWithReference(document.Table(), beside));
    }

    std::unique_ptr<TGXTDocument> reference = std::make_unique<TGXTDocument>();
};

TEST_F(ReferenceFindingsTest, TheFindingsFoundOnTheWorkerAreTheWholeComparisons) {
    OpenReference();
    using K = TFindingKind;
    // Entries count from 1: ALPHA is 1, with no hash against two, and DELTA is 4, with no line
    // break against one. BETA and OMEGA give nothing.
    std::vector<std::pair<int32_t, K>> kinds;
    for (const TFinding& finding : referenceRows.Problems()) {
        kinds.emplace_back(finding.Entry, finding.Kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::pair<int32_t, K>>{{1, K::ReferenceHashes},
                                                         {4, K::ReferenceLineBreaks}}));
    EXPECT_EQ(referenceRows.Problems(), FoundNow());
    // A keystroke after they came updates them.
    document.SetText(1, TText("Zweiter #"));
    EXPECT_EQ(referenceRows.Problems(), FoundNow());
    // Row 1 is BETA; its new hash has no counterpart in "Second", which makes the third finding.
    EXPECT_EQ(referenceRows.Problems().size(), 3u);
}

struct StaleCase {
    const char* name;
    std::function<void(TEditorDocument&)> edit;
};

// GoogleTest finds this by argument type when it prints the parameter, so it must stay in
// StaleCase's namespace. Without it the struct would print as raw bytes.
void PrintTo(const StaleCase& c, std::ostream* out) {
    *out << c.name;
}

class StaleFindingsTest : public ReferenceFindingsTest,
                          public ::testing::WithParamInterface<StaleCase> {};

// The worker compares the texts as they were when it started; an edit that
// comes before its result is asked for must not be lost.
TEST_P(StaleFindingsTest, AnEditBeforeTheFindingsAreAskedForIsInThem) {
    OpenReference();
    const std::vector<TFinding> before = FoundNow();
    GetParam().edit(document);
    const std::vector<TFinding> after = FoundNow();
    // Else the case would show nothing.
    ASSERT_NE(after, before);
    EXPECT_EQ(referenceRows.Problems(), after);
}

// GAMMA renamed to OMEGA sets "Dritter Text" against "#Last#", which has two hashes. Removing row
// 0 drops ALPHA's finding and also moves DELTA from entry 4 to entry 3, so old entry numbers no
// longer fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaleFindingsTest,
    ::testing::Values(StaleCase{"ATextGainsAFinding",
                                [](TEditorDocument& d) { d.SetText(1, TText("Zweiter #")); }},
                      StaleCase{"ATextLosesItsFinding",
                                [](TEditorDocument& d) { d.SetText(0, TText("#Erster# Text")); }},
                      StaleCase{"TwoTexts",
                                [](TEditorDocument& d) {
                                    d.SetText(0, TText("#Erster# Text"));
                                    d.SetText(2, TText("Dritter\nText"));
                                }},
                      StaleCase{"ATextTypedAndTakenBack",
                                [](TEditorDocument& d) {
                                    // This break matches the reference for a moment and is gone
                                    // with the next edit, so the row's last text has to count and
                                    // not its first.
                                    d.SetText(3, TText("Gr\n"));
                                    d.SetText(3, TText("Gruesse"));
                                    d.SetText(0, TText("#Erster Text"));
                                }},
                      StaleCase{"AKeyRenamedToTheReferencesOtherKey",
                                [](TEditorDocument& d) { d.SetKey(2, TKeyName("OMEGA")); }},
                      StaleCase{"ARowRemoved", [](TEditorDocument& d) { d.RemoveEntries(0, 1); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ReferenceFindingsTest, AReferenceClosedBeforeItsFindingsCameHasNone) {
    OpenReference();
    document.SetReference(nullptr);
    EXPECT_TRUE(referenceRows.Problems().empty());
    // Opened again, the findings are its own again.
    reference = std::make_unique<TGXTDocument>();
    FillTable(reference->GXTFile, reference->TextOrder, {"ALPHA"}, {"Erster Text\n"});
    OpenReference();
    // BETA, GAMMA and DELTA have no partner in this reference and give no finding. ALPHA lacks one
    // line break; its hash finding from the first reference must not come back.
    ASSERT_EQ(referenceRows.Problems().size(), 1u);
    EXPECT_EQ(referenceRows.Problems()[0].Kind, TFindingKind::ReferenceLineBreaks);
}

}  // namespace
}  // namespace skrivolt::test
