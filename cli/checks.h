#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/gxtdata.h"

namespace skrivolt::cli {

enum class TFindingKind {
    OutOfOrder,     // the game's binary search does not find it: keys not in ascending order
    DuplicateKey,   // a key an earlier entry already has
    EmptyKey,       // no name at all
    FullLengthKey,  // 8 characters leave no room for a closing zero
    OddHashes,      // an odd number of "#" leaves colour markup open
};

struct TFinding {
    int32_t Entry = 0;
    TFindingKind Kind = TFindingKind::OutOfOrder;
    // The first entry with the same key (DuplicateKey); 0 otherwise.
    int32_t OtherEntry = 0;
};

// Errors make the file unusable for the game; warnings only may.
bool IsError(TFindingKind kind);

// Whether `a` comes before `b` when their bytes are compared as unsigned values.
bool KeyBefore(std::string_view a, std::string_view b);

// The entry where the game's lookup of `key` ends: a binary search over entries
// 1..Count by KeyBefore, as if the keys were sorted; 0 when it finds nothing.
int32_t GameLookup(const TGXTFile& table, std::string_view key);

// Everything in entries 1..Count that the game cannot use, by entry and then in
// the order of TFindingKind.
std::vector<TFinding> FindProblems(const TGXTFile& table);

// The finding in German, starting with "Fehler: " or "Warnung: ".
std::string DescribeFinding(const TFinding& finding);

}  // namespace skrivolt::cli
