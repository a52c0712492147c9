#include "game/render.h"

#include <string>

#include "game/textlayout.h"

namespace skrivolt {

namespace {

constexpr int32_t kBriefLeft = 64;
constexpr int32_t kBriefWrap = 576;
constexpr int32_t kMessageWrap = 580;
constexpr int32_t kPickupTop = 32;
constexpr std::size_t kLevelMessageFont = 0;
constexpr std::size_t kLevelBriefFont = 1;
// A pickup's name is drawn in the brief's font through this remap.
constexpr std::size_t kPickupRemap = 5;

class TPainter {
  public:
    TPainter(const TStyleFonts& style, const TFont& font, TPicture& picture)
        : style_(style), font_(font), picture_(picture) {}

    // Draws `line` with its top left at (x, y), each glyph in its own palette
    // or in `base` (kOwn: its own); "#" switches to the first remap and back.
    void DrawLine(std::string_view line, int32_t x, int32_t y, uint32_t base) {
        bool switched = false;
        for (const char ch : line) {
            const auto code = static_cast<uint8_t>(ch);
            if (code == '#') {
                switched = !switched;
                continue;
            }
            if (code == ' ') {
                x += SpaceWidth(font_);
                continue;
            }
            const TGlyph* glyph = font_.GlyphFor(code);
            if (!glyph) continue;
            uint32_t palette = base != kOwn ? base : glyph->Palette;
            if (switched && !style_.RemapPalettes.empty()) palette = style_.RemapPalettes[0];
            DrawGlyph(*glyph, static_cast<uint16_t>(palette), x, y);
            x += glyph->Width;
        }
    }

    static constexpr uint32_t kOwn = 0xFFFFFFFFu;

  private:
    void DrawGlyph(const TGlyph& glyph, uint16_t palette, int32_t left, int32_t top) {
        const auto found = style_.Palettes.find(palette);
        if (found == style_.Palettes.end()) return;
        for (int32_t y = 0; y < glyph.Height; ++y) {
            for (int32_t x = 0; x < glyph.Width; ++x) {
                const uint8_t index = glyph.Pixels[static_cast<std::size_t>(y * glyph.Width + x)];
                const int32_t px = left + x;
                const int32_t py = top + y;
                // Index 0 is transparent; the screen's edge cuts what lies beyond.
                if (index == 0 || px < 0 || py < 0 || px >= picture_.Width || py >= picture_.Height)
                    continue;
                picture_.Pixels[static_cast<std::size_t>(py * picture_.Width + px)] =
                    found->second[index];
            }
        }
    }

    const TStyleFonts& style_;
    const TFont& font_;
    TPicture& picture_;
};

}  // namespace

TFileResult RenderText(std::string_view text, bool portrait, TTextPlace place, uint8_t language,
                       const TGameFolder& folder, TPicture& picture) {
    if (place != TTextPlace::Brief && place != TTextPlace::Message && place != TTextPlace::Pickup) {
        return TFileResult::Failed("für " + std::string(PlaceName(place)) +
                                   " kennt Skrivolt Lage und Schrift noch nicht");
    }
    if (!folder.Level) {
        return TFileResult::Failed(
            "für " + std::string(PlaceName(place)) +
            " fehlt die Stildatei des Levels (wil.sty, ste.sty oder bil.sty)");
    }
    const TStyleFonts& style = *folder.Level;
    const std::size_t fontIndex =
        place == TTextPlace::Message ? kLevelMessageFont : kLevelBriefFont;
    const TFont& font = style.Fonts[fontIndex];
    std::string shown(portrait && text.size() >= 2 ? text.substr(2) : text);
    if (place == TTextPlace::Message) {
        // A big message shows a face's code as letters.
        shown = std::string(text);
        for (char& ch : shown)
            ch = static_cast<char>(GameUpperCase(static_cast<uint8_t>(ch), language));
    }
    picture.Width = kScreenWidth;
    picture.Height = kScreenHeight;
    picture.Pixels.assign(static_cast<std::size_t>(kScreenWidth * kScreenHeight),
                          kRenderBackground);
    TPainter painter(style, font, picture);
    const int32_t height = LineHeight(font);
    if (place == TTextPlace::Brief) {
        const auto lines = WrapText(shown, font, kBriefWrap);
        // The last line ends at the screen's foot, the others above it.
        int32_t y = kScreenHeight - static_cast<int32_t>(lines.size()) * height;
        for (const TTextLine& line : lines) {
            painter.DrawLine(std::string_view(shown).substr(line.Begin, line.End - line.Begin),
                             kBriefLeft, y, TPainter::kOwn);
            y += height;
        }
    } else if (place == TTextPlace::Message) {
        const auto lines = WrapText(shown, font, kMessageWrap);
        int32_t y = (kScreenHeight - static_cast<int32_t>(lines.size()) * height) / 4;
        for (const TTextLine& line : lines) {
            painter.DrawLine(std::string_view(shown).substr(line.Begin, line.End - line.Begin),
                             (kScreenWidth - line.Width) / 2, y, TPainter::kOwn);
            y += height;
        }
    } else {
        const uint32_t remap = kPickupRemap < style.RemapPalettes.size()
                                   ? style.RemapPalettes[kPickupRemap]
                                   : TPainter::kOwn;
        const auto lines = WrapText(shown, font, kScreenWidth);
        int32_t y = kPickupTop;
        for (const TTextLine& line : lines) {
            painter.DrawLine(std::string_view(shown).substr(line.Begin, line.End - line.Begin),
                             (kScreenWidth - line.Width) / 2, y, remap);
            y += height;
        }
    }
    return {};
}

}  // namespace skrivolt
