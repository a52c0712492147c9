/*
 * Checks the reader that turns a map's bytes into a list of zones, and ZoneNameKeys, which picks
 * from such a list the names that serve as text keys. Maps are built in memory from a signature, a
 * version and tagged chunks, then damaged one spot at a time. A successful read replaces the
 * caller's list, while a refused one gives a message and leaves the list alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mapzones.h"
#include "tests/support/gamefiles.h"

namespace skrivolt::test {
namespace {

TEST(MapReader, ReadsEveryZoneOfTheZoneChunk) {
    std::vector<TMapZone> zones;
    ASSERT_TRUE(ReadMapBytes(BuildMap({{1, "m01"}, {15, "B02"}, {0, ""}, {5, "arrow"}}), zones));
    const std::vector<TMapZone> expected = {{1, 1, 2, 3, 4, "m01"},
                                            {15, 1, 2, 3, 4, "B02"},
                                            {0, 1, 2, 3, 4, ""},
                                            {5, 1, 2, 3, 4, "arrow"}};
    EXPECT_EQ(zones, expected);
    // A map without zones has none.
    ASSERT_TRUE(ReadMapBytes(MapBytes({{"UMAP", Bytes(8, 0)}}), zones));
    // The vector still held the four zones of the first read, so this also shows that a successful
    // read clears old content.
    EXPECT_TRUE(zones.empty());
}

TEST(MapReader, NamesTheZonesTheGameLooksUpByTheirThreeUnitNames) {
    const std::vector<TMapZone> zones = {
        {1, 0, 0, 1, 1, "m01"}, {15, 0, 0, 1, 1, "s01"},  {1, 0, 0, 1, 1, "m01"},
        {0, 0, 0, 1, 1, "xyz"}, {1, 0, 0, 1, 1, "Entry"}, {15, 0, 0, 1, 1, "ab"},
        {2, 0, 0, 1, 1, "B01"}, {15, 0, 0, 1, 1, "B01"},
    };
    // Only types 1 and 15 with names of exactly three units count, each name once and in order of
    // first appearance. "B01" is skipped as type 2 and taken as type 15.
    EXPECT_EQ(ZoneNameKeys(zones), (std::vector<std::string>{"m01", "s01", "B01"}));
}

TEST(MapReader, RefusesDamagedMapsAndLeavesTheZonesAsTheyWere) {
    const Bytes good = BuildMap({{1, "m01"}});
    Bytes cutHeader = MapBytes({{"ZONE", ZoneChunk({{1, "m01"}})}});
    // Two bytes are too few for the next chunk's header, which takes four for the tag and four for
    // the size.
    cutHeader.insert(cutHeader.end(), {'R', 'G'});
    Bytes cut = good;
    cut.resize(good.size() - 3);
    Bytes signature = good;
    signature[2] = 'S';
    Bytes shortName = ZoneChunk({{1, "m01"}});
    // A zone is five bytes of type and rectangle, then the length of its name at byte 5. A length
    // of 4 asks for one byte more than the three that follow.
    shortName[5] = 4;
    Bytes shortZone = ZoneChunk({{1, "m01"}});
    shortZone.insert(shortZone.end(), {1, 2, 3});
    // An unprintable tag is shown with "?".
    Bytes oddTag = MapBytes({{std::string("ZO\x01"
                                          "E"),
                              Bytes(4, 0)}});
    // Byte 10 comes after four bytes of signature, two of version and four of tag.
    oddTag[10] = 5;  // the size's lowest byte: one more than follows
    struct Case {
        const char* name;
        Bytes bytes;
        std::string message;
    };
    const Case cases[] = {
        {"empty", {}, "keine Karte des Spiels (sie beginnt nicht mit „GBMP“)"},
        {"five bytes",
         {'G', 'B', 'M', 'P', 0xF4},
         "keine Karte des Spiels (sie beginnt nicht mit „GBMP“)"},
        {"signature", signature, "keine Karte des Spiels (sie beginnt nicht mit „GBMP“)"},
        {"version", MapBytes({}, 400), "Karte der Version 400 statt 500"},
        {"cut in a chunk header", cutHeader, "die Karte endet mitten in einem Teilkopf"},
        {"cut in the last chunk", cut, "der Teil „MOBJ“ reicht über das Dateiende hinaus"},
        {"name past the chunk", MapBytes({{"ZONE", shortName}}),
         "der Name der Zone 1 reicht über den Teil „ZONE“ hinaus"},
        {"zone cut", MapBytes({{"ZONE", shortZone}}), "der Teil „ZONE“ endet mitten in Zone 2"},
        {"size past the end", oddTag, "der Teil „ZO?E“ reicht über das Dateiende hinaus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old zone is a marker: a reader that stored zones before it had checked the whole map
        // would change it.
        std::vector<TMapZone> zones = {{9, 9, 9, 9, 9, "old"}};
        const TFileResult result = ReadMapBytes(c.bytes, zones);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(zones, (std::vector<TMapZone>{{9, 9, 9, 9, 9, "old"}}));
    }
}

TEST(MapReader, TakesTheFirstZoneChunk) {
    std::vector<TMapZone> zones;
    ASSERT_TRUE(ReadMapBytes(
        MapBytes({{"ZONE", ZoneChunk({{1, "m01"}})}, {"ZONE", ZoneChunk({{1, "m02"}})}}), zones));
    // The second chunk is neither appended nor allowed to replace the first.
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].Name, "m01");
}

TEST(MapReader, ReadsAFileAndNamesOneThatIsMissing) {
    TempDir dir;
    WriteBytes(dir.File("wil.gmp"), BuildMap({{15, "w01"}}));
    std::vector<TMapZone> zones;
    ASSERT_TRUE(ReadMapFile(dir.File("wil.gmp"), zones));
    EXPECT_EQ(zones.size(), 1u);
    const TFileResult missing = ReadMapFile(dir.File("ste.gmp"), zones);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Message, "Datei nicht gefunden");
}

}  // namespace
}  // namespace skrivolt::test
