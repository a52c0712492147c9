#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "core/gxtdocument.h"
#include "gxt/result.h"

namespace skrivolt {

// Writes `table` as a GXT file in two passes: everything front to back with
// placeholders, then the key table with its text offsets and the text-data size
// patched in. The bytes go to a temporary file that replaces `path` only when
// all of it was written, so a failed save leaves the old file as it was. The
// texts follow `order` (see TextWriteOrder). Shows nothing; a failure comes
// back with its message.
TFileResult WriteGXTFile(const std::string& path, const TGXTFile& table, const TTextOrder& order);

// Writes `document` to `path`, its texts in the document's order. Whether the
// document counts as saved is the caller's business: a copy does not.
TFileResult SaveGXTDocument(const TGXTDocument& document, const std::string& path);

// The entries in the order their texts are written: those that elements 1..Count
// of `order` name for the first time, then every entry none of them names, in
// entry order. So every key gets a text of its own, and each text is written once.
std::vector<int32_t> TextWriteOrder(const TGXTFile& table, const TTextOrder& order);

}  // namespace skrivolt
