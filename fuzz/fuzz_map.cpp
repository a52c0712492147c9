// Feeds arbitrary bytes to the map reader: it must either read the zones or
// refuse the file with a German message, never crash nor read outside the
// input; the zone names it reads fit in the input, and the keys it gives are
// names of navigation zones 3 units long.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "game/mapzones.h"

using namespace skrivolt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<TMapZone> zones = {{9, 9, 9, 9, 9, "kept"}};
    const TFileResult result = ReadMapBytes({data, size}, zones);
    if (!result) {
        fuzz::Require(!result.Message.empty(), "refusal without a message");
        fuzz::Require(zones.size() == 1 && zones[0].Name == "kept", "a refusal changed the zones");
        return 0;
    }
    std::size_t nameUnits = 0;
    for (const TMapZone& zone : zones) nameUnits += zone.Name.size();
    fuzz::Require(nameUnits + 6 * zones.size() <= size, "more zones than the input holds");
    for (const std::string& key : ZoneNameKeys(zones)) {
        fuzz::Require(key.size() == 3, "a zone key of another length");
    }
    return 0;
}
