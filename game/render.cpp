#include "game/render.h"

#include <algorithm>
#include <string>

#include "game/credits.h"
#include "game/frontend.h"
#include "game/textlayout.h"

namespace skrivolt {

namespace {

constexpr int32_t kBriefLeft = 64;
constexpr int32_t kBriefWrap = 576;
constexpr int32_t kMessageWrap = 580;
constexpr int32_t kPickupTop = 32;
constexpr int32_t kZoneCentreY = 27;
// The car name slides in from above and rests with its centre here.
constexpr int32_t kCarNameCentreY = 22;
constexpr int32_t kPauseTitleTop = 158;
constexpr int32_t kPauseTitleTopJapanese = 164;
constexpr int32_t kPauseStatsTop = 220;
constexpr int32_t kPausePlateY = 180;
constexpr int32_t kFaceCentreX = 32;
constexpr int32_t kFaceCentreY = 443;
// Places without a wrap width: their lines end only at line breaks.
constexpr int32_t kNoWrap = 1 << 30;

// The fonts by role in a level's style and in the front end's.
constexpr std::size_t kLevelMessageFont = 0;
constexpr std::size_t kLevelBriefFont = 1;
constexpr std::size_t kLevelCarFont = 2;
constexpr std::size_t kLevelZoneFont = 5;
constexpr std::size_t kLevelPauseTitleFont = 6;
constexpr std::size_t kCreditsWhiteFont = 4;
constexpr std::size_t kCreditsRedFont = 5;

constexpr int kOwnColours = -1;
constexpr int kPickupRemap = 5;
constexpr int kPauseStatsRemap = 6;
constexpr int kHashRemap = 0;

// The user sprites drawn beside texts.
constexpr uint16_t kFirstFaceSprite = 16;
constexpr uint16_t kCarPlateLeft = 11;
constexpr uint16_t kCarPlateMiddle = 12;
constexpr uint16_t kCarPlateRight = 13;
constexpr uint16_t kZonePlateFirst = 159;
constexpr uint16_t kPausePlateLeft = 134;
constexpr uint16_t kPausePlateRight = 135;
constexpr uint16_t kPausePlateMiddle = 136;
constexpr uint16_t kBinkLogo = 1;
constexpr uint16_t kMilesLogo = 25;

// The face letters in the order of their faces, 1 to 9; a brief without one
// shows the neutral face.
constexpr std::string_view kFaceLetters = "lyzrskmnp";
constexpr int kNeutralFace = 8;

// The colours of a text: "#" switches between Base and Switched (remap
// numbers, kOwnColours for each glyph's own palette).
struct TColours {
    int Base = kOwnColours;
    int Switched = kHashRemap;
};

bool OffScreen(int32_t top, int32_t height) {
    return top >= kScreenHeight || top + height <= 0;
}

class TPainter {
  public:
    TPainter(const TStyleFonts& style, TPicture& picture, std::vector<TUnitBox>* boxes)
        : style_(style), picture_(picture), boxes_(boxes) {}

    // Draws units [begin, end) of `text` in `font` with the top left at (x, y).
    // Line breaks, tabs and units without a glyph draw nothing; "#" switches
    // colours, `switched` keeping the state from one line to the next.
    void DrawRun(std::string_view text, std::size_t begin, std::size_t end, const TFont& font,
                 int32_t x, int32_t y, TColours colours, bool& switched) {
        const int32_t height = LineHeight(font);
        // Beyond the screen nothing is drawn: only the boxes, where asked for.
        const bool visible = !OffScreen(y, height);
        if (!visible && !boxes_) return;
        for (std::size_t at = begin; at < end; ++at) {
            const auto code = static_cast<uint8_t>(text[at]);
            if (code == '#') {
                switched = !switched;
                continue;
            }
            if (code == ' ') {
                Box(at, x, y, SpaceWidth(font), height);
                x += SpaceWidth(font);
                continue;
            }
            const TGlyph* glyph = font.GlyphFor(code);
            if (!glyph) continue;
            Box(at, x, y, glyph->Width, std::max<int32_t>(height, glyph->Height));
            if (visible && x < kScreenWidth) {
                DrawPicture(*glyph, Palette(*glyph, switched ? colours.Switched : colours.Base), x,
                            y);
            } else if (!boxes_) {
                return;
            }
            x += glyph->Width;
        }
    }

    // Draws user sprite `number` centred at (x, y), when the style has it.
    void DrawUserSprite(uint16_t number, int32_t x, int32_t y) {
        const TGlyph* sprite = style_.UserSprite(number);
        if (!sprite) return;
        DrawPicture(*sprite, sprite->Palette, x - sprite->Width / 2, y - sprite->Height / 2);
    }

    int32_t UserSpriteWidth(uint16_t number) const {
        const TGlyph* sprite = style_.UserSprite(number);
        return sprite ? sprite->Width : 0;
    }

    bool Boxes() const { return boxes_ != nullptr; }

  private:
    uint32_t Palette(const TGlyph& glyph, int remap) const {
        if (remap == kOwnColours || static_cast<std::size_t>(remap) >= style_.RemapPalettes.size())
            return glyph.Palette;
        return style_.RemapPalettes[static_cast<std::size_t>(remap)];
    }

    void Box(std::size_t at, int32_t x, int32_t y, int32_t width, int32_t height) {
        if (boxes_ && at < boxes_->size()) (*boxes_)[at] = {x, y, width, height};
    }

    void DrawPicture(const TGlyph& picture, uint32_t palette, int32_t left, int32_t top) {
        const auto found = style_.Palettes.find(static_cast<uint16_t>(palette));
        if (found == style_.Palettes.end() || !picture.Pages) return;
        const int32_t fromY = std::max(0, -top);
        const int32_t toY = std::min<int32_t>(picture.Height, kScreenHeight - top);
        const int32_t fromX = std::max(0, -left);
        const int32_t toX = std::min<int32_t>(picture.Width, kScreenWidth - left);
        for (int32_t y = fromY; y < toY; ++y) {
            for (int32_t x = fromX; x < toX; ++x) {
                const uint8_t index = picture.PixelAt(x, y);
                // Index 0 is transparent.
                if (index == 0) continue;
                picture_.Pixels[static_cast<std::size_t>((top + y) * picture_.Width + left + x)] =
                    found->second[index];
            }
        }
    }

    const TStyleFonts& style_;
    TPicture& picture_;
    std::vector<TUnitBox>* boxes_;
};

int32_t Widest(const std::vector<TTextLine>& lines) {
    int32_t widest = 0;
    for (const TTextLine& line : lines) widest = std::max(widest, line.Width);
    return widest;
}

// A block of lines: units [from, end) of `text` wrapped at `wrap`, each line
// starting at the same x.
struct TBlock {
    std::vector<TTextLine> Lines;
    int32_t Widest = 0;
    int32_t Height = 0;
};

TBlock Layout(std::string_view text, std::size_t from, const TFont& font, int32_t wrap) {
    TBlock block;
    block.Lines = WrapText(text.substr(from), font, wrap);
    for (TTextLine& line : block.Lines) {
        line.Begin += from;
        line.End += from;
    }
    block.Widest = Widest(block.Lines);
    block.Height = static_cast<int32_t>(block.Lines.size()) * LineHeight(font);
    return block;
}

void DrawBlock(TPainter& painter, std::string_view text, const TBlock& block, const TFont& font,
               int32_t x, int32_t top, TColours colours) {
    const int32_t height = LineHeight(font);
    bool switched = false;
    int32_t y = top;
    for (const TTextLine& line : block.Lines) {
        if (y >= kScreenHeight && !painter.Boxes()) break;
        painter.DrawRun(text, line.Begin, line.End, font, x, y, colours, switched);
        y += height;
    }
}

int32_t CentredX(const TBlock& block) {
    return (kScreenWidth - block.Widest) / 2;
}

// The face a brief shows: that of its first unit's letter, else the neutral one.
int FaceOf(std::string_view text, bool portrait) {
    if (!portrait || text.empty()) return kNeutralFace;
    const std::size_t letter = kFaceLetters.find(text[0]);
    return letter == std::string_view::npos ? kNeutralFace : static_cast<int>(letter) + 1;
}

// A credits line's stored units, as the game compares them with the logos' names.
std::string StoredCreditsLine(std::string_view text, const TCreditsLine& line) {
    std::string stored;
    for (std::size_t at = line.Begin; at < line.End; ++at) {
        if (text[at] != '\n' && text[at] != '\t') stored += text[at];
    }
    return stored;
}

int32_t CreditsLineWidth(std::string_view text, const TCreditsLine& line, const TFont& font) {
    int32_t width = 0;
    for (std::size_t at = line.Begin; at < line.End; ++at) {
        const auto code = static_cast<uint8_t>(text[at]);
        if (code == ' ') {
            width += SpaceWidth(font);
        } else if (const TGlyph* glyph = font.GlyphFor(code)) {
            width += glyph->Width;
        }
    }
    return width;
}

// The credits as they stand when their first stored line's top is at y 0: each
// line centred in its style's font and colours, lines 20 pixels apart for each
// "*" between them, the logos in place of their names.
void DrawCredits(TPainter& painter, std::string_view text, const TStyleFonts& style) {
    const TCredits credits = ReadCredits(text);
    int32_t drawn = 0;
    for (const TCreditsLine& line : credits.Lines) {
        if (line.Top >= kScreenHeight || drawn++ >= kCreditsLines) break;
        if (line.Units <= 9) {
            const std::string stored = StoredCreditsLine(text, line);
            if (stored == "BINKLOGO" || stored == "MILESLOGO") {
                painter.DrawUserSprite(stored == "BINKLOGO" ? kBinkLogo : kMilesLogo,
                                       kScreenWidth / 2, line.Top);
                continue;
            }
        }
        const TFont& font = style.Fonts[line.Style == 0 ? kCreditsWhiteFont : kCreditsRedFont];
        // Styles 2, 3 and 4 take the remaps 13, 14 and 15.
        const TColours colours{line.Style >= 2 ? 11 + line.Style : kOwnColours, kHashRemap};
        bool switched = false;
        painter.DrawRun(text, line.Begin, line.End, font,
                        (kScreenWidth - CreditsLineWidth(text, line, font)) / 2, line.Top, colours,
                        switched);
    }
}

void DrawZonePlate(TPainter& painter) {
    const int32_t width = painter.UserSpriteWidth(kZonePlateFirst);
    const int32_t half = width / 2;
    const int32_t centres[] = {320 - half - width, 320 - half, 320 + half, 320 + half + width};
    for (uint16_t part = 0; part < 4; ++part) {
        painter.DrawUserSprite(static_cast<uint16_t>(kZonePlateFirst + part), centres[part],
                               kZoneCentreY);
    }
}

void DrawCarPlate(TPainter& painter, int32_t nameWidth) {
    const int32_t width = painter.UserSpriteWidth(kCarPlateLeft);
    if (nameWidth > 2 * width - 10) {
        painter.DrawUserSprite(kCarPlateRight, 320 + width, kCarNameCentreY);
        painter.DrawUserSprite(kCarPlateMiddle, 320, kCarNameCentreY);
        painter.DrawUserSprite(kCarPlateLeft, 320 - width, kCarNameCentreY);
    } else {
        painter.DrawUserSprite(kCarPlateLeft, 320 - width / 2, kCarNameCentreY);
        painter.DrawUserSprite(kCarPlateRight, 320 + width / 2, kCarNameCentreY);
    }
}

// The quit question's lines stand around y 240: quit1 above, quit2 in the
// middle, quit3 below, each as far from the next as quit1 is high.
int32_t QuitTop(std::string_view key, int32_t height) {
    const int32_t middle = 3 * (160 - height) / 2;
    if (key == "quit2") return middle;
    if (key == "quit3") return middle + height;
    return middle - height;
}

int32_t FrontEndX(const TFrontEndSpot& spot, int32_t widest) {
    switch (spot.Align) {
        case TFrontEndAlign::Centre:
            return spot.X - widest / 2;
        case TFrontEndAlign::Right:
            return spot.X - widest;
        case TFrontEndAlign::Left:
            break;
    }
    return spot.X;
}

std::size_t PlaceFont(TTextPlace place) {
    switch (place) {
        case TTextPlace::Message:
            return kLevelMessageFont;
        case TTextPlace::Zone:
            return kLevelZoneFont;
        case TTextPlace::CarName:
            return kLevelCarFont;
        case TTextPlace::PauseTitle:
            return kLevelPauseTitleFont;
        case TTextPlace::Credits:
            return kCreditsRedFont;
        default:
            return kLevelBriefFont;
    }
}

bool UpperCased(TTextPlace place) {
    return place == TTextPlace::Message || place == TTextPlace::Zone ||
           place == TTextPlace::CarName;
}

std::string Lower(std::string text) {
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return text;
}

// Why the folder has no style for the place: a refused file is named with the
// reader's reason.
std::string MissingStyle(TTextPlace place, const TGameFolder& folder, bool level) {
    for (const auto& [name, message] : folder.Refused) {
        const std::string lower = Lower(name);
        if (lower.size() < 4 || lower.substr(lower.size() - 4) != ".sty") continue;
        if ((lower == "fstyle.sty") == level) continue;
        return "für " + std::string(PlaceName(place)) + " lässt sich die Stildatei „" + name +
               "“ nicht lesen: " + message;
    }
    return "für " + std::string(PlaceName(place)) +
           (level ? " fehlt die Stildatei des Levels (wil.sty, ste.sty oder bil.sty)"
                  : " fehlt die Stildatei der Menüs (fstyle.sty)");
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
        const TCredits credits = ReadCredits(text);
        for (std::size_t n = 0; n < credits.Lines.size(); ++n) {
            const TCreditsLine& line = credits.Lines[n];
            if (line.Units <= kCreditsLineUnits) continue;
            // The first unit past the record, counting only the units stored.
            std::size_t at = line.Begin;
            for (int32_t stored = 0; at < line.End; ++at) {
                if (text[at] == '\n' || text[at] == '\t') continue;
                if (stored++ == kCreditsLineUnits) break;
            }
            const std::optional<TUnitBox> box = DrawnFrom(boxes, at);
            // A line below the screen shows its mark at the screen's foot.
            return TUnfit{TUnfit::CreditsLine,
                          box.value_or(TUnitBox{0, kScreenHeight - 1, kScreenWidth, 1}),
                          static_cast<int32_t>(n + 1), line.Units};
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
                       const TGameFolder& folder, TPicture& picture, std::vector<TUnitBox>* boxes,
                       std::string_view key) {
    const bool level = DrawnWithLevelStyle(place);
    const std::optional<TStyleFonts>& chosen = level ? folder.Level : folder.FrontEnd;
    if (!chosen) return TFileResult::Failed(MissingStyle(place, folder, level));
    const TStyleFonts& style = *chosen;
    const TFrontEndSpot& spot = [&]() -> const TFrontEndSpot& {
        const TFrontEndSpot* found = FrontEndSpotOf(key);
        return found ? *found : kFrontEndItem;
    }();
    const std::size_t fontIndex = place == TTextPlace::Menu ? spot.Font : PlaceFont(place);
    if (fontIndex >= style.Fonts.size() ||
        (place == TTextPlace::Credits && kCreditsWhiteFont >= style.Fonts.size())) {
        return TFileResult::Failed("für " + std::string(PlaceName(place)) +
                                   " fehlt der Stildatei die Schrift " + std::to_string(fontIndex));
    }
    const TFont& font = style.Fonts[fontIndex];
    if (boxes) boxes->assign(text.size(), TUnitBox{});
    // The units drawn, at the positions they have in `text`.
    std::string shown(text);
    if (UpperCased(place)) {
        for (char& ch : shown)
            ch = static_cast<char>(GameUpperCase(static_cast<uint8_t>(ch), language));
    }
    // A face's code is one unit without a glyph wherever it is drawn; a brief
    // shows the face beside it instead.
    const std::size_t from = portrait && shown.size() >= 2 ? 2 : 0;
    picture.Width = kScreenWidth;
    picture.Height = kScreenHeight;
    picture.Pixels.assign(static_cast<std::size_t>(kScreenWidth * kScreenHeight),
                          kRenderBackground);
    TPainter painter(style, picture, boxes);
    const int32_t height = LineHeight(font);
    switch (place) {
        case TTextPlace::Brief: {
            const TBlock block = Layout(shown, from, font, kBriefWrap);
            painter.DrawUserSprite(
                static_cast<uint16_t>(kFirstFaceSprite + 3 * FaceOf(text, portrait)), kFaceCentreX,
                kFaceCentreY);
            // The last line ends at the screen's foot, the others above it.
            DrawBlock(painter, shown, block, font, kBriefLeft, kScreenHeight - block.Height, {});
            break;
        }
        case TTextPlace::Message: {
            const TBlock block = Layout(shown, from, font, kMessageWrap);
            DrawBlock(painter, shown, block, font, CentredX(block),
                      (kScreenHeight - block.Height) / 4, {});
            break;
        }
        case TTextPlace::Pickup: {
            const TBlock block = Layout(shown, from, font, kNoWrap);
            DrawBlock(painter, shown, block, font, CentredX(block), kPickupTop,
                      {kPickupRemap, kHashRemap});
            break;
        }
        case TTextPlace::Zone: {
            const TBlock block = Layout(shown, from, font, kNoWrap);
            DrawZonePlate(painter);
            DrawBlock(painter, shown, block, font, CentredX(block), kZoneCentreY - height / 2, {});
            break;
        }
        case TTextPlace::CarName: {
            const TBlock block = Layout(shown, from, font, kNoWrap);
            DrawCarPlate(painter, block.Widest);
            DrawBlock(painter, shown, block, font, CentredX(block), kCarNameCentreY - height / 2,
                      {});
            break;
        }
        case TTextPlace::PauseTitle: {
            const TBlock block = Layout(shown, from, font, kNoWrap);
            painter.DrawUserSprite(kPausePlateLeft, 227, kPausePlateY);
            painter.DrawUserSprite(kPausePlateMiddle, 320, kPausePlateY);
            painter.DrawUserSprite(kPausePlateRight, 413, kPausePlateY);
            const bool japanese = language == 'j' || language == 'J';
            DrawBlock(painter, shown, block, font, CentredX(block),
                      japanese ? kPauseTitleTopJapanese : kPauseTitleTop, {});
            break;
        }
        case TTextPlace::PauseStats: {
            const TBlock block = Layout(shown, from, font, kNoWrap);
            DrawBlock(painter, shown, block, font, CentredX(block), kPauseStatsTop,
                      {kPauseStatsRemap, kHashRemap});
            break;
        }
        case TTextPlace::QuitQuestion: {
            const TBlock block = Layout(shown, from, font, kNoWrap);
            DrawBlock(painter, shown, block, font, CentredX(block), QuitTop(key, block.Height), {});
            break;
        }
        case TTextPlace::Menu: {
            const TBlock block = Layout(shown, from, font, kNoWrap);
            DrawBlock(painter, shown, block, font, FrontEndX(spot, block.Widest), spot.Y,
                      {spot.Remap, kHashRemap});
            break;
        }
        case TTextPlace::Credits:
            DrawCredits(painter, shown, style);
            break;
    }
    return {};
}

}  // namespace skrivolt
