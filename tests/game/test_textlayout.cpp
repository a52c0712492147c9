/*
 * Checks how game text is measured, broken into lines and turned into upper case. The measuring
 * and wrapping tests share TestFont, whose few distinct widths let every expected line width be
 * added up by hand. Lines writes each wrapped line as its text and width, so one comparison covers
 * both. The upper-case test needs no font, only a code and a language letter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/style.h"
#include "game/textlayout.h"
#include "tests/support/gamefiles.h"

namespace skrivolt::test {
namespace {

// Every glyph 10 pixels wide, "n" (and so a space) 5, "W" 30; 12 rows high.
TFont TestFont() {
    // Only "A" is 12 high and the rest 3, so a line height taken from another glyph would show.
    // The codes run from 33 to 176.
    TFont font;
    for (int i = 0; i < 144; ++i) {
        const uint8_t code = static_cast<uint8_t>(33 + i);
        const uint8_t width = code == 'n' ? 5 : code == 'W' ? 30 : 10;
        const uint8_t height = code == 'A' ? 12 : 3;
        font.Glyphs.push_back(TGlyph{width, height, 0, nullptr, 0});
    }
    return font;
}

std::vector<std::string> Lines(const std::string& text, int32_t limit) {
    std::vector<std::string> lines;
    for (const TTextLine& line : WrapText(text, TestFont(), limit)) {
        // Begin and End are positions in the original text, End being one past the line. The break
        // itself, a space or "\n", belongs to no line.
        lines.push_back(text.substr(line.Begin, line.End - line.Begin) + "|" +
                        std::to_string(line.Width));
    }
    return lines;
}

TEST(TextLayout, MeasuresSpacesByTheNAndLinesByTheA) {
    EXPECT_EQ(SpaceWidth(TestFont()), 5);
    EXPECT_EQ(LineHeight(TestFont()), 12);
    // A font without glyphs measures 0 instead of failing.
    EXPECT_EQ(SpaceWidth(TFont{}), 0);
    EXPECT_EQ(LineHeight(TFont{}), 0);
}

TEST(TextLayout, WrapsAsTheGameDoes) {
    struct Case {
        const char* name;
        std::string text;
        int32_t limit;
        std::vector<std::string> lines;
    };
    // "ab cd" is 20 + 5 + 20 = 45 wide, so it fits 45 but not 44. In "ab cdefgh" the "e" would
    // reach 55, so the line goes back to the space, and "cdefg" then fills 50 exactly. "#" has a
    // glyph 10 wide here, yet counts as 0. The literal with \x01 is split because "b" would
    // otherwise be read as part of the hex number.
    const Case cases[] = {
        {"empty", "", 100, {"|0"}},
        {"exact fit", "ab cd", 45, {"ab cd|45"}},
        {"one pixel over breaks at the space", "ab cd", 44, {"ab|20", "cd|20"}},
        {"a space that does not fit is the break", "abcd ef", 40, {"abcd|40", "ef|20"}},
        {"the last space of several", "ab cd ef", 50, {"ab cd|45", "ef|20"}},
        {"a word longer than the line breaks before the unit that does not fit",
         "abcdefg",
         35,
         {"abc|30", "def|30", "g|10"}},
        {"a long word after a short one", "ab cdefgh", 50, {"ab|20", "cdefg|50", "h|10"}},
        {"a unit wider than the line still takes a line", "WW", 20, {"W|30", "W|30"}},
        {"# adds nothing", "#ab# #cd#", 45, {"#ab# #cd#|45"}},
        {"# adds nothing at the edge", "ab#c", 30, {"ab#c|30"}},
        {"line breaks", "ab\ncd\n\nef", 100, {"ab|20", "cd|20", "|0", "ef|20"}},
        {"a line break ends a wrapped line", "ab cd\nef", 44, {"ab|20", "cd|20", "ef|20"}},
        {"a unit without a glyph adds nothing",
         "a\x01"
         "b",
         20,
         {"a\x01"
          "b|20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.text, c.limit), c.lines);
    }
}

TEST(TextLayout, UpperCasesByTheFilesLanguage) {
    struct Case {
        uint8_t language;
        uint8_t code;
        uint8_t upper;
    };
    // The same code depends on the language: 0x97 becomes 0x80 for G and a plain "A" for F, and
    // stays as it is for E and R. J and R leave even "a" alone.
    const Case cases[] = {
        {'E', 'a', 'A'},   {'E', 'z', 'Z'},   {'E', 'A', 'A'},   {'E', 0x97, 0x97},
        {'e', 'q', 'Q'},   {'E', 0xAE, 0xAE}, {'G', 'a', 'A'},   {'G', 0x97, 0x80},
        {'G', 0xAC, 0x95}, {'G', 0x96, 0x96}, {'G', 0xAE, 0xAD}, {'I', 0xA0, 0x89},
        {'S', 0xAE, 0xAD}, {'S', 0x96, 0x96}, {'F', 'b', 'B'},   {'F', 0x97, 'A'},
        {'F', 0x9A, 'A'},  {'F', 0x9B, 0x84}, {'F', 0x9C, 0x85}, {'F', 0x9D, 'E'},
        {'F', 0xA0, 'E'},  {'F', 0xA1, 'I'},  {'F', 0xA4, 'I'},  {'F', 0xA5, 'O'},
        {'F', 0xA8, 'O'},  {'F', 0xA9, 'U'},  {'F', 0xAC, 'U'},  {'F', 0xAE, 0xAD},
        {'F', 0x96, 0x96}, {'J', 'a', 'a'},   {'R', 'a', 'a'},   {'R', 0x97, 0x97},
        {'G', 0xAD, 0xAD}, {'G', 0x80, 0x80}, {'G', '1', '1'},   {'E', '#', '#'},
    };
    for (const Case& c : cases) {
        // The language is printed as a letter, while the code is cast to int so that it appears as
        // a number.
        EXPECT_EQ(GameUpperCase(c.code, c.language), c.upper)
            << "language " << c.language << ", code " << int{c.code};
    }
}

}  // namespace
}  // namespace skrivolt::test
