#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "gxt/result.h"

namespace skrivolt {

// One letter of a font: its picture, one palette index per pixel (0 is
// transparent), row by row, and the physical palette its colours come from.
struct TGlyph {
    uint8_t Width = 0;
    uint8_t Height = 0;
    std::vector<uint8_t> Pixels;
    uint16_t Palette = 0;
};

// A font's glyphs; glyph i draws the character code 33 + i.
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
    // Every physical palette a glyph or a remap uses: 256 colours as 0xAARRGGBB.
    std::map<uint16_t, std::array<uint32_t, 256>> Palettes;
};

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
