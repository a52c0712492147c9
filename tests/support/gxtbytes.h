#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "tests/support/tempdir.h"

namespace skrivolt::test {

// One key record of a hand-built file.
struct KeyRecord {
    int32_t offset = 0;
    Bytes field;  // exactly 8 bytes
};

// The 8-byte key field for `name`, zero filled.
Bytes KeyField(const std::string& name);

void AppendLong(Bytes& out, int32_t value);

// A file with the given language, key records and raw text section; the header
// fields are the genuine ones and the text-data size is the section's size.
Bytes BuildGxt(uint8_t language, const std::vector<KeyRecord>& keys, const Bytes& textSection);

// A well-formed file in the game's own form: `keys[i]` has text `texts[i]`
// (bytes as stored, one unit per byte, high byte 0), the texts lying in the
// order `order` gives (0-based entry indices; empty means key order).
Bytes SimpleGxt(const std::vector<std::string>& keys, const std::vector<std::string>& texts,
                const std::vector<int>& order = {}, uint8_t language = 'E');

// A table such as a game's language file holds, which every rule of the game
// accepts: `count` keys in ascending byte order (none of 8 characters), texts in
// the table's Windows-1252 with every German letter, "#" pairs, portrait codes
// before "!", the same text under many keys, and texts of the most units the
// game holds. The texts lie in key order. Always the same.
void FillGameLikeTable(TGXTFile& table, TTextOrder& order, int count);

// Sets `table` to the given keys and texts, with the texts in key order.
void FillTable(TGXTFile& table, TTextOrder& order, const std::vector<std::string>& keys,
               const std::vector<std::string>& texts);

}  // namespace skrivolt::test
