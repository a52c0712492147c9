#include "game/style.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>

#include "game/chunkedfile.h"
#include "platform/errors.h"
#include "platform/wholefile.h"

namespace skrivolt {

namespace {

constexpr std::string_view kStyleSignature = "GBST";
constexpr uint16_t kStyleVersion = 700;
constexpr std::size_t kPageWidth = kSpritePageWidth;
// Physical palettes lie 64 to a 64 KiB page, entry i of each at dword (p % 64) + 64 * i.
constexpr std::size_t kPalettesPerPage = 64;
constexpr std::size_t kPalettePageBytes = 65536;
constexpr std::size_t kSpriteRecordSize = 8;
// PALB: tile, sprite, car, ped, code object, map object, user, font remap palettes.
constexpr std::size_t kPaletteGroups = 8;
constexpr std::size_t kSpritePaletteGroup = 1;
constexpr std::size_t kFontRemapGroup = 7;
// SPRB: car, ped, code object, map object, user, font sprites.
constexpr std::size_t kSpriteGroups = 6;
constexpr std::size_t kUserSpriteGroup = 4;

// A damaged style file; what() is the German reason.
class StyleError : public Error {
  public:
    using Error::Error;
};

// The chunks a style file's fonts need, each as the span of its data.
struct TChunks {
    std::optional<std::span<const uint8_t>> Palb, Sprb, Fonb, Sprx, Sprg, Palx, Ppal;
};

TChunks SplitChunks(std::span<const uint8_t> bytes) {
    TChunks chunks;
    ForEachChunk(bytes, {kStyleSignature, kStyleVersion, "Stildatei"},
                 [&](std::string_view name, std::span<const uint8_t> data) {
                     auto* slot = name == "PALB"   ? &chunks.Palb
                                  : name == "SPRB" ? &chunks.Sprb
                                  : name == "FONB" ? &chunks.Fonb
                                  : name == "SPRX" ? &chunks.Sprx
                                  : name == "SPRG" ? &chunks.Sprg
                                  : name == "PALX" ? &chunks.Palx
                                  : name == "PPAL" ? &chunks.Ppal
                                                   : nullptr;
                     // The first of a kind counts; the game's loader reads no second one either.
                     if (slot && !*slot) *slot = data;
                 });
    return chunks;
}

std::span<const uint8_t> Need(const std::optional<std::span<const uint8_t>>& chunk,
                              std::string_view tag, std::size_t minimum) {
    if (!chunk) throw StyleError("der Stildatei fehlt der Teil „" + std::string(tag) + "“");
    if (chunk->size() < minimum) {
        throw StyleError("der Teil „" + std::string(tag) + "“ ist zu kurz");
    }
    return *chunk;
}

class TFontReader {
  public:
    explicit TFontReader(const TChunks& chunks)
        : palb_(Need(chunks.Palb, "PALB", 2 * kPaletteGroups)),
          sprb_(Need(chunks.Sprb, "SPRB", 2 * kSpriteGroups)),
          fonb_(Need(chunks.Fonb, "FONB", 2)),
          sprx_(Need(chunks.Sprx, "SPRX", 0)),
          sprg_(Need(chunks.Sprg, "SPRG", 0)),
          palx_(Need(chunks.Palx, "PALX", 0)),
          ppal_(Need(chunks.Ppal, "PPAL", 0)) {}

    void Read(TStyleFonts& fonts) {
        const uint16_t count = LittleU16(fonb_, 0);
        if (count != kFrontEndFontCount && count != kLevelFontCount) {
            throw StyleError("die Stildatei nennt " + std::to_string(count) +
                             " Schriften; das Spiel nimmt nur 14 (Menüs) oder 7 (Level)");
        }
        if (fonb_.size() < 2 + 2 * std::size_t{count})
            throw StyleError("der Teil „FONB“ ist zu kurz");
        // One copy of the pages for every picture: a style whose glyphs all
        // point at one large sprite costs no more than its own size.
        pages_ = std::make_shared<const std::vector<uint8_t>>(sprg_.begin(), sprg_.end());
        std::size_t userBase = 0;
        for (std::size_t group = 0; group < kUserSpriteGroup; ++group)
            userBase += LittleU16(sprb_, 2 * group);
        const std::size_t fontBase = userBase + LittleU16(sprb_, 2 * kUserSpriteGroup);
        std::size_t sprite = fontBase;
        fonts.Fonts.assign(count, {});
        for (std::size_t f = 0; f < count; ++f) {
            const uint16_t glyphs = LittleU16(fonb_, 2 + 2 * f);
            // Codes above 255 cannot be written, so their glyphs are never drawn.
            const std::size_t kept = std::min<std::size_t>(glyphs, kDrawableCodes);
            fonts.Fonts[f].Glyphs.reserve(kept);
            for (std::size_t g = 0; g < kept; ++g) {
                fonts.Fonts[f].Glyphs.push_back(ReadSprite(sprite + g, fonts));
            }
            sprite += glyphs;
        }
        const uint16_t users = LittleU16(sprb_, 2 * kUserSpriteGroup);
        for (uint16_t number = 0; number < users; ++number) {
            if (IsKeptUserSprite(number))
                fonts.UserSprites.emplace(number, ReadSprite(userBase + number, fonts));
        }
        std::size_t remapBase = 0;
        for (std::size_t group = 0; group < kFontRemapGroup; ++group)
            remapBase += LittleU16(palb_, 2 * group);
        const uint16_t remaps = LittleU16(palb_, 2 * kFontRemapGroup);
        for (std::size_t r = 0; r < remaps; ++r) {
            fonts.RemapPalettes.push_back(PhysicalPalette(remapBase + r, fonts));
        }
    }

  private:
    TGlyph ReadSprite(std::size_t sprite, TStyleFonts& fonts) {
        if (sprite >= sprx_.size() / kSpriteRecordSize) {
            throw StyleError("die Stildatei nennt das Bild " + std::to_string(sprite) +
                             ", der Teil „SPRX“ beschreibt nur " +
                             std::to_string(sprx_.size() / kSpriteRecordSize));
        }
        const std::size_t record = sprite * kSpriteRecordSize;
        TGlyph glyph;
        glyph.Offset = LittleU32(sprx_, record);
        glyph.Width = sprx_[record + 4];
        glyph.Height = sprx_[record + 5];
        if (glyph.Width != 0 && glyph.Height != 0) {
            const std::size_t last =
                std::size_t{glyph.Offset} + (glyph.Height - 1u) * kPageWidth + glyph.Width;
            if (last > sprg_.size()) {
                throw StyleError("das Bild " + std::to_string(sprite) +
                                 " liegt außerhalb des Teils „SPRG“");
            }
            glyph.Pages = pages_;
        }
        const std::size_t spriteBase = LittleU16(palb_, 0);  // the tile palettes come first
        static_assert(kSpritePaletteGroup == 1);
        glyph.Palette = PhysicalPalette(spriteBase + sprite, fonts);
        return glyph;
    }

    // The physical palette of virtual palette `virtualPalette`, kept in `fonts`.
    uint16_t PhysicalPalette(std::size_t virtualPalette, TStyleFonts& fonts) {
        if (virtualPalette >= palx_.size() / 2) {
            throw StyleError("die Palette " + std::to_string(virtualPalette) +
                             " fehlt im Teil „PALX“");
        }
        const uint16_t physical = LittleU16(palx_, 2 * virtualPalette);
        if (fonts.Palettes.contains(physical)) return physical;
        const std::size_t page = physical / kPalettesPerPage * kPalettePageBytes;
        const std::size_t column = physical % kPalettesPerPage;
        // The last entry, 255, lies furthest into the page.
        if (page + 4 * (column + kPalettesPerPage * 255) + 4 > ppal_.size()) {
            throw StyleError("die Farbpalette " + std::to_string(physical) +
                             " liegt außerhalb des Teils „PPAL“");
        }
        std::array<uint32_t, 256> colours{};
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const std::size_t at = page + 4 * (column + kPalettesPerPage * i);
            // Stored as blue, green, red, unused.
            colours[i] = 0xFF000000u | uint32_t{ppal_[at + 2]} << 16 |
                         uint32_t{ppal_[at + 1]} << 8 | ppal_[at];
        }
        fonts.Palettes.emplace(physical, colours);
        return physical;
    }

    std::span<const uint8_t> palb_, sprb_, fonb_, sprx_, sprg_, palx_, ppal_;
    std::shared_ptr<const std::vector<uint8_t>> pages_;
};

}  // namespace

uint8_t TGlyph::PixelAt(int32_t x, int32_t y) const {
    return (
        *Pages)[Offset + static_cast<std::size_t>(y) * kPageWidth + static_cast<std::size_t>(x)];
}

bool IsKeptUserSprite(std::size_t number) {
    return number == 1 || number == 25 || (number >= 11 && number <= 13) ||
           (number >= 16 && number <= 45) || (number >= 134 && number <= 136) ||
           (number >= 159 && number <= 162);
}

const TGlyph* TStyleFonts::UserSprite(uint16_t number) const {
    const auto found = UserSprites.find(number);
    return found != UserSprites.end() ? &found->second : nullptr;
}

const TGlyph* TFont::GlyphFor(uint8_t code) const {
    if (code < kFirstGlyphCode) return nullptr;
    const std::size_t index = code - kFirstGlyphCode;
    return index < Glyphs.size() ? &Glyphs[index] : nullptr;
}

TFileResult ReadStyleBytes(std::span<const uint8_t> bytes, TStyleFonts& fonts) {
    try {
        TStyleFonts read;
        TFontReader(SplitChunks(bytes)).Read(read);
        fonts = std::move(read);
        return {};
    } catch (const std::exception& error) {
        return TFileResult::Failed(ErrorMessage(error));
    }
}

// The game's styles are a few megabytes (a level's a little over 4: its tiles
// take 4 MB); more than ten times that is room for any, and a larger file is
// refused before it is read.
constexpr TSizeLimit kLargestStyleFile{int64_t{64} << 20, "eine Stildatei"};

TFileResult ReadStyleFile(const std::string& path, TStyleFonts& fonts) {
    std::string content;
    try {
        content = ReadWholeFile(path, kLargestStyleFile);
    } catch (const std::exception& error) {
        return TFileResult::Failed(ErrorMessage(error));
    }
    return ReadStyleBytes({reinterpret_cast<const uint8_t*>(content.data()), content.size()},
                          fonts);
}

}  // namespace skrivolt
