/*
 * Generates a larger GXT file of random German phrases, together with the keys and UTF-8 texts it
 * should decode to. One generator with a fixed seed drives everything, first the keys and then the
 * texts, so a run can be repeated. Each text is put together in Windows-1252, converted to UTF-8
 * for the expected result, and converted from there to the game's bytes for the file.
 */
#include "tests/support/realstyle.h"

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string_view>

#include "gxt/charset.h"
#include "platform/cp1252.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {

namespace {

constexpr std::array<std::string_view, 8> kPrefixes = {"brief", "car", "gang",  "help",
                                                       "kill",  "m",   "pager", "wep"};

// Windows-1252, as the table holds them.
constexpr std::array<std::string_view, 20> kWords = {"Auftrag",
                                                     "erledigt",
                                                     "Bonus",
                                                     "Punkte",
                                                     "Fahrzeug",
                                                     "zerst\xF6rt",
                                                     "Stra\xDF"
                                                     "e",
                                                     "Gang",
                                                     "Respekt",
                                                     "verloren",
                                                     "\xDC"
                                                     "berfall",
                                                     "Bank",
                                                     "Polizei",
                                                     "schnell",
                                                     "Zeit",
                                                     "abgelaufen",
                                                     "K\xF6nig",
                                                     "Br\xFC"
                                                     "cke",
                                                     "\xC4rger",
                                                     "und"};

// Adding, dropping or reordering a draw changes all texts after it. The engine's numbers are fixed
// by the C++ standard, but those of the distribution are not, so texts can differ between standard
// libraries.
std::string Text(std::mt19937& random) {
    const auto words = std::uniform_int_distribution<int>(1, 14)(random);
    std::string text;
    for (int i = 0; i < words; ++i) {
        if (!text.empty()) text += ' ';
        const std::string_view word = kWords[random() % kWords.size()];
        // Now and then a word in the highlight colour, switched on and off again.
        if (random() % 9 == 0) {
            // Both signs are added in one step, so they stay paired within a text.
            text += "#";
            text += word;
            text += "#";
        } else {
            text += word;
        }
    }
    return text;
}

// The game's bytes for a text of German words.
std::string Stored(const std::string& utf8) {
    // Taking the value relies on the conversion succeeding, so a new entry in `kWords` may use
    // only letters that the game's table holds.
    return Utf8ToStored(utf8, TCharTable::Game).value();
}

}  // namespace

TRealStyleFile RealStyleGxt(int count) {
    std::mt19937 random(2596);
    std::set<std::string> keys;
    // The set drops repeated keys, so this draws until enough different ones are found. The
    // prefixes allow 6200 keys of at most 7 characters, and a larger `count` would never be
    // reached.
    while (static_cast<int>(keys.size()) < count) {
        const std::string_view prefix = kPrefixes[random() % kPrefixes.size()];
        std::string key = std::string(prefix) + std::to_string(random() % 1000);
        // Leaves a byte of the 8-byte key field for a closing zero: "brief42" is kept and
        // "brief123" is drawn again.
        if (key.size() <= 7) keys.insert(key);
    }
    TRealStyleFile file;
    // A std::set of std::string orders by unsigned bytes, as the game does.
    file.keys.assign(keys.begin(), keys.end());
    std::vector<std::string> stored;
    for (int i = 0; i < count; ++i) {
        file.texts.push_back(Cp1252ToUtf8(Text(random)));
        // Made from the UTF-8 text just added, so the file and the expected text cannot drift
        // apart, and text i belongs to key i in both.
        stored.push_back(Stored(file.texts.back()));
    }
    // With no order given, the texts lie in key order and the language is 'E'.
    file.bytes = SimpleGxt(file.keys, stored);
    return file;
}

}  // namespace skrivolt::test
