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

// True when `message` is one of kReaderMessages.
inline bool IsReaderMessage(std::string_view message) {
    return std::find(kReaderMessages.begin(), kReaderMessages.end(), message) !=
           kReaderMessages.end();
}

}  // namespace skrivolt::test
