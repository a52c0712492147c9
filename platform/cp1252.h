#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skrivolt {

// Windows-1252, made one-to-one for every byte: the five bytes the code page
// leaves unassigned map to the C1 control characters of the same value, so that
// any byte string survives the trip to Unicode and back.
char32_t Cp1252ToUnicode(uint8_t byte);

// The byte for a Unicode character, or nothing when Windows-1252 cannot hold it.
std::optional<uint8_t> UnicodeToCp1252(char32_t ch);

// Decodes the UTF-8 character at `pos` and moves `pos` past it; nothing, with
// `pos` unchanged, when the bytes there are not well-formed UTF-8.
std::optional<char32_t> DecodeUtf8(std::string_view utf8, std::size_t& pos);

// Appends `ch` (at most U+10FFFF) to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

// A byte string as UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace skrivolt
