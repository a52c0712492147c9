#pragma once

#include <cstdint>
#include <string_view>

#include "game/gamefolder.h"
#include "game/png.h"
#include "gxt/result.h"
#include "gxt/textplace.h"

namespace skrivolt {

// The game's screen.
inline constexpr int32_t kScreenWidth = 640;
inline constexpr int32_t kScreenHeight = 480;
// The plain colour behind a drawn text.
inline constexpr uint32_t kRenderBackground = 0xFF303840;

// Draws `text` (stored bytes; `portrait` when its first unit carries a face)
// on a 640 x 480 picture as the game shows it in `place`: the place's font from
// `folder`, its wrap width and position, "#" switching to the font's first
// remap, upper-casing for `language` where the place does it. Only what the
// game draws is drawn; a brief's face is not (it is no part of the fonts).
// Fails with a German message for a place whose font the folder lacks or
// whose position is not known yet (zone, car name, menu, credits).
TFileResult RenderText(std::string_view text, bool portrait, TTextPlace place, uint8_t language,
                       const TGameFolder& folder, TPicture& picture);

}  // namespace skrivolt
