/*
 * Turns the bytes of a map into a list of zones, and such a list into the text keys to look up.
 * The chunk walk picks out one chunk, whose data is then cut into records of a fixed head and a
 * name of variable length. Damage is thrown as an exception inside and leaves the reading
 * functions as a failed TFileResult.
 */
#include "game/mapzones.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>

#include "game/chunkedfile.h"
#include "platform/errors.h"
#include "platform/wholefile.h"

namespace skrivolt {

namespace {

constexpr std::string_view kMapSignature = "GBMP";
constexpr uint16_t kMapVersion = 500;
constexpr std::string_view kZoneTag = "ZONE";
// Type, x, y, width, height, name length.
constexpr std::size_t kZoneHead = 6;
constexpr std::size_t kZoneNameUnits = 3;

// A damaged map; what() is the German reason.
class MapError : public Error {
  public:
    using Error::Error;
};

// The data of the first ZONE chunk, or an empty span when the map has none.
std::span<const uint8_t> ZoneChunk(std::span<const uint8_t> bytes) {
    // Optional, not just empty: a first ZONE chunk without data still counts as found, so a later
    // one cannot replace it.
    std::optional<std::span<const uint8_t>> zones;
    ForEachChunk(bytes, {kMapSignature, kMapVersion, "Karte"},
                 [&](std::string_view tag, std::span<const uint8_t> data) {
                     // The first of a kind counts, as for the style files.
                     if (tag == kZoneTag && !zones) zones = data;
                 });
    return zones.value_or(std::span<const uint8_t>());
}

// Records follow each other without padding: the head 1, 10, 20, 5, 4, 3 and the name "abc" take 9
// bytes, so the next zone starts at 9. The last record must end exactly with the chunk; a single
// byte left over throws.
std::vector<TMapZone> ReadZones(std::span<const uint8_t> chunk) {
    std::vector<TMapZone> zones;
    std::size_t at = 0;
    while (at < chunk.size()) {
        const std::size_t number = zones.size() + 1;
        if (chunk.size() - at < kZoneHead) {
            throw MapError("der Teil „ZONE“ endet mitten in Zone " + std::to_string(number));
        }
        TMapZone zone{chunk[at], chunk[at + 1], chunk[at + 2], chunk[at + 3], chunk[at + 4], {}};
        const std::size_t length = chunk[at + 5];
        at += kZoneHead;
        // `at` never passes the end, so the subtraction cannot wrap; a length of 0 gives an empty
        // name.
        if (chunk.size() - at < length) {
            throw MapError("der Name der Zone " + std::to_string(number) +
                           " reicht über den Teil „ZONE“ hinaus");
        }
        zone.Name.assign(reinterpret_cast<const char*>(chunk.data() + at), length);
        at += length;
        zones.push_back(std::move(zone));
    }
    return zones;
}

}  // namespace

TFileResult ReadMapBytes(std::span<const uint8_t> bytes, std::vector<TMapZone>& zones) {
    try {
        // Assigned only once the whole chunk is read, so a throw on the way cannot leave half a
        // list.
        zones = ReadZones(ZoneChunk(bytes));
        return {};
    } catch (const std::exception& error) {
        return TFileResult::Failed(ErrorMessage(error));
    }
}

TFileResult ReadMapFile(const std::string& path, std::vector<TMapZone>& zones) {
    std::string content;
    try {
        content = ReadWholeFile(path);
    } catch (const std::exception& error) {
        return TFileResult::Failed(ErrorMessage(error));
    }
    return ReadMapBytes({reinterpret_cast<const uint8_t*>(content.data()), content.size()}, zones);
}

std::vector<std::string> ZoneNameKeys(const std::vector<TMapZone>& zones) {
    std::vector<std::string> keys;
    for (const TMapZone& zone : zones) {
        if (zone.Type != kNavigationZone && zone.Type != kLocalNavigationZone) continue;
        if (zone.Name.size() != kZoneNameUnits) continue;
        // The linear search keeps the order of first appearance: "abc", "xyz", "abc" gives "abc",
        // "xyz".
        if (std::find(keys.begin(), keys.end(), zone.Name) == keys.end()) keys.push_back(zone.Name);
    }
    return keys;
}

}  // namespace skrivolt
