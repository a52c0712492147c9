#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace skrivolt::test {

// The messages with which the reader refuses a file for its content.
inline constexpr std::array<std::string_view, 6> kReaderMessages = {
    "Lesen über Dateiende!",
    "Lesefehler!",
    "Falsches Dateiformat: Größe des Schlüsselteils nicht durch 12 teilbar!",
    "Zu viele Texte in der Datei (mehr als 3000) !",
    "Falsches Dateiformat: Text kann nicht Schlüssel zugeordnet werden, weil kein Index auf ihn "
    "zeigt!",
    "Integerüberlauf",
};

// The messages that name the key whose text lies outside the text section or
// starts half-way through a unit: before and after the key and its entry.
inline constexpr std::string_view kKeyMessageStart =
    "Falsches Dateiformat: der Text zum Schlüssel „";
inline constexpr std::array<std::string_view, 2> kKeyMessageEnds = {
    ") läge außerhalb des Textteils!", ") begänne mitten in einem Zeichen!"};

// True when `message` is one of kReaderMessages or names a key as above.
inline bool IsReaderMessage(std::string_view message) {
    if (std::find(kReaderMessages.begin(), kReaderMessages.end(), message) !=
        kReaderMessages.end()) {
        return true;
    }
    if (!message.starts_with(kKeyMessageStart) || message.find("“ (Eintrag ") == message.npos) {
        return false;
    }
    return std::any_of(kKeyMessageEnds.begin(), kKeyMessageEnds.end(),
                       [&](std::string_view end) { return message.ends_with(end); });
}

}  // namespace skrivolt::test
