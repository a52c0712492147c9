/*
 * Checks that reading a style file yields its fonts, glyph pictures, palettes and a chosen set of
 * user sprites. LevelStyle describes a small style that most tests start from; BuildStyle turns it
 * into bytes directly, while StyleChunks and StyleBytes allow a chunk to be changed, removed or
 * added in between. Many expected numbers rest on the order of the sprites: two others first, then
 * the user sprites, then the glyphs of font 0, font 1 and so on. The refusal tests also check that
 * a failed read leaves the fonts alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/style.h"
#include "tests/support/gamefiles.h"

namespace skrivolt::test {
namespace {

TFileResult Read(const Bytes& bytes, TStyleFonts& fonts) {
    return ReadStyleBytes(bytes, fonts);
}

// The seven fonts have 153 glyphs in all. With the two sprites before them that makes sprites 0 to
// 154, and the refusal cases below depend on these numbers, so a change here moves their expected
// messages too.
TestStyle LevelStyle() {
    TestStyle style;
    style.fonts = {Glyphs(3, 4, 6), Glyphs(144, 2, 3), Glyphs(1, 1, 1), Glyphs(1, 1, 1),
                   Glyphs(1, 1, 1), Glyphs(1, 1, 1),   Glyphs(2, 8, 16)};
    style.remaps = 2;
    return style;
}

TEST(StyleReader, ReadsEachFontsGlyphsWithTheirPicturesAndPalettes) {
    TStyleFonts fonts;
    ASSERT_TRUE(Read(BuildStyle(LevelStyle()), fonts));
    // The count has to hold before the fonts are indexed, so a mismatch ends the test here.
    ASSERT_EQ(fonts.Fonts.size(), 7u);
    EXPECT_EQ(fonts.Fonts[0].Glyphs.size(), 3u);
    EXPECT_EQ(fonts.Fonts[1].Glyphs.size(), 144u);
    EXPECT_EQ(fonts.Fonts[6].Glyphs.size(), 2u);
    const TGlyph& glyph = fonts.Fonts[0].Glyphs[1];
    EXPECT_EQ(glyph.Width, 4);
    EXPECT_EQ(glyph.Height, 6);
    // Index 1 where x + y is even, 2 elsewhere.
    EXPECT_EQ(glyph.PixelAt(0, 0), 1);
    EXPECT_EQ(glyph.PixelAt(1, 0), 2);
    EXPECT_EQ(glyph.PixelAt(0, 1), 2);
    EXPECT_EQ(glyph.PixelAt(3, 5), 1);
    // Sprite 3 (two sprites before the fonts): physical palette 2 + 3 % 3.
    EXPECT_EQ(glyph.Palette, 2);
    // This is sprite 4, so its palette is 2 + 4 % 3 = 3.
    EXPECT_EQ(fonts.Fonts[0].Glyphs[2].Palette, 3);
    const TGlyph& big = fonts.Fonts[6].Glyphs[1];
    EXPECT_EQ(big.PixelAt(7, 15), 1);
    EXPECT_EQ(big.PixelAt(6, 15), 2);
    EXPECT_EQ(fonts.RemapPalettes, (std::vector<uint16_t>{10, 11}));
    // Entry i of palette p: red i, green p, blue 0x10, opaque.
    ASSERT_TRUE(fonts.Palettes.contains(2));
    // Colours are packed as alpha, red, green, blue from the high byte down: entry 1 of palette 2
    // is FF, 01, 02, 10.
    EXPECT_EQ(fonts.Palettes.at(2)[1], 0xFF010210u);
    EXPECT_EQ(fonts.Palettes.at(11)[255], 0xFFFF0B10u);
}

TEST(StyleReader, FindsTheGlyphOfACodeFromTheExclamationMarkOn) {
    TFont font;
    // A glyph's index is its code minus 33. "#" is 35 and would need index 2, one past these two
    // glyphs; a space (32) and 0 lie below the first code. The results are pointers into this
    // list, so it must not grow while they are in use.
    font.Glyphs = {TGlyph{1, 1, 0, nullptr, 0}, TGlyph{2, 1, 0, nullptr, 0}};
    EXPECT_EQ(font.GlyphFor('!'), &font.Glyphs[0]);
    EXPECT_EQ(font.GlyphFor('"'), &font.Glyphs[1]);
    EXPECT_EQ(font.GlyphFor('#'), nullptr);
    EXPECT_EQ(font.GlyphFor(' '), nullptr);
    EXPECT_EQ(font.GlyphFor(0), nullptr);
}

TEST(StyleReader, ReadsTheFrontEndsFourteenFonts) {
    TestStyle style;
    for (int f = 0; f < 14; ++f) style.fonts.push_back(Glyphs(f == 1 || f == 2 ? 1 : 140, 3, 5));
    TStyleFonts fonts;
    ASSERT_TRUE(Read(BuildStyle(style), fonts));
    EXPECT_EQ(fonts.Fonts.size(), 14u);
    EXPECT_EQ(fonts.Fonts[13].Glyphs.size(), 140u);
}

// Replaces the data of chunk `tag`.
Bytes WithChunk(const std::string& tag, const std::function<void(Bytes&)>& change) {
    // The change is made on the chunk's data before the file is put together. A tag that no chunk
    // has leaves the style as it was.
    auto chunks = StyleChunks(LevelStyle());
    for (auto& [name, data] : chunks) {
        if (name == tag) change(data);
    }
    return StyleBytes(chunks);
}

Bytes WithoutChunk(const std::string& tag) {
    auto chunks = StyleChunks(LevelStyle());
    std::erase_if(chunks, [&](const StyleChunk& chunk) { return chunk.first == tag; });
    return StyleBytes(chunks);
}

struct RefusalCase {
    const char* name;
    Bytes bytes;
    std::string message;
};

TEST(StyleReader, RefusesDamagedFilesAndLeavesTheFontsAsTheyWere) {
    const Bytes good = BuildStyle(LevelStyle());
    Bytes cut = good;
    // The missing bytes belong to PALB, the last chunk, so its stated length runs past the end of
    // the file.
    cut.resize(good.size() - 3);
    Bytes stray = good;
    // One byte after the last chunk is read as the start of another chunk's header, which is then
    // incomplete.
    stray.push_back('X');
    Bytes badSignature = good;
    badSignature[3] = 'X';
    // FONB holds a two-byte font count and then two bytes for each font's glyph count. Byte 14 is
    // thus the count of font 6; raising it from 2 to 3 asks for sprite 155, while the last one is
    // 154. Cutting PALX to 8 bytes leaves entries 0 to 3, so sprite 4 is the first glyph without a
    // palette.
    const RefusalCase cases[] = {
        {"empty", {}, "keine Stildatei des Spiels (sie beginnt nicht mit „GBST“)"},
        {"signature", badSignature, "keine Stildatei des Spiels (sie beginnt nicht mit „GBST“)"},
        {"version", StyleBytes(StyleChunks(LevelStyle()), 600),
         "Stildatei der Version 600 statt 700"},
        {"cut in the last chunk", cut, "der Teil „PALB“ reicht über das Dateiende hinaus"},
        {"cut in a chunk header", stray, "die Stildatei endet mitten in einem Teilkopf"},
        {"no fonts", WithoutChunk("FONB"), "der Stildatei fehlt der Teil „FONB“"},
        {"no pictures", WithoutChunk("SPRG"), "der Stildatei fehlt der Teil „SPRG“"},
        {"no palettes", WithoutChunk("PPAL"), "der Stildatei fehlt der Teil „PPAL“"},
        {"short PALB", WithChunk("PALB", [](Bytes& d) { d.resize(14); }),
         "der Teil „PALB“ ist zu kurz"},
        {"font count", WithChunk("FONB", [](Bytes& d) { d[0] = 8; }),
         "die Stildatei nennt 8 Schriften; das Spiel nimmt nur 14 (Menüs) oder 7 (Level)"},
        {"short FONB", WithChunk("FONB", [](Bytes& d) { d.resize(10); }),
         "der Teil „FONB“ ist zu kurz"},
        {"more glyphs than sprites", WithChunk("FONB", [](Bytes& d) { d[14] = 3; }),
         "die Stildatei nennt das Bild 155, der Teil „SPRX“ beschreibt nur 155"},
        {"picture outside SPRG",
         WithChunk("SPRX",
                   [](Bytes& d) {
                       // An SPRX entry takes 8 bytes and begins with a four-byte offset, low byte
                       // first, so its third byte counts in steps of 65536.
                       d[8 * 5 + 2] = 0x01;  // sprite 5 at offset + 65536
                   }),
         "das Bild 5 liegt außerhalb des Teils „SPRG“"},
        {"palette outside PALX", WithChunk("PALX", [](Bytes& d) { d.resize(8); }),
         "die Palette 4 fehlt im Teil „PALX“"},
        {"palette outside PPAL",
         WithChunk("PALX",
                   [](Bytes& d) {
                       d[2 * 2] = 64;  // sprite 2 uses physical palette 64, on a second page
                   }),
         "die Farbpalette 64 liegt außerhalb des Teils „PPAL“"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        TStyleFonts fonts;
        // The mark must survive every refusal, and the fonts must stay empty, even where the
        // damage only shows after other chunks were usable.
        fonts.RemapPalettes = {99};
        const TFileResult result = Read(c.bytes, fonts);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(fonts.RemapPalettes, std::vector<uint16_t>{99});
        EXPECT_TRUE(fonts.Fonts.empty());
    }
}

TEST(StyleReader, KeepsTheUserSpritesDrawnBesideTextsAndNoOthers) {
    TestStyle style = LevelStyle();
    style.users = Glyphs(170, 1, 1);
    style.users[25] = {8, 16};
    style.users[162] = {3, 2};
    TStyleFonts fonts;
    ASSERT_TRUE(Read(BuildStyle(style), fonts));
    // A null pointer has to end the test here, as the next lines read through it.
    ASSERT_NE(fonts.UserSprite(25), nullptr);
    EXPECT_EQ(fonts.UserSprite(25)->Width, 8);
    EXPECT_EQ(fonts.UserSprite(25)->PixelAt(7, 15), 1);
    // User sprite 25 is sprite 2 + 25: physical palette 2 + 27 % 3.
    EXPECT_EQ(fonts.UserSprite(25)->Palette, 2);
    EXPECT_EQ(fonts.UserSprite(162)->Height, 2);
    // The two lists meet at the edges of the kept numbers: 15 is dropped and 16 kept, 45 kept and
    // 46 dropped. 169 is the last user sprite in the file.
    for (const int kept : {1, 11, 12, 13, 16, 45, 134, 135, 136, 159, 160, 161, 162})
        EXPECT_NE(fonts.UserSprite(static_cast<uint16_t>(kept)), nullptr) << kept;
    for (const int other : {0, 2, 10, 14, 15, 46, 133, 137, 158, 163, 169})
        EXPECT_EQ(fonts.UserSprite(static_cast<uint16_t>(other)), nullptr) << other;
    // The fonts come after the user sprites: font 0's first glyph is sprite 172.
    EXPECT_EQ(fonts.Fonts[0].Glyphs[0].Palette, 2 + 172 % 3);
}

// A style whose 14 fonts list `glyphs` glyphs each (as many as PALX has
// palettes for), every one the same
// 255 x 255 picture at the start of one sprite page.
Bytes GlyphBomb(uint16_t glyphs) {
    // FONB, SPRB and SPRX must agree on the number of sprites. SPRB gets no sprites besides those
    // of the fonts, so font 0 starts at sprite 0. The total has to fit two bytes, which limits
    // `glyphs` to 4681.
    auto chunks = StyleChunks(LevelStyle());
    const std::size_t sprites = 14 * std::size_t{glyphs};
    for (auto& [tag, data] : chunks) {
        if (tag == "FONB") {
            data = {14, 0};
            for (int f = 0; f < 14; ++f)
                data.insert(data.end(), {uint8_t(glyphs), uint8_t(glyphs >> 8)});
        } else if (tag == "SPRB") {
            data.assign(12, 0);
            // The sprite count of the fonts is the last two-byte value: 1100 glyphs make 15400
            // sprites, 0x3C28, stored as 0x28 and 0x3C.
            data[10] = uint8_t(sprites);
            data[11] = uint8_t(sprites >> 8);
        } else if (tag == "SPRX") {
            data.clear();
            for (std::size_t k = 0; k < sprites; ++k)
                data.insert(data.end(), {0, 0, 0, 0, 255, 255, 0, 0});
        }
    }
    return StyleBytes(chunks);
}

TEST(StyleReader, KeepsOnlyTheGlyphsOfCodesUpTo255AndOneCopyOfTheirPictures) {
    TStyleFonts fonts;
    ASSERT_TRUE(Read(GlyphBomb(1100), fonts));
    ASSERT_EQ(fonts.Fonts.size(), 14u);
    // Glyphs share the pages instead of owning a picture each. With 14 * 223 = 3122 glyphs of
    // 65025 pixels, separate copies would take about 203 million bytes.
    const void* pages = fonts.Fonts[0].Glyphs[0].Pages.get();
    ASSERT_NE(pages, nullptr);
    for (const TFont& font : fonts.Fonts) {
        // "!" to 255: 223 codes.
        EXPECT_EQ(font.Glyphs.size(), 223u);
        for (const TGlyph& glyph : font.Glyphs) EXPECT_EQ(glyph.Pages.get(), pages);
    }
    // Code 255 is index 222, the last glyph kept.
    EXPECT_EQ(fonts.Fonts[3].GlyphFor(255)->Width, 255);
    // Fewer glyphs than codes are kept as listed.
    ASSERT_TRUE(Read(GlyphBomb(100), fonts));
    EXPECT_EQ(fonts.Fonts[13].Glyphs.size(), 100u);
}

TEST(StyleReader, SkipsChunksItDoesNotNeed) {
    auto chunks = StyleChunks(LevelStyle());
    chunks.insert(chunks.begin() + 2, {"TILE", Bytes(100, 7)});
    // A chunk without data at the very end: its header is complete, so the file is not cut.
    chunks.push_back({"DELX", Bytes{}});
    TStyleFonts fonts;
    EXPECT_TRUE(ReadStyleBytes(StyleBytes(chunks), fonts));
    EXPECT_EQ(fonts.Fonts.size(), 7u);
}

TEST(StyleReader, ReadsAFileAndNamesOneThatIsMissing) {
    TempDir dir;
    WriteBytes(dir.File("wil.sty"), BuildStyle(LevelStyle()));
    TStyleFonts fonts;
    EXPECT_TRUE(ReadStyleFile(dir.File("wil.sty"), fonts));
    EXPECT_EQ(fonts.Fonts.size(), 7u);
    const TFileResult missing = ReadStyleFile(dir.File("ste.sty"), fonts);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Message, "Datei nicht gefunden");
}

TEST(StyleReader, RefusesAFileFarLargerThanAnyStyleBeforeReadingIt) {
    TempDir dir;
    const std::string path = dir.File("fstyle.sty");
    WriteBytes(path, BuildStyle(LevelStyle()));
    // Sparse: a gigabyte that takes no room on the disk.
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
    TStyleFonts fonts;
    const TFileResult result = ReadStyleFile(path, fonts);
    // The file still begins with a valid style, so only its size can be the reason for the
    // refusal. The limit is 64 * 1024 * 1024 bytes.
    EXPECT_EQ(result.Message,
              "die Datei ist mit 1.073.741.824 Bytes zu groß; eine Stildatei braucht höchstens "
              "67.108.864 Bytes (64 MB)");
    EXPECT_TRUE(fonts.Fonts.empty());
}

}  // namespace
}  // namespace skrivolt::test
