/*
 * Checks how a text key is mapped to the places where the game shows it, and the name, word and
 * length limit of a place. PlacesOfKey prefers the uses indexed from the scripts and falls back on
 * the form of the key when there is no folder or no script uses it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/places.h"

namespace skrivolt::test {
namespace {

using P = TTextPlace;

TGameFolder FolderWith(const std::vector<TScriptKeys>& scripts) {
    TGameFolder folder;
    folder.Scripts = scripts;
    IndexScriptKeys(folder);
    return folder;
}

TEST(Places, ComeFromTheKeysForm) {
    struct Case {
        const char* key;
        std::vector<P> places;
    };
    // Digits decide: "car" needs at least one after it, and "c" exactly two, so c4 and c444 are
    // plain briefs. Any key without a special form, even the empty one, is a brief too.
    const Case cases[] = {
        {"car0", {P::CarName}}, {"car86", {P::CarName}},   {"car", {P::Brief}},
        {"car_cst", {P::Menu}}, {"carjack", {P::Menu}},    {"c00", {P::Pickup}},
        {"c44", {P::Pickup}},   {"c4", {P::Brief}},        {"c444", {P::Brief}},
        {"cdone", {P::Brief}},  {"credits", {P::Credits}}, {"play", {P::Menu}},
        {"hi_scre", {P::Menu}}, {"esc_i", {P::Menu}},      {"1001", {P::Brief}},
        {"mfail", {P::Brief}},  {"", {P::Brief}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlacesOfKey(c.key, nullptr), c.places) << c.key;
    }
}

TEST(Places, ComeFromTheScriptsFirst) {
    const TGameFolder folder = FolderWith({
        {"wil/wil_zm1.scr", {{"1244", P::Brief}, {"1244", P::Message}, {"1001", P::Brief}}},
        {"ste.scr", {{"2002", P::Message}, {"1001", P::Brief}}},
    });
    EXPECT_EQ(PlacesOfKey("1244", &folder), (std::vector<P>{P::Brief, P::Message}));
    EXPECT_EQ(PlacesOfKey("2002", &folder), (std::vector<P>{P::Message}));
    EXPECT_EQ(PlacesOfKey("1001", &folder), (std::vector<P>{P::Brief}));
    EXPECT_EQ(PlacesOfKey("3000", &folder), (std::vector<P>{P::Brief}));
    EXPECT_EQ(PlacesOfKey("car3", &folder), (std::vector<P>{P::CarName}));
    const auto& uses = folder.KeyUses.at("1001");
    EXPECT_EQ(uses.Scripts, (std::vector<int32_t>{0, 1}));
    // Scripts holds positions in the folder's script list. The first script uses 1244 twice, in
    // two places, but is listed once.
    EXPECT_EQ(folder.KeyUses.at("1244").Scripts, (std::vector<int32_t>{0}));
    EXPECT_EQ(folder.KeyUses.size(), 3u);
}

TEST(Places, HaveNamesLimitsAndWords) {
    EXPECT_EQ(PlaceName(P::Message), "große Meldung");
    EXPECT_EQ(PlaceWord(P::CarName), "car");
    EXPECT_EQ(PlaceLimit(P::Brief), 639);
    EXPECT_EQ(PlaceLimit(P::Message), 99);
    EXPECT_EQ(PlaceLimit(P::Zone), 64);
    EXPECT_EQ(PlaceLimit(P::CarName), 32);
    EXPECT_EQ(PlaceLimit(P::Pickup), 64);
    // 0 means no limit on the whole text, as credits are measured by line.
    EXPECT_EQ(PlaceLimit(P::Credits), 0);
}

}  // namespace
}  // namespace skrivolt::test
