#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/gxtdata.h"

namespace skrivolt {

// Where keys go and which names may be keys, in the game's order of keys
// (KeyBefore in gxt/rules.h).

// A key's bytes as UTF-8: keys are Windows-1252 in every file.
std::string KeyToUtf8(std::string_view key);

// The entry number `key` should get so that the game's binary search expects it
// there, counted in the table without entry `leftOut` (0: none left out), so
// 1..Count+1 for a new key. Where the table is out of order, the place where
// the search ends.
int32_t GamePlace(const TGXTFile& table, std::string_view key, int32_t leftOut = 0);
// The same for a key of another table, none left out.
int32_t GamePlace(const TGXTFile& table, const TKeyName& key);

// Entry numbers 1..Count in the game's order of their keys; entries with equal
// keys keep their order.
std::vector<int32_t> EntriesInGameOrder(const TGXTFile& table);

// Why a name cannot be a key, or what the game may make of it.
enum class TKeyNameProblem {
    None,
    Empty,
    // More than 8 characters; never cut silently.
    TooLong,
    // A character the key field cannot hold: none in Windows-1252, or zero.
    BadCharacter,
    // Another entry has this key already.
    Duplicate,
};

struct TKeyNameCheck {
    TKeyNameProblem Problem = TKeyNameProblem::None;
    // The name as the key field's bytes (Windows-1252), when it may be used.
    std::string Key;
    // TooLong: the number of characters; BadCharacter: the character.
    std::size_t Length = 0;
    char32_t Character = 0;
    // Duplicate: the entry that has the key.
    int32_t OtherEntry = 0;
    // A usable name of exactly 8 characters leaves no room for the zero the
    // game's comparison stops at.
    bool FillsField = false;
};

// Checks `name` as the new key of entry `renamed` (0 for a new entry).
TKeyNameCheck CheckKeyName(std::u32string_view name, const TGXTFile& table, int32_t renamed = 0);

// Why the game never asks for a key although its field can hold it. The game
// makes the names it looks up from numbers ("1001") and fixed words ("pause"),
// and its search compares every byte: "1001 " is never found for "1001".
enum class TUnaskedKey {
    None,
    // A space or no-break space as the first or last character.
    BlankEdge,
    // A control character (below 0x20, or 0x7F) anywhere.
    ControlByte,
};

struct TUnaskedKeyCheck {
    TUnaskedKey Reason = TUnaskedKey::None;
    // ControlByte: the first control character.
    uint8_t Byte = 0;
};

// Checks a key as the field stores it (Windows-1252).
TUnaskedKeyCheck CheckAskedKey(std::string_view key);
// `key` without the blanks at its edges: the name a blank-edged key was meant to have.
std::string_view WithoutBlankEdges(std::string_view key);

}  // namespace skrivolt
