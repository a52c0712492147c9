#include "game/render.h"

#include <algorithm>
#include <string>

#include "game/textlayout.h"

namespace skrivolt {

namespace {

constexpr int32_t kBriefLeft = 64;
constexpr int32_t kBriefWrap = 576;
constexpr int32_t kMessageWrap = 580;
constexpr int32_t kPickupTop = 32;
constexpr int32_t kZoneTop = 27;
// No wrap width is known for these places: their lines end only at line breaks.
constexpr int32_t kNoWrap = 1 << 30;
constexpr std::size_t kLevelMessageFont = 0;
constexpr std::size_t kLevelBriefFont = 1;
constexpr std::size_t kLevelCarFont = 2;
constexpr std::size_t kLevelZoneFont = 5;
constexpr std::size_t kMenuItemFont = 4;
// A pickup's name is drawn in the brief's font through this remap.
constexpr std::size_t kPickupRemap = 5;
constexpr char kCreditsLineEnd = '*';

constexpr uint32_t kOwn = 0xFFFFFFFFu;

// The remap a credits line's style letter picks. The letters' colours are a
// choice: each letter's colour name (white, blue, green, cyan) matched to the
// remap of the front end's style that has that hue.
uint32_t CreditsRemap(char letter) {
    switch (letter) {
        case 'W':
            return 2;
        case 'B':
            return 0;
        case 'G':
            return 7;
        case 'C':
            return 6;
        default:
            return kOwn;
    }
}

class TPainter {
  public:
    TPainter(const TStyleFonts& style, const TFont& font, TPicture& picture,
             std::vector<TUnitBox>* boxes)
        : style_(style), font_(font), picture_(picture), boxes_(boxes) {}

    // Draws units [begin, end) of `text` with the top left at (x, y), each
    // glyph in its own palette or in `base`; "#" switches to the first remap
    // and back, unless `hashSwitches` is false, when it only draws nothing.
    void DrawLine(std::string_view text, std::size_t begin, std::size_t end, int32_t x, int32_t y,
                  uint32_t base, bool hashSwitches = true) {
        const int32_t height = LineHeight(font_);
        bool switched = false;
        for (std::size_t at = begin; at < end; ++at) {
            const auto code = static_cast<uint8_t>(text[at]);
            if (code == '#') {
                if (hashSwitches) switched = !switched;
                continue;
            }
            if (code == ' ') {
                Box(at, x, y, SpaceWidth(font_), height);
                x += SpaceWidth(font_);
                continue;
            }
            const TGlyph* glyph = font_.GlyphFor(code);
            if (!glyph) continue;
            uint32_t palette = base != kOwn ? base : glyph->Palette;
            if (switched && !style_.RemapPalettes.empty()) palette = style_.RemapPalettes[0];
            DrawGlyph(*glyph, static_cast<uint16_t>(palette), x, y);
            Box(at, x, y, glyph->Width, std::max<int32_t>(height, glyph->Height));
            x += glyph->Width;
        }
    }

    // The physical palette of remap `remap`, or kOwn when the style has none such.
    uint32_t Remap(uint32_t remap) const {
        return remap < style_.RemapPalettes.size() ? style_.RemapPalettes[remap] : kOwn;
    }

  private:
    void Box(std::size_t at, int32_t x, int32_t y, int32_t width, int32_t height) {
        if (boxes_ && at < boxes_->size()) (*boxes_)[at] = {x, y, width, height};
    }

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
    std::vector<TUnitBox>* boxes_;
};

// The lines of `text` wrapped at `wrap`, each centred, the first at `top`.
void DrawCentred(TPainter& painter, std::string_view text, const TFont& font, int32_t wrap,
                 int32_t top, uint32_t base) {
    const int32_t height = LineHeight(font);
    for (const TTextLine& line : WrapText(text, font, wrap)) {
        painter.DrawLine(text, line.Begin, line.End, (kScreenWidth - line.Width) / 2, top, base);
        top += height;
    }
}

// The width of a credits line: "#" and its style letter draw nothing.
int32_t CreditsLineWidth(std::string_view line, const TFont& font) {
    int32_t width = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const auto code = static_cast<uint8_t>(line[at]);
        if (code == '#') {
            if (at + 1 < line.size() && CreditsRemap(line[at + 1]) != kOwn) ++at;
            continue;
        }
        if (code == ' ') {
            width += SpaceWidth(font);
        } else if (const TGlyph* glyph = font.GlyphFor(code)) {
            width += glyph->Width;
        }
    }
    return width;
}

// The credits as they stand when their first line has scrolled to the top of
// the screen (a choice: the game scrolls them, and a still frame has to pick a
// moment): the gaps before it are gone, each line centred below the last, an
// empty line a gap; what lies below the screen is cut.
void DrawCredits(TPainter& painter, std::string_view text, const TFont& font) {
    const int32_t height = LineHeight(font);
    // The style letters draw nothing: they become colour switches, which
    // draw nothing here either.
    std::string blanked(text);
    for (std::size_t at = 0; at + 1 < blanked.size(); ++at) {
        if (blanked[at] == '#' && CreditsRemap(blanked[at + 1]) != kOwn) blanked[++at] = '#';
    }
    int32_t y = 0;
    bool started = false;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find(kCreditsLineEnd, begin);
        if (end == std::string_view::npos) end = text.size();
        if (end == begin) {
            if (started) y += kCreditsGap;
            begin = end + 1;
            continue;
        }
        started = true;
        const std::string_view line = text.substr(begin, end - begin);
        // The line's style: the last "#" with a style letter in it.
        uint32_t remap = kOwn;
        for (std::size_t at = 0; at + 1 < line.size(); ++at) {
            if (line[at] == '#' && CreditsRemap(line[at + 1]) != kOwn)
                remap = CreditsRemap(line[at + 1]);
        }
        const int32_t x = (kScreenWidth - CreditsLineWidth(line, font)) / 2;
        const uint32_t base = remap == kOwn ? kOwn : painter.Remap(remap);
        painter.DrawLine(blanked, begin, end, x, y, base, false);
        y += height;
        begin = end + 1;
    }
}

}  // namespace

namespace {

// The first unit at or after `from` that draws something, clipped to the
// screen; nothing when none does or it lies wholly off the screen.
std::optional<TUnitBox> DrawnFrom(const std::vector<TUnitBox>& boxes, std::size_t from) {
    for (std::size_t at = from; at < boxes.size(); ++at) {
        if (boxes[at].Width == 0) continue;
        const TUnitBox& box = boxes[at];
        const int32_t left = std::max(box.X, 0);
        const int32_t top = std::max(box.Y, 0);
        const int32_t right = std::min(box.X + box.Width, kScreenWidth);
        const int32_t bottom = std::min(box.Y + box.Height, kScreenHeight);
        if (right <= left || bottom <= top) {
            // Wholly off the screen: its edge of the screen stands for it.
            return TUnitBox{std::clamp(box.X, 0, kScreenWidth - 1),
                            std::clamp(box.Y, 0, kScreenHeight - 1), 1, 1};
        }
        return TUnitBox{left, top, right - left, bottom - top};
    }
    return std::nullopt;
}

bool LeavesScreen(const TUnitBox& box, bool sidesOnly) {
    if (box.Width == 0) return false;
    if (box.X < 0 || box.X + box.Width > kScreenWidth) return true;
    return !sidesOnly && (box.Y < 0 || box.Y + box.Height > kScreenHeight);
}

}  // namespace

std::optional<TUnfit> FindUnfit(std::string_view text, bool portrait, TTextPlace place,
                                const std::vector<TUnitBox>& boxes) {
    // A face's code is two bytes but one unit.
    const std::size_t skipped = portrait ? 1 : 0;
    const auto units = static_cast<int32_t>(text.size() - std::min(text.size(), skipped));
    const int32_t limit = PlaceLimit(place);
    if (limit > 0 && units > limit) {
        const std::optional<TUnitBox> box =
            DrawnFrom(boxes, static_cast<std::size_t>(limit) + skipped);
        return TUnfit{TUnfit::Buffer, box.value_or(TUnitBox{0, 0, kScreenWidth, kScreenHeight}),
                      units, 0};
    }
    if (place == TTextPlace::Credits) {
        int32_t line = 0;
        std::size_t begin = 0;
        while (begin < text.size()) {
            std::size_t end = text.find(kCreditsLineEnd, begin);
            if (end == std::string_view::npos) end = text.size();
            if (end > begin) ++line;
            if (end - begin > static_cast<std::size_t>(kCreditsLineUnits)) {
                const std::optional<TUnitBox> box = DrawnFrom(boxes, begin + kCreditsLineUnits);
                // A line below the screen shows its mark at the screen's foot.
                return TUnfit{TUnfit::CreditsLine,
                              box.value_or(TUnitBox{0, kScreenHeight - 1, kScreenWidth, 1}), line,
                              static_cast<int32_t>(end - begin)};
            }
            begin = end + 1;
        }
    }
    for (std::size_t at = 0; at < boxes.size(); ++at) {
        if (LeavesScreen(boxes[at], place == TTextPlace::Credits)) {
            return TUnfit{TUnfit::Screen, *DrawnFrom(boxes, at), 0, 0};
        }
    }
    return std::nullopt;
}

bool DrawnWithLevelStyle(TTextPlace place) {
    return place != TTextPlace::Menu && place != TTextPlace::Credits;
}

TFileResult RenderText(std::string_view text, bool portrait, TTextPlace place, uint8_t language,
                       const TGameFolder& folder, TPicture& picture, std::vector<TUnitBox>* boxes) {
    const bool level = DrawnWithLevelStyle(place);
    if (level && !folder.Level) {
        return TFileResult::Failed(
            "für " + std::string(PlaceName(place)) +
            " fehlt die Stildatei des Levels (wil.sty, ste.sty oder bil.sty)");
    }
    if (!level && !folder.FrontEnd) {
        return TFileResult::Failed("für " + std::string(PlaceName(place)) +
                                   " fehlt die Stildatei der Menüs (fstyle.sty)");
    }
    const TStyleFonts& style = level ? *folder.Level : *folder.FrontEnd;
    std::size_t fontIndex = kLevelBriefFont;
    switch (place) {
        case TTextPlace::Message:
            fontIndex = kLevelMessageFont;
            break;
        case TTextPlace::Zone:
            fontIndex = kLevelZoneFont;
            break;
        case TTextPlace::CarName:
            fontIndex = kLevelCarFont;
            break;
        case TTextPlace::Menu:
            fontIndex = kMenuItemFont;
            break;
        case TTextPlace::Credits:
            fontIndex = kCreditsFont;
            break;
        default:
            break;
    }
    if (fontIndex >= style.Fonts.size()) {
        return TFileResult::Failed("für " + std::string(PlaceName(place)) +
                                   " fehlt der Stildatei die Schrift");
    }
    const TFont& font = style.Fonts[fontIndex];
    if (boxes) boxes->assign(text.size(), TUnitBox{});
    // The units drawn, at the positions they have in `text`.
    std::string shown(text);
    const bool upper =
        place == TTextPlace::Message || place == TTextPlace::Zone || place == TTextPlace::CarName;
    if (upper) {
        // A big message shows a face's code as letters.
        for (char& ch : shown)
            ch = static_cast<char>(GameUpperCase(static_cast<uint8_t>(ch), language));
    }
    picture.Width = kScreenWidth;
    picture.Height = kScreenHeight;
    picture.Pixels.assign(static_cast<std::size_t>(kScreenWidth * kScreenHeight),
                          kRenderBackground);
    TPainter painter(style, font, picture, boxes);
    const int32_t height = LineHeight(font);
    switch (place) {
        case TTextPlace::Brief: {
            const std::size_t from = portrait && shown.size() >= 2 ? 2 : 0;
            const auto lines = WrapText(std::string_view(shown).substr(from), font, kBriefWrap);
            // The last line ends at the screen's foot, the others above it.
            int32_t y = kScreenHeight - static_cast<int32_t>(lines.size()) * height;
            for (const TTextLine& line : lines) {
                painter.DrawLine(shown, from + line.Begin, from + line.End, kBriefLeft, y, kOwn);
                y += height;
            }
            break;
        }
        case TTextPlace::Message: {
            const auto lines = WrapText(shown, font, kMessageWrap);
            DrawCentred(painter, shown, font, kMessageWrap,
                        (kScreenHeight - static_cast<int32_t>(lines.size()) * height) / 4, kOwn);
            break;
        }
        case TTextPlace::Pickup:
            DrawCentred(painter, shown, font, kScreenWidth, kPickupTop,
                        painter.Remap(kPickupRemap));
            break;
        case TTextPlace::Zone:
            DrawCentred(painter, shown, font, kNoWrap, kZoneTop, kOwn);
            break;
        case TTextPlace::CarName:
            DrawCentred(painter, shown, font, kNoWrap, kCarNameTop, kOwn);
            break;
        case TTextPlace::Menu: {
            // A choice: the game's menus place their items by screen, and no
            // screen is given here; the lines stand centred on the screen.
            const auto lines = WrapText(shown, font, kNoWrap);
            DrawCentred(painter, shown, font, kNoWrap,
                        (kScreenHeight - static_cast<int32_t>(lines.size()) * height) / 2, kOwn);
            break;
        }
        case TTextPlace::Credits:
            DrawCredits(painter, shown, font);
            break;
    }
    return {};
}

}  // namespace skrivolt
