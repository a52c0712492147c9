/*
 * Checks how stored bytes become characters and go back under the three tables Game, Windows1252
 * and Legacy. The expected characters are built here by separate functions, and each table is
 * walked both ways: 256 bytes to characters, and the whole Unicode range back to bytes. Further
 * tests cover whole texts in UTF-8, the choice of a table from file name, language and keys, the
 * German messages for characters that do not fit, and near replacements for them. LetterFiles
 * joins the steps: read a file, choose its table, show each text, store it back, write, and
 * compare the bytes.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gxt/charset.h"
#include "gxt/nearest.h"
#include "gxt/reader.h"
#include "gxt/writer.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/letterfiles.h"

namespace skrivolt {
namespace {

// Base of the private-use characters for bytes without a letter: the byte is added to it, so 0xB4
// shows as U+E0B4 and can still be turned back into 0xB4.
constexpr char32_t kStandIn = 0xE000;

// The game's capitals from 0x80 on, by their Latin-1 code points; each small
// letter lies 0x17 codes after its capital in the game and 0x20 after it in
// Unicode. ß (0x96) has no small letter.
constexpr char32_t kCapitals[] = {0xC0, 0xC1, 0xC2, 0xC4, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC,
                                  0xCD, 0xCE, 0xCF, 0xD2, 0xD3, 0xD4, 0xD6, 0xD9, 0xDA, 0xDB, 0xDC};

// Builds the game's letters from the capitals alone. É is the eighth capital, so it gets 0x87, and
// é gets 0x87 + 0x17 = 0x9E. The 22 capitals fill 0x80 to 0x95 and their small letters 0x97 to
// 0xAC, so the order of kCapitals decides every code.
std::map<int, char32_t> ExpectedGameLetters() {
    std::map<int, char32_t> letters;
    int code = 0x80;
    for (char32_t capital : kCapitals) {
        letters[code] = capital;
        letters[code + 0x17] = capital + 0x20;
        ++code;
        // True once, after Ü took 0x95; ß then fills the gap between the capitals and the small
        // letters, which start at 0x97.
        if (code == 0x96) letters[code++] = U'ß';
    }
    letters[0xAD] = U'Ñ';
    letters[0xAE] = U'ñ';
    letters[0xAF] = U'¿';
    letters[0xB0] = U'¡';
    return letters;
}

// The Windows-1252 characters of 0x80..0x9F; the five it leaves out stay C1 controls.
constexpr char32_t kWindowsHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80..0x9F a Windows-1252 byte equals its code point, so only those 32 need the array;
// 0x80 is index 0, the euro sign.
char32_t ExpectedWindows(int byte) {
    return byte >= 0x80 && byte < 0xA0 ? kWindowsHigh[byte - 0x80] : static_cast<char32_t>(byte);
}

char32_t ExpectedGame(int byte) {
    if (byte < 0x80) return static_cast<char32_t>(byte);
    const auto letters = ExpectedGameLetters();
    auto found = letters.find(byte);
    return found != letters.end() ? found->second : kStandIn + static_cast<char32_t>(byte);
}

// Stored code -> letter of the seven German letters.
const std::map<int, char32_t> kGerman = {{0x83, U'Ä'}, {0x91, U'Ö'}, {0x95, U'Ü'}, {0x96, U'ß'},
                                         {0x9A, U'ä'}, {0xA8, U'ö'}, {0xAC, U'ü'}};

// Windows-1252 with the seven German letters moved to the game's codes. The order of the checks
// matters: 0x83 must give Ä before the Windows table could give ƒ.
char32_t ExpectedLegacy(int byte) {
    if (auto german = kGerman.find(byte); german != kGerman.end()) return german->second;
    for (auto [code, letter] : kGerman) {
        if (static_cast<int>(letter) == byte) return kStandIn + static_cast<char32_t>(byte);
    }
    return ExpectedWindows(byte);
}

// One table with the function that gives the character expected for a byte from 0 to 255.
struct TableCase {
    const char* name;
    TCharTable table;
    char32_t (*expected)(int byte);
};

class EveryCode : public ::testing::TestWithParam<TableCase> {};

// Both ways of asking for a byte's character, the single call and the array, must agree with the
// expected one, and that character must lead back to the same byte.
TEST_P(EveryCode, EachByteShowsAsItsCharacterAndComesBack) {
    const TableCase& c = GetParam();
    for (int byte = 0; byte < 256; ++byte) {
        const auto stored = static_cast<uint8_t>(byte);
        const char32_t expected = c.expected(byte);
        ASSERT_EQ(StoredToChar(stored, c.table), expected) << std::hex << "byte " << byte;
        ASSERT_EQ(StoredChars(c.table)[stored], expected) << std::hex << "byte " << byte;
        // The window keeps one UTF-16 unit per byte.
        EXPECT_LT(expected, char32_t{0x10000}) << std::hex << "byte " << byte;
        ASSERT_EQ(CharToStored(expected, c.table), std::optional<uint8_t>(stored))
            << std::hex << "byte " << byte;
        EXPECT_EQ(HasLetter(stored, c.table), expected != kStandIn + static_cast<char32_t>(byte))
            << std::hex << "byte " << byte;
    }
}

// Walks every code point up to U+10FFFF, because the test by bytes cannot notice an extra
// character that is taken by mistake.
TEST_P(EveryCode, NoOtherCharacterIsTaken) {
    const TableCase& c = GetParam();
    int taken = 0;
    for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
        const std::optional<uint8_t> byte = CharToStored(ch, c.table);
        if (!byte) continue;
        ++taken;
        // Leading back to the same character means that no two characters share a byte. Together
        // with the count of 256 below, each byte has exactly one character.
        ASSERT_EQ(StoredToChar(*byte, c.table), ch) << std::hex << "U+" << uint32_t(ch);
    }
    EXPECT_EQ(taken, 256);
}

// The lambda turns the case name into part of the test name, where GoogleTest accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, EveryCode,
                         ::testing::Values(TableCase{"Game", TCharTable::Game, ExpectedGame},
                                           TableCase{"Windows1252", TCharTable::Windows1252,
                                                     ExpectedWindows},
                                           TableCase{"Legacy", TCharTable::Legacy, ExpectedLegacy}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CharTables, TheGameHasNoLetterFromB1On) {
    for (int byte = 0; byte < 256; ++byte) {
        // 0xB0, the inverted exclamation mark, is the last letter. ASCII counts as having letters
        // too, control codes included.
        EXPECT_EQ(HasLetter(static_cast<uint8_t>(byte), TCharTable::Game), byte <= 0xB0) << byte;
        // This holds even for the five bytes such as 0x81 that show as C1 controls.
        EXPECT_TRUE(HasLetter(static_cast<uint8_t>(byte), TCharTable::Windows1252)) << byte;
    }
}

// An empty optional means that the table has no byte for the character.
TEST(CharTables, TypedLettersTakeTheirTablesBytes) {
    struct Case {
        char32_t ch;
        std::optional<uint8_t> game, windows, legacy;
    };
    const Case cases[] = {
        {U'é', 0x9E, 0xE9, 0xE9},
        {U'ñ', 0xAE, 0xF1, 0xF1},
        {U'¿', 0xAF, 0xBF, 0xBF},
        {U'Ç', 0x85, 0xC7, 0xC7},
        {U'¡', 0xB0, 0xA1, 0xA1},
        {U'Ä', 0x83, 0xC4, 0x83},
        {U'ü', 0xAC, 0xFC, 0xAC},
        {U'œ', std::nullopt, 0x9C, 0x9C},
        {U'€', std::nullopt, 0x80, 0x80},
        {U'´', std::nullopt, 0xB4, 0xB4},
        {U'ƒ', std::nullopt, 0x83, std::nullopt},
        {U'中', std::nullopt, std::nullopt, std::nullopt},
        {0x0080, std::nullopt, std::nullopt, std::nullopt},
        // Stand-ins go back to their bytes, in the tables that show them.
        {0xE0B4, 0xB4, std::nullopt, std::nullopt},
        {0xE0C4, 0xC4, std::nullopt, 0xC4},
        {0xE041, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharToStored(c.ch, TCharTable::Game), c.game) << std::hex << uint32_t(c.ch);
        EXPECT_EQ(CharToStored(c.ch, TCharTable::Windows1252), c.windows)
            << std::hex << uint32_t(c.ch);
        EXPECT_EQ(CharToStored(c.ch, TCharTable::Legacy), c.legacy) << std::hex << uint32_t(c.ch);
    }
}

TEST(CharTables, ATextMovesToAnotherTableByItsCharacters) {
    // "ä" is 0x9A in the game's table and 0xE4 in Windows-1252.
    EXPECT_EQ(StoredForTable("\x9A", TCharTable::Game, TCharTable::Windows1252), "\xE4");
    // The way back must give the first byte again.
    EXPECT_EQ(StoredForTable("\xE4", TCharTable::Windows1252, TCharTable::Game), "\x9A");
    // The same table keeps every byte, also one without a letter.
    EXPECT_EQ(StoredForTable("a\xF0", TCharTable::Game, TCharTable::Game), "a\xF0");
    // The game cannot hold the euro sign.
    EXPECT_EQ(StoredForTable("\x80", TCharTable::Windows1252, TCharTable::Game), std::nullopt);
}

TEST(CharTables, WholeTextsGoThroughUtf8) {
    // The literal is split after \xA2 because a hex escape takes in all hex digits that follow,
    // and the f of "fico" would become part of it. Other literals here are split for the same
    // reason.
    EXPECT_EQ(StoredToUtf8("acci\xA6n, Magn\xA2"
                           "fico, m\x98s, Qu\x9E, \xB0Muy bien!",
                           TCharTable::Game),
              "acción, Magnífico, más, Qué, ¡Muy bien!");
    EXPECT_EQ(StoredToUtf8("r\xE1pida \xCDndice", TCharTable::Windows1252), "rápida Índice");
    EXPECT_EQ(StoredToUtf8("We\xB4re", TCharTable::Game), "We\uE0B4re");
    EXPECT_EQ(StoredToUtf8("\x83\xC4", TCharTable::Legacy), "Ä\uE0C4");
    EXPECT_EQ(Utf8ToStored("¿Qué? Ça, niño!", TCharTable::Game),
              std::optional<std::string>("\xAFQu\x9E? \x85"
                                         "a, ni\xAEo!"));
    EXPECT_EQ(Utf8ToStored("We\uE0B4re", TCharTable::Game), std::optional<std::string>("We\xB4re"));
    // Empty text is a success with an empty result, not the empty optional that marks a failure.
    EXPECT_EQ(Utf8ToStored("", TCharTable::Game), std::optional<std::string>(""));
    EXPECT_EQ(Utf8ToStored("Grüße €", TCharTable::Windows1252),
              std::optional<std::string>("Gr\xFC\xDF"
                                         "e \x80"));

    // Holds every byte value but zero, which ends a text in the file; the round trip must keep all
    // 255 under each table.
    std::string all;
    for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    for (TCharTable table : {TCharTable::Game, TCharTable::Windows1252, TCharTable::Legacy}) {
        EXPECT_EQ(Utf8ToStored(StoredToUtf8(all, table), table), all);
    }
}

// Runs of plain ASCII are converted several bytes at a time: a letter at each
// place within and around such a run converts as it does alone.
TEST(CharTables, LettersAnywhereInLongTextsConvertAsAlone) {
    for (TCharTable table : {TCharTable::Game, TCharTable::Windows1252, TCharTable::Legacy}) {
        for (int byte : {0x01, 0x41, 0x7F, 0x80, 0x9A, 0xA8, 0xB4, 0xC4, 0xFF}) {
            const std::string letter(1, static_cast<char>(byte));
            const std::string shown = StoredToUtf8(letter, table);
            // Twenty places put the letter at the start, inside and at the end, with plain runs of
            // 0 to 19 characters on either side.
            for (std::size_t at = 0; at < 20; ++at) {
                std::string stored(20, 'x');
                stored[at] = static_cast<char>(byte);
                std::string expected(20, 'x');
                expected.replace(at, 1, shown);
                EXPECT_EQ(StoredToUtf8(stored, table), expected) << byte << " at " << at;
                EXPECT_EQ(Utf8ToStored(expected, table), stored) << byte << " at " << at;
            }
        }
    }
    // A character no table holds is found after a long plain run.
    std::size_t bad = 0;
    EXPECT_FALSE(Utf8ToStored(std::string(17, 'a') + "\xE2\x82\xAC", TCharTable::Game, &bad));
    // The offset counts UTF-8 bytes up to the start of the character: the 17 letters before it.
    EXPECT_EQ(bad, 17u);
}

// Characters the table lacks and malformed UTF-8 fail alike. The offset names the first byte of
// the offending sequence, not the byte where decoding broke off: for "ok" with a lone 0xC3 it is
// 2, though the text ends at 3.
TEST(CharTables, ReportsWhereATextCannotBeStored) {
    const struct {
        TCharTable table;
        std::string utf8;
        std::size_t offset;
    } cases[] = {
        {TCharTable::Game,
         "ab\xC5\x93"
         "c",
         2},                                             // œ
        {TCharTable::Game, "\xE2\x82\xAC", 0},           // €
        {TCharTable::Game, "ok\xFF", 2},                 // no UTF-8
        {TCharTable::Game, "ok\xC3", 2},                 // cut short
        {TCharTable::Windows1252, "ab\xE4\xB8\xAD", 2},  // a CJK character
        {TCharTable::Windows1252, "a\xC3", 1},           // cut short
        {TCharTable::Windows1252, "\xFF", 0},            // never a lead byte
        {TCharTable::Windows1252, "ok\xC0\x80", 2},      // overlong zero
        {TCharTable::Windows1252, "x\xED\xA0\x80", 1},   // surrogate
    };
    for (const auto& c : cases) {
        // No case expects 99, so a call that leaves the offset unset is noticed.
        std::size_t bad = 99;
        EXPECT_FALSE(Utf8ToStored(c.utf8, c.table, &bad).has_value()) << c.utf8;
        EXPECT_EQ(bad, c.offset) << c.utf8;
    }
}

TEST(CharTables, TheFileAndTheKeyChooseTheTable) {
    struct Case {
        const char* path;
        uint8_t language;
        TCharTable expected;
    };
    // Named only: the keys are a game file's.
    auto table = std::make_unique<TGXTFile>();
    // Entries count from 1, so slot 0 stays unused. Only one of the two keys, 3dtxt, is typical of
    // a manager file, too few to decide the table by itself.
    table->Count = 2;
    table->Data[1].Key = TKeyName("3dtxt");
    table->Data[2].Key = TKeyName("car1");
    // The file name decides before the language does. It must match whole and in the last part of
    // the path, in either case and after either kind of slash; a folder of that name, a longer
    // name or a further extension does not count. Otherwise R and J, also in lower case, give
    // Legacy and the rest here Game.
    const Case cases[] = {
        {"/d/e.gxt", 'E', TCharTable::Game},
        {"/d/s.gxt", 'S', TCharTable::Game},
        {"/d/g.gxt", 'G', TCharTable::Game},
        {"mod.gxt", 'Z', TCharTable::Game},
        {"/d/r.gxt", 'R', TCharTable::Legacy},
        {"/d/j.gxt", 'j', TCharTable::Legacy},
        {"/d/bob_e.gxt", 'E', TCharTable::Windows1252},
        {"C:\\GTA2\\BOB_S.GXT", 'S', TCharTable::Windows1252},
        {"bob_r.gxt", 'R', TCharTable::Windows1252},
        {"/bob_e.gxt/e.gxt", 'E', TCharTable::Game},
        {"/d/bob.gxt", 'E', TCharTable::Game},
        {"/d/bob_e.gxt.bak", 'E', TCharTable::Game},
        {"/d/xbob_e.gxt", 'E', TCharTable::Game},
    };
    for (const Case& c : cases) {
        table->Language = c.language;
        EXPECT_EQ(TableForFile(c.path, *table), c.expected) << c.path;
    }

    // Keys that start with "netui" switch a Game file to Windows-1252 for that text. The prefix
    // must be complete and at the start, so "netu" and "anetui" stay with the file's table.
    EXPECT_EQ(TableForKey(TCharTable::Game, "netui1"), TCharTable::Windows1252);
    EXPECT_EQ(TableForKey(TCharTable::Game, "netui"), TCharTable::Windows1252);
    EXPECT_EQ(TableForKey(TCharTable::Game, "netu"), TCharTable::Game);
    EXPECT_EQ(TableForKey(TCharTable::Game, "anetui"), TCharTable::Game);
    EXPECT_EQ(TableForKey(TCharTable::Windows1252, "accion"), TCharTable::Windows1252);
    // The prefix changes nothing in a Legacy file.
    EXPECT_EQ(TableForKey(TCharTable::Legacy, "netui1"), TCharTable::Legacy);
}

// The third argument is the character as the message quotes it, marks included. Under Legacy the
// reason depends on the character: ƒ is in Windows-1252 but its byte 0x83 shows Ä, while 中 is not
// in Windows-1252 at all.
TEST(CharTables, SaysWhyACharacterCannotBeStored) {
    EXPECT_EQ(UnstorableReason(U'œ', TCharTable::Game, "„œ“"),
              "das Spiel kann „œ“ nicht darstellen (U+0153)");
    EXPECT_EQ(UnstorableReason(U'中', TCharTable::Windows1252, "„中“"),
              "das Zeichen „中“ (U+4E2D) gibt es in Windows-1252 nicht");
    EXPECT_EQ(UnstorableReason(U'ƒ', TCharTable::Legacy, "„ƒ“"),
              "das Zeichen „ƒ“ (U+0192) geht hier nicht: das Spiel zeigt sein Byte als „Ä“");
    EXPECT_EQ(UnstorableReason(U'中', TCharTable::Legacy, "„中“"),
              "das Zeichen „中“ (U+4E2D) gibt es in Windows-1252 nicht");
}

// Files of the kinds met in the wild: each text shows as the game (or Windows)
// draws it, goes back to its bytes, and the file comes back byte for byte.
TEST(CharTables, AManagerFileIsKnownByItsKeysUnderAnyName) {
    struct Case {
        std::vector<const char*> keys;
        uint8_t language;
        TCharTable expected;
    };
    // Three typical keys settle it as Windows-1252, wherever they stand among others and whatever
    // the language; with fewer, the language decides as usual.
    const Case cases[] = {
        {{"3dtxt", "baud1", "condata"}, 'E', TCharTable::Windows1252},
        {{"a", "contcur", "b", "dispmod", "expltxt"}, 'R', TCharTable::Windows1252},
        // One or two such keys may be a mod's: the file stays the game's.
        {{"3dtxt", "baud1", "car1"}, 'E', TCharTable::Game},
        {{"domovie"}, 'J', TCharTable::Legacy},
        // A key counts by its whole name.
        {{"3dtxt2", "baud", "condat", "xcontdef"}, 'E', TCharTable::Game},
    };
    for (const Case& c : cases) {
        auto table = std::make_unique<TGXTFile>();
        table->Language = c.language;
        // Raises Count first, so the first key lands in slot 1.
        for (const char* key : c.keys) table->Data[++table->Count].Key = TKeyName(key);
        EXPECT_EQ(TableForFile("/d/optionen.gxt", *table), c.expected) << c.keys.size();
    }
}

class LetterFiles : public ::testing::TestWithParam<test::TLetterFile> {};

// Runs one file through the whole path. Any byte lost in showing or storing a text turns up in the
// comparison with the original at the end.
TEST_P(LetterFiles, ShowTheirLettersAndComeBackByteForByte) {
    const test::TLetterFile& file = GetParam();
    test::TempDir dir;
    const std::string path = dir.File(file.FileName);
    const test::Bytes bytes = file.FileBytes();
    test::WriteBytes(path, bytes);
    auto table = std::make_unique<TGXTFile>();
    auto order = std::make_unique<TTextOrder>();
    ASSERT_TRUE(ReadGXTFile(path, *table, *order));
    // The choice looks at the language and the keys as well as the path, so it has to come after
    // the load.
    const TCharTable fileTable = TableForFile(path, *table);
    ASSERT_EQ(table->Count, static_cast<int32_t>(file.Texts.size()));
    for (int32_t n = 1; n <= table->Count; ++n) {
        const test::TLetterText& expected = file.Texts[static_cast<std::size_t>(n - 1)];
        TGXTDataEntry& entry = table->Data[n];
        EXPECT_EQ(entry.Text, expected.Stored);
        const TCharTable textTable = TableForKey(fileTable, entry.Key.str());
        const std::string shown = StoredToUtf8(entry.Text.str(), textTable);
        EXPECT_EQ(shown, expected.Shown) << entry.Key.str();
        // What the user sees goes back into the table as the bytes it came from.
        const std::optional<std::string> back = Utf8ToStored(shown, textTable);
        ASSERT_TRUE(back.has_value()) << entry.Key.str();
        // Replaces the text as read by the one that went through UTF-8, so the copy written below
        // proves the conversion and not just the reader and writer.
        entry.Text = *back;
    }
    ASSERT_TRUE(WriteGXTFile(dir.File("copy.gxt"), *table, *order));
    EXPECT_EQ(test::ReadBytes(dir.File("copy.gxt")), bytes);
}

TEST(NearestCharacters, PutsPlainOnesForAWordProcessorsQuotesDashesAndDots) {
    const TNearestText game = WithNearestCharacters(
        "\u201CHola\u201D \u2013 s\u00ED\u2026 \u201Cbien\u201D", TCharTable::Game);
    EXPECT_EQ(game.Utf8, "\"Hola\" - s\u00ED... \"bien\"");
    EXPECT_TRUE(game.Complete);
    // Each replaced character is listed once, in the order of its first appearance: the second
    // pair of quotes adds nothing.
    EXPECT_EQ(game.Replaced,
              (std::vector<std::pair<char32_t, std::string>>{
                  {U'\u201C', "\""}, {U'\u201D', "\""}, {U'\u2013', "-"}, {U'\u2026', "..."}}));
    // Windows-1252 holds the typographic ones: nothing to replace there.
    const TNearestText windows =
        WithNearestCharacters("\u201CHola\u201D \u2013 s\u00ED\u2026", TCharTable::Windows1252);
    EXPECT_EQ(windows.Utf8, "\u201CHola\u201D \u2013 s\u00ED\u2026");
    EXPECT_TRUE(windows.Replaced.empty());
    EXPECT_TRUE(windows.Complete);
}

// Complete is false as soon as one character stays that the table cannot hold, even if others were
// replaced. Malformed UTF-8 comes back unchanged.
TEST(NearestCharacters, KeepsWhatHasNoNearCharacterAndSaysSo) {
    const struct {
        const char* text;
        const char* result;
        bool complete;
        std::size_t replaced;
    } cases[] = {
        {"It\u2019s \u263A", "It's \u263A", false, 1},      // a smiley has no near character
        {"\u2018a\u2019\u00A0\u2014b", "'a' -b", true, 4},  // non-breaking space, em dash
        {"ok", "ok", true, 0},
        {"\u0153uvre", "\u0153uvre", false, 0},  // "œ" is a letter of its own
        {"a\xFF", "a\xFF", false, 0},            // no valid UTF-8
    };
    for (const auto& c : cases) {
        const TNearestText near = WithNearestCharacters(c.text, TCharTable::Game);
        EXPECT_EQ(near.Utf8, c.result) << c.text;
        EXPECT_EQ(near.Complete, c.complete) << c.text;
        EXPECT_EQ(near.Replaced.size(), c.replaced) << c.text;
        // A result that calls itself complete has to be storable.
        if (near.Complete) {
            EXPECT_TRUE(Utf8ToStored(near.Utf8, TCharTable::Game)) << c.text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RealStyle, LetterFiles, ::testing::ValuesIn(test::RealStyleFiles()),
                         [](const auto& p) { return std::string(p.param.Name); });

}  // namespace
}  // namespace skrivolt
