/*
 * Finds text that was UTF-8, was read as Windows-1252 and saved again. The input is first split
 * into characters, each with its place and its Windows-1252 byte. Then each possible lead byte and
 * its followers are joined and decoded as UTF-8, and the first plausible result is returned.
 */
#include "exchange/misread.h"

#include <vector>

#include "platform/cp1252.h"

namespace skrivolt::exchange {

namespace {

struct TDecoded {
    std::size_t Start = 0;
    std::size_t End = 0;
    std::optional<uint8_t> Byte;  // the character's Windows-1252 byte, if it has one
};

// Only letters that a text in a European language plausibly holds: a chance
// pair such as "ß" and "“" spells out a character from far away (U+07D3).
bool Plausible(char32_t ch) {
    return (ch >= 0xA0 && ch <= 0x24F) || (ch >= 0x2000 && ch <= 0x206F) || ch == 0x20AC ||
           ch == 0x2122;
}

// Gives 0 for ASCII, continuation bytes and values that never start valid UTF-8, such as C0 or F5.
std::size_t FollowingBytes(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return 0;
}

}  // namespace

std::optional<TMisreadUtf8> FindMisreadUtf8(std::string_view utf8) {
    std::vector<TDecoded> chars;
    for (std::size_t pos = 0; pos < utf8.size();) {
        TDecoded decoded;
        decoded.Start = pos;
        if (std::optional<char32_t> ch = DecodeUtf8(utf8, pos)) {
            decoded.Byte = UnicodeToCp1252(*ch);
        } else {
            // The malformed byte still gets an entry, without a Byte, so no sequence can reach
            // across it.
            ++pos;
        }
        decoded.End = pos;
        chars.push_back(decoded);
    }
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (!chars[i].Byte) continue;
        const std::size_t following = FollowingBytes(*chars[i].Byte);
        if (following == 0 || i + following >= chars.size()) continue;
        std::string bytes(1, static_cast<char>(*chars[i].Byte));
        for (std::size_t k = 1; k <= following; ++k) {
            const std::optional<uint8_t> byte = chars[i + k].Byte;
            if (!byte || *byte < 0x80 || *byte > 0xBF) break;
            bytes.push_back(static_cast<char>(*byte));
        }
        if (bytes.size() != following + 1) continue;
        std::size_t at = 0;
        // "â€™" gives E2 80 99, which decodes to U+2019 and is accepted; the decoder must also use
        // up all the bytes.
        const std::optional<char32_t> meant = DecodeUtf8(bytes, at);
        if (!meant || at != bytes.size() || !Plausible(*meant)) continue;
        // The offsets count bytes of the input, not characters: "Ã¡" takes four there, its meant
        // letter two.
        const std::size_t end = chars[i + following].End;
        return TMisreadUtf8{std::string(utf8.substr(chars[i].Start, end - chars[i].Start)), bytes};
    }
    return std::nullopt;
}

}  // namespace skrivolt::exchange
