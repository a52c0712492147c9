/*
 * Checks FindGameProblems, which holds a text table against what the game does with each text, by
 * comparing its complete list of findings with an expected one. A test builds a table from keys
 * and texts and a game folder from script uses, map zones and, where glyphs or heights matter,
 * fonts; Find then runs the rules over both. Expected lists are exact, so an additional, lacking
 * or reordered finding fails as well. Entries are numbered from 1 in key order, and entry 0 marks
 * a key that the table lacks. The German wording is checked on findings taken from the same lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gamerules.h"
#include "tests/support/gamefiles.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

using K = TFindingKind;
using P = TTextPlace;

// Both objects live on the heap, so returning or moving a Loaded keeps the addresses that
// FillTable was given. The order has to stay with its table for as long as the table is used.
struct Loaded {
    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();
    std::unique_ptr<TTextOrder> order = std::make_unique<TTextOrder>();
};

// Keys and texts pair up by position. The tests list their keys in sorted order, so the position
// in the list, counted from 1, is also the entry number in the expected findings.
Loaded Table(const std::vector<std::string>& keys, const std::vector<std::string>& texts,
             uint8_t language = 'E') {
    Loaded loaded;
    FillTable(*loaded.table, *loaded.order, keys, texts);
    loaded.table->Language = language;
    return loaded;
}

// EXPECT_TRUE rather than ASSERT_TRUE, because the ASSERT macros return without a value and so do
// not compile in a function that returns one.
TStyleFonts Fonts(const TestStyle& style) {
    TStyleFonts fonts;
    EXPECT_TRUE(ReadStyleBytes(BuildStyle(style), fonts));
    return fonts;
}

// A level style: big message font 0 with 144 glyphs 16 rows high, brief
// font 1 with only 140 glyphs (no Ñ from 0xAD on).
TStyleFonts LevelFonts() {
    TestStyle style;
    style.fonts = {Glyphs(144, 4, 16), Glyphs(140, 4, 8), Glyphs(144, 4, 8), Glyphs(1, 1, 1),
                   Glyphs(1, 1, 1),    Glyphs(144, 4, 8), Glyphs(144, 4, 8)};
    return Fonts(style);
}

// The front end's style: its menu item font 4 has 140 glyphs.
TStyleFonts FrontEndFonts() {
    TestStyle style;
    // Glyphs start at code 33, so 140 of them end at 33 + 139 = 172 (0xAC), one short of 0xAD.
    // Fonts 1 and 2 get a single glyph.
    for (int f = 0; f < 14; ++f) style.fonts.push_back(Glyphs(f == 1 || f == 2 ? 1 : 140, 4, 8));
    return Fonts(style);
}

// IndexScriptKeys has to run after Scripts is filled, since the rules look keys up in the index it
// builds. Without styles, Level and FrontEnd stay empty and the tests expect no glyph or height
// findings, so texts can be chosen for their length alone.
TGameFolder Folder(const std::vector<TScriptKeys>& scripts, bool withStyles = false) {
    TGameFolder folder;
    folder.Scripts = scripts;
    IndexScriptKeys(folder);
    if (withStyles) {
        folder.Level = LevelFonts();
        folder.FrontEnd = FrontEndFonts();
    }
    return folder;
}

std::vector<TFinding> Find(const Loaded& loaded, const TGameFolder& folder,
                           const std::string& path = "e.gxt") {
    return FindGameProblems(*loaded.table, path, nullptr, folder);
}

// Each limited place gets one text at or below its limit and one a single unit above it, such as
// 99 and 100 for a big message. Key 3000 is in no script and has no special form, so it counts as
// a brief with the general limit of 639.
TEST(GameRules, HoldEachPlaceToItsOwnLimit) {
    const TGameFolder folder = Folder({{"wil.scr", {{"2001", P::Message}, {"2002", P::Message}}}});
    const Loaded loaded = Table(
        {"2001", "2002", "3000", "c01", "c02", "car1", "car2"},
        {std::string(99, 'A'), std::string(100, 'A'), std::string(640, 'a'), std::string(64, 'a'),
         std::string(65, 'a'), std::string(32, 'a'), std::string(33, 'a')});
    // In a PlaceTooLong finding the fourth value is the measured length and the fifth the place.
    // The general TooLong carries no place, hence its 0.
    const std::vector<TFinding> expected = {
        {2, K::PlaceTooLong, 0, 100, static_cast<int64_t>(P::Message)},
        {3, K::TooLong, 0, 640, 0},
        {5, K::PlaceTooLong, 0, 65, static_cast<int64_t>(P::Pickup)},
        {7, K::PlaceTooLong, 0, 33, static_cast<int64_t>(P::CarName)},
    };
    EXPECT_EQ(Find(loaded, folder), expected);
    EXPECT_EQ(DescribeFinding(expected[0]),
              "Warnung: Text mit 100 Zeichen, als große Meldung fasst das Spiel höchstens 99");
}

// One key can have several places, and each is judged separately: 640 units break both the general
// 639 of a brief and the 99 of a big message. The general finding comes first.
TEST(GameRules, KeepTheGeneralLimitForAKeyAlsoShownAsABrief) {
    const TGameFolder folder = Folder({{"a.scr", {{"2001", P::Brief}, {"2001", P::Message}}}});
    const Loaded loaded = Table({"2001"}, {std::string(640, 'A')});
    const std::vector<TFinding> expected = {
        {1, K::TooLong, 0, 640, 0},
        {1, K::PlaceTooLong, 0, 640, static_cast<int64_t>(P::Message)},
    };
    EXPECT_EQ(Find(loaded, folder), expected);
}

// Builds credits with the given number of stored lines; the stars in front only make gaps.
// longLine is the length of the second line with its blank and style code but without the star, so
// 53 leaves 50 units of X. It must be 0 or at least 3, as the subtraction is unsigned and would
// wrap, and it needs two lines or more to have an effect.
std::string Credits(int lines, std::size_t longLine = 0) {
    std::string text = "*****";
    for (int i = 0; i < lines; ++i) {
        text += i == 1 && longLine ? " #W" + std::string(longLine - 3, 'X') + "*" : " #WNAME**";
    }
    return text;
}

TEST(GameRules, ReadTheCreditsLineByLine) {
    const TGameFolder folder = Folder({});
    // 600 lines of text with empty lines between them: over 639 units, odd "#".
    const Loaded clean = Table({"credits"}, {Credits(600)});
    EXPECT_EQ(Find(clean, folder), std::vector<TFinding>{});
    // The general check does complain about this table of 5 + 600 * 9 = 5405 units. The empty list
    // above therefore shows that the game rules replace the general findings for the credits
    // instead of adding to them.
    EXPECT_FALSE(FindProblems(*clean.table, "e.gxt").empty());

    // The style code and the blank before it are not stored: 50 units.
    const Loaded tooMany = Table({"credits"}, {Credits(601, 53)});
    const std::vector<TFinding> expected = {
        {1, K::CreditsLineTooLong, 0, 2, 50},
        {1, K::CreditsTooManyLines, 0, 601, 0},
    };
    EXPECT_EQ(Find(tooMany, folder), expected);
    EXPECT_EQ(DescribeFinding(expected[0]),
              "Warnung: Zeile 2 des Abspanns speichert 50 Zeichen, das Spiel fasst höchstens 49");
    EXPECT_EQ(DescribeFinding(expected[1]),
              "Warnung: der Abspann hat 601 Zeilen, das Spiel fasst höchstens 600");
    // 52 less the blank and the two units of the style code gives 49, the longest line that still
    // fits.
    const Loaded fortyNine = Table({"credits"}, {Credits(3, 52)});
    EXPECT_EQ(Find(fortyNine, folder), std::vector<TFinding>{});
}

// The same portrait code is accepted in 1245, which is a brief, and reported in 1244, which is a
// big message. Lower case is likewise fine in a brief but not in a menu text, where the finding
// carries the offending letter.
TEST(GameRules, WarnOfLowerCaseInAMenuAndOfAPortraitInABigMessage) {
    const TGameFolder folder =
        Folder({{"wil_zm1.scr", {{"1244", P::Message}, {"1245", P::Brief}, {"1246", P::Message}}}});
    const Loaded loaded = Table({"1244", "1245", "1246", "options", "play"},
                                {"z!YOU FLUSHED", "z!You flushed", "NO FACE", "OPTIONS", "PLaY"});
    const std::vector<TFinding> expected = {
        {1, K::PortraitInMessage, 0, 'z', 0},
        {5, K::LowerCaseInMenu, 0, 'a', 0},
    };
    EXPECT_EQ(Find(loaded, folder), expected);
    EXPECT_EQ(
        DescribeFinding(expected[0]),
        "Warnung: Porträtcode „z“ in einem Text, den ein Skript als große Meldung zeigt; dort "
        "ist er ein Zeichen ohne Bild, das Spiel zeichnet ein Zeichen einer anderen Schrift "
        "oder Unsinn");
    EXPECT_EQ(DescribeFinding(expected[1]),
              "Warnung: Kleinbuchstabe „a“ in einem Menütext; die Schriften der Menüs zeigen "
              "Kleinbuchstaben nicht");
}

// A missing key has no entry to point at, so its finding has entry 0 and carries the key itself,
// which MissingKeyOf reads back. Two scripts use 5000, yet it is reported once.
TEST(GameRules, ReportAKeyAScriptUsesThatTheFileLacksAsAnError) {
    const TGameFolder folder =
        Folder({{"wil/wil_zm1.scr", {{"1244", P::Message}, {"5000", P::Brief}}},
                {"ste.scr", {{"5000", P::Brief}}}});
    const Loaded loaded = Table({"1244", "BB"}, {"HELLO", ""});
    const std::vector<TFinding> findings = Find(loaded, folder);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].Entry, 0);
    EXPECT_EQ(findings[0].Kind, K::MissingKey);
    EXPECT_TRUE(IsError(findings[0].Kind));
    EXPECT_EQ(MissingKeyOf(findings[0]), "5000");
    // Only the folder knows which scripts use the key, so DescribeGameFinding can list them, in
    // folder order, while DescribeFinding below speaks of a script in general.
    EXPECT_EQ(DescribeGameFinding(findings[0], folder),
              "Fehler: der Schlüssel „5000“ fehlt, die Skripte wil/wil_zm1.scr, ste.scr zeigen ihn "
              "als Missionstext; das Spiel zeigt hier einen leeren Text");
    EXPECT_EQ(DescribeFinding(findings[0]),
              "Fehler: der Schlüssel „5000“ fehlt, ein Skript des Spiels verwendet ihn; das Spiel "
              "zeigt hier einen leeren Text");
    // With a single user the sentence changes to the singular.
    const TGameFolder one = Folder({{"wil/wil_zm1.scr", {{"1244", P::Message}}}});
    const Loaded empty = Table({"A"}, {""});
    EXPECT_EQ(DescribeGameFinding(Find(empty, one).at(0), one),
              "Fehler: der Schlüssel „1244“ fehlt, das Skript wil/wil_zm1.scr zeigt ihn als "
              "große Meldung; das Spiel zeigt hier einen leeren Text");
}

TEST(GameRules, ComeAfterTheFilesOwnFindingsAndBeforeTheEntries) {
    const TGameFolder folder = Folder({{"a.scr", {{"9", P::Brief}}}});
    // No keys: the file's own warning, then the missing key.
    const Loaded loaded = Table({}, {});
    const std::vector<TFinding> findings = Find(loaded, folder);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].Kind, K::NoKeys);
    EXPECT_EQ(findings[1].Kind, K::MissingKey);
}

// Code 0xAD is glyph 173 - 33 = 140 counted from 0, which a font of 140 glyphs just lacks and one
// of 144 has. Hence 2002, shown only as a big message, is missing from the expected list. In 3000
// the portrait code in front is not reported.
TEST(GameRules, WarnOfAUnitWithoutAGlyphInThePlacesFont) {
    const TGameFolder folder =
        Folder({{"a.scr", {{"2001", P::Brief}, {"2002", P::Message}}}}, true);
    // 0xAD (Ñ) is past the brief font's 140 glyphs; the message font has it.
    const Loaded loaded =
        Table({"2001", "2002", "3000", "play"}, {"A\xAD", "A\xAD", "s!\xAD", "\xAD"}, 'S');
    const std::vector<TFinding> expected = {
        {1, K::NoGlyph, 0, 0xAD, static_cast<int64_t>(P::Brief)},
        {3, K::NoGlyph, 0, 0xAD, static_cast<int64_t>(P::Brief)},
        {4, K::NoGlyph, 0, 0xAD, static_cast<int64_t>(P::Menu)},
    };
    EXPECT_EQ(Find(loaded, folder, "s.gxt"), expected);
    EXPECT_EQ(DescribeFinding(expected[0]),
              "Warnung: die Schrift für Missionstext hat kein Zeichen für das Byte 0xAD; das Spiel "
              "zeichnet dort ein Zeichen einer anderen Schrift oder Unsinn");
}

TEST(GameRules, UpperCaseABigMessageBeforeLookingForItsGlyphs) {
    TGameFolder folder = Folder({{"a.scr", {{"2002", P::Message}}}}, true);
    // A big message font with capitals only: "A" to "Z" end at 0x5A.
    TestStyle style;
    // 'Z' - 32 is 58 glyphs, codes 33 to 90. Lower case starts at 97, so "wasted" passes only if
    // it is converted to capitals before the lookup; "~" has no capital form and is still
    // reported.
    style.fonts = {Glyphs('Z' - 32, 4, 8), Glyphs(144, 4, 8), Glyphs(1, 1, 1), Glyphs(1, 1, 1),
                   Glyphs(1, 1, 1),        Glyphs(1, 1, 1),   Glyphs(1, 1, 1)};
    folder.Level = Fonts(style);
    const Loaded upper = Table({"2002"}, {"wasted"});
    EXPECT_EQ(Find(upper, folder), std::vector<TFinding>{});
    const Loaded other = Table({"2002"}, {"wasted~"});
    EXPECT_EQ(Find(other, folder),
              (std::vector<TFinding>{{1, K::NoGlyph, 0, '~', static_cast<int64_t>(P::Message)}}));
}

TEST(GameRules, WarnOfABigMessageTallerThanTheScreen) {
    const TGameFolder folder =
        Folder({{"a.scr", {{"2002", P::Message}, {"2003", P::Message}}}}, true);
    // Lines of 16 rows: 30 fit in 480, 31 do not.
    std::string thirty = "A";
    for (int i = 1; i < 30; ++i) thirty += "\nA";
    // The taller text has 31 lines, 31 * 16 = 496 pixels, but only 61 units. It stays below the 99
    // units of a big message, so height is the only rule it can break.
    const Loaded loaded = Table({"2002", "2003"}, {thirty, thirty + "\nA"});
    const std::vector<TFinding> expected = {{2, K::MessageTooTall, 0, 496, 0}};
    EXPECT_EQ(Find(loaded, folder), expected);
    EXPECT_EQ(DescribeFinding(expected[0]),
              "Warnung: als große Meldung 496 Pixel hoch, der Bildschirm hat 480");
}

TEST(GameRules, LeaveTheManagersFilesAndTheLobbysTextsToWindows) {
    const TGameFolder folder = Folder({{"a.scr", {{"2002", P::Message}}}}, true);
    const Loaded manager = Table({"credits", "play"}, {std::string(700, '*'), "Play"});
    // Under the game rules this table would get findings for the missing 2002 and the lower case
    // in "play". For this file name the result must equal that of the general check alone.
    EXPECT_EQ(Find(manager, folder, "bob_e.gxt"), FindProblems(*manager.table, "bob_e.gxt"));
    const Loaded lobby = Table({"2002", "netui01"}, {"A", std::string(700, 'a') + "\xAD"});
    // The general length limit still holds for a lobby text, 700 + 1 units here, but its 0xAD is
    // not looked up, although the brief font has no glyph for it.
    const std::vector<TFinding> expected = {{2, K::TooLong, 0, 701, 0}};
    EXPECT_EQ(Find(lobby, folder), expected);
}

TEST(GameRules, HoldFrontEndTextsTo49UnitsAndPlrQutToItsField) {
    const TGameFolder folder = Folder({});
    // Keys sort as the table is built: bonslev, options, play, plr_ded, plr_qut.
    const Loaded loaded = Table({"bonslev", "options", "play", "plr_ded", "plr_qut"},
                                {std::string(49, 'A'), std::string(50, 'A'), std::string(55, 'A'),
                                 "Du bist tot!", std::string(50, 'A')});
    // bonslev has exactly 49 units and passes. plr_ded has several small letters, but only the
    // first, "u", is reported. plr_qut is one unit too long like options, yet gets OverwritesPage,
    // an error, in place of PlaceTooLong.
    const std::vector<TFinding> expected = {
        {2, K::PlaceTooLong, 0, 50, static_cast<int64_t>(P::Menu)},
        {3, K::PlaceTooLong, 0, 55, static_cast<int64_t>(P::Menu)},
        {4, K::LowerCaseInMenu, 0, 'u', 0},
        {5, K::OverwritesPage, 0, 50, 0},
    };
    EXPECT_EQ(Find(loaded, folder), expected);
    EXPECT_TRUE(IsError(K::OverwritesPage));
    EXPECT_EQ(DescribeFinding(expected[0]),
              "Warnung: Text mit 50 Zeichen, als Menütext fasst das Spiel höchstens 49");
    EXPECT_EQ(DescribeFinding(expected[3]),
              "Fehler: Text mit 50 Zeichen; das Menü kopiert ihn ohne Grenze in ein Feld von 49 "
              "Zeichen und überschreibt den Rest seiner Seite");
}

// The key decides, not the text: "%d" is accepted in bdone and a bare "%" in play, while esc_i,
// hi_empt and mpkill1 may hold no percent sign, whatever follows it.
TEST(GameRules, RefuseAPercentInTextsTheGameUsesAsFormatsWithoutArguments) {
    const TGameFolder folder = Folder({});
    const Loaded loaded =
        Table({"bdone", "best", "esc_i", "hi_empt", "last", "mpkill1", "name_i", "play"},
              {"%d DONE", "BEST", "ESC 100%", "%S", "LAST", "KILLS: %d", "NAME", "100%"});
    const std::vector<TFinding> expected = {
        {3, K::PercentWithoutArgument, 0, 0, 0},
        {4, K::PercentWithoutArgument, 0, 0, 0},
        {6, K::PercentWithoutArgument, 0, 0, 0},
    };
    EXPECT_EQ(Find(loaded, folder), expected);
    EXPECT_TRUE(IsError(K::PercentWithoutArgument));
    EXPECT_EQ(DescribeFinding(expected[0]),
              "Fehler: „%“ in einem Text, den das Spiel als Format ohne Werte ausgibt; es liest "
              "dort einen Wert, den es nicht gibt");
}

TEST(GameRules, ReadTheCreditsAsTheGameStoresThem) {
    const TGameFolder folder = Folder({});
    struct Case {
        const char* name;
        std::string text;
        std::vector<TFinding> found;
    };
    // The lengths sit right at the limit of 49. In the first case 40 + 9 letters fit only if the
    // line break and tab between them are dropped; in the second 40 + 10 blanks make 50, because
    // blanks within a line count.
    const Case cases[] = {
        {"blanks, style code and line breaks are not stored",
         "  \n\t#B" + std::string(40, 'A') + "\n\t" + std::string(9, 'B') + "*",
         {}},
        {"spaces inside a line are",
         "#B" + std::string(40, 'A') + std::string(10, ' ') + "*",
         {{1, K::CreditsLineTooLong, 0, 1, 50}}},
        {"no final star", "#WA*#WB", {{1, K::CreditsUnterminated, 0, 0, 0}}},
        {"blanks after the final star", "#WA*#WB* \n", {}},
        {"a style code alone is a stored line",
         [] {
             std::string text;
             // Each pass adds two stored lines, "A" and the bare style code, so 300 passes give
             // 600 and the closing "A*" makes 601.
             for (int i = 0; i < 300; ++i) text += "#WA*#W*";
             return text + "A*";
         }(),
         {{1, K::CreditsTooManyLines, 0, 601, 0}}},
        {"stars alone are gaps", std::string(700, '*') + "A*", {}},
    };
    for (const Case& c : cases) {
        const Loaded loaded = Table({"credits"}, {c.text});
        EXPECT_EQ(Find(loaded, folder), c.found) << c.name;
    }
    EXPECT_TRUE(IsError(K::CreditsUnterminated));
    EXPECT_EQ(DescribeFinding({1, K::CreditsUnterminated, 0, 0, 0}),
              "Fehler: die letzte Zeile des Abspanns endet nicht mit „*“; das Spiel liest über das "
              "Ende des Texts hinaus");
}

TEST(GameRules, CheckEachPlaceInItsOwnFont) {
    TestStyle level;
    // Font 6, the pause title's, ends at 0x88 as in the game's level styles.
    level.fonts = {Glyphs(144, 4, 16), Glyphs(144, 4, 8), Glyphs(144, 4, 8), Glyphs(1, 1, 1),
                   Glyphs(1, 1, 1),    Glyphs(144, 4, 8), Glyphs(104, 4, 8)};
    TestStyle front;
    // Font 13 (titles) ends at "Z"; font 4 (items, the credits' white lines)
    // at 0x84, font 5 (the credits' other lines) at 0xB0.
    for (int f = 0; f < 14; ++f) front.fonts.push_back(Glyphs(144, 4, 8));
    front.fonts[13] = Glyphs('Z' - 32, 4, 8);
    front.fonts[4] = Glyphs(100, 4, 8);
    TGameFolder folder = Folder({});
    folder.Level = Fonts(level);
    folder.FrontEnd = Fonts(front);
    // 0x8A is past the end of fonts 6, 4 and 13 but inside the fonts of 144 glyphs, which reach
    // 0xB0. A place looked up in one of those would yield no finding. In the credits 0x90 fails
    // because "#W" selects font 4.
    const Loaded loaded = Table({"credits", "pause", "play", "plr_ded"},
                                {"#WA*#X\x80*#W\x90*", "PAUSE\x8A", "SPIEL\x8A", "TOT\x8A"}, 'G');
    const std::vector<TFinding> expected = {
        {1, K::NoGlyph, 0, 0x90, static_cast<int64_t>(P::Credits)},
        {2, K::NoGlyph, 0, 0x8A, static_cast<int64_t>(P::PauseTitle)},
        {3, K::NoGlyph, 0, 0x8A, static_cast<int64_t>(P::Menu)},
        {4, K::NoGlyph, 0, 0x8A, static_cast<int64_t>(P::Menu)},
    };
    EXPECT_EQ(Find(loaded, folder, "g.gxt"), expected);
}

TEST(GameRules, KnowThePauseAndQuitTextsAndZoneNamesFromTheMaps) {
    TGameFolder folder = Folder({});
    folder.Maps = {{"wil.gmp", {"m01", "w01"}}};
    // Folder has already built the index, but without the maps. It has to be built again once Maps
    // is set, or the zone names would not count as used keys.
    IndexScriptKeys(folder);
    const Loaded loaded = Table({"m01", "pause", "pscore", "quit1"},
                                {std::string(70, 'A'), std::string(640, 'A'), "%d", "QUIT?"});
    // A missing key is packed into the fourth value with its first letter in the lowest byte: 0x77
    // "w", 0x30 "0", 0x31 "1" give 0x313077. The pause text is held to the general limit, and "%d"
    // in pscore is accepted.
    const std::vector<TFinding> expected = {
        {0, K::MissingKey, 0, 0x313077, 0},
        {1, K::PlaceTooLong, 0, 70, static_cast<int64_t>(P::Zone)},
        {2, K::TooLong, 0, 640, 0},
    };
    EXPECT_EQ(Find(loaded, folder), expected);
    EXPECT_EQ(DescribeGameFinding(expected[0], folder),
              "Fehler: der Schlüssel „w01“ fehlt, die Karte wil.gmp zeigt ihn als Bezirksname; das "
              "Spiel zeigt hier einen leeren Text");
}

}  // namespace
}  // namespace skrivolt::test
