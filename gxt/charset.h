#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/gxtdata.h"

namespace skrivolt {

// Texts are kept as the bytes the file stores. Which letter a byte stands for
// depends on who draws it, so the bytes meet Unicode only here, through one of
// these tables.
enum class TCharTable {
    // The game's fonts: ASCII, then 49 accented letters from 0x80 to 0xB0
    // (e, f, g, i and s files).
    Game,
    // Plain Windows-1252: the network lobby's texts and the GTA2 Manager's
    // files, both drawn by Windows.
    Windows1252,
    // The seven German letters in the game's codes, everything else as
    // Windows-1252: the reading kept for r and j files, whose schemes are not
    // known.
    Legacy,
};

// The game's fonts hold letters for the codes below this one and none from it on.
inline constexpr uint8_t kFirstGameByteWithoutLetter = 0xB1;

// A stored byte the applying table has no letter for shows as this code point
// plus the byte: a private-use character, so it cannot pass for a letter that
// would be saved as another byte, and it goes back to exactly that byte.
inline constexpr char32_t kNoLetterBase = 0xE000;

// The character the stored `byte` shows as under `table`. Every table gives each
// of the 256 bytes a character of its own; byte 0 shows as U+0000.
char32_t StoredToChar(uint8_t byte, TCharTable table);

// StoredToChar for every byte at once, for conversions of whole texts.
std::span<const char32_t, 256> StoredChars(TCharTable table);

// The stored byte that shows as `ch` under `table`; nothing when no byte does.
std::optional<uint8_t> CharToStored(char32_t ch, TCharTable table);

// Whether `byte` shows as a letter (or a control character) under `table`,
// rather than as its stand-in. The game draws its font's first letter, "!",
// for a byte of its table that has none.
bool HasLetter(uint8_t byte, TCharTable table);

// Stored bytes <-> UTF-8. Utf8ToStored gives nothing for malformed UTF-8 or a
// character the table cannot hold; `badOffset` then names the byte offset.
std::string StoredToUtf8(std::string_view stored, TCharTable table);
// The same appended to `out`, whose room is kept from text to text.
void AppendStoredAsUtf8(std::string& out, std::string_view stored, TCharTable table);
std::optional<std::string> Utf8ToStored(std::string_view utf8, TCharTable table,
                                        std::size_t* badOffset = nullptr);

// A text stored with `from`, stored with `to`: the same bytes where both
// tables are the same, else the same characters; nothing when `to` has no
// byte for one of them.
std::optional<std::string> StoredForTable(std::string_view stored, TCharTable from, TCharTable to);

// The table for the file `table` read from `path`: the Manager's files are
// Windows-1252, known by their name ("bob_*.gxt") or by keys of the Manager's
// own that no game file has; r and j keep the legacy reading; every other
// file is the game's.
TCharTable TableForFile(std::string_view path, const TGXTFile& table);

// The table for the text of `key` in a file read with `fileTable`: the lobby's
// texts ("netui...") in a game file are drawn by Windows.
TCharTable TableForKey(TCharTable fileTable, std::string_view key);

// The table's name for the user, German.
std::string_view TableName(TCharTable table);

// Why `ch` cannot go into a text under `table`, German, without a full stop;
// `quoted` is the character as the caller shows it, quotes included.
std::string UnstorableReason(char32_t ch, TCharTable table, std::string_view quoted);

}  // namespace skrivolt
