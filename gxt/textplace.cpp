/*
 * Turns a text place into its fixed German name, its option word or its length limit, by three
 * separate switches that share no state. The switches have no default, so a new place needs a case
 * in each of them.
 */
#include "gxt/textplace.h"

namespace skrivolt {

std::string_view PlaceName(TTextPlace place) {
    switch (place) {
        case TTextPlace::Brief:
            return "Missionstext";
        case TTextPlace::Message:
            return "große Meldung";
        case TTextPlace::Zone:
            return "Bezirksname";
        case TTextPlace::CarName:
            return "Fahrzeugname";
        case TTextPlace::Pickup:
            return "Name eines Extras";
        case TTextPlace::Menu:
            return "Menütext";
        case TTextPlace::Credits:
            return "Abspann";
        case TTextPlace::PauseTitle:
            return "Titel der Pause";
        case TTextPlace::PauseStats:
            return "Statistik der Pause";
        case TTextPlace::QuitQuestion:
            return "Frage vor dem Beenden";
    }
    // Reached only by a value that is no enumerator, such as 10 cast to the type; the result is
    // then an empty view.
    return {};
}

std::string_view PlaceWord(TTextPlace place) {
    switch (place) {
        case TTextPlace::Brief:
            return "brief";
        case TTextPlace::Message:
            return "message";
        case TTextPlace::Zone:
            return "zone";
        case TTextPlace::CarName:
            return "car";
        case TTextPlace::Pickup:
            return "pickup";
        case TTextPlace::Menu:
            return "menu";
        case TTextPlace::Credits:
            return "credits";
        case TTextPlace::PauseTitle:
            return "pause";
        case TTextPlace::PauseStats:
            return "pause-stats";
        case TTextPlace::QuitQuestion:
            return "quit";
    }
    return {};
}

// Counts units, not bytes: a portrait mark shares the first unit, so a marked text of 100 bytes
// has 99 units.
int32_t PlaceLimit(TTextPlace place) {
    switch (place) {
        case TTextPlace::Brief:
            return 639;
        // Copied to the start of a buffer whose wrapped copy starts at unit 100.
        case TTextPlace::Message:
            // Units 0 to 98 hold the text and unit 99 its terminator, just before the copy.
            return 99;
        case TTextPlace::Zone:
            return 64;
        case TTextPlace::CarName:
            return 32;
        case TTextPlace::Pickup:
            return 64;
        case TTextPlace::Menu:
            return 49;
        case TTextPlace::Credits:
        case TTextPlace::PauseTitle:
        case TTextPlace::PauseStats:
        case TTextPlace::QuitQuestion:
            // Means no limit, so callers must test for 0 before comparing lengths.
            return 0;
    }
    return 0;
}

}  // namespace skrivolt
