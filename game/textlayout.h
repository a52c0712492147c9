#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/style.h"

namespace skrivolt {

// `code` as the game upper-cases it for a file of language `language` (the
// header letter, either case): a-z for every language but j and r; for g, i
// and s also the accented small letters; for f the accented small letters
// become their plain capitals, as the French capitals go without accents.
uint8_t GameUpperCase(uint8_t code, uint8_t language);

// One wrapped line: the units [Begin, End) of the text, and its width in pixels.
struct TTextLine {
    std::size_t Begin = 0;
    std::size_t End = 0;
    int32_t Width = 0;

    bool operator==(const TTextLine&) const = default;
};

// The width of a space in `font`: that of its "n".
int32_t SpaceWidth(const TFont& font);
// The height of a line in `font`: that of its "A".
int32_t LineHeight(const TFont& font);

// Breaks `text` (one byte a unit) into lines as the game does for a place
// `limit` pixels wide: a line break ends a line; widths add up glyph by glyph
// with "#" adding nothing; when a line grows wider than `limit` it breaks at
// its last space, which is dropped, or, without one, before the unit that did
// not fit. A unit without a glyph adds nothing.
std::vector<TTextLine> WrapText(std::string_view text, const TFont& font, int32_t limit);

}  // namespace skrivolt
