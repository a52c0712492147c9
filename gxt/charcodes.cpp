#include "gxt/charcodes.h"

#include <array>
#include <utility>

namespace skrivolt {

namespace {

// {stored code, Windows-1252 character}: Ä Ö Ü ß ä ö ü.
constexpr std::array<std::pair<uint8_t, uint8_t>, 7> kGermanLetters = {{
    {0x83, 0xC4},
    {0x91, 0xD6},
    {0x95, 0xDC},
    {0x96, 0xDF},
    {0x9A, 0xE4},
    {0xA8, 0xF6},
    {0xAC, 0xFC},
}};

}  // namespace

uint8_t GTAToAnsi(uint8_t code) {
    for (auto [stored, ansi] : kGermanLetters) {
        if (stored == code) return ansi;
    }
    return code;
}

uint8_t AnsiToGTA(uint8_t ch) {
    for (auto [stored, ansi] : kGermanLetters) {
        if (ansi == ch) return stored;
    }
    return ch;
}

}  // namespace skrivolt
