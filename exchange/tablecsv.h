#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "exchange/showntable.h"
#include "exchange/textimport.h"

namespace skrivolt::exchange {

// The table as CSV: the header "key,text", then one record per entry in
// key-table order, in UTF-8: keys as Windows-1252, each text through the table
// that applies to its key in a file read with `file.Chars`. Every key and text
// stands in quotes, and with `byteOrderMark` the file starts with one, both for
// spreadsheets. A text that starts with "=", "+", "-" or "@" is written as it
// is: prefixing it would change it for every reader but a spreadsheet, and a
// spreadsheet that takes the columns as text (see the README) shows it as text.
std::string TableToCsv(const TShownTable& file, bool byteOrderMark = true);

// The same bytes handed to `put` in pieces of some 64 KB, so that a large
// table's CSV never stands whole in memory.
void WriteTableCsv(const TShownTable& file, bool byteOrderMark,
                   const std::function<void(std::string_view)>& put);

// The texts of every key that the CSV names; keys, their order and every entry
// it does not name stay as they are. The n-th row naming a key sets the n-th
// entry with that key, so a file that holds a key twice takes two rows for it.
// Every row is checked: on any problem (malformed CSV, a key the table lacks, a
// key named more often than the table holds it, a character that the key's
// table or a GXT text cannot hold, a text that is plainly UTF-8 read as
// Windows-1252) there is no change. Texts go through the
// table that applies to their key in a file read with `file.Chars`.
// `newKeys` and `reference` say which keys the table lacks a row may add (see
// TTextImport).
TImportResult ImportCsv(std::string_view csv, const TShownTable& file,
                        TNewKeys newKeys = TNewKeys::Refused, const TGXTFile* reference = nullptr);

}  // namespace skrivolt::exchange
