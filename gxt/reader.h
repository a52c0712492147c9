#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "core/gxtdocument.h"
#include "gxt/result.h"

namespace skrivolt {

// What a load learnt beyond the table, for tools that report on a file.
struct TReadDetails {
    // The text offset of each key, in entry order.
    std::vector<int32_t> TextOffsets;
    // The text-section size field as stored (the reader does not rely on it).
    int32_t StoredTextSize = 0;
    // How many texts the text section held (elements of the order filled).
    int32_t TextCount = 0;
};

// Loads the GXT file at `path`. The load is all or nothing: only when the whole
// file was read are `table` and `order` replaced; after a failure both are as
// they were and the result carries the message. Shows nothing.
TFileResult ReadGXTFile(const std::string& path, TGXTFile& table, TTextOrder& order,
                        TReadDetails* details = nullptr);

// The same for a file's bytes already in memory.
TFileResult ReadGXTBytes(std::span<const uint8_t> bytes, TGXTFile& table, TTextOrder& order,
                         TReadDetails* details = nullptr);

// Loads `path` into `document`; only when that worked does it become the
// document's file, with no unsaved edits.
TFileResult LoadGXTDocument(TGXTDocument& document, const std::string& path);

}  // namespace skrivolt
