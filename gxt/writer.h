#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "platform/bytefile.h"

namespace skrivolt {

// Writes `table` as a GXT file in two passes: everything front to back with
// placeholders, then the text offsets and the text-data size patched in. The
// bytes go to a temporary file that replaces `path` only when all of it was
// written, so a failed save leaves the old file as it was. The texts follow
// `order` (see TextWriteOrder). Every failure is reported once through the error
// box as "Fehler: " + message, and the result is false. The table is a copy:
// nothing here changes the caller's table or order.
bool WriteGXTFile(const std::string& path, TGXTFile table, const TTextOrder& order);

// The same, with the texts in the process-wide TextOrder.
bool WriteGXTFile(const std::string& path, TGXTFile table);

// The entries in the order their texts are written: those that elements 1..Count
// of `order` name for the first time, then every entry none of them names, in
// entry order. So every key gets a text of its own, and each text is written once.
std::vector<int32_t> TextWriteOrder(const TGXTFile& table, const TTextOrder& order);

// The output routines, over IOBuffer, BufPos and StreamPos.
void FlushBuffer(ByteFile& file);
void WriteByte(ByteFile& file, uint8_t byte);
void WriteLong(ByteFile& file, int32_t value);
// The key field: the bytes as read while the key is unchanged, else the name
// followed by zero bytes.
void WriteKeyName(ByteFile& file, const TGXTDataEntry& entry);
// Four bytes straight to the file at its current position.
void WriteLongDirect(ByteFile& file, int32_t value);

}  // namespace skrivolt
