// A file beside its reference: states, progress and the texts that disagree.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

#include "gxt/translation.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt {
namespace {

using State = TTranslationState;

// Builds a heap table from two lists that run in step, texts[i] belonging to keys[i]. Entries
// count from 1, so keys[0] lands in Data[1], and the entry numbers expected in the tests are list
// positions plus one.
std::unique_ptr<TGXTFile> Table(const std::vector<std::string>& keys,
                                const std::vector<std::string>& texts) {
    auto table = std::make_unique<TGXTFile>();
    // FillTable needs a text order to fill, but none of the functions tested here takes one, so it
    // ends with this call.
    TTextOrder order;
    test::FillTable(*table, order, keys, texts);
    return table;
}

TEST(TranslationTest, EveryKeyGetsItsState) {
    const auto reference = Table({"A", "B", "D", "F"}, {"one", "two", "four", "six"});
    // A reads "eins" for "one" and is Translated; B reads "two" on both sides and is Untranslated,
    // because a text equal to the reference counts as not yet translated. C and E have no partner
    // in the reference, D and F none in the file.
    const auto file = Table({"A", "B", "C", "E"}, {"eins", "two", "drei", "fünf"});
    const TTranslation translation = CompareWithReference(*file, *reference);

    // A row holds the state, the file entry and the reference entry, one row for each file entry
    // in table order. Reference entry 0 means no partner, which cannot clash with a real entry
    // because they count from 1.
    EXPECT_EQ(translation.Rows, (std::vector<TTranslationRow>{{State::Translated, 1, 1},
                                                              {State::Untranslated, 2, 2},
                                                              {State::OnlyHere, 3, 0},
                                                              {State::OnlyHere, 4, 0}}));
    // D belongs before E (entry 4), F after the last entry.
    EXPECT_EQ(translation.Missing, (std::vector<TTranslationRow>{{State::MissingHere, 4, 3},
                                                                 {State::MissingHere, 5, 4}}));
    EXPECT_EQ(translation.Translated, 1);
    EXPECT_EQ(translation.Untranslated, 1);
    EXPECT_EQ(translation.OnlyHere, 2);
    // What the reference asks for: one translated, one untranslated and two missing keys make 4.
    // The two OnlyHere keys stay out of the sum.
    EXPECT_EQ(translation.Wanted(), 4);
}

// The n-th entry of a key pairs with the n-th entry of that key in the reference. The second A
// reads "y" like the reference's second A and is Untranslated; paired with the first, "x", it
// would wrongly come out as Translated.
TEST(TranslationTest, DuplicateKeysPairInTheirOrder) {
    const auto reference = Table({"A", "A", "B"}, {"x", "y", "z"});
    const auto file = Table({"A", "A", "B"}, {"y", "y", "z"});
    const TTranslation translation = CompareWithReference(*file, *reference);

    EXPECT_EQ(translation.Rows, (std::vector<TTranslationRow>{{State::Translated, 1, 1},
                                                              {State::Untranslated, 2, 2},
                                                              {State::Untranslated, 3, 3}}));
    EXPECT_TRUE(translation.Missing.empty());
    EXPECT_EQ(translation.OnlyHere, 0);
}

// The two A entries stand apart here, with B between them, so pairing must not depend on equal
// keys being neighbours. Entry 3 has to find reference entry 3, and the rows still come in table
// order.
TEST(TranslationTest, AFileWithADuplicateKeyAgainstItselfHasNothingOnlyHere) {
    const auto file = Table({"A", "B", "A"}, {"x", "y", "z"});
    const TTranslation translation = CompareWithReference(*file, *file);
    EXPECT_EQ(translation.Rows, (std::vector<TTranslationRow>{{State::Untranslated, 1, 1},
                                                              {State::Untranslated, 2, 2},
                                                              {State::Untranslated, 3, 3}}));
    EXPECT_EQ(translation.OnlyHere, 0);
}

// When the reference runs out of entries for a key, the surplus ones share its last. The second A
// is held against reference entry 1, "x", and its "y" makes it Translated rather than OnlyHere.
TEST(TranslationTest, MoreEntriesOfAKeyThanTheReferenceHasPairWithItsLast) {
    const auto reference = Table({"A"}, {"x"});
    const auto file = Table({"A", "A"}, {"x", "y"});
    const TTranslation translation = CompareWithReference(*file, *reference);
    EXPECT_EQ(translation.Rows, (std::vector<TTranslationRow>{{State::Untranslated, 1, 1},
                                                              {State::Translated, 2, 1}}));
    EXPECT_TRUE(translation.Missing.empty());
}

// Case counts and a prefix is no match: "AB" has to pass over "ab" in entry 1 and pair with entry
// 2, and "a" stays missing.
TEST(TranslationTest, KeysCompareByAllTheirBytes) {
    const auto reference = Table({"ab", "AB", "a"}, {"1", "2", "3"});
    const auto file = Table({"AB"}, {"2"});
    const TTranslation translation = CompareWithReference(*file, *reference);

    EXPECT_EQ(translation.Rows, (std::vector<TTranslationRow>{{State::Untranslated, 1, 2}}));
    // An ASSERT, because the lines after it index into the list. Missing keys come in the
    // reference's entry order, 1 before 3, although "a" sorts before "ab" by bytes.
    ASSERT_EQ(translation.Missing.size(), 2u);
    EXPECT_EQ(translation.Missing[0].ReferenceEntry, 1);
    EXPECT_EQ(translation.Missing[1].ReferenceEntry, 3);
}

// The percentage is rounded down, so 2 of 3 gives 66 and not 67, and 100 cannot appear while a key
// is still open. A key the reference lacks, like X, adds nothing to either number.
TEST(TranslationTest, ProgressCountsTranslatedKeysOfAllTheReferenceAsks) {
    struct Case {
        std::vector<std::string> fileKeys, fileTexts;
        std::string expected;
    };
    const auto reference = Table({"A", "B", "C"}, {"a", "b", "c"});
    const std::vector<Case> cases = {
        {{"A", "B", "C"}, {"x", "y", "z"}, "3 von 3 übersetzt (100 %)"},
        {{"A", "B"}, {"x", "b"}, "1 von 3 übersetzt (33 %)"},
        {{"A", "B", "C"}, {"x", "y", "c"}, "2 von 3 übersetzt (66 %)"},
        {{"X"}, {"x"}, "0 von 3 übersetzt (0 %)"},
    };
    for (const Case& c : cases) {
        const auto file = Table(c.fileKeys, c.fileTexts);
        EXPECT_EQ(DescribeProgress(CompareWithReference(*file, *reference)), c.expected);
    }
    // With an empty reference there is nothing to divide by, and the progress counts as complete.
    const auto empty = Table({}, {});
    EXPECT_EQ(DescribeProgress(CompareWithReference(*empty, *empty)), "0 von 0 übersetzt (100 %)");
}

// Hashes and line breaks are compared by number, the portrait by the letter before a "!" in second
// place, and directives by which ones occur, whatever their order. The lone percent sign in "100
// %" does not match the %d of its reference. The last case breaks all four rules at once and so
// fixes the order in which the findings of one entry come.
TEST(TranslationTest, TextsThatDisagreeWithTheReference) {
    struct Case {
        std::string text, referenceText;
        std::vector<TFindingKind> expected;
    };
    using K = TFindingKind;
    const std::vector<Case> cases = {
        {"#rot# Text", "#red# text", {}},
        {"#rot Text", "#red# text", {K::ReferenceHashes}},
        {"l!Hallo", "l!Hello", {}},
        {"k!Hallo", "l!Hello", {K::ReferencePortrait}},
        {"Hallo", "l!Hello", {K::ReferencePortrait}},
        {"%d und %s", "%s and %d", {}},
        {"%d und", "%s and %d", {K::ReferenceDirectives}},
        {"100 %", "100%d", {K::ReferenceDirectives}},
        {"a\nb", "a\nb", {}},
        {"ab", "a\nb", {K::ReferenceLineBreaks}},
        {"k!#a\n%d",
         "l!a",
         {K::ReferenceHashes, K::ReferencePortrait, K::ReferenceDirectives,
          K::ReferenceLineBreaks}},
    };
    for (const Case& c : cases) {
        const auto file = Table({"K"}, {c.text});
        const auto reference = Table({"K"}, {c.referenceText});
        std::vector<TFindingKind> kinds;
        for (const TFinding& finding :
             FindReferenceProblems(*file, *reference, CompareWithReference(*file, *reference))) {
            // Each table has one key, so a finding can belong to entry 1 alone. Disagreeing with
            // the reference is a warning, and the last case checks this for all four kinds.
            EXPECT_EQ(finding.Entry, 1);
            EXPECT_FALSE(IsError(finding.Kind));
            kinds.push_back(finding.Kind);
        }
        EXPECT_EQ(kinds, c.expected) << c.text << " / " << c.referenceText;
    }
}

TEST(TranslationTest, MarksAreCountedWhereverTheyStandInALongText) {
    using K = TFindingKind;
    // Each mark at every place of a 27-byte text, beside the same text without it
    // and beside a text with it somewhere else.
    const std::string plain = "Ein langer Text ohne Marke.";
    const struct {
        char mark;
        TFindingKind kind;
    } marks[] = {{'#', K::ReferenceHashes}, {'\n', K::ReferenceLineBreaks}};
    for (const auto& m : marks) {
        // Runs through places 2 to 26, so a counter that works through the text in larger steps is
        // tried at each offset within a step and in the remainder at the end.
        for (std::size_t at = 2; at < plain.size(); ++at) {
            std::string marked = plain;
            marked[at] = m.mark;
            std::string elsewhere = plain;
            // Eleven places further on, wrapping at 27, and lifted to 2 where that would give 0 or
            // 1. For at = 16 the sum is 27, which wraps to 0 and becomes 2. The result differs
            // from at in every round, so the two texts are not equal.
            elsewhere[(at + 11) % plain.size() < 2 ? 2 : (at + 11) % plain.size()] = m.mark;
            // Entry A has one mark against none and must give the finding. Entry B has one mark on
            // both sides in different places, so it must give none: the number counts, not the
            // position.
            const auto file = Table({"A", "B"}, {marked, marked});
            const auto reference = Table({"A", "B"}, {plain, elsewhere});
            const std::vector<TFinding> found =
                FindReferenceProblems(*file, *reference, CompareWithReference(*file, *reference));
            ASSERT_EQ(found.size(), 1u) << at;
            EXPECT_EQ(found[0].Entry, 1) << at;
            EXPECT_EQ(found[0].Kind, m.kind) << at;
        }
    }
    // A directive far into a long text counts as much as one at its start.
    const auto file = Table({"A"}, {std::string(40, 'x') + "%d"});
    const auto reference = Table({"A"}, {std::string(41, 'y') + "%s"});
    const std::vector<TFinding> found =
        FindReferenceProblems(*file, *reference, CompareWithReference(*file, *reference));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Kind, K::ReferenceDirectives);
}

TEST(TranslationTest, FindingsNameWhatDiffers) {
    // Against "l!#" the text of A has two hashes for one, portrait k for l and one line break for
    // none. B and C exist on one side each, so they have no partner to disagree with and yield no
    // finding.
    const auto file = Table({"A", "B"}, {"k!##\n", "x"});
    const auto reference = Table({"A", "C"}, {"l!#", "y"});
    const auto findings =
        FindReferenceProblems(*file, *reference, CompareWithReference(*file, *reference));
    std::vector<std::string> described;
    // DescribeFinding gets nothing but the finding, so the finding itself has to carry the counts
    // and portrait letters of both sides.
    for (const TFinding& finding : findings) described.push_back(DescribeFinding(finding));
    EXPECT_EQ(described, (std::vector<std::string>{
                             "Warnung: 2 „#“ im Text, die Referenz hat 1",
                             "Warnung: Porträt „k“, in der Referenz „l“",
                             "Warnung: 1 Zeilenumbruch im Text, die Referenz hat 0",
                         }));
    // A text without a portrait needs its own wording, since there is no letter to quote. "Hallo"
    // also lacks the hash, which is why two findings come back.
    const auto plain = Table({"A"}, {"Hallo"});
    const auto portrait =
        FindReferenceProblems(*plain, *reference, CompareWithReference(*plain, *reference));
    ASSERT_EQ(portrait.size(), 2u);
    EXPECT_EQ(DescribeFinding(portrait[0]), "Warnung: 0 „#“ im Text, die Referenz hat 1");
    EXPECT_EQ(DescribeFinding(portrait[1]), "Warnung: Porträt keines, in der Referenz „l“");
}

// The result is one sequence in which the missing keys stand at their place in byte order,
// whatever order the reference has them in: Z, C, A around M come out as A, C, M, Z. Upper case
// sorts before lower case, so B goes before "a" and "b" after it.
TEST(TranslationTest, MissingKeysGoWhereTheGameSearchesThem) {
    struct Case {
        std::vector<std::string> fileKeys, referenceKeys;
        // The keys in the order given, a missing one in brackets.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"B", "D"}, {"A", "B", "C", "D", "E"}, {"[A]", "B", "[C]", "D", "[E]"}},
        {{"M"}, {"Z", "C", "A", "M"}, {"[A]", "[C]", "M", "[Z]"}},
        {{}, {"B", "A"}, {"[A]", "[B]"}},
        {{"A", "B"}, {"B"}, {"A", "B"}},
        {{"a"}, {"B", "b"}, {"[B]", "a", "[b]"}},
    };
    for (const Case& c : cases) {
        const auto file = Table(c.fileKeys, std::vector<std::string>(c.fileKeys.size(), "x"));
        const auto reference =
            Table(c.referenceKeys, std::vector<std::string>(c.referenceKeys.size(), "y"));
        const TTranslation translation = CompareWithReference(*file, *reference);
        std::vector<std::string> shown;
        // Numbers up to Count are the file's own entries; those above it point into Missing. With
        // 2 entries in the file, 3 means Missing[0] and 4 means Missing[1].
        for (int32_t n : OrderWithMissing(*file, *reference, translation)) {
            if (n <= file->Count) {
                shown.push_back(file->Data[n].Key.str());
                continue;
            }
            const TTranslationRow& missing = translation.Missing[n - file->Count - 1];
            shown.push_back("[" + reference->Data[missing.ReferenceEntry].Key.str() + "]");
        }
        EXPECT_EQ(shown, c.expected);
    }
}

// A merge of two lists that are each sorted by entry. Where both have findings for an entry, as
// for 2, the rules' findings come first and keep their own order. Findings with entry 0 stay at
// the front.
TEST(TranslationTest, ReferenceProblemsJoinTheRulesFindingsByEntry) {
    using K = TFindingKind;
    const std::vector<TFinding> rules = {
        {0, K::WrongVersion}, {2, K::OddHashes}, {2, K::TooLong}, {5, K::EmptyKey}};
    const std::vector<TFinding> reference = {
        {1, K::ReferencePortrait}, {2, K::ReferenceHashes}, {7, K::ReferenceLineBreaks}};
    const std::vector<TFinding> joined = WithReferenceProblems(rules, reference);
    std::vector<std::pair<int32_t, K>> shown;
    for (const TFinding& finding : joined) shown.emplace_back(finding.Entry, finding.Kind);
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, K>>{{0, K::WrongVersion},
                                                         {1, K::ReferencePortrait},
                                                         {2, K::OddHashes},
                                                         {2, K::TooLong},
                                                         {2, K::ReferenceHashes},
                                                         {5, K::EmptyKey},
                                                         {7, K::ReferenceLineBreaks}}));
    // With nothing to join, the rules' findings must come back unchanged.
    EXPECT_EQ(WithReferenceProblems(rules, {}), rules);
}

// One text edit: the entry, counted from 1, and the text it receives. The name becomes part of the
// test's name, where GoogleTest does not accept spaces.
struct TextEditCase {
    const char* name;
    int32_t entry;
    std::string text;
};

class TextEditTest : public ::testing::TestWithParam<TextEditCase> {};

// Updating one row after a text edit gives what comparing everything anew gives.
TEST_P(TextEditTest, OneRowUpdatedIsTheWholeComparison) {
    // Before the edit, entry 1 is translated, 2 equals its reference, 3 is the second B, 4 lacks
    // the reference's %d and so has a problem, and 5 has a key the reference does not know. D is
    // missing from the file.
    auto reference = Table({"A", "B", "B", "C", "D"}, {"Car", "#g1#g", "Two", "%d", "x\ny"});
    auto file =
        Table({"A", "B", "B", "C", "E"}, {"Auto", "#g1#g", "Zwei", "kein Format", "nur hier"});
    TTranslation translation = CompareWithReference(*file, *reference);
    // Both results have to be taken before the edit; otherwise the updates would have nothing
    // outdated to correct.
    std::vector<TFinding> problems = FindReferenceProblems(*file, *reference, translation);
    const TextEditCase& c = GetParam();
    // The new text must be in the table first, since both updates read it from there. The row's
    // state follows before the problems, because UpdateReferenceProblems is handed the translation
    // as well.
    file->Data[c.entry].Text = TText(c.text);
    UpdateTextState(translation, *file, *reference, c.entry);
    UpdateReferenceProblems(problems, *file, *reference, translation, c.entry);
    const TTranslation whole = CompareWithReference(*file, *reference);
    EXPECT_EQ(translation.Rows, whole.Rows);
    EXPECT_EQ(translation.Missing, whole.Missing);
    EXPECT_EQ(translation.Translated, whole.Translated);
    EXPECT_EQ(translation.Untranslated, whole.Untranslated);
    EXPECT_EQ(translation.OnlyHere, whole.OnlyHere);
    EXPECT_EQ(problems, FindReferenceProblems(*file, *reference, whole));
}

// The second B must be compared with "Two", not with the first B's text. Entry 5 gets the very
// text of the reference's D and still stays OnlyHere, because the key decides. "#g1" has one hash
// against two and gains a finding, while "%d Stück" brings the directive back and loses one.
INSTANTIATE_TEST_SUITE_P(Cases, TextEditTest,
                         ::testing::Values(TextEditCase{"TranslatedBecomesUntranslated", 1, "Car"},
                                           TextEditCase{"UntranslatedBecomesTranslated", 2,
                                                        "#g1#g!"},
                                           TextEditCase{"GainsAProblem", 2, "#g1"},
                                           TextEditCase{"LosesItsProblem", 4, "%d Stück"},
                                           TextEditCase{"SecondOfADuplicateKey", 3, "Two"},
                                           TextEditCase{"OnlyHereStaysOnlyHere", 5, "x\ny"},
                                           TextEditCase{"Unchanged", 1, "Auto"}),
                         [](const auto& p) { return std::string(p.param.name); });

// For B, A, B, A the index gives 2, 4, 1, 3: both A entries, then both B entries, each pair in
// table order. Pairing duplicates by their order relies on equal keys staying in that order.
TEST(TranslationTest, KeysAreIndexedInTheirBytesOrderWithEqualKeysInTableOrder) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<int32_t> expected;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{"A", "B", "B", "C"}, {1, 2, 3, 4}},
        {{"B", "A", "C"}, {2, 1, 3}},
        {{"B", "A", "B", "A"}, {2, 4, 1, 3}},
        // Bytes compare unsigned; a shorter key before the longer ones it starts.
        {{"\xE4X", "Z", "ZA", "Z"}, {2, 4, 3, 1}},
        {{"ABCDEFGH", "ABCDEFGA", "AB"}, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        const auto table = Table(c.keys, std::vector<std::string>(c.keys.size(), "t"));
        const TKeyIndex index = IndexKeys(*table);
        std::vector<int32_t> entries;
        // Each element pairs a key's code with its entry, so the code must be the one KeyCodeOf
        // gives for that entry's key.
        for (const auto& [code, entry] : index) {
            EXPECT_EQ(code, KeyCodeOf(table->Data[entry].Key.str()));
            entries.push_back(entry);
        }
        EXPECT_EQ(entries, c.expected) << ::testing::PrintToString(c.keys);
    }
}

// Files beside references: in order, out of order, a key twice, keys on one
// side only; every one but the last has texts that disagree with the reference.
struct PairingCase {
    const char* name;
    std::vector<std::string> fileKeys, fileTexts, referenceKeys, referenceTexts;
};

// Built on the first call and shared by the two tests below, which read it through a const
// reference. The names go into trace messages only, so they may contain spaces.
const std::vector<PairingCase>& PairingCases() {
    static const std::vector<PairingCase> cases = {
        {"sorted", {"A", "B", "C"}, {"#a", "b", "c\n"}, {"A", "B", "C"}, {"a", "b", "c"}},
        {"out of order",
         {"C", "A", "D", "B"},
         {"%d", "a", "same", "b#"},
         {"B", "C", "A", "D"},
         {"b", "%s", "a", "same"}},
        {"a key twice", {"A", "A", "B"}, {"x", "y#", "b"}, {"A", "B"}, {"x", "b"}},
        {"keys on one side only",
         {"A", "X", "C"},
         {"k!a", "x", "c"},
         {"A", "B", "C", "D"},
         {"l!a", "b", "c#", "d"}},
        {"no file keys", {}, {}, {"A"}, {"a"}},
    };
    return cases;
}

TEST(TranslationTest, TheReferencesOwnIndexAndTheDifferingTextsGiveTheSameComparison) {
    for (const PairingCase& c : PairingCases()) {
        SCOPED_TRACE(c.name);
        const auto file = Table(c.fileKeys, c.fileTexts);
        const auto reference = Table(c.referenceKeys, c.referenceTexts);
        const TTranslation plain = CompareWithReference(*file, *reference);
        // Filled by the comparison as a by-product: the paired texts that differ, which are what
        // the search for problems needs.
        TPairedTexts differing;
        const TTranslation indexed =
            CompareWithReference(*file, *reference, IndexKeys(*reference), &differing);
        EXPECT_EQ(indexed.Rows, plain.Rows);
        EXPECT_EQ(indexed.Missing, plain.Missing);
        EXPECT_EQ(indexed.Translated, plain.Translated);
        EXPECT_EQ(indexed.Untranslated, plain.Untranslated);
        EXPECT_EQ(indexed.OnlyHere, plain.OnlyHere);
        // Exactly the paired entries whose texts differ, in entry order.
        std::vector<std::tuple<int32_t, std::string, std::string>> expected, taken;
        // Rebuilds the expected pairs from the plain comparison. In the "out of order" case these
        // are entry 1, "%d" against "%s", and entry 4, "b#" against "b"; A and D read the same on
        // both sides and drop out.
        for (const TTranslationRow& row : plain.Rows) {
            if (row.ReferenceEntry == 0) continue;
            const std::string text(file->Data[row.Entry].Text.str());
            const std::string referenceText(reference->Data[row.ReferenceEntry].Text.str());
            if (text != referenceText) expected.emplace_back(row.Entry, text, referenceText);
        }
        for (const TTextPair& pair : differing.Pairs) {
            taken.emplace_back(pair.Entry, std::string(pair.Text), std::string(pair.ReferenceText));
        }
        EXPECT_EQ(taken, expected);
        const std::vector<TFinding> whole = FindReferenceProblems(*file, *reference, plain);
        // This overload works from the collected pairs without either table and must find the
        // same. Leaving out equal texts loses nothing, since they cannot disagree.
        EXPECT_EQ(FindReferenceProblems(differing), whole);
        // Guards the cases themselves: if one with file keys had no problem, the comparison above
        // would hold between two empty lists and prove little.
        EXPECT_EQ(whole.empty(), c.fileKeys.empty());
    }
}

TEST(TranslationTest, TheDifferingTextsKeepTheirBuffersWhenTheTablesGo) {
    for (const PairingCase& c : PairingCases()) {
        SCOPED_TRACE(c.name);
        // Declared outside the block, so that both outlive the tables.
        TPairedTexts differing;
        std::vector<TFinding> found;
        {
            const auto file = Table(c.fileKeys, c.fileTexts);
            const auto reference = Table(c.referenceKeys, c.referenceTexts);
            const TTranslation translation =
                CompareWithReference(*file, *reference, IndexKeys(*reference), &differing);
            found = FindReferenceProblems(*file, *reference, translation);
            // Every buffer a differing text lies in is kept.
            for (const TTextPair& pair : differing.Pairs) {
                // Rows has one element per file entry and starts at 0, so entry n is found at n -
                // 1.
                const TTranslationRow& row = translation.Rows[pair.Entry - 1];
                for (const TText* text :
                     {&file->Data[pair.Entry].Text, &reference->Data[row.ReferenceEntry].Text}) {
                    // Looks for the text's owner among those kept. Both sides need one, because a
                    // pair refers to the file's text and to the reference's.
                    const auto kept =
                        std::find(differing.Owners.begin(), differing.Owners.end(), text->Owner());
                    EXPECT_NE(kept, differing.Owners.end()) << text->str();
                }
            }
        }
        // Both tables are gone by now, so the pairs can be read only because Owners still holds
        // their buffers.
        EXPECT_EQ(FindReferenceProblems(differing), found);
    }
}

}  // namespace
}  // namespace skrivolt
