#pragma once

#include <cstdint>

namespace skrivolt {

// The game stores seven German letters under codes of its own; every other
// byte is the same in the game's codes and in Windows-1252.

// Stored code -> Windows-1252 character.
uint8_t GTAToAnsi(uint8_t code);
// Windows-1252 character -> stored code.
uint8_t AnsiToGTA(uint8_t ch);

// The character in a text whose position-2 occurrence rides in the high byte
// of the first unit.
inline constexpr uint8_t kHighByteMark = 0x21;

}  // namespace skrivolt
