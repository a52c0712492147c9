#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace skrivolt {

// The game stores seven German letters under codes of its own; every other
// byte is the same in the game's codes and in Windows-1252.

namespace charcodes_detail {

// {stored code, Windows-1252 character}: Ä Ö Ü ß ä ö ü.
inline constexpr std::array<std::pair<uint8_t, uint8_t>, 7> kGermanLetters = {{
    {0x83, 0xC4},
    {0x91, 0xD6},
    {0x95, 0xDC},
    {0x96, 0xDF},
    {0x9A, 0xE4},
    {0xA8, 0xF6},
    {0xAC, 0xFC},
}};

// A whole byte map, since the reader and the writer convert every character.
constexpr std::array<uint8_t, 256> MakeMap(bool toAnsi) {
    std::array<uint8_t, 256> map{};
    for (int i = 0; i < 256; ++i) map[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
    for (auto [stored, ansi] : kGermanLetters) map[toAnsi ? stored : ansi] = toAnsi ? ansi : stored;
    return map;
}

inline constexpr std::array<uint8_t, 256> kToAnsi = MakeMap(true);
inline constexpr std::array<uint8_t, 256> kToGTA = MakeMap(false);

}  // namespace charcodes_detail

// Stored code -> Windows-1252 character.
inline uint8_t GTAToAnsi(uint8_t code) {
    return charcodes_detail::kToAnsi[code];
}
// Windows-1252 character -> stored code.
inline uint8_t AnsiToGTA(uint8_t ch) {
    return charcodes_detail::kToGTA[ch];
}

}  // namespace skrivolt
