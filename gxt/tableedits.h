#pragma once

#include <cstdint>
#include <vector>

#include "core/gxtdata.h"

namespace skrivolt {

// Changes to the entries of a table that keep its text order meaningful: every
// remaining text keeps its place relative to the others in the written file.
// Entry numbers count from 1; a number or count outside the table throws
// RangeError and changes nothing.

// Inserts `entries` as entries at, at+1, ...; their texts go after all others.
// More than kMaxEntries in all throws Error with the reader's limit message
// (TooManyEntriesMessage in gxt/reader.h).
void InsertEntries(TGXTFile& table, TTextOrder& order, int32_t at,
                   std::vector<TGXTDataEntry> entries);

// Removes `count` entries from entry `first` on and returns them.
std::vector<TGXTDataEntry> RemoveEntries(TGXTFile& table, TTextOrder& order, int32_t first,
                                         int32_t count);

// Puts the entries into the order `entries` gives (a permutation of 1..Count):
// entry entries[i] becomes entry i+1. The texts keep their order in the file.
void ReorderEntries(TGXTFile& table, TTextOrder& order, const std::vector<int32_t>& entries);

// Elements 1..Count of `order`, the part the writer follows, to be restored
// exactly by RestoreTextOrder once the table has its Count again.
std::vector<int32_t> UsedTextOrder(const TGXTFile& table, const TTextOrder& order);
void RestoreTextOrder(TTextOrder& order, const std::vector<int32_t>& used);

// Whether entry `entry`'s key lies between its neighbours' in the game's order.
bool InGameOrder(const TGXTFile& table, int32_t entry);

// For ReorderEntries after `added` entries were appended to `table`: every
// entry before them keeps its place among the others, and each appended one
// goes before the entry where the game's search expects its key (several at one
// place in the game's order among themselves, a key the search cannot tell from
// an earlier one after it).
std::vector<int32_t> OrderWithAppended(const TGXTFile& table, int32_t added);

// The entries 1..count with `entry` moved to place `place`, for ReorderEntries.
std::vector<int32_t> MovedEntry(int32_t count, int32_t entry, int32_t place);

}  // namespace skrivolt
