#pragma once

#include <string_view>

#include "core/gxtdata.h"
#include "core/gxtdocument.h"
#include "gxt/charset.h"

namespace skrivolt::exchange {

// A GXT table with the character table its texts are read with.
struct TShownTable {
    const TGXTFile& Table;
    TCharTable Chars;
};

// `table` as a file read from `path` shows it: the file's name, keys and
// language letter choose the character table, as for every other reader of the file.
inline TShownTable ShownAsLoaded(const TGXTFile& table, std::string_view path) {
    return {table, TableForFile(path, table)};
}

// The document's table as its file shows it.
inline TShownTable ShownAsLoaded(const TGXTDocument& document) {
    return ShownAsLoaded(document.GXTFile, document.GXTFileName);
}

}  // namespace skrivolt::exchange
