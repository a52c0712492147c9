#pragma once

#include <cstdint>
#include <string_view>

namespace skrivolt {

// Where the game shows a text; each place has its font, layout and buffer.
enum class TTextPlace : uint8_t {
    Brief,         // a mission's line at the foot of the screen, a phone call
    Message,       // the big message in the middle of the screen
    Zone,          // a district's name
    CarName,       // a vehicle's name as it is entered
    Pickup,        // a weapon's or power-up's name
    Menu,          // a text of the front end: an item, a title, a statistic, the key help
    Credits,       // the credits, line by line
    PauseTitle,    // the title of the pause screen
    PauseStats,    // a line of the pause screen's statistics
    QuitQuestion,  // a line of the question before leaving a game
};

inline constexpr int kTextPlaceCount = 10;

// The credits: "*" ends a line; the game stores this many units a line (its
// records hold 50 with the terminator) and this many lines.
inline constexpr int32_t kCreditsLineUnits = 49;
inline constexpr int32_t kCreditsLines = 600;

// The place's name for the user, German, e.g. "große Meldung".
std::string_view PlaceName(TTextPlace place);

// The word for the tool's options, e.g. "message".
std::string_view PlaceWord(TTextPlace place);

// The most units a text may have in that place (its buffer); 0 where the place
// has no limit of its own beyond the general one (credits are held line by line).
// A front-end text holds 49: its fields hold 50 units with the terminator.
int32_t PlaceLimit(TTextPlace place);

}  // namespace skrivolt
