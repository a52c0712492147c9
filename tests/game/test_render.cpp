#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/render.h"
#include "tests/support/gamefiles.h"

namespace skrivolt::test {
namespace {

TEST(Png, WritesRgbRowsInStoredBlocksWithTheirChecksums) {
    TPicture picture{2, 2, {0xFF112233, 0x00445566, 0xFF778899, 0xFFAABBCC}};
    const std::string png = EncodePng(picture);
    const std::string ihdr =
        std::string("\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x02\x08\x02\0\0\0\xfd\xd4\x9a\x73", 25);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(8, 25), ihdr);
    // IDAT: zlib header, one final stored block of 14 bytes, the Adler-32.
    const std::string rows("\0\x11\x22\x33\x44\x55\x66\0\x77\x88\x99\xaa\xbb\xcc", 14);
    const std::string zlib =
        std::string("\x78\x01\x01\x0e\x00\xf1\xff", 7) + rows + std::string("\x19\x9f\x05\x2f", 4);
    EXPECT_EQ(png.substr(33, 8), std::string("\0\0\0\x19IDAT", 8));
    EXPECT_EQ(png.substr(41, zlib.size()), zlib);
    EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));
}

TEST(Png, SplitsLargePicturesIntoBlocksOfAtMost65535Bytes) {
    TPicture picture{640, 480, std::vector<uint32_t>(640 * 480, 0xFF000000)};
    const std::string png = EncodePng(picture);
    // 480 rows of 1921 bytes in 15 stored blocks of 5 bytes' header each.
    const std::size_t data = 480 * 1921;
    EXPECT_EQ(png.size(), 8 + 25 + 12 + 2 + data + 15 * 5 + 4 + 12);
}

// Glyph k of the test style: pixel index 1 where x + y is even, 2 elsewhere;
// palette p entry i is 0xFF, red i, green p, blue 0x10.
uint32_t Colour(int index, int palette) {
    return 0xFF000000u | uint32_t(index) << 16 | uint32_t(palette) << 8 | 0x10;
}

TGameFolder LevelFolder() {
    TestStyle style;
    // Every glyph 4 x 6, "n" too, so a space is 4 wide; 6 remaps.
    style.fonts = {Glyphs(144, 4, 6), Glyphs(144, 4, 6), Glyphs(1, 1, 1), Glyphs(1, 1, 1),
                   Glyphs(1, 1, 1),   Glyphs(1, 1, 1),   Glyphs(1, 1, 1)};
    style.remaps = 6;
    TGameFolder folder;
    folder.Level.emplace();
    EXPECT_TRUE(ReadStyleBytes(BuildStyle(style), *folder.Level));
    return folder;
}

uint32_t At(const TPicture& picture, int x, int y) {
    return picture.Pixels[static_cast<std::size_t>(y * picture.Width + x)];
}

// The glyph of code `code` of font `font` in the test style: its sprite is
// 2 + font * 144 + (code - 33), so its palette is 2 + that % 3.
int PaletteOf(int font, uint8_t code) {
    return 2 + (2 + font * 144 + (code - 33)) % 3;
}

TEST(Render, DrawsABriefAtTheFootOfTheScreenFromX64) {
    const TGameFolder folder = LevelFolder();
    TPicture picture;
    ASSERT_TRUE(RenderText("z!AB", true, TTextPlace::Brief, 'E', folder, picture));
    ASSERT_EQ(picture.Width, 640);
    ASSERT_EQ(picture.Height, 480);
    // One line, 6 rows high, its foot at 480; the face's code is not drawn.
    EXPECT_EQ(At(picture, 64, 474), Colour(1, PaletteOf(1, 'A')));
    EXPECT_EQ(At(picture, 65, 474), Colour(2, PaletteOf(1, 'A')));
    EXPECT_EQ(At(picture, 68, 474), Colour(1, PaletteOf(1, 'B')));
    EXPECT_EQ(At(picture, 63, 474), kRenderBackground);
    EXPECT_EQ(At(picture, 72, 474), kRenderBackground);
    EXPECT_EQ(At(picture, 64, 473), kRenderBackground);
}

TEST(Render, PutsEarlierLinesOfABriefAboveTheLast) {
    const TGameFolder folder = LevelFolder();
    TPicture picture;
    ASSERT_TRUE(RenderText("A\nB", false, TTextPlace::Brief, 'E', folder, picture));
    EXPECT_EQ(At(picture, 64, 468), Colour(1, PaletteOf(1, 'A')));
    EXPECT_EQ(At(picture, 64, 474), Colour(1, PaletteOf(1, 'B')));
}

TEST(Render, CentresABigMessageUpperCasedAQuarterDown) {
    const TGameFolder folder = LevelFolder();
    TPicture picture;
    ASSERT_TRUE(RenderText("ab", false, TTextPlace::Message, 'E', folder, picture));
    // 8 pixels wide at (640 - 8) / 2 = 316; (480 - 6) / 4 = 118 down.
    EXPECT_EQ(At(picture, 316, 118), Colour(1, PaletteOf(0, 'A')));
    EXPECT_EQ(At(picture, 320, 118), Colour(1, PaletteOf(0, 'B')));
    EXPECT_EQ(At(picture, 315, 118), kRenderBackground);
    EXPECT_EQ(At(picture, 316, 117), kRenderBackground);
}

TEST(Render, SwitchesToTheFirstRemapAtEachHash) {
    const TGameFolder folder = LevelFolder();
    TPicture picture;
    ASSERT_TRUE(RenderText("A#A#A", false, TTextPlace::Brief, 'E', folder, picture));
    EXPECT_EQ(At(picture, 64, 474), Colour(1, PaletteOf(1, 'A')));
    EXPECT_EQ(At(picture, 68, 474), Colour(1, 10));
    EXPECT_EQ(At(picture, 72, 474), Colour(1, PaletteOf(1, 'A')));
}

TEST(Render, DrawsAPickupsNameCentredInTheFifthRemap) {
    const TGameFolder folder = LevelFolder();
    TPicture picture;
    ASSERT_TRUE(RenderText("A A", false, TTextPlace::Pickup, 'E', folder, picture));
    // 4 + 4 + 4 = 12 wide from 314, 32 down.
    EXPECT_EQ(At(picture, 314, 32), Colour(1, 15));
    EXPECT_EQ(At(picture, 318, 32), kRenderBackground);
    EXPECT_EQ(At(picture, 322, 32), Colour(1, 15));
}

TEST(Render, RefusesAFolderWithoutTheStyleThePlaceNeeds) {
    TPicture picture;
    for (const TTextPlace place : {TTextPlace::Brief, TTextPlace::Message, TTextPlace::Zone,
                                   TTextPlace::CarName, TTextPlace::Pickup}) {
        const TFileResult none = RenderText("A", false, place, 'E', TGameFolder{}, picture);
        EXPECT_EQ(none.Message, "für " + std::string(PlaceName(place)) +
                                    " fehlt die Stildatei des Levels (wil.sty, ste.sty oder "
                                    "bil.sty)");
    }
    // A level's style does not draw the front end's places.
    for (const TTextPlace place : {TTextPlace::Menu, TTextPlace::Credits}) {
        const TFileResult result = RenderText("A", false, place, 'E', LevelFolder(), picture);
        EXPECT_EQ(result.Message, "für " + std::string(PlaceName(place)) +
                                      " fehlt die Stildatei der Menüs (fstyle.sty)");
    }
}

TEST(Render, DrawsAZoneNameUpperCasedInFontFiveCentredAt27AndACarNameInFontTwo) {
    TestStyle style;
    // Font 5 glyphs 3 x 5, font 2 glyphs 5 x 7, the others 4 x 6.
    style.fonts.assign(7, Glyphs(144, 4, 6));
    style.fonts[5] = Glyphs(144, 3, 5);
    style.fonts[2] = Glyphs(144, 5, 7);
    TGameFolder folder;
    folder.Level.emplace();
    ASSERT_TRUE(ReadStyleBytes(BuildStyle(style), *folder.Level));
    TPicture picture;
    ASSERT_TRUE(RenderText("ab", false, TTextPlace::Zone, 'E', folder, picture));
    // 6 wide from 317, rows 27 to 31.
    EXPECT_EQ(At(picture, 317, 27), Colour(1, PaletteOf(5, 'A')));
    EXPECT_EQ(At(picture, 320, 27), Colour(1, PaletteOf(5, 'B')));
    EXPECT_EQ(At(picture, 316, 27), kRenderBackground);
    EXPECT_EQ(At(picture, 323, 27), kRenderBackground);
    EXPECT_EQ(At(picture, 317, 26), kRenderBackground);
    EXPECT_EQ(At(picture, 317, 32), kRenderBackground);

    ASSERT_TRUE(RenderText("ab", false, TTextPlace::CarName, 'E', folder, picture));
    EXPECT_EQ(At(picture, 315, kCarNameTop), Colour(1, PaletteOf(2, 'A')));
    EXPECT_EQ(At(picture, 320, kCarNameTop), Colour(1, PaletteOf(2, 'B')));
    EXPECT_EQ(At(picture, 314, kCarNameTop), kRenderBackground);
    EXPECT_EQ(At(picture, 315, kCarNameTop - 1), kRenderBackground);
}

// A front end's style: 14 fonts of 144 glyphs; the menu item's font 4 has
// glyphs 5 x 7, the credits' font 3 x 5, the others 4 x 6; 8 remaps.
TGameFolder FrontEndFolder() {
    TestStyle style;
    style.fonts.assign(14, Glyphs(144, 4, 6));
    style.fonts[4] = Glyphs(144, 5, 7);
    style.fonts[kCreditsFont] = Glyphs(144, 3, 5);
    style.remaps = 8;
    TGameFolder folder;
    folder.FrontEnd.emplace();
    EXPECT_TRUE(ReadStyleBytes(BuildStyle(style), *folder.FrontEnd));
    return folder;
}

TEST(Render, DrawsAMenuItemInFontFourNotUpperCasedEachLineCentredOnTheScreen) {
    const TGameFolder folder = FrontEndFolder();
    TPicture picture;
    ASSERT_TRUE(RenderText("ab\nCDE", false, TTextPlace::Menu, 'E', folder, picture));
    // Two lines 7 high: from (480 - 14) / 2 = 233; "ab" 10 wide from 315,
    // "CDE" 15 wide from 312.
    EXPECT_EQ(At(picture, 315, 233), Colour(1, PaletteOf(4, 'a')));
    EXPECT_EQ(At(picture, 320, 233), Colour(1, PaletteOf(4, 'b')));
    EXPECT_EQ(At(picture, 314, 233), kRenderBackground);
    EXPECT_EQ(At(picture, 325, 233), kRenderBackground);
    EXPECT_EQ(At(picture, 315, 232), kRenderBackground);
    EXPECT_EQ(At(picture, 312, 240), Colour(1, PaletteOf(4, 'C')));
    EXPECT_EQ(At(picture, 322, 240), Colour(1, PaletteOf(4, 'E')));
    EXPECT_EQ(At(picture, 327, 240), kRenderBackground);
    EXPECT_EQ(At(picture, 312, 247), kRenderBackground);
}

TEST(Render, AMenuItemSwitchesToTheFirstRemapAtHashAndIsNeverWrapped) {
    const TGameFolder folder = FrontEndFolder();
    TPicture picture;
    ASSERT_TRUE(RenderText("A#B", false, TTextPlace::Menu, 'E', folder, picture));
    EXPECT_EQ(At(picture, 315, 236), Colour(1, PaletteOf(4, 'A')));
    EXPECT_EQ(At(picture, 320, 236), Colour(1, 10));
    // 200 letters, 1000 pixels: one line, wider than the screen, cut at its edges.
    std::vector<TUnitBox> boxes;
    ASSERT_TRUE(
        RenderText(std::string(200, 'A'), false, TTextPlace::Menu, 'E', folder, picture, &boxes));
    EXPECT_EQ(boxes.front(), (TUnitBox{-180, 236, 5, 7}));
    EXPECT_EQ(boxes.back(), (TUnitBox{815, 236, 5, 7}));
}

TEST(Render, DrawsTheCreditsLineByLineCentredInTheirStylesColoursWithGapsForEmptyLines) {
    const TGameFolder folder = FrontEndFolder();
    TPicture picture;
    std::vector<TUnitBox> boxes;
    const std::string credits = "***#WAB**#BC*#GD*#CE*F";
    ASSERT_TRUE(RenderText(credits, false, TTextPlace::Credits, 'E', folder, picture, &boxes));
    // The leading gaps have scrolled away: "AB" (6 wide, "#W" drawing nothing)
    // at the top from 317 in remap 2's colours.
    EXPECT_EQ(At(picture, 317, 0), Colour(1, 12));
    EXPECT_EQ(At(picture, 320, 0), Colour(1, 12));
    EXPECT_EQ(At(picture, 316, 0), kRenderBackground);
    EXPECT_EQ(At(picture, 323, 0), kRenderBackground);
    // One empty line: a 20 pixel gap below the 5 rows of the first line;
    // a line of one letter 3 wide from 318.
    EXPECT_EQ(At(picture, 318, 25), Colour(1, 10));
    EXPECT_EQ(At(picture, 318, 24), kRenderBackground);
    EXPECT_EQ(At(picture, 318, 30), Colour(1, 17));
    EXPECT_EQ(At(picture, 318, 35), Colour(1, 16));
    // Without a style the glyph's own colours.
    EXPECT_EQ(At(picture, 318, 40), Colour(1, PaletteOf(static_cast<int>(kCreditsFont), 'F')));
    // The style's "#" and letter draw nothing; the line ends neither.
    EXPECT_EQ(boxes[3].Width, 0);
    EXPECT_EQ(boxes[4].Width, 0);
    EXPECT_EQ(boxes[5], (TUnitBox{317, 0, 3, 5}));
    EXPECT_EQ(boxes[7].Width, 0);
}

TEST(Render, CreditsBelowTheScreenAreCutAndALongLineIsMarkedAtItsFiftyFirstUnit) {
    const TGameFolder folder = FrontEndFolder();
    TPicture picture;
    std::vector<TUnitBox> boxes;
    std::string credits;
    for (int i = 0; i < 200; ++i) credits += "#BA*";
    ASSERT_TRUE(RenderText(credits, false, TTextPlace::Credits, 'E', folder, picture, &boxes));
    // Line 97 starts at 96 * 5 = 480, below the screen: no mark for it.
    EXPECT_EQ(boxes[96 * 4 + 2].Y, 480);
    EXPECT_FALSE(FindUnfit(credits, false, TTextPlace::Credits, boxes));

    const std::string longLine = "A*" + std::string(51, 'B') + "*C";
    ASSERT_TRUE(RenderText(longLine, false, TTextPlace::Credits, 'E', folder, picture, &boxes));
    const std::optional<TUnfit> unfit = FindUnfit(longLine, false, TTextPlace::Credits, boxes);
    ASSERT_TRUE(unfit);
    EXPECT_EQ(unfit->Why, TUnfit::CreditsLine);
    EXPECT_EQ(unfit->Count, 2);
    EXPECT_EQ(unfit->Units, 51);
    // 153 pixels wide from 243; its 51st unit at 243 + 150.
    EXPECT_EQ(unfit->Box, (TUnitBox{393, 5, 3, 5}));
}

TEST(Render, FindsTheFirstUnitBeyondThePlacesBuffer) {
    const TGameFolder folder = LevelFolder();
    TPicture picture;
    std::vector<TUnitBox> boxes;
    // 100 units: a big message holds 99; the 100th stands on the second line.
    const std::string text = std::string(99, 'A') + "B";
    ASSERT_TRUE(RenderText(text, false, TTextPlace::Message, 'E', folder, picture, &boxes));
    const std::optional<TUnfit> unfit = FindUnfit(text, false, TTextPlace::Message, boxes);
    ASSERT_TRUE(unfit);
    EXPECT_EQ(unfit->Why, TUnfit::Buffer);
    EXPECT_EQ(unfit->Count, 100);
    EXPECT_EQ(unfit->Box, boxes[99]);
    EXPECT_EQ(boxes[99].Width, 4);
    // 99 units fit.
    ASSERT_TRUE(
        RenderText(text.substr(0, 99), false, TTextPlace::Message, 'E', folder, picture, &boxes));
    EXPECT_FALSE(FindUnfit(text.substr(0, 99), false, TTextPlace::Message, boxes));
    // A face's code is one unit in two bytes: 640 bytes are 639 units.
    const std::string brief = "!z" + std::string(638, 'A');
    ASSERT_TRUE(RenderText(brief, true, TTextPlace::Brief, 'E', folder, picture, &boxes));
    EXPECT_EQ(boxes[0].Width, 0);
    EXPECT_EQ(boxes[1].Width, 0);
    EXPECT_FALSE(FindUnfit(brief, true, TTextPlace::Brief, boxes));
    const std::string over = brief + "B";
    ASSERT_TRUE(RenderText(over, true, TTextPlace::Brief, 'E', folder, picture, &boxes));
    const std::optional<TUnfit> beyond = FindUnfit(over, true, TTextPlace::Brief, boxes);
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->Box, boxes[640]);
}

TEST(Render, FindsTheFirstUnitThatLeavesTheScreen) {
    const TGameFolder folder = LevelFolder();
    TPicture picture;
    std::vector<TUnitBox> boxes;
    // 81 lines of 6 rows: the first starts 6 rows above the screen.
    std::string tall = "A";
    for (int i = 0; i < 80; ++i) tall += "\nB";
    ASSERT_TRUE(RenderText(tall, false, TTextPlace::Brief, 'E', folder, picture, &boxes));
    EXPECT_EQ(boxes[0], (TUnitBox{64, -6, 4, 6}));
    const std::optional<TUnfit> unfit = FindUnfit(tall, false, TTextPlace::Brief, boxes);
    ASSERT_TRUE(unfit);
    EXPECT_EQ(unfit->Why, TUnfit::Screen);
    // Wholly above the screen: marked at its top edge.
    EXPECT_EQ(unfit->Box, (TUnitBox{64, 0, 1, 1}));
    ASSERT_TRUE(RenderText(tall.substr(2), false, TTextPlace::Brief, 'E', folder, picture, &boxes));
    EXPECT_FALSE(FindUnfit(tall.substr(2), false, TTextPlace::Brief, boxes));
}

}  // namespace
}  // namespace skrivolt::test
