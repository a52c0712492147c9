// Feeds arbitrary bytes to the style reader: it must either read fonts or refuse
// them with a German message, never crash nor read outside the input; what it
// reads must hold together: pictures inside the sprite pages, palettes that exist,
// no glyphs for codes above 255, only the user sprites drawn beside texts,
// and the game's wrapping must take every font.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzzsupport.h"
#include "game/style.h"
#include "game/textlayout.h"

using namespace skrivolt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    TStyleFonts fonts;
    const TFileResult result = ReadStyleBytes({data, size}, fonts);
    if (!result) {
        fuzz::Require(!result.Message.empty(), "refusal without a message");
        fuzz::Require(fonts.Fonts.empty(), "a refusal left fonts behind");
        return 0;
    }
    fuzz::Require(fonts.Fonts.size() == kFrontEndFontCount || fonts.Fonts.size() == kLevelFontCount,
                  "a font count the game refuses");
    for (const uint16_t remap : fonts.RemapPalettes) {
        fuzz::Require(fonts.Palettes.contains(remap), "a remap without its palette");
    }
    constexpr std::string_view kText = "HELLO #WORLD# and a longer line\nto wrap";
    for (const auto& [number, sprite] : fonts.UserSprites) {
        fuzz::Require(IsKeptUserSprite(number), "a user sprite nobody draws");
        fuzz::Require(fonts.Palettes.contains(sprite.Palette), "a user sprite without its palette");
    }
    for (const TFont& font : fonts.Fonts) {
        fuzz::Require(font.Glyphs.size() <= kDrawableCodes, "glyphs for codes above 255");
        for (const TGlyph& glyph : font.Glyphs) {
            if (glyph.Width != 0 && glyph.Height != 0) {
                fuzz::Require(glyph.Pages != nullptr, "a picture without its pages");
                fuzz::Require(glyph.Offset + (glyph.Height - 1u) * kSpritePageWidth + glyph.Width <=
                                  glyph.Pages->size(),
                              "a picture outside its pages");
            }
            fuzz::Require(fonts.Palettes.contains(glyph.Palette), "a glyph without its palette");
        }
        const auto lines = WrapText(kText, font, 100);
        fuzz::Require(!lines.empty() && lines.back().End == kText.size(), "text lost in wrapping");
    }
    return 0;
}
