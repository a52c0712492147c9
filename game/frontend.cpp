#include "game/frontend.h"

#include <algorithm>
#include <array>

namespace skrivolt {

namespace {

using A = TFrontEndAlign;

// Items in font 4 (the selected one would be font 5), titles in fonts 13 and 11
// through their remaps, page captions in font 8, the area's statistics in font
// 10, the key help in font 7. car_dam and score stand where their page puts
// them; their font, and the places of frags_h, pnts_h, times_h (a heading
// centred on x 320), hi_empt (a row of the high score list) and mult_q (after
// a player's name) are not known and chosen: font 4 at these spots.
constexpr std::array<TFrontEndSpot, 66> kSpots = {{
    {"play", 4, -1, A::Left, 300, 250},      {"options", 4, -1, A::Left, 300, 270},
    {"quit", 4, -1, A::Left, 300, 290},      {"no_cd1", 4, -1, A::Left, 300, 250},
    {"no_cd2", 4, -1, A::Left, 300, 270},    {"no_cd3", 4, -1, A::Left, 300, 290},
    {"charctr", 4, -1, A::Left, 300, 210},   {"savepos", 4, -1, A::Left, 300, 230},
    {"hi_scre", 4, -1, A::Left, 300, 250},   {"strtlev", 4, -1, A::Left, 300, 270},
    {"bonslev", 4, -1, A::Left, 300, 350},   {"sure", 4, -1, A::Left, 300, 190},
    {"yes", 4, -1, A::Left, 300, 210},       {"no", 4, -1, A::Left, 300, 230},
    {"hi_for", 4, -1, A::Left, 300, 155},    {"replay", 4, -1, A::Centre, 320, 412},
    {"mainmen", 4, -1, A::Centre, 320, 432}, {"nxt_lvl", 4, -1, A::Centre, 320, 365},
    {"contnue", 4, -1, A::Centre, 320, 425}, {"repbons", 4, -1, A::Centre, 320, 340},
    {"kills_h", 4, -1, A::Centre, 320, 300}, {"loading", 4, -1, A::Centre, 320, 260},
    {"fr_ent1", 4, -1, A::Left, 20, 160},    {"fr_ent2", 4, -1, A::Left, 20, 180},
    {"fr_pmpt", 4, -1, A::Left, 20, 300},    {"fr_rnt1", 4, -1, A::Left, 20, 160},
    {"fr_rnt2", 4, -1, A::Left, 20, 180},    {"fr_rnt3", 4, -1, A::Left, 20, 200},
    {"plr_qut", 13, 5, A::Left, 35, 11},     {"mult_w", 13, 5, A::Left, 35, 11},
    {"mult_l", 13, 5, A::Left, 35, 11},      {"mult_d", 13, 5, A::Left, 35, 11},
    {"plr_ded", 13, 0, A::Left, 35, 11},     {"cmpltd", 11, -1, A::Left, 35, 11},
    {"gam_cmp", 13, 4, A::Centre, 320, 230}, {"nicetry", 13, 4, A::Centre, 320, 230},
    {"entrnam", 8, -1, A::Left, 350, 12},    {"clrchar", 8, -1, A::Left, 275, 12},
    {"carjack", 10, -1, A::Left, 10, 225},   {"car_cst", 10, -1, A::Left, 10, 245},
    {"run_ovr", 10, -1, A::Left, 10, 265},   {"murder", 10, -1, A::Left, 10, 285},
    {"cop_kl", 10, -1, A::Left, 10, 305},    {"gng_kl", 10, -1, A::Left, 10, 325},
    {"evsnrtg", 10, -1, A::Left, 10, 345},   {"last", 10, -1, A::Right, 504, 210},
    {"best", 10, -1, A::Right, 634, 210},    {"esc_i", 7, -1, A::Left, 300, 440},
    {"ent_i", 7, -1, A::Left, 300, 440},     {"up_i", 7, -1, A::Left, 300, 440},
    {"down_i", 7, -1, A::Left, 300, 440},    {"left_i", 7, -1, A::Left, 300, 440},
    {"right_i", 7, -1, A::Left, 300, 440},   {"del_i", 7, -1, A::Left, 300, 440},
    {"bspc_i", 7, -1, A::Left, 300, 440},    {"clrsl_i", 7, -1, A::Left, 300, 440},
    {"delch_i", 7, -1, A::Left, 300, 440},   {"edtnm_i", 7, -1, A::Left, 300, 440},
    {"name_i", 7, -1, A::Left, 300, 440},    {"car_dam", 4, -1, A::Left, 410, 298},
    {"score", 4, -1, A::Left, 170, 250},     {"frags_h", 4, -1, A::Centre, 320, 250},
    {"pnts_h", 4, -1, A::Centre, 320, 250},  {"times_h", 4, -1, A::Centre, 320, 250},
    {"hi_empt", 4, -1, A::Left, 300, 250},   {"mult_q", 4, -1, A::Left, 300, 250},
}};

constexpr std::array<std::string_view, 16> kFormatsWithoutArguments = {
    "hi_empt", "last",  "best",   "esc_i",   "ent_i",   "up_i",    "down_i", "left_i",
    "right_i", "del_i", "bspc_i", "clrsl_i", "delch_i", "edtnm_i", "name_i", "mpkill1",
};

}  // namespace

std::span<const TFrontEndSpot> FrontEndSpots() {
    return kSpots;
}

const TFrontEndSpot* FrontEndSpotOf(std::string_view key) {
    const auto found = std::find_if(kSpots.begin(), kSpots.end(),
                                    [&](const TFrontEndSpot& spot) { return spot.Key == key; });
    return found != kSpots.end() ? &*found : nullptr;
}

bool IsFormatWithoutArguments(std::string_view key) {
    return std::find(kFormatsWithoutArguments.begin(), kFormatsWithoutArguments.end(), key) !=
           kFormatsWithoutArguments.end();
}

}  // namespace skrivolt
