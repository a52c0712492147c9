#include <gtest/gtest.h>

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

TEST(Render, RefusesPlacesItCannotDrawYetAndAFolderWithoutALevelsStyle) {
    const TGameFolder folder = LevelFolder();
    TPicture picture;
    for (const TTextPlace place :
         {TTextPlace::Zone, TTextPlace::CarName, TTextPlace::Menu, TTextPlace::Credits}) {
        const TFileResult result = RenderText("A", false, place, 'E', folder, picture);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Message, "für " + std::string(PlaceName(place)) +
                                      " kennt Skrivolt Lage und Schrift noch nicht");
    }
    const TFileResult none = RenderText("A", false, TTextPlace::Brief, 'E', TGameFolder{}, picture);
    EXPECT_EQ(none.Message,
              "für Missionstext fehlt die Stildatei des Levels (wil.sty, ste.sty oder bil.sty)");
}

}  // namespace
}  // namespace skrivolt::test
