#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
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
    // A style that was there but refused is named with the reader's reason.
    TGameFolder damaged;
    damaged.Refused = {{"fstyle.sty", "der Teil „PALB“ ist zu kurz"},
                       {"WIL.STY", "der Teil „FONB“ ist zu kurz"}};
    EXPECT_EQ(RenderText("A", false, TTextPlace::Brief, 'E', damaged, picture).Message,
              "für Missionstext lässt sich die Stildatei „WIL.STY“ nicht lesen: der Teil „FONB“ "
              "ist zu kurz");
    EXPECT_EQ(RenderText("A", false, TTextPlace::Menu, 'E', damaged, picture).Message,
              "für Menütext lässt sich die Stildatei „fstyle.sty“ nicht lesen: der Teil „PALB“ "
              "ist zu kurz");
}

TEST(Render, DrawsTheVisiblePartOfAHugeMessage) {
    const TGameFolder folder = LevelFolder();
    TPicture picture;
    // 5 million units: lines of 145 units 580 pixels wide, far above and below
    // the screen; the lines on the screen are drawn all the same.
    const std::string text(5'000'000, 'A');
    ASSERT_TRUE(RenderText(text, false, TTextPlace::Message, 'E', folder, picture));
    const int lines = (5'000'000 + 144) / 145;
    const int top = (480 - lines * 6) / 4;
    const int row = (6 - top % 6) % 6;
    EXPECT_EQ(At(picture, 30, row), Colour(1 + row % 2, PaletteOf(0, 'A')));
    EXPECT_EQ(At(picture, 29, row), kRenderBackground);
}

// A level's style with the user sprites the game draws beside texts: the zone
// plate 159-162 8 x 4, the car plate 11-13 6 x 4, face 3 (user 25) 8 x 16, the
// neutral face (user 40) 4 x 4, the pause plate 134-136 8 x 2, others 1 x 1;
// font 5 3 x 5, font 2 5 x 7, font 6 2 x 3, the others 4 x 6; 7 remaps.
constexpr int kUsers = 163;
TestStyle LevelStyleWithSprites() {
    TestStyle style;
    style.fonts.assign(7, Glyphs(144, 4, 6));
    style.fonts[5] = Glyphs(144, 3, 5);
    style.fonts[2] = Glyphs(144, 5, 7);
    style.fonts[6] = Glyphs(144, 2, 3);
    style.remaps = 7;
    style.users = Glyphs(kUsers, 1, 1);
    for (int u = 159; u <= 162; ++u) style.users[u] = {8, 4};
    for (int u = 11; u <= 13; ++u) style.users[u] = {6, 4};
    style.users[25] = {8, 16};
    style.users[40] = {4, 4};
    for (int u = 134; u <= 136; ++u) style.users[u] = {8, 2};
    return style;
}

TGameFolder FolderOf(const TestStyle& style, bool level = true) {
    TGameFolder folder;
    std::optional<TStyleFonts>& fonts = level ? folder.Level : folder.FrontEnd;
    fonts.emplace();
    EXPECT_TRUE(ReadStyleBytes(BuildStyle(style), *fonts));
    return folder;
}

// The palette of user sprite `user` (sprite 2 + user) and of a glyph when the
// style has `users` user sprites before its fonts.
int UserPalette(int user) {
    return 2 + (2 + user) % 3;
}
int GlyphPalette(int font, uint8_t code, int users = kUsers) {
    return 2 + (2 + users + font * 144 + (code - 33)) % 3;
}

TEST(Render, DrawsAZoneNameUpperCasedInFontFiveOverItsPlateCentredOnY27) {
    const TGameFolder folder = FolderOf(LevelStyleWithSprites());
    TPicture picture;
    ASSERT_TRUE(RenderText("ab", false, TTextPlace::Zone, 'E', folder, picture));
    // 6 wide from 317; 5 rows high from 27 - 5 / 2 = 25.
    EXPECT_EQ(At(picture, 317, 25), Colour(1, GlyphPalette(5, 'A')));
    EXPECT_EQ(At(picture, 320, 25), Colour(1, GlyphPalette(5, 'B')));
    EXPECT_EQ(At(picture, 317, 30), kRenderBackground);
    // The plate: four 8-pixel parts centred at 308, 316, 324, 332, y 27.
    EXPECT_EQ(At(picture, 304, 25), Colour(1, UserPalette(159)));
    EXPECT_EQ(At(picture, 312, 25), Colour(1, UserPalette(160)));
    EXPECT_EQ(At(picture, 334, 28), Colour(2, UserPalette(162)));
    EXPECT_EQ(At(picture, 303, 25), kRenderBackground);
    EXPECT_EQ(At(picture, 336, 25), kRenderBackground);
    EXPECT_EQ(At(picture, 304, 24), kRenderBackground);
}

TEST(Render, DrawsACarNameInFontTwoWhereItRestsOverTwoOrThreePlates) {
    const TGameFolder folder = FolderOf(LevelStyleWithSprites());
    TPicture picture;
    // 10 pixels wide, wider than 2 x 6 - 10: three plates centred at 314, 320, 326.
    ASSERT_TRUE(RenderText("ab", false, TTextPlace::CarName, 'E', folder, picture));
    // 7 rows from 22 - 7 / 2 = 19, from x 315.
    EXPECT_EQ(At(picture, 315, 19), Colour(1, GlyphPalette(2, 'A')));
    EXPECT_EQ(At(picture, 314, 19), kRenderBackground);
    EXPECT_EQ(At(picture, 311, 20), Colour(1, UserPalette(11)));
    EXPECT_EQ(At(picture, 328, 20), Colour(2, UserPalette(13)));
    EXPECT_EQ(At(picture, 310, 20), kRenderBackground);
    // An empty name is no wider than 2: plates 11 and 13 alone, centred at 317 and 323.
    ASSERT_TRUE(RenderText("", false, TTextPlace::CarName, 'E', folder, picture));
    EXPECT_EQ(At(picture, 314, 20), Colour(1, UserPalette(11)));
    EXPECT_EQ(At(picture, 320, 20), Colour(1, UserPalette(13)));
    EXPECT_EQ(At(picture, 311, 20), kRenderBackground);
    EXPECT_EQ(At(picture, 326, 20), kRenderBackground);
}

TEST(Render, DrawsABriefsFaceOfItsFirstUnitOrTheNeutralOneCentredAt32And443) {
    const TGameFolder folder = FolderOf(LevelStyleWithSprites());
    TPicture picture;
    // "z" is face 3: user sprite 16 + 3 x 3 = 25, 8 x 16, from (28, 435).
    ASSERT_TRUE(RenderText("z!AB", true, TTextPlace::Brief, 'E', folder, picture));
    EXPECT_EQ(At(picture, 28, 435), Colour(1, UserPalette(25)));
    EXPECT_EQ(At(picture, 34, 450), Colour(2, UserPalette(25)));
    EXPECT_EQ(At(picture, 27, 435), kRenderBackground);
    // Without a face code the neutral face, user sprite 40, 4 x 4 from (30, 441).
    for (const auto& [text, portrait] :
         {std::pair<std::string, bool>{"AB", false}, {"q!AB", true}}) {
        ASSERT_TRUE(RenderText(text, portrait, TTextPlace::Brief, 'E', folder, picture));
        EXPECT_EQ(At(picture, 30, 441), Colour(1, UserPalette(40))) << text;
        EXPECT_EQ(At(picture, 28, 435), kRenderBackground) << text;
    }
}

TEST(Render, LaysOutABlockByItsWidestLineAndDrawsAFaceCodeInAMessageAsNothing) {
    const TGameFolder folder = LevelFolder();
    TPicture picture;
    std::vector<TUnitBox> boxes;
    // "A" and "BBB": the block 12 wide from 314, both lines starting there.
    ASSERT_TRUE(RenderText("a\nbbb", false, TTextPlace::Message, 'E', folder, picture, &boxes));
    EXPECT_EQ(boxes[0].X, 314);
    EXPECT_EQ(boxes[2].X, 314);
    EXPECT_EQ(At(picture, 314, boxes[0].Y), Colour(1, PaletteOf(0, 'A')));
    EXPECT_EQ(At(picture, 318, boxes[0].Y), kRenderBackground);
    // A face's code is one unit without a glyph: nothing drawn, "AB" 8 wide from 316.
    ASSERT_TRUE(RenderText("z!ab", true, TTextPlace::Message, 'E', folder, picture, &boxes));
    EXPECT_EQ(boxes[0].Width, 0);
    EXPECT_EQ(boxes[1].Width, 0);
    EXPECT_EQ(boxes[2].X, 316);
    EXPECT_EQ(At(picture, 316, boxes[2].Y), Colour(1, PaletteOf(0, 'A')));
}

TEST(Render, DrawsAUnitWithoutAGlyphAsNothing) {
    TestStyle style;
    style.fonts.assign(7, Glyphs(104, 4, 6));
    const TGameFolder folder = FolderOf(style);
    TPicture picture;
    std::vector<TUnitBox> boxes;
    // Code 0x90 lies past the 104 glyphs: no box, and "B" follows "A" directly.
    ASSERT_TRUE(
        RenderText("A\x90"
                   "B",
                   false, TTextPlace::Brief, 'E', folder, picture, &boxes));
    EXPECT_EQ(boxes[1].Width, 0);
    EXPECT_EQ(boxes[2].X, boxes[0].X + 4);
}

TEST(Render, DrawsThePauseTitleOverItsPlateAndThePauseTextsCentred) {
    const TGameFolder folder = FolderOf(LevelStyleWithSprites());
    TPicture picture;
    ASSERT_TRUE(RenderText("ab", false, TTextPlace::PauseTitle, 'E', folder, picture));
    // Font 6: 4 wide from 318, top 158; the plate's parts centred at 227, 320, 413 on y 180.
    EXPECT_EQ(At(picture, 318, 158), Colour(1, GlyphPalette(6, 'a')));
    EXPECT_EQ(At(picture, 317, 158), kRenderBackground);
    EXPECT_EQ(At(picture, 223, 179), Colour(1, UserPalette(134)));
    EXPECT_EQ(At(picture, 316, 179), Colour(1, UserPalette(136)));
    EXPECT_EQ(At(picture, 409, 179), Colour(1, UserPalette(135)));
    // Japanese: 6 lower.
    ASSERT_TRUE(RenderText("ab", false, TTextPlace::PauseTitle, 'j', folder, picture));
    EXPECT_EQ(At(picture, 318, 164), Colour(1, GlyphPalette(6, 'a')));
    // The statistics: font 1 through remap 6 (physical palette 16), top 220.
    ASSERT_TRUE(RenderText("ab", false, TTextPlace::PauseStats, 'E', folder, picture));
    EXPECT_EQ(At(picture, 316, 220), Colour(1, 16));
    // The quit question: 6-row lines; quit1 ends above 3 x (160 - 6) / 2 = 231,
    // quit2 starts there, quit3 below it.
    for (const auto& [key, top] :
         {std::pair<std::string, int>{"quit1", 225}, {"quit2", 231}, {"quit3", 237}}) {
        ASSERT_TRUE(
            RenderText("ab", false, TTextPlace::QuitQuestion, 'E', folder, picture, nullptr, key));
        EXPECT_EQ(At(picture, 316, top), Colour(1, GlyphPalette(1, 'a'))) << key;
        EXPECT_EQ(At(picture, 316, top - 1), kRenderBackground) << key;
    }
}

// A front end's style: 14 fonts of 144 glyphs; font 4 (items, credits' white)
// 5 x 7, font 5 (credits' red) 3 x 5, font 13 (titles) 6 x 8, the others
// 4 x 6; 16 remaps; user sprites 1 (BINKLOGO) 8 x 8 and 25 (MILESLOGO) 6 x 6.
TGameFolder FrontEndFolder() {
    TestStyle style;
    style.fonts.assign(14, Glyphs(144, 4, 6));
    style.fonts[4] = Glyphs(144, 5, 7);
    style.fonts[5] = Glyphs(144, 3, 5);
    style.fonts[13] = Glyphs(144, 6, 8);
    style.remaps = 16;
    style.users = Glyphs(26, 1, 1);
    style.users[1] = {8, 8};
    style.users[25] = {6, 6};
    return FolderOf(style, false);
}

int FrontPalette(int font, uint8_t code) {
    return GlyphPalette(font, code, 26);
}

TEST(Render, DrawsAFrontEndTextAtItsKeysFirstPlaceInItsFont) {
    const TGameFolder folder = FrontEndFolder();
    TPicture picture;
    std::vector<TUnitBox> boxes;
    struct Case {
        const char* key;
        TUnitBox first;
    };
    const Case cases[] = {
        // Items in font 4: left at (300, 250); "replay" centred on 320 (10 wide).
        {"play", {300, 250, 5, 7}},
        {"replay", {315, 412, 5, 7}},
        // "last" in font 10, ending at 504; a title in font 13 at (35, 11).
        {"last", {496, 210, 4, 6}},
        {"plr_ded", {35, 11, 6, 8}},
        // No key the front end draws: an item at the main menu's first place.
        {"1001", {300, 250, 5, 7}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(RenderText("AB", false, TTextPlace::Menu, 'E', folder, picture, &boxes, c.key));
        EXPECT_EQ(boxes[0], c.first) << c.key;
    }
    // plr_ded through remap 0 (physical palette 10), play in its own colours.
    ASSERT_TRUE(
        RenderText("AB", false, TTextPlace::Menu, 'E', folder, picture, nullptr, "plr_ded"));
    EXPECT_EQ(At(picture, 35, 11), Colour(1, 10));
    ASSERT_TRUE(RenderText("AB", false, TTextPlace::Menu, 'E', folder, picture, nullptr, "play"));
    EXPECT_EQ(At(picture, 300, 250), Colour(1, FrontPalette(4, 'A')));
    // A front-end text is not upper-cased and never wrapped: 200 letters on one line.
    ASSERT_TRUE(RenderText(std::string(200, 'a'), false, TTextPlace::Menu, 'E', folder, picture,
                           &boxes, "play"));
    EXPECT_EQ(boxes.back(), (TUnitBox{300 + 199 * 5, 250, 5, 7}));
}

TEST(Render, DrawsTheCreditsInTheirStylesFontsAndColoursTwentyPixelsAStarWithTheirLogos) {
    const TGameFolder folder = FrontEndFolder();
    TPicture picture;
    std::vector<TUnitBox> boxes;
    const std::string credits = "  **#WAB*#BC**#XD*\n#GE*#CF*BINKLOGO*MILESLOGO*G*";
    ASSERT_TRUE(RenderText(credits, false, TTextPlace::Credits, 'E', folder, picture, &boxes));
    // "AB" in font 4, its own colours, 10 wide from 315, its top at 0.
    EXPECT_EQ(boxes[6], (TUnitBox{315, 0, 5, 7}));
    EXPECT_EQ(At(picture, 315, 0), Colour(1, FrontPalette(4, 'A')));
    // "#B": font 5 through remap 13, 20 below.
    EXPECT_EQ(boxes[11], (TUnitBox{318, 20, 3, 5}));
    EXPECT_EQ(At(picture, 318, 20), Colour(1, 23));
    // Two "*": 40 below; another letter: font 5 in its own colours.
    EXPECT_EQ(At(picture, 318, 60), Colour(1, FrontPalette(5, 'D')));
    // "#G" and "#C": remaps 14 and 15; the line break before "#G" is skipped.
    EXPECT_EQ(At(picture, 318, 80), Colour(1, 24));
    EXPECT_EQ(At(picture, 318, 100), Colour(1, 25));
    // The logos: user sprites 1 and 25 centred at (320, 120) and (320, 140).
    EXPECT_EQ(At(picture, 316, 116), Colour(1, 2 + (2 + 1) % 3));
    EXPECT_EQ(At(picture, 317, 137), Colour(1, 2 + (2 + 25) % 3));
    EXPECT_EQ(At(picture, 315, 116), kRenderBackground);
    // The style codes draw nothing.
    EXPECT_EQ(boxes[4].Width, 0);
    EXPECT_EQ(boxes[5].Width, 0);
}

TEST(Render, CreditsBelowTheScreenAreCutAndALongLineIsMarkedAtItsFiftiethUnit) {
    const TGameFolder folder = FrontEndFolder();
    TPicture picture;
    std::vector<TUnitBox> boxes;
    std::string credits;
    for (int i = 0; i < 200; ++i) credits += "#BA*";
    ASSERT_TRUE(RenderText(credits, false, TTextPlace::Credits, 'E', folder, picture, &boxes));
    // Line 24 starts at 23 * 20 = 460; line 25 at 480, below the screen, is not drawn.
    EXPECT_EQ(boxes[23 * 4 + 2].Y, 460);
    EXPECT_EQ(boxes[24 * 4 + 2].Width, 0);
    EXPECT_FALSE(FindUnfit(credits, false, TTextPlace::Credits, boxes));

    // 50 units after the style code and the blanks before it: one too many.
    const std::string longLine = "A*  #B" + std::string(50, 'B') + "*C*";
    ASSERT_TRUE(RenderText(longLine, false, TTextPlace::Credits, 'E', folder, picture, &boxes));
    const std::optional<TUnfit> unfit = FindUnfit(longLine, false, TTextPlace::Credits, boxes);
    ASSERT_TRUE(unfit);
    EXPECT_EQ(unfit->Why, TUnfit::CreditsLine);
    EXPECT_EQ(unfit->Count, 2);
    EXPECT_EQ(unfit->Units, 50);
    // 150 pixels wide from 245; its 50th unit at 245 + 147.
    EXPECT_EQ(unfit->Box, (TUnitBox{392, 20, 3, 5}));
    const std::string fits = "A*  #B" + std::string(49, 'B') + "*C*";
    ASSERT_TRUE(RenderText(fits, false, TTextPlace::Credits, 'E', folder, picture, &boxes));
    EXPECT_FALSE(FindUnfit(fits, false, TTextPlace::Credits, boxes));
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
