#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace skrivolt {

// How a front-end text stands at its X: from it, centred on it, or ending at it.
enum class TFrontEndAlign : uint8_t { Left, Centre, Right };

// Where the front end draws a key on the first page that shows it, in which of
// fstyle.sty's fonts and colours (Remap -1: the font's own).
struct TFrontEndSpot {
    std::string_view Key;
    uint8_t Font = 4;
    int8_t Remap = -1;
    TFrontEndAlign Align = TFrontEndAlign::Left;
    int16_t X = 0;
    int16_t Y = 0;
};

// The 66 keys the front end draws, each at its first page position.
std::span<const TFrontEndSpot> FrontEndSpots();

// The spot of `key`, or nullptr when the front end does not draw it.
const TFrontEndSpot* FrontEndSpotOf(std::string_view key);

// Where a front-end text of no known key stands: an item at the main menu's
// first place.
inline constexpr TFrontEndSpot kFrontEndItem = {"", 4, -1, TFrontEndAlign::Left, 300, 250};

// The key the front end copies without a length limit: a longer text
// overwrites the rest of its page.
inline constexpr std::string_view kUnboundedFrontEndKey = "plr_qut";

// Whether the game uses `key` as a printf format with no arguments (so any "%"
// in it reads an argument that is not there).
bool IsFormatWithoutArguments(std::string_view key);

}  // namespace skrivolt
