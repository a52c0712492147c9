// Feeds arbitrary bytes to the style reader: it must either read fonts or refuse
// them with a German message, never crash nor read outside the input; what it
// reads must hold together: pictures of their glyph's size, palettes that exist,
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
    for (const TFont& font : fonts.Fonts) {
        for (const TGlyph& glyph : font.Glyphs) {
            fuzz::Require(glyph.Pixels.size() == std::size_t{glyph.Width} * glyph.Height,
                          "a picture not of its glyph's size");
            fuzz::Require(fonts.Palettes.contains(glyph.Palette), "a glyph without its palette");
        }
        const auto lines = WrapText(kText, font, 100);
        fuzz::Require(!lines.empty() && lines.back().End == kText.size(), "text lost in wrapping");
    }
    return 0;
}
