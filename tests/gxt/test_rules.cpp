/*
 * Checks key order, the game's binary search and the findings reported for a table, its path and
 * the reader's details. A Table is filled straight from lists of keys and texts, or read back from
 * bytes or a file where a check needs TReadDetails. FindProblems then runs over it, and except
 * where duplicates are filtered out its result is compared as a whole list, so a surplus finding
 * fails a case just as a missing one does. Entries count from 1; a finding with entry 0 is about
 * the file as a whole. The last tests tie a finding's kind and detail to its message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gxt/reader.h"
#include "gxt/rules.h"
#include "gxt/writer.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt {
namespace {

// Both parts live on the heap, so returning a Table from Filled moves two pointers and leaves the
// entries where they are. A default Table already holds both objects and can be handed to the
// reader at once.
struct Table {
    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();
    std::unique_ptr<TTextOrder> order = std::make_unique<TTextOrder>();
};

Table Filled(const std::vector<std::string>& keys, const std::vector<std::string>& texts,
             uint8_t language = 'E') {
    Table t;
    test::FillTable(*t.table, *t.order, keys, texts);
    // The letter is set after FillTable, so it holds whatever FillTable leaves in Language. The
    // default 'E' is what e.gxt asks for, which keeps the language rules silent in tests of
    // something else.
    t.table->Language = language;
    return t;
}

// Key codes order keys as their bytes do, for keys of up to eight bytes.
TEST(KeyCodeOf, OrdersAsTheKeysBytes) {
    // The list has the empty key, keys that are prefixes of others, full keys that differ only in
    // the eighth byte, and bytes on both sides of 0x80. Each pair is met in both directions, and
    // each key meets itself, where neither may come first.
    const std::vector<std::string> keys = {"",     "A",     "AB",   "ABCDEFGH", "ABCDEFGI",
                                           "B",    "Z",     "\x80", "\xff",     "\xff\xff",
                                           "1001", "1001a", "1002", "k\x01",    "k\xfe"};
    for (const std::string& a : keys) {
        for (const std::string& b : keys) {
            EXPECT_EQ(KeyCodeOf(a) < KeyCodeOf(b), KeyBefore(a, b)) << a << " / " << b;
            EXPECT_EQ(KeyCodeOf(a) == KeyCodeOf(b), a == b) << a << " / " << b;
        }
        // A key name keeps the same code with it.
        EXPECT_EQ(KeyCodeOf(TKeyName(a)), KeyCodeOf(a)) << a;
    }
    // The first byte is the most significant.
    EXPECT_EQ(KeyCodeOf("AB").Bytes, 0x4142000000000000u);
    // Eight characters fill all 64 bits. A shorter key such as "AB" leaves zeros in the low bytes,
    // which puts it before "ABCDEFGH".
    EXPECT_EQ(KeyCodeOf("ABCDEFGH").Bytes, 0x4142434445464748u);
}

TEST(KeyBefore, ComparesKeysAsUnsignedBytes) {
    // As a signed char 0x80 is -128 and would come before 'Z' (90); as an unsigned byte it is 128
    // and comes after.
    EXPECT_TRUE(KeyBefore("Z", "\x80"));
    EXPECT_FALSE(KeyBefore("\x80", "Z"));
    EXPECT_TRUE(KeyBefore("A", "AB"));
    EXPECT_FALSE(KeyBefore("A", "A"));
    EXPECT_TRUE(KeyBefore("", "\x01"));
}

TEST(GameLookup, EndsWhereABinarySearchEnds) {
    // "D" stands after "M" on purpose. "X" is greater than entry 3, so the search goes on in
    // entries 4 to 6 and finds it at 5; "D" is looked for among entries 1 and 2 and ends at 0, the
    // answer for a key not found.
    Table t = Filled({"A", "C", "M", "D", "X", "\xE4"}, {"", "", "", "", "", ""});
    // The first probe is entry 3; a signed compare would send "\xE4" left.
    const std::pair<std::string, int32_t> cases[] = {
        {"A", 1}, {"C", 2},    {"M", 3},
        {"X", 5}, {"\xE4", 6}, {"D", 0},  // "D" < "M" sends the search left, away from entry 4
        {"B", 0}, {"", 0},
    };
    for (const auto& [key, entry] : cases) {
        EXPECT_EQ(GameLookup(*t.table, key), entry) << key;
    }
    auto empty = std::make_unique<TGXTFile>();
    EXPECT_EQ(GameLookup(*empty, "A"), 0);
}

TEST(FindProblems, NamesTheEntryTheFindingRefersTo) {
    // "B" at 3 is less than the "C" before it. The second "C" at 4 follows "B" correctly, so it is
    // no order problem, but it repeats entry 2 although the two are not neighbours.
    Table t = Filled({"A", "C", "B", "C"}, {"", "", "", ""});
    const std::vector<TFinding> expected = {
        {3, TFindingKind::OutOfOrder},
        {4, TFindingKind::DuplicateKey, 2},
    };
    EXPECT_EQ(FindProblems(*t.table), expected);
}

TEST(FindProblems, NamesTheFirstEntryOfEachDuplicatedKey) {
    Table t = Filled({"A", "B", "A", "B", "A"}, {"", "", "", "", ""});
    std::vector<std::pair<int32_t, int32_t>> duplicates;
    // These keys are out of order as well, so the loop keeps just the duplicates. Entry 5 must
    // name entry 1, not the nearer copy at 3.
    for (const TFinding& finding : FindProblems(*t.table)) {
        if (finding.Kind == TFindingKind::DuplicateKey) {
            duplicates.emplace_back(finding.Entry, finding.OtherEntry);
        }
    }
    EXPECT_EQ(duplicates, (std::vector<std::pair<int32_t, int32_t>>{{3, 1}, {4, 2}, {5, 1}}));
}

// Each rule on a table alone, as the editor checks what it would save.
TEST(FindProblems, GivesEachFindingItsDetail) {
    struct Case {
        const char* rule;
        std::string key;
        std::string text;
        std::vector<TFinding> findings;
    };
    // In a finding the third value is the other entry and the fourth the detail. A key without its
    // blanks is packed with its first byte lowest: "1002" is 0x31, 0x30, 0x30, 0x32 and gives
    // 0x32303031, while blanks alone give 0. Of several bad bytes the first is named, so
    // "A\x7F\x01" gives 0x7F. A text may have 639 units: "p!" counts as one, so with 638 more it
    // passes, and with 639 more it is reported as 640.
    const Case cases[] = {
        {"clean", "A", "l!Hallo #du#", {}},
        {"8 characters", "ABCDEFGH", "", {{1, TFindingKind::FullLengthKey}}},
        {"first byte outside printable ASCII",
         "A\x7F\x01",
         "",
         {{1, TFindingKind::UnprintableKey, 0, 0x7F}}},
        // The game asks for "1001", never for "1001 ": the finding names the key meant.
        {"blank at the end", "1001 ", "", {{1, TFindingKind::BlankEdgedKey, 0, 0x31303031}}},
        {"blank at the start", " 1002", "", {{1, TFindingKind::BlankEdgedKey, 0, 0x32303031}}},
        {"no-break space at the end",
         "ab\xA0",
         "",
         {{1, TFindingKind::BlankEdgedKey, 0, 0x6261}, {1, TFindingKind::UnprintableKey, 0, 0xA0}}},
        {"blanks only", "  ", "", {{1, TFindingKind::BlankEdgedKey, 0, 0}}},
        {"blank inside", "a b", "", {}},
        {"control byte", "a\tb", "", {{1, TFindingKind::UnprintableKey, 0, 0x09}}},
        {"odd #", "A", "#", {{1, TFindingKind::OddHashes}}},
        // The byte as the file stores it: "ä" is 0x9A there.
        {"portrait byte", "A", "\x9A!", {{1, TFindingKind::UnknownPortrait, 0, 0x9A}}},
        {"every letter of the game", "A", "\x80\x9E\xAE\xAF\xB0 ok", {}},
        {"first byte without a letter",
         "A",
         "We\xB4re \xFF",
         {{1, TFindingKind::NoLetter, 0, 0xB4}}},
        {"! first", "A", "!!", {{1, TFindingKind::UnknownPortrait, 0, '!'}}},
        {"! third", "A", "ab!", {}},
        {"length in units", "A", std::string(700, 'x'), {{1, TFindingKind::TooLong, 0, 700}}},
        {"a face and its ! are one unit", "A", "p!" + std::string(638, 'x'), {}},
        {"a face and its ! are one unit, one more",
         "A",
         "p!" + std::string(639, 'x'),
         {{1, TFindingKind::TooLong, 0, 640}}},
    };
    for (const Case& c : cases) {
        // A single entry has no neighbour, so order and duplicate findings cannot mix in, and
        // without a path no file name asks for a language.
        Table t = Filled({c.key}, {c.text});
        EXPECT_EQ(FindProblems(*t.table), c.findings) << c.rule;
    }
}

TEST(FindProblems, TakesTheLanguageThatTheFileNameAsksFor) {
    const std::pair<std::string, uint8_t> wanted[] = {
        {"e.gxt", 'E'}, {"data/f.gxt", 'F'}, {"C:\\Spiel\\data\\g.gxt", 'G'}, {"I.GXT", 'I'},
        {"s.Gxt", 'S'}, {"j.gxt", 'J'},      {"/tmp/x/r.gxt", 'R'},
    };
    for (const auto& [path, letter] : wanted) {
        // 'X' fits none of the paths, yet just the mismatch is expected: no UnknownLanguage comes
        // on top. The details are the letter found, then the one wanted.
        Table t = Filled({"A"}, {""}, 'X');
        const std::vector<TFinding> expected = {
            {0, TFindingKind::LanguageNotFileName, 0, 'X', letter}};
        EXPECT_EQ(FindProblems(*t.table, path), expected) << path;
        t.table->Language = letter;
        EXPECT_EQ(FindProblems(*t.table, path), std::vector<TFinding>{}) << path;
    }
    // Other names ask for nothing; the letter must still be one of the game's.
    for (const std::string path : {"", "x.gxt", "ee.gxt", "e.gxt.bak", "e.txt", "e.gxt/"}) {
        // A small 'e' does not count as 'E'. If one of these names did ask for a letter, the
        // finding would be LanguageNotFileName instead.
        Table t = Filled({"A"}, {""}, 'e');
        const std::vector<TFinding> expected = {{0, TFindingKind::UnknownLanguage, 0, 'e'}};
        EXPECT_EQ(FindProblems(*t.table, path), expected) << path;
    }
}

// A file whose every byte the reader skips is wrong, read back for its details.
TEST(FindProblems, LooksAtTheBytesOnlyWithTheReadersDetails) {
    // The four text bytes are two units: 'A' with 0x21 as its high byte, then 'b'. No zero unit
    // follows, so the last text is open.
    test::Bytes bytes = test::BuildGxt('E', {{0, test::KeyField("A")}}, {'A', 0x21, 'b', 0});
    // These 14 bytes replace the signature, language, version, key tag and key block size. The
    // language, the key tag and the 12 bytes for one entry are still right, so they add no
    // finding.
    const test::Bytes wrong = {'g', 'b', 'l', 'E', 0xFF, 0xFF, 'T', 'K', 'E', 'Y', 12, 0, 0, 0};
    std::copy(wrong.begin(), wrong.end(), bytes.begin());
    // The one key entry takes bytes 14 to 25, so the text tag starts at 26 and the size field at
    // 30.
    bytes[26] = 'D';   // "DDAT"
    bytes[30] = 0x80;  // text size field 128
    const std::string path = "e.gxt";
    Table t;
    TReadDetails details;
    ASSERT_TRUE(ReadGXTBytes(bytes, *t.table, *t.order, &details));

    // Tags are packed with their first byte lowest. The size finding carries the field's 128 and
    // then the 4 text bytes really there. Findings about the file come before the one about an
    // entry.
    const std::vector<TFinding> expected = {
        {0, TFindingKind::WrongSignature, 0, 'g' | 'b' << 8 | 'l' << 16},
        {0, TFindingKind::WrongVersion, 0, 0xFFFF},
        {0, TFindingKind::WrongTextTag, 0, 'D' | 'D' << 8 | 'A' << 16 | 'T' << 24},
        {0, TFindingKind::TextSizeMismatch, 0, 128, 4},
        {0, TFindingKind::LastTextOpen},
        {1, TFindingKind::UnknownPortrait, 0, 'A'},
    };
    EXPECT_EQ(FindProblems(*t.table, path, &details), expected);
    // The table alone is what a save would write: all of that mended.
    EXPECT_EQ(FindProblems(*t.table, path),
              (std::vector<TFinding>{{1, TFindingKind::UnknownPortrait, 0, 'A'}}));
}

TEST(FindProblems, TakesTheFirstUnitAsTheFileHeldIt) {
    // "A" and "!" in units of their own: no face for the game, but a save would make one.
    const test::Bytes bytes =
        test::BuildGxt('E', {{0, test::KeyField("A")}}, {'A', 0, 0x21, 0, 0, 0});
    const std::string path = "e.gxt";
    Table t;
    TReadDetails details;
    ASSERT_TRUE(ReadGXTBytes(bytes, *t.table, *t.order, &details));
    // Once joined in the table, the two units look just like a face with its mark, so the
    // different results below come from the details.
    ASSERT_EQ(t.table->Data[1].Text, "A!");
    EXPECT_EQ(FindProblems(*t.table, path, &details), std::vector<TFinding>{});
    EXPECT_EQ(FindProblems(*t.table, path),
              (std::vector<TFinding>{{1, TFindingKind::UnknownPortrait, 0, 'A'}}));
}

TEST(FindProblems, AGameLikeTableHasNone) {
    Table t;
    test::FillGameLikeTable(*t.table, *t.order, 2596);
    EXPECT_EQ(FindProblems(*t.table, "e.gxt"), std::vector<TFinding>{});

    test::TempDir dir;
    const std::string path = dir.File("e.gxt");
    ASSERT_TRUE(WriteGXTFile(path, *t.table, *t.order));
    Table read;
    TReadDetails details;
    ASSERT_TRUE(ReadGXTFile(path, *read.table, *read.order, &details));
    // With the details, the header and sizes that the writer produced are checked too, not just
    // the entries.
    EXPECT_EQ(FindProblems(*read.table, path, &details), std::vector<TFinding>{});
}

TEST(FindProblems, HoldsOnlyTheTextsTheGameDrawsToItsLetters) {
    struct Case {
        const char* path;
        uint8_t language;
        std::string key;
        bool warned;
    };
    // The text is the same in each case, and its 0xE1 lies above 0xB0, the last byte with a
    // letter. So path, language and key alone decide whether it is reported.
    const Case cases[] = {
        {"s.gxt", 'S', "intro", true},
        {"s.gxt", 'S', "netui1", false},  // the lobby's texts are drawn by Windows
        {"mod.gxt", 'E', "intro", true},
        {"bob_s.gxt", 'S', "intro", false},  // the Manager's files too
        {"r.gxt", 'R', "intro", false},      // not established for r and j
    };
    for (const Case& c : cases) {
        Table t = Filled({c.key}, {"r\xE1pida"}, c.language);
        const std::vector<TFinding> expected =
            c.warned ? std::vector<TFinding>{{1, TFindingKind::NoLetter, 0, 0xE1}}
                     : std::vector<TFinding>{};
        EXPECT_EQ(FindProblems(*t.table, c.path), expected) << c.path << " " << c.key;
    }
    EXPECT_EQ(DescribeFinding({1, TFindingKind::NoLetter, 0, 0xB4}),
              "Warnung: für das Byte 0xB4 im Text haben die Schriften des Spiels keinen "
              "Buchstaben; das Spiel zeichnet hier ein Zeichen einer anderen Schrift oder Unsinn");
}

// The detail is unpacked low byte first, so 0x31303031 reads "1001". With a detail of 0 there is
// no name to suggest, and the message drops its example.
TEST(DescribeFinding, NamesTheKeyABlankEdgedKeyWasMeantToBe) {
    EXPECT_EQ(DescribeFinding({1, TFindingKind::BlankEdgedKey, 0, 0x31303031}),
              "Fehler: Leerzeichen am Anfang oder Ende des Schlüssels; das Spiel fragt nur nach "
              "Namen ohne (etwa „1001“) und findet diesen nie");
    EXPECT_EQ(DescribeFinding({1, TFindingKind::BlankEdgedKey, 0, 0}),
              "Fehler: Leerzeichen am Anfang oder Ende des Schlüssels; das Spiel fragt nur nach "
              "Namen ohne und findet diesen nie");
}

// Texts are searched several bytes at a time: each place of a word and of the
// rest after the last whole word, and the bytes on either side of the bound.
TEST(FindProblems, FindsTheFirstByteWithoutALetterWhereverItStands) {
    // With words of eight bytes these lengths are less than one word, exactly one, one and a byte,
    // exactly two, and two with five left over.
    for (int length : {1, 7, 8, 9, 16, 21}) {
        for (int place = 0; place < length; ++place) {
            for (int value : {0x7F, 0x80, 0xAF, 0xB0, 0xB1, 0xC0, 0xFF}) {
                std::string text(static_cast<std::size_t>(length), 'a');
                text[static_cast<std::size_t>(place)] = static_cast<char>(value);
                // The next byte gets 0xB0, the highest value that still has a letter. A bound that
                // is off by one would report it where no finding is expected.
                if (place + 1 < length) text[static_cast<std::size_t>(place + 1)] = '\xB0';
                Table t = Filled({"A"}, {text});
                // The detail is the byte as 0 to 255: 0xFF must come back as 255, not as the -1 a
                // signed char holds.
                const std::vector<TFinding> expected =
                    value >= 0xB1 ? std::vector<TFinding>{{1, TFindingKind::NoLetter, 0, value}}
                                  : std::vector<TFinding>{};
                // The loops build 434 tables (62 places times 7 values), so the first mismatch
                // ends the test instead of flooding the output.
                ASSERT_EQ(FindProblems(*t.table, "e.gxt"), expected)
                    << length << " bytes, " << value << " at " << place;
            }
        }
    }
}

TEST(IsError, ErrorsStopTheGameWarningsDoNot) {
    const TFindingKind errors[] = {
        TFindingKind::WrongSignature,
        TFindingKind::WrongVersion,
        TFindingKind::LanguageNotFileName,
        TFindingKind::UnknownLanguage,
        TFindingKind::WrongKeyTag,
        TFindingKind::WrongTextTag,
        TFindingKind::TextSizeMismatch,
        TFindingKind::LastTextOpen,
        TFindingKind::OutOfOrder,
        TFindingKind::DuplicateKey,
        TFindingKind::EmptyKey,
        TFindingKind::BlankEdgedKey,
    };
    const TFindingKind warnings[] = {
        TFindingKind::FullLengthKey,   TFindingKind::UnprintableKey, TFindingKind::OddHashes,
        TFindingKind::UnknownPortrait, TFindingKind::NoLetter,       TFindingKind::TooLong,
    };
    for (TFindingKind kind : errors) {
        EXPECT_TRUE(IsError(kind)) << static_cast<int>(kind);
        // The kind alone must be enough for a message, as the details keep their defaults here,
        // and its prefix has to agree with IsError.
        EXPECT_TRUE(DescribeFinding({1, kind}).starts_with("Fehler: "));
    }
    for (TFindingKind kind : warnings) {
        EXPECT_FALSE(IsError(kind)) << static_cast<int>(kind);
        EXPECT_TRUE(DescribeFinding({1, kind}).starts_with("Warnung: "));
    }
}

}  // namespace
}  // namespace skrivolt
