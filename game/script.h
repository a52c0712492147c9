#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gxt/result.h"
#include "gxt/textplace.h"

namespace skrivolt {

// A text key a script asks for, and where the game shows it.
struct TKeyUse {
    std::string Key;
    TTextPlace Place = TTextPlace::Brief;

    bool operator==(const TKeyUse&) const = default;
};

// The text keys one script uses, in the order of its commands, each use once.
struct TScriptKeys {
    // Where the script lies, relative to the game folder, with "/" between folders.
    std::string Name;
    std::vector<TKeyUse> Uses;
};

// Reads a compiled script (a level's main script or a mission's) in memory and
// lists the keys its commands show: messages, briefs, phone calls with the keys
// derived from their template, kill frenzies, and the death bases' ten keys. A
// file that is neither kind of script, or whose command pointers lead outside
// its commands, is refused with a German message; nothing is read outside `bytes`.
TFileResult ReadScriptBytes(std::span<const uint8_t> bytes, std::vector<TKeyUse>& uses);

// The same for the file at `path`.
TFileResult ReadScriptFile(const std::string& path, std::vector<TKeyUse>& uses);

}  // namespace skrivolt
