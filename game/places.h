#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/gamefolder.h"
#include "gxt/textplace.h"

namespace skrivolt {

// The place the key's form alone names: "car<N>" a car name, "c<NN>" a
// pickup, "credits" the credits, the 66 keys the front end draws a front-end
// text, "pause" the pause title, its statistics' formats the pause statistics,
// "quit1" to "quit3" the quit question; nothing for any other key.
std::optional<TTextPlace> PlaceOfKeyForm(std::string_view key);

// Whether the front end draws `key` (an item, a title, a statistic, the key help).
bool IsMenuKey(std::string_view key);

// Every place the game shows `key` in: where the scripts and maps of `folder`
// show it (when given), then what its form names; a brief when neither says.
std::vector<TTextPlace> PlacesOfKey(std::string_view key, const TGameFolder* folder);

}  // namespace skrivolt
