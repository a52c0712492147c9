#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gxt/result.h"

namespace skrivolt {

// One picture of a style (a letter of a font, a user sprite): its size, the
// physical palette its colours come from, and where it lies in the style's
// sprite pages, one palette index per pixel (0 is transparent), rows
// kSpritePageWidth apart. Every picture of a style shares one copy of the
// pages, so pictures that overlap cost no memory of their own.
struct TGlyph {
    uint8_t Width = 0;
    uint8_t Height = 0;
    uint16_t Palette = 0;
    std::shared_ptr<const std::vector<uint8_t>> Pages;
    uint32_t Offset = 0;

    // The palette index of pixel (x, y), both within the picture.
    uint8_t PixelAt(int32_t x, int32_t y) const;
};

// Pixels of a sprite page row; a picture's rows lie this far apart.
inline constexpr std::size_t kSpritePageWidth = 256;

// The codes a font can ever draw: "!" to 255 (a unit is one byte here).
inline constexpr uint8_t kFirstGlyphCode = 33;
inline constexpr std::size_t kDrawableCodes = 256 - kFirstGlyphCode;

// A font's glyphs; glyph i draws the character code 33 + i. Only the glyphs of
// codes up to 255 are kept, however many the style lists.
struct TFont {
    std::vector<TGlyph> Glyphs;

    // The glyph for `code`, or nullptr when the font has none for it.
    const TGlyph* GlyphFor(uint8_t code) const;
};

// The fonts of one style file, with the colours they need.
struct TStyleFonts {
    // 14 in the front end's style, 7 in a level's.
    std::vector<TFont> Fonts;
    // The physical palettes of the font remaps, in remap order: "#" switches
    // a text to remap 0.
    std::vector<uint16_t> RemapPalettes;
    // Every physical palette a glyph, a kept user sprite or a remap uses: 256
    // colours as 0xAARRGGBB.
    std::map<uint16_t, std::array<uint32_t, 256>> Palettes;
    // The user sprites the game draws beside its texts (faces, name plates,
    // logos), by their number within the user sprites; those the style lacks
    // are left out.
    std::map<uint16_t, TGlyph> UserSprites;

    // User sprite `number`, or nullptr when the style has none such.
    const TGlyph* UserSprite(uint16_t number) const;
};

// The user sprites ReadStyleBytes keeps: the front end's logos (1, 25), a
// level's car name plate (11-13), brief faces (16-45), pause plate (134-136)
// and zone name plate (159-162).
bool IsKeptUserSprite(std::size_t number);

// The font counts the game accepts: the front end's style, a level's style.
inline constexpr int kFrontEndFontCount = 14;
inline constexpr int kLevelFontCount = 7;

// Reads the fonts of a style file in memory. A file that is no style file, or
// whose font chunks are missing, damaged or point outside the file, is refused
// with a German message; nothing is read outside `bytes`.
TFileResult ReadStyleBytes(std::span<const uint8_t> bytes, TStyleFonts& fonts);

// The same for the file at `path`; a file that cannot be read gives the file
// layer's message.
TFileResult ReadStyleFile(const std::string& path, TStyleFonts& fonts);

}  // namespace skrivolt
