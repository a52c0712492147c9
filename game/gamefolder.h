#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/script.h"
#include "game/style.h"
#include "gxt/result.h"
#include "gxt/textplace.h"

namespace skrivolt {

// What a key is to the game's scripts: the places they show it in (one bit per
// TTextPlace) and the scripts that use it (indexes into TGameFolder::Scripts).
struct TScriptedKey {
    uint8_t Places = 0;
    std::vector<int32_t> Scripts;
};

// What Skrivolt knows of the user's game folder: the front end's fonts, one
// level's fonts and the keys of every script. Each part that is missing stays
// empty; a file that was there but refused is named in Refused.
struct TGameFolder {
    // The folder the game's files were found in (the data folder).
    std::string DataDir;
    std::optional<TStyleFonts> FrontEnd;
    std::optional<TStyleFonts> Level;
    // "wil", "ste" or "bil": whose style Level holds.
    std::string LevelName;
    // The level styles the folder holds, of kLevelStyles, in that order,
    // readable or not.
    std::vector<std::string> LevelStyles;
    std::vector<TScriptKeys> Scripts;
    // Every key a script uses, by key.
    std::map<std::string, TScriptedKey, std::less<>> KeyUses;
    // Each game file that could not be read (its name relative to DataDir, "/"
    // between folders) with the reader's message.
    std::vector<std::pair<std::string, std::string>> Refused;
};

// The level styles the user can choose from.
inline constexpr std::string_view kLevelStyles[] = {"wil", "ste", "bil"};

// Reads the game's files from `dir`, the game's data folder or the folder
// above it: fstyle.sty, the level style `level` (wil, ste or bil) and every
// script (*.scr, also in sub-folders), names compared without regard to case.
// Fails with a German message when `dir` is no folder or holds none of them;
// damaged files are named in Refused and left out.
TFileResult LoadGameFolder(const std::string& dir, TGameFolder& folder,
                           std::string_view level = "wil");

// Reads the level style `level` of the folder read last into `folder`,
// replacing its Level (emptied when the folder lacks the style or it is
// refused, which the result then says).
TFileResult LoadLevelStyle(TGameFolder& folder, std::string_view level);

// Fills KeyUses from Scripts.
void IndexScriptKeys(TGameFolder& folder);

}  // namespace skrivolt
