/*
 * Checks the two single-byte converters over all 256 byte values against one table of seven pairs,
 * read forwards for GTAToAnsi and backwards for AnsiToGTA.
 */
#include <gtest/gtest.h>

#include <map>

#include "gxt/charcodes.h"

namespace skrivolt {
namespace {

// Stored code -> Windows-1252 letter.
const std::map<int, int> kGerman = {{0x83, 0xC4}, {0x91, 0xD6}, {0x95, 0xDC}, {0x96, 0xDF},
                                    {0x9A, 0xE4}, {0xA8, 0xF6}, {0xAC, 0xFC}};

TEST(CharCodes, GTAToAnsiConvertsTheSevenLettersAndPassesEverythingElse) {
    for (int code = 0; code < 256; ++code) {
        auto german = kGerman.find(code);
        // 0x83 and 0xC4 both give 0xC4, so the converters are not inverses over all bytes.
        int expected = german != kGerman.end() ? german->second : code;
        EXPECT_EQ(GTAToAnsi(static_cast<uint8_t>(code)), expected) << "code " << code;
    }
}

TEST(CharCodes, AnsiToGTAConvertsTheSevenLettersAndPassesEverythingElse) {
    std::map<int, int> back;
    // Swaps each pair; the letters are distinct, so none is overwritten.
    for (auto [stored, ansi] : kGerman) back[ansi] = stored;
    for (int ch = 0; ch < 256; ++ch) {
        auto german = back.find(ch);
        int expected = german != back.end() ? german->second : ch;
        EXPECT_EQ(AnsiToGTA(static_cast<uint8_t>(ch)), expected) << "character " << ch;
    }
}

}  // namespace
}  // namespace skrivolt
