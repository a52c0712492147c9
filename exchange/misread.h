#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skrivolt::exchange {

// A spreadsheet that opens a UTF-8 table as Windows-1252 turns each letter
// beyond ASCII into two or three ("á" into "Ã¡", "’" into "â€™") and saves
// those. Such a pair is found here, so that it is refused rather than taken.
struct TMisreadUtf8 {
    std::string Shown;  // the characters as they stand, UTF-8
    std::string Meant;  // the letter they were, UTF-8
};

// The first place in `utf8` where Windows-1252 characters spell out the UTF-8
// bytes of a letter of Latin-1, the Latin extensions or the general punctuation
// (and "€", "™"); nothing where there is none. Malformed UTF-8 is passed over:
// the conversion of the text reports it.
std::optional<TMisreadUtf8> FindMisreadUtf8(std::string_view utf8);

}  // namespace skrivolt::exchange
