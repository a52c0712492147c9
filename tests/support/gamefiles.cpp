/*
 * Builds small style, script and map files in memory, so that tests know each byte they feed to a
 * reader. Styles and maps are made as lists of tagged chunks, which `ChunkedFile` joins behind a
 * magic and a version; a test can change the list from `StyleChunks` before passing it to
 * `StyleBytes`. Scripts go through `CommandArea`, which lays out the commands and notes where each
 * starts, and the two script builders turn those starts into pointer tables. Numbers are stored
 * low byte first throughout.
 */
#include "tests/support/gamefiles.h"

#include <stdexcept>
#include <string_view>

namespace skrivolt::test {

namespace {

// Serves both as one sprite page of 256 x 256 pixels and as the size of PPAL: 64 palettes x 256
// entries x 4 bytes.
constexpr std::size_t kPage = 256 * 256;

// Overwrites in place, so `out` must already reach past `at + 1`; the Append functions grow it
// instead.
void PutU16(Bytes& out, std::size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void AppendU16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendU32(Bytes& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

// Sprites are numbered through all groups: 0 and 1 are the code objects, then come the users, then
// the glyphs font by font. With 3 users, the first glyph of the first font is sprite 5. PALB,
// SPRB, SPRX and PALX must agree on this numbering.
std::vector<StyleChunk> StyleChunks(const TestStyle& style) {
    // Two code-object sprites come before the fonts, as in the game's front-end style.
    constexpr uint16_t kSpritesBefore = 2;
    std::size_t glyphCount = 0;
    for (const auto& font : style.fonts) glyphCount += font.size();
    const std::size_t users = style.users.size();
    const std::size_t sprites = kSpritesBefore + users + glyphCount;

    Bytes palb;
    // tile, sprite, car, ped, code object, map object, user, font remap
    for (uint16_t count :
         {uint16_t{0}, static_cast<uint16_t>(sprites), uint16_t{0}, uint16_t{0}, uint16_t{0},
          uint16_t{0}, uint16_t{0}, static_cast<uint16_t>(style.remaps)}) {
        AppendU16(palb, count);
    }
    Bytes sprb;
    // The six counts add up to `sprites`, the sprite count in PALB.
    for (uint16_t count : {uint16_t{0}, uint16_t{0}, kSpritesBefore, uint16_t{0},
                           static_cast<uint16_t>(users), static_cast<uint16_t>(glyphCount)}) {
        AppendU16(sprb, count);
    }
    Bytes fonb;
    AppendU16(fonb, static_cast<uint16_t>(style.fonts.size()));
    for (const auto& font : style.fonts) AppendU16(fonb, static_cast<uint16_t>(font.size()));

    // A page holds 512 cells, 32 across and 16 down, and a started page counts in full: 513
    // sprites need 2 pages.
    const std::size_t pages = (sprites + 511) / 512;
    Bytes sprg(pages * kPage, 0);
    Bytes sprx;
    for (std::size_t k = 0; k < sprites; ++k) {
        TestGlyph glyph{1, 1};
        if (k >= kSpritesBefore && k < kSpritesBefore + users) {
            glyph = style.users[k - kSpritesBefore];
        } else if (k >= kSpritesBefore) {
            // Finds the font by taking off whole fonts. With fonts of 3 and 4 glyphs and no users,
            // sprite 6 starts with rest 4, leaves 1 after the first font and so gets glyph 1 of
            // the second.
            std::size_t rest = k - kSpritesBefore - users;
            for (const auto& font : style.fonts) {
                if (rest < font.size()) {
                    glyph = font[rest];
                    break;
                }
                rest -= font.size();
            }
        }
        // A larger glyph would draw into the neighbouring cells, or past the last page.
        if (glyph.width > 8 || glyph.height > 16) throw std::logic_error("glyph too large");
        // Page, then row of cells, then cell. Sprite 545 is cell 33 of page 1, so its offset is
        // 65536 + 4096 + 8 = 69640.
        const std::size_t offset = k / 512 * kPage + (k % 512 / 32) * 16 * 256 + (k % 32) * 8;
        for (std::size_t y = 0; y < glyph.height; ++y) {
            for (std::size_t x = 0; x < glyph.width; ++x) {
                sprg[offset + y * 256 + x] = (x + y) % 2 == 0 ? 1 : 2;
            }
        }
        AppendU32(sprx, static_cast<uint32_t>(offset));
        sprx.push_back(glyph.width);
        sprx.push_back(glyph.height);
        AppendU16(sprx, 0);
    }
    Bytes palx(2 * 16384, 0);
    // Every entry gets the sprite pattern first, then the remaps overwrite those from `sprites`
    // on. With 6 sprites, entry 6 changes from 2 to 10. Sprites and remaps together must fit the
    // 16384 entries.
    for (std::size_t v = 0; v < 16384; ++v) PutU16(palx, 2 * v, static_cast<uint16_t>(2 + v % 3));
    for (int r = 0; r < style.remaps; ++r) {
        PutU16(palx, 2 * (sprites + static_cast<std::size_t>(r)), static_cast<uint16_t>(10 + r));
    }
    Bytes ppal(kPage, 0);
    for (std::size_t p = 0; p < 64; ++p) {
        for (std::size_t i = 0; i < 256; ++i) {
            // The 64 palettes are interleaved, with entry i of all of them side by side: entry 2
            // of palette 3 lies at 4 * (3 + 128) = 524.
            const std::size_t at = 4 * (p + 64 * i);
            ppal[at] = 0x10;                         // blue
            ppal[at + 1] = static_cast<uint8_t>(p);  // green
            ppal[at + 2] = static_cast<uint8_t>(i);  // red
        }
    }
    return {{"PPAL", ppal}, {"SPRB", sprb}, {"FONB", fonb}, {"PALX", palx},
            {"SPRG", sprg}, {"SPRX", sprx}, {"PALB", palb}};
}

namespace {
// The game's chunked files: a four-letter magic, a version, then each chunk's
// tag, size and data.
Bytes ChunkedFile(std::string_view magic, const std::vector<StyleChunk>& chunks, uint16_t version) {
    Bytes out(magic.begin(), magic.end());
    AppendU16(out, version);
    for (const auto& [tag, data] : chunks) {
        out.insert(out.end(), tag.begin(), tag.end());
        // The size covers the data only, not the tag or the size field itself.
        AppendU32(out, static_cast<uint32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}
}  // namespace

Bytes StyleBytes(const std::vector<StyleChunk>& chunks, uint16_t version) {
    return ChunkedFile("GBST", chunks, version);
}

Bytes BuildStyle(const TestStyle& style) {
    return StyleBytes(StyleChunks(style));
}

std::vector<TestGlyph> Glyphs(int count, uint8_t width, uint8_t height) {
    return std::vector<TestGlyph>(static_cast<std::size_t>(count), TestGlyph{width, height});
}

std::vector<TestGlyph> EvenFont(uint8_t width) {
    std::vector<TestGlyph> glyphs = Glyphs(144, width, 10);
    // Glyph 0 draws code 33, so "n" (110) is glyph 77.
    glyphs['n' - 33].width = 5;
    return glyphs;
}

TestCommand TextCommand(uint16_t type, uint16_t number, std::size_t at) {
    // `at` counts the 8-byte header, which `data` leaves out, so it must be at least 8. With at =
    // 12 the data is 6 bytes long and the number fills its last two.
    TestCommand command{type, Bytes(at - 8 + 2, 0)};
    PutU16(command.data, at - 8, number);
    return command;
}

namespace {

// Each command with its header, and where each starts.
Bytes CommandArea(const std::vector<TestCommand>& commands, std::size_t firstIndex,
                  std::size_t startOffset, std::vector<std::size_t>& starts) {
    Bytes area;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Taken before the header is written, so a pointer leads to the header and not to the
        // data.
        starts.push_back(startOffset + area.size());
        AppendU16(area, static_cast<uint16_t>(firstIndex + i));
        AppendU16(area, commands[i].type);
        // Names the following index as the next command; the last command names an index that no
        // command here has.
        AppendU16(area, static_cast<uint16_t>(firstIndex + i + 1));
        AppendU16(area, 0);
        area.insert(area.end(), commands[i].data.begin(), commands[i].data.end());
    }
    return area;
}

}  // namespace

Bytes MainScript(const std::vector<TestCommand>& commands) {
    std::vector<std::size_t> starts;
    // Starting at 8 keeps every command's pointer different from the 0 left in unused slots. Two
    // 10-byte commands start at 8 and 18, stored in slots 1 and 2.
    const Bytes area = CommandArea(commands, 1, 8, starts);
    Bytes out(2 * 6000, 0);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        PutU16(out, 2 * (i + 1), static_cast<uint16_t>(starts[i]));
    }
    // The command area has a fixed size whatever is used, so the commands may take at most 65528
    // bytes.
    Bytes commandBytes(65536, 0);
    std::copy(area.begin(), area.end(), commandBytes.begin() + 8);
    out.insert(out.end(), commandBytes.begin(), commandBytes.end());
    AppendU16(out, 4);  // a string table of 4 bytes used, in 16
    out.insert(out.end(), 16, 0);
    return out;
}

Bytes MissionScript(const std::vector<TestCommand>& commands, uint16_t first, uint16_t base) {
    std::vector<std::size_t> starts;
    const Bytes area = CommandArea(commands, first, base, starts);
    Bytes out;
    AppendU16(out, first);
    // One past the last index in use: 3 commands from 1200 give 1203.
    AppendU16(out, static_cast<uint16_t>(first + commands.size()));
    AppendU32(out, static_cast<uint32_t>(area.size()));
    // Slot 0 belongs to command `first`, not to index 0, and there is room for 1536 commands.
    // Unlike the main script's, the area that follows is stored without padding.
    Bytes pointers(2 * 1536, 0);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        PutU16(pointers, 2 * i, static_cast<uint16_t>(starts[i]));
    }
    out.insert(out.end(), pointers.begin(), pointers.end());
    out.insert(out.end(), area.begin(), area.end());
    return out;
}

Bytes ZoneChunk(const std::vector<TestZone>& zones) {
    Bytes chunk;
    for (const TestZone& zone : zones) {
        // The length takes one byte, so a name can have at most 255 characters.
        chunk.insert(chunk.end(), {zone.type, 1, 2, 3, 4, static_cast<uint8_t>(zone.name.size())});
        chunk.insert(chunk.end(), zone.name.begin(), zone.name.end());
    }
    return chunk;
}

Bytes MapBytes(const std::vector<std::pair<std::string, Bytes>>& chunks, uint16_t version) {
    return ChunkedFile("GBMP", chunks, version);
}

Bytes BuildMap(const std::vector<TestZone>& zones) {
    return MapBytes({{"UMAP", Bytes(64, 0)}, {"ZONE", ZoneChunk(zones)}, {"MOBJ", Bytes(10, 1)}});
}

}  // namespace skrivolt::test
