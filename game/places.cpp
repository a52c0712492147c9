/*
 * Decides where a text key is shown, from two sources: the places recorded for it in a game folder
 * and the form of the key itself. PlacesOfKey joins both, recorded places first, and its result is
 * never empty. The form is tested from the digit patterns to the fixed names, and the first match
 * wins.
 */
#include "game/places.h"

#include <algorithm>
#include <array>
#include <span>

#include "game/frontend.h"

namespace skrivolt {

namespace {

// all_of holds for an empty range, so the empty text is ruled out first.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

constexpr std::array<std::string_view, 5> kPauseStatistics = {"pscore", "pgmiss", "pmiss", "psec",
                                                              "pbon"};
constexpr std::array<std::string_view, 3> kQuitQuestion = {"quit1", "quit2", "quit3"};

bool OneOf(std::string_view key, std::span<const std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

bool IsMenuKey(std::string_view key) {
    return FrontEndSpotOf(key) != nullptr;
}

std::optional<TTextPlace> PlaceOfKeyForm(std::string_view key) {
    if (key == "credits") return TTextPlace::Credits;
    // "car12" passes; a bare "car" has no digits and goes on to the later tests.
    if (key.size() > 3 && key.substr(0, 3) == "car" && AllDigits(key.substr(3))) {
        return TTextPlace::CarName;
    }
    if (key.size() == 3 && key[0] == 'c' && AllDigits(key.substr(1))) return TTextPlace::Pickup;
    if (IsMenuKey(key)) return TTextPlace::Menu;
    if (key == "pause") return TTextPlace::PauseTitle;
    if (OneOf(key, kPauseStatistics)) return TTextPlace::PauseStats;
    if (OneOf(key, kQuitQuestion)) return TTextPlace::QuitQuestion;
    return std::nullopt;
}

std::vector<TTextPlace> PlacesOfKey(std::string_view key, const TGameFolder* folder) {
    std::vector<TTextPlace> places;
    if (folder) {
        const auto found = folder->KeyUses.find(key);
        if (found != folder->KeyUses.end()) {
            // Bit p of Places stands for the enumerator with value p: 5 (binary 101) gives places
            // 0 and 2, in that order.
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
