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
// on a 640 x 480 picture as the game shows it in `place`: the place's font from
// `folder`, its wrap width and position, "#" switching to the font's first
// remap, upper-casing for `language` where the place does it. Only what the
// game draws is drawn; a brief's face is not (which sprites hold the faces is
// not known here). Fails with a German message for a place whose style file
// the folder lacks. `boxes`, when given, gets one box for each stored byte.
TFileResult RenderText(std::string_view text, bool portrait, TTextPlace place, uint8_t language,
                       const TGameFolder& folder, TPicture& picture,
                       std::vector<TUnitBox>* boxes = nullptr);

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
    // Buffer: the units of the text; CreditsLine: the line's number from 1.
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

// Chosen, not the game's facts: where Skrivolt draws places whose position is
// not known. A menu item's lines are centred across and down the screen; a
// zone name is centred at y 27; a car name centred at this height.
inline constexpr int32_t kCarNameTop = 56;
// The front-end font the credits are drawn in: the key help's, whose letters
// are 12 pixels wide in the game's style, so that a line of the 50 units the
// game holds fits the screen (the menu's 21-pixel letters would not).
inline constexpr std::size_t kCreditsFont = 7;
// The gap an empty line of the credits leaves.
inline constexpr int32_t kCreditsGap = 20;

}  // namespace skrivolt
