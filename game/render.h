#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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

// Where one stored unit of a text stands on the screen; Width 0 for a unit
// that draws nothing (a colour switch, a line break, a face's code, a line
// end of the credits). Boxes may lie partly or wholly off the screen.
struct TUnitBox {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    bool operator==(const TUnitBox&) const = default;
};

// Draws `text` (stored bytes; `portrait` when its first unit carries a face)
// on a 640 x 480 picture as the game shows it in `place`: the place's font and
// colours from `folder`, its wrap width and position, "#" switching colours,
// upper-casing for `language` where the place does it, the sprites the game
// draws with it (a brief's face, the zone's, car name's and pause title's
// plates, the credits' logos). A block of several lines stands at the x of its
// widest line. A unit without a glyph in the place's font draws nothing. A
// front-end text stands where the front end first draws `key` (an item at the
// main menu's first place for another key). Drawing stops at the screen's
// edge. Fails with a German message for a place whose style file the folder
// lacks or could not read. `boxes`, when given, gets one box for each stored
// byte.
TFileResult RenderText(std::string_view text, bool portrait, TTextPlace place, uint8_t language,
                       const TGameFolder& folder, TPicture& picture,
                       std::vector<TUnitBox>* boxes = nullptr, std::string_view key = {});

// Why a drawn text stops fitting its place, and where.
struct TUnfit {
    enum Kind : uint8_t {
        Buffer,       // the place's buffer ends before the text
        CreditsLine,  // a line of the credits is longer than the game holds
        Screen,       // a unit lies beyond the screen's edge
    };
    Kind Why = Buffer;
    // The first unit that does not fit, clipped to the screen.
    TUnitBox Box;
    // Buffer: the units of the text; CreditsLine: the stored line's number from 1.
    int32_t Count = 0;
    // CreditsLine: the line's units.
    int32_t Units = 0;
};

// Where the text drawn with `boxes` (from RenderText) first stops fitting: the
// first unit beyond the place's buffer, else the first unit beyond a credits
// line's length, else the first unit that leaves the screen (the credits
// scroll on below it, so for them only the sides count). Nothing when it fits.
std::optional<TUnfit> FindUnfit(std::string_view text, bool portrait, TTextPlace place,
                                const std::vector<TUnitBox>& boxes);

// Whether `place` is drawn with a level's style (the others with the front end's).
bool DrawnWithLevelStyle(TTextPlace place);

}  // namespace skrivolt
