#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/mapzones.h"
#include "game/script.h"
#include "game/style.h"
#include "gxt/result.h"
#include "gxt/textplace.h"

namespace skrivolt {

// What a key is to the game's scripts and maps: the places they show it in (one
// bit per TTextPlace), the scripts that use it (indexes into
// TGameFolder::Scripts) and the maps that name a zone by it (indexes into
// TGameFolder::Maps).
struct TScriptedKey {
    uint16_t Places = 0;
    std::vector<int32_t> Scripts;
    std::vector<int32_t> Maps;
};

// The zone names one map shows.
struct TMapKeys {
    // Where the map lies, relative to the game folder, with "/" between folders.
    std::string Name;
    // ZoneNameKeys of its zones.
    std::vector<std::string> Zones;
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
    std::vector<TMapKeys> Maps;
    // Every key a script uses or a map names a zone by, by key.
    std::map<std::string, TScriptedKey, std::less<>> KeyUses;
    // Each game file that could not be read (its name relative to DataDir, "/"
    // between folders) with the reader's message.
    std::vector<std::pair<std::string, std::string>> Refused;
};

// The level styles the user can choose from.
inline constexpr std::string_view kLevelStyles[] = {"wil", "ste", "bil"};

// Reads the game's files from `dir`, the game's data folder or the folder
// above it: fstyle.sty, the level style `level` (wil, ste or bil), every
// script (*.scr) and every map (*.gmp), also in sub-folders and behind
// symbolic links, names compared without regard to case. Fails with a German
// message when `dir` is no folder or holds none of them; damaged files, and
// folders that link back to a folder above them, are named in Refused and
// left out.
TFileResult LoadGameFolder(const std::string& dir, TGameFolder& folder,
                           std::string_view level = "wil");

// Reads the level style `level` of the folder read last into `folder`,
// replacing its Level (emptied when the folder lacks the style or it is
// refused, which the result then says).
TFileResult LoadLevelStyle(TGameFolder& folder, std::string_view level);

// Fills KeyUses from Scripts and Maps.
void IndexScriptKeys(TGameFolder& folder);

// The paths of the files of `folder` that were read or refused: its style
// files, scripts and maps.
std::vector<std::string> GameFilePaths(const TGameFolder& folder);

// The game's data folder that the file at `path` lies in: its own folder, when
// that holds fstyle.sty or a script (*.scr), as the game's data folder does;
// nothing otherwise.
std::optional<std::string> GameDataFolderOf(const std::string& path);

}  // namespace skrivolt
