#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/gxtdata.h"

namespace skrivolt::cli {

// The table as CSV: the header "key,text", then one record per entry in
// key-table order, keys and texts converted from Windows-1252 to UTF-8.
std::string TableToCsv(const TGXTFile& table);

struct TImportProblem {
    int Line = 0;         // the CSV line the row starts on
    std::string Message;  // German
};

struct TImportResult {
    std::vector<TImportProblem> Problems;
    int32_t RowsApplied = 0;
    int32_t TextsChanged = 0;
};

// Sets the text of every key that the CSV names; keys, their order and every
// entry it does not name stay as they are. The n-th row naming a key sets the
// n-th entry with that key, so a file that holds a key twice takes two rows for
// it. Every row is checked first: on any problem (malformed CSV, a key the table
// lacks, a key named more often than the table holds it, a character that
// Windows-1252 or a GXT text cannot hold) the table is left untouched.
TImportResult ApplyCsv(std::string_view csv, TGXTFile& table);

}  // namespace skrivolt::cli
