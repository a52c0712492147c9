// Key names: where a key belongs in the game's order, and which names a key
// field can hold.

#include <gtest/gtest.h>

#include <memory>

#include "gxt/keynames.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt {
namespace {

// Gives every key the same text "t", since only the keys matter here. Entries count from 1 in the
// order given, sorted or not; the text order is dropped.
std::unique_ptr<TGXTFile> Table(const std::vector<std::string>& keys) {
    auto table = std::make_unique<TGXTFile>();
    TTextOrder order;
    test::FillTable(*table, order, keys, std::vector<std::string>(keys.size(), "t"));
    return table;
}

struct PlaceCase {
    const char* name;
    std::vector<std::string> keys;
    std::string key;
    // Number of the entry to treat as absent, 0 for none.
    int32_t leftOut;
    int32_t expected;
};

class GamePlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// The result is the 1-based place at which the key would be inserted, so a key after all others
// gives Count + 1.
TEST_P(GamePlaceTest, WhereTheSearchExpectsTheKey) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(GamePlace(*Table(c.keys), c.key, c.leftOut), c.expected);
}

// With an entry left out, places are counted without it: B, E, D, F without entry 2 is B, D, F,
// where E goes to 3, not 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, GamePlaceTest,
    ::testing::Values(PlaceCase{"EmptyTable", {}, "A", 0, 1},
                      PlaceCase{"First", {"B", "D", "F"}, "A", 0, 1},
                      PlaceCase{"Between", {"B", "D", "F"}, "C", 0, 2},
                      PlaceCase{"Last", {"B", "D", "F"}, "G", 0, 4},
                      PlaceCase{"UmlautAfterAscii", {"B", "D", "F"}, "\xC4", 0, 4},
                      // Entry 2 renamed to "E" belongs between D and F once it has left its place.
                      PlaceCase{"RenamedLeftOut", {"B", "E", "D", "F"}, "E", 2, 3},
                      PlaceCase{"RenamedToFront", {"B", "D", "A", "F"}, "A", 3, 1},
                      PlaceCase{"RenamedToEnd", {"Z", "B", "D"}, "Z", 1, 3}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(GamePlaceTest, AKeyOfAnotherTableFindsItsPlaceByItsNumber) {
    struct Case {
        std::vector<std::string> keys;
        std::string key;
        int32_t expected;
    };
    // In the unsorted case the search by halves compares C with B in the middle, goes right, meets
    // F and ends at 3; a scan from the front would stop at D and give 1.
    const std::vector<Case> cases = {
        {{}, "A", 1},
        {{"B", "D", "F"}, "A", 1},
        {{"B", "D", "F"}, "C", 2},
        // An equal key goes before the one the table has.
        {{"B", "D", "F"}, "D", 2},
        {{"B", "D", "F"}, "G", 4},
        // Bytes compare unsigned: an umlaut after every ASCII letter.
        {{"B", "D", "F"}, "\xC4", 4},
        {{"\xC4", "\xE4"}, "\xD6", 2},
        // A shorter key before the longer ones it starts.
        {{"AB", "ABC", "B"}, "A", 1},
        {{"AB", "ABC", "B"}, "ABCD", 3},
        {{"ABCDEFGA", "ABCDEFGH"}, "ABCDEFGB", 2},
        // Out of order: where the search ends, as for the name.
        {{"D", "B", "F"}, "C", 3},
    };
    for (const Case& c : cases) {
        const auto table = Table(c.keys);
        EXPECT_EQ(GamePlace(*table, TKeyName(c.key)), c.expected) << c.key;
        // The two forms, by number and by name, must agree also where the table is out of order.
        EXPECT_EQ(GamePlace(*table, TKeyName(c.key)), GamePlace(*table, c.key)) << c.key;
    }
}

TEST(GameOrderTest, SortsByBytesAndKeepsEqualKeysInOrder) {
    // The result lists entry numbers in sorted order: both A entries, 2 before 5, then B, C, and
    // last 0xE4, because bytes compare unsigned.
    EXPECT_EQ(EntriesInGameOrder(*Table({"C", "A", "\xE4", "B", "A"})),
              (std::vector<int32_t>{2, 5, 4, 1, 3}));
    EXPECT_TRUE(EntriesInGameOrder(*Table({})).empty());
}

// The last three fields belong to one problem each: length to TooLong, character to BadCharacter,
// otherEntry to Duplicate. They stay 0 in the other cases.
struct NameCase {
    const char* name;
    std::u32string typed;
    // Entry that is being renamed, 0 for a new key.
    int32_t renamed;
    TKeyNameProblem problem;
    std::string key;
    // True for a name of eight characters, which leaves no room for a zero byte in the eight-byte
    // key field.
    bool fillsField;
    std::size_t length = 0;
    char32_t character = 0;
    int32_t otherEntry = 0;
};

class KeyNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyNameTest, Verdict) {
    const NameCase& c = GetParam();
    // The table holds FIRST as entry 1 and SECOND as entry 2; the duplicate cases refer to these
    // numbers.
    const TKeyNameCheck check = CheckKeyName(c.typed, *Table({"FIRST", "SECOND"}), c.renamed);
    EXPECT_EQ(check.Problem, c.problem);
    EXPECT_EQ(check.Key, c.key);
    EXPECT_EQ(check.FillsField, c.fillsField);
    EXPECT_EQ(check.Length, c.length);
    EXPECT_EQ(check.Character, c.character);
    EXPECT_EQ(check.OtherEntry, c.otherEntry);
}

// An entry may keep its own name but not take another's. A refused name gives an empty key, and an
// accepted one comes back in Windows-1252 bytes, ü as 0xFC. The name with a zero in the middle
// needs its length of 3, since a plain literal would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyNameTest,
    ::testing::Values(
        NameCase{"Plain", U"THIRD", 0, TKeyNameProblem::None, "THIRD", false},
        NameCase{"German", U"Gr\u00FC\u00DFe", 0, TKeyNameProblem::None,
                 "Gr\xFC\xDF"
                 "e",
                 false},
        NameCase{"EightCharacters", U"ABCDEFGH", 0, TKeyNameProblem::None, "ABCDEFGH", true},
        NameCase{"SameNameAsItsOwn", U"FIRST", 1, TKeyNameProblem::None, "FIRST", false},
        NameCase{"Empty", U"", 0, TKeyNameProblem::Empty, "", false},
        NameCase{"NineCharacters", U"ABCDEFGHI", 0, TKeyNameProblem::TooLong, "", false, 9},
        NameCase{"Twelve", U"ABCDEFGHIJKL", 2, TKeyNameProblem::TooLong, "", false, 12},
        NameCase{"Greek", U"AB\u03A9", 0, TKeyNameProblem::BadCharacter, "", false, 0, U'\u03A9'},
        NameCase{"Zero", std::u32string(U"A\0B", 3), 0, TKeyNameProblem::BadCharacter, "", false, 0,
                 U'\0'},
        NameCase{"Duplicate", U"SECOND", 0, TKeyNameProblem::Duplicate, "", false, 0, 0, 2},
        NameCase{"DuplicateOfAnother", U"SECOND", 1, TKeyNameProblem::Duplicate, "", false, 0, 0,
                 2},
        // Case matters to the game: "first" is another key.
        NameCase{"OtherCase", U"first", 0, TKeyNameProblem::None, "first", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CheckAskedKey, FindsKeysTheGameNeverAsksFor) {
    struct Case {
        std::string key;
        TUnaskedKey reason;
        uint8_t byte;
        std::string meant;
    };
    // Blanks inside a key do no harm, only those at its edges, and 0xA0, the non-breaking space,
    // counts as one. Byte is set for control bytes alone.
    const Case cases[] = {
        {"1001", TUnaskedKey::None, 0, "1001"},
        {"a b", TUnaskedKey::None, 0, "a b"},
        {"Gr\xFC\xDF"
         "e",
         TUnaskedKey::None, 0,
         "Gr\xFC\xDF"
         "e"},
        {"", TUnaskedKey::None, 0, ""},
        {"1001 ", TUnaskedKey::BlankEdge, 0, "1001"},
        {" 1002", TUnaskedKey::BlankEdge, 0, "1002"},
        {"\xA0"
         "pause",
         TUnaskedKey::BlankEdge, 0, "pause"},
        {" ", TUnaskedKey::BlankEdge, 0, ""},
        {"a\x01", TUnaskedKey::ControlByte, 0x01, "a\x01"},
        {"a\tb", TUnaskedKey::ControlByte, 0x09, "a\tb"},
        {"\x7F", TUnaskedKey::ControlByte, 0x7F, "\x7F"},
        // A control byte is named before a blank edge.
        {"\t1001 ", TUnaskedKey::ControlByte, 0x09, "\t1001"},
    };
    for (const Case& c : cases) {
        const TUnaskedKeyCheck check = CheckAskedKey(c.key);
        EXPECT_EQ(check.Reason, c.reason) << c.key;
        EXPECT_EQ(check.Byte, c.byte) << c.key;
        // Removes blanks but not control bytes: the tab before "1001 " stays while the space after
        // it goes. A key of one blank becomes empty.
        EXPECT_EQ(WithoutBlankEdges(c.key), c.meant) << c.key;
    }
}

TEST(KeyToUtf8, KeysAreWindows1252InEveryFile) {
    // 0x80 is the euro sign here, though the game's text table has a letter of its own at that
    // code.
    EXPECT_EQ(KeyToUtf8("A\x80\xE4"), "A\u20AC\u00E4");
    // Bytes Windows-1252 leaves unassigned keep a character of their own.
    EXPECT_EQ(KeyToUtf8("\x81"), "\u0081");
}

}  // namespace
}  // namespace skrivolt
