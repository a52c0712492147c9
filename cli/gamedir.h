#pragma once

#include <iosfwd>
#include <string>

#include "game/gamefolder.h"

namespace skrivolt::cli {

// Loads the game's files from `dir` (LoadGameFolder). A folder that holds none
// of them prints "<dir>: Fehler: <message>" to `err` and gives false; each game
// file that could not be read is printed the same way and makes `allRead` false.
bool LoadGameDir(const std::string& dir, TGameFolder& folder, bool& allRead, std::ostream& err);

}  // namespace skrivolt::cli
