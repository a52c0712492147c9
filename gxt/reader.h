#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "platform/bytefile.h"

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
// they were. Every failure is reported once through the error box as
// "Fehler: " + message, and the result is false.
bool ReadGXTFile(const std::string& path, TGXTFile& table, TTextOrder& order,
                 TReadDetails* details = nullptr);

// The same, filling the process-wide TextOrder.
bool ReadGXTFile(const std::string& path, TGXTFile& table);

// The input routines, over IOBuffer, BufPos, BufCount and StreamPos.
void FillBuffer(ByteFile& file);
uint8_t ReadByte(ByteFile& file);
void SkipBytes(ByteFile& file, int32_t count);
int32_t ReadLong(ByteFile& file);
// Consumes a whole key field; the name is the bytes before its first zero.
TKeyName ReadKeyName(ByteFile& file, TRawKey& raw);

}  // namespace skrivolt
