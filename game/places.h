#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/gamefolder.h"
#include "gxt/textplace.h"

namespace skrivolt {

// The place the key's form alone names: "car<N>" a car name, "c<NN>" a
// pickup, "credits" the credits, the front end's menu keys a menu; nothing for
// any other key.
std::optional<TTextPlace> PlaceOfKeyForm(std::string_view key);

// Whether the front end shows `key` as a menu item or title.
bool IsMenuKey(std::string_view key);

// Every place the game shows `key` in: where the scripts of `folder` show it
// (when given), then what its form names; a brief when neither says.
std::vector<TTextPlace> PlacesOfKey(std::string_view key, const TGameFolder* folder);

}  // namespace skrivolt
