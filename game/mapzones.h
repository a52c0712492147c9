#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gxt/result.h"

namespace skrivolt {

// A zone of a map (a `*.gmp` file's ZONE chunk): its type, its rectangle in
// blocks and its name.
struct TMapZone {
    uint8_t Type = 0;
    uint8_t X = 0;
    uint8_t Y = 0;
    uint8_t Width = 0;
    uint8_t Height = 0;
    std::string Name;

    bool operator==(const TMapZone&) const = default;
};

// The zone types whose names the game shows: navigation and local navigation.
inline constexpr uint8_t kNavigationZone = 1;
inline constexpr uint8_t kLocalNavigationZone = 15;

// Reads the zones of a map in memory. A file that is no map, or whose chunks
// or zones run past their end, is refused with a German message and leaves
// `zones` as it was; nothing is read outside `bytes`. A map without zones has none.
TFileResult ReadMapBytes(std::span<const uint8_t> bytes, std::vector<TMapZone>& zones);

// The same for the file at `path`.
TFileResult ReadMapFile(const std::string& path, std::vector<TMapZone>& zones);

// The keys the game looks up for the zones it names on the screen: the names of
// the navigation zones that are 3 units long (the game looks up no other), each once,
// in the order of the zones.
std::vector<std::string> ZoneNameKeys(const std::vector<TMapZone>& zones);

}  // namespace skrivolt
