/*
 * Measures and breaks stored text for a given font, and maps single codes to upper case by
 * language. WrapText adds up the glyph widths the font reports and returns lines as offsets into
 * the text with their pixel widths. Nothing is kept between calls.
 */
#include "game/textlayout.h"

namespace skrivolt {

namespace {

constexpr uint8_t kLineBreak = 0x0A;
constexpr uint8_t kSpace = ' ';
constexpr uint8_t kColourSwitch = '#';

int32_t GlyphWidth(const TFont& font, uint8_t code) {
    const TGlyph* glyph = font.GlyphFor(code);
    return glyph ? glyph->Width : 0;
}

}  // namespace

uint8_t GameUpperCase(uint8_t code, uint8_t language) {
    if (language >= 'a' && language <= 'z') language = static_cast<uint8_t>(language - 'a' + 'A');
    // Must come before the a to z step: for these two languages even plain letters stay as they
    // are.
    if (language == 'J' || language == 'R') return code;
    if (code >= 'a' && code <= 'z') return static_cast<uint8_t>(code - 'a' + 'A');
    if (language == 'G' || language == 'I' || language == 'S') {
        // A fixed shift of 0x17: 0x97 becomes 0x80, 0xAC becomes 0x95.
        if (code >= 0x97 && code <= 0xAC) return static_cast<uint8_t>(code - 0x17);
        if (code == 0xAE) return 0xAD;
        return code;
    }
    // Here most codes of the range fold to a bare vowel; only 0x9B and 0x9C keep the shift, to
    // 0x84 and 0x85.
    if (language == 'F') {
        if (code >= 0x97 && code <= 0x9A) return 'A';
        if (code == 0x9B || code == 0x9C) return static_cast<uint8_t>(code - 0x17);
        if (code >= 0x9D && code <= 0xA0) return 'E';
        if (code >= 0xA1 && code <= 0xA4) return 'I';
        if (code >= 0xA5 && code <= 0xA8) return 'O';
        if (code >= 0xA9 && code <= 0xAC) return 'U';
        if (code == 0xAE) return 0xAD;
    }
    return code;
}

// Glyphs start at code 33, so a space has none and borrows the width of "n".
int32_t SpaceWidth(const TFont& font) {
    return GlyphWidth(font, 'n');
}

int32_t LineHeight(const TFont& font) {
    const TGlyph* glyph = font.GlyphFor('A');
    return glyph ? glyph->Height : 0;
}

// With limit 30 and every width 10, "ab cd" gives {0, 2, 20} and {3, 5, 20}: "c" would reach 40,
// so the line ends before the space, which belongs to neither line.
std::vector<TTextLine> WrapText(std::string_view text, const TFont& font, int32_t limit) {
    std::vector<TTextLine> lines;
    const int32_t space = SpaceWidth(font);
    std::size_t begin = 0;
    while (true) {
        int32_t width = 0;
        // The last space of the line so far, and the line's width before it.
        std::size_t lastSpace = std::string_view::npos;
        int32_t widthBeforeSpace = 0;
        std::size_t at = begin;
        bool ended = false;
        for (; at < text.size(); ++at) {
            const auto code = static_cast<uint8_t>(text[at]);
            if (code == kLineBreak) {
                lines.push_back({begin, at, width});
                begin = at + 1;
                ended = true;
                break;
            }
            const int32_t add = code == kSpace          ? space
                                : code == kColourSwitch ? 0
                                                        : GlyphWidth(font, code);
            // Requiring at > begin puts at least one unit on each line, so a glyph wider than the
            // limit cannot stall the loop.
            if (width + add > limit && at > begin) {
                // A space that does not fit is itself the place to break.
                if (code == kSpace) {
                    lastSpace = at;
                    widthBeforeSpace = width;
                }
                if (lastSpace != std::string_view::npos) {
                    lines.push_back({begin, lastSpace, widthBeforeSpace});
                    begin = lastSpace + 1;
                } else {
                    // No space to break at: the word is split and this unit opens the next line.
                    lines.push_back({begin, at, width});
                    begin = at;
                }
                ended = true;
                break;
            }
            if (code == kSpace) {
                lastSpace = at;
                widthBeforeSpace = width;
            }
            width += add;
        }
        if (!ended) {
            // Also reached with nothing left, so an empty text or a final line break yields an
            // empty line.
            lines.push_back({begin, text.size(), width});
            return lines;
        }
    }
}

}  // namespace skrivolt
