/*
 * Checks the conversion between Windows-1252 bytes and Unicode: all 256 bytes must survive the way
 * there and back, chosen characters must match the code page, and characters without a byte must
 * be refused.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/cp1252.h"

namespace skrivolt {
namespace {

TEST(Cp1252, EveryByteMapsToADistinctCharacterAndBack) {
    std::set<char32_t> seen;
    for (int byte = 0; byte < 256; ++byte) {
        char32_t ch = Cp1252ToUnicode(static_cast<uint8_t>(byte));
        EXPECT_TRUE(seen.insert(ch).second) << "byte " << byte << " shares its character";
        // With the characters distinct and each one leading back to its byte, a text can be loaded
        // and saved without changing.
        ASSERT_EQ(UnicodeToCp1252(ch), std::optional<uint8_t>(static_cast<uint8_t>(byte))) << byte;
    }
}

TEST(Cp1252, KnowsTheCodePageCharacters) {
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no printable character; they map to the control
    // character of the same number.
    const std::pair<uint8_t, char32_t> cases[] = {
        {0x41, U'A'},   {0x80, U'€'},   {0x8A, U'Š'},   {0x9F, U'Ÿ'},
        {0xC4, U'Ä'},   {0xDF, U'ß'},   {0xFC, U'ü'},   {0xFF, U'ÿ'},
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090},
        {0x9D, 0x009D}, {0x93, U'“'},   {0x96, U'–'},   {0xA0, 0x00A0},
    };
    for (auto [byte, ch] : cases) EXPECT_EQ(Cp1252ToUnicode(byte), ch) << int(byte);
}

TEST(Cp1252, RefusesCharactersItCannotHold) {
    // U+0080 is refused although it is below 0x100, because byte 0x80 already stands for the euro
    // sign.
    for (char32_t ch : {char32_t{0x0100}, char32_t{0x0080}, char32_t{0x4E2D}, char32_t{0x1F600}}) {
        EXPECT_FALSE(UnicodeToCp1252(ch).has_value()) << std::hex << uint32_t(ch);
    }
}

TEST(Cp1252, ConvertsWholeStringsToUtf8) {
    EXPECT_EQ(Cp1252ToUtf8("\x80\xE4"), "€ä");
    EXPECT_EQ(Cp1252ToUtf8("\x81\x9D\xFF"), "\u0081\u009D\u00FF");
}

}  // namespace
}  // namespace skrivolt
