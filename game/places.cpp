#include "game/places.h"

#include <algorithm>
#include <array>

namespace skrivolt {

namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// The keys of the front end's menu pages: items, titles and the key help,
// drawn in its menu fonts, which hold no lower-case letters.
constexpr std::array<std::string_view, 42> kMenuKeys = {
    "back",    "bnslevs", "bonslev", "bspc_i",  "charctr", "clrchar", "clrsl_i",
    "contnue", "del_i",   "delch_i", "down_i",  "ed_det",  "edtname", "edtnm_i",
    "ent_i",   "entrnam", "esc_i",   "hi_empt", "hi_for",  "hi_scre", "leagtab",
    "league",  "left_i",  "mainmen", "name_i",  "nexbons", "no",      "nxt_lvl",
    "options", "play",    "quit",    "repbons", "replay",  "right_i", "savepos",
    "strtlev", "sure",    "tot_hi",  "up_i",    "yes",     "best",    "last",
};

}  // namespace

bool IsMenuKey(std::string_view key) {
    return std::find(kMenuKeys.begin(), kMenuKeys.end(), key) != kMenuKeys.end();
}

std::optional<TTextPlace> PlaceOfKeyForm(std::string_view key) {
    if (key == "credits") return TTextPlace::Credits;
    if (key.size() > 3 && key.substr(0, 3) == "car" && AllDigits(key.substr(3))) {
        return TTextPlace::CarName;
    }
    if (key.size() == 3 && key[0] == 'c' && AllDigits(key.substr(1))) return TTextPlace::Pickup;
    if (IsMenuKey(key)) return TTextPlace::Menu;
    return std::nullopt;
}

std::vector<TTextPlace> PlacesOfKey(std::string_view key, const TGameFolder* folder) {
    std::vector<TTextPlace> places;
    if (folder) {
        const auto found = folder->KeyUses.find(key);
        if (found != folder->KeyUses.end()) {
            for (int p = 0; p < kTextPlaceCount; ++p) {
                if (found->second.Places & (1u << p)) places.push_back(static_cast<TTextPlace>(p));
            }
        }
    }
    if (const auto form = PlaceOfKeyForm(key);
        form && std::find(places.begin(), places.end(), *form) == places.end()) {
        places.push_back(*form);
    }
    if (places.empty()) places.push_back(TTextPlace::Brief);
    return places;
}

}  // namespace skrivolt
