/*
 * Converts between Windows-1252 bytes, Unicode code points and UTF-8, with no state beyond one
 * constant table for 0x80..0x9F. Whole byte strings go through Cp1252ToUnicode and then
 * AppendUtf8, byte by byte. The way back has no such loop here: DecodeUtf8 yields one character
 * and UnicodeToCp1252 turns one into a byte.
 */
#include "platform/cp1252.h"

#include <array>

namespace skrivolt {

namespace {

// Bytes 0x80..0x9F; every other byte is its own code point.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

void AppendUtf8(std::string& out, char32_t ch) {
    auto put = [&out](uint32_t value) { out.push_back(static_cast<char>(value)); };
    if (ch < 0x80) {
        put(ch);
    } else if (ch < 0x800) {
        put(0xC0 | (ch >> 6));
        put(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC gives E2 82 AC.
        put(0xE0 | (ch >> 12));
        put(0x80 | ((ch >> 6) & 0x3F));
        put(0x80 | (ch & 0x3F));
    } else {
        put(0xF0 | (ch >> 18));
        put(0x80 | ((ch >> 12) & 0x3F));
        put(0x80 | ((ch >> 6) & 0x3F));
        put(0x80 | (ch & 0x3F));
    }
}

std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& pos) {
    if (pos >= s.size()) return std::nullopt;
    auto byte = [&](std::size_t i) { return static_cast<uint8_t>(s[i]); };
    uint8_t lead = byte(pos);
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    // The last continuation byte must lie inside the string, so a character cut off at the end is
    // refused before anything past it is read.
    if (extra < 0 || pos + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
    // Strips the length marker: the mask is 0x1F, 0x0F or 0x07 for one, two or three continuation
    // bytes.
    char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        uint8_t next = byte(pos + i);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        ch = (ch << 6) | (next & 0x3F);
    }
    // Smallest value each length may encode: C0 80 would decode to 0, below 0x80, and is refused
    // as overlong.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (ch < kMinimum[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return std::nullopt;
    pos += static_cast<std::size_t>(extra) + 1;
    return ch;
}

char32_t Cp1252ToUnicode(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

std::optional<uint8_t> UnicodeToCp1252(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<uint8_t>(ch);
    // U+20AC sits at index 0 and gives 0x80; U+0080 is not in the table and yields nothing.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == ch) return static_cast<uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

}  // namespace skrivolt
