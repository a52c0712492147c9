#pragma once

#include <cstdint>
#include <string_view>

namespace skrivolt::gxtformat {

// The layout of a GXT file, in one place for the reader, the writer and the tools.
// All integers are little-endian.

inline constexpr std::string_view kSignature = "GBL";
inline constexpr uint16_t kVersion = 100;
inline constexpr std::string_view kKeyTag = "TKEY";
inline constexpr std::string_view kTextTag = "TDAT";
inline constexpr int32_t kTagSize = 4;

// Offsets of the fixed header fields.
inline constexpr int32_t kLanguageOffset = 3;
inline constexpr int32_t kVersionOffset = 4;
inline constexpr int32_t kKeyTagOffset = 6;
inline constexpr int32_t kKeySizeOffset = 10;
// The first key record; its text offset comes first.
inline constexpr int32_t kFirstKeyRecord = 14;

// One key record: a text offset, then the name field.
inline constexpr int32_t kKeyRecordSize = 12;
inline constexpr int32_t kKeyNameSize = 8;

// The bytes before the texts besides the key records: signature, language,
// version, both tags and both size fields.
inline constexpr int32_t kHeaderSize = 22;

// The character whose occurrence at the second place of a text rides in the
// high byte of the first unit.
inline constexpr uint8_t kHighByteMark = 0x21;

// The largest file the reader takes: 3000 keys whose texts each were as long as
// the longest real ones (the credits, about 10,000 units) make 60 MB; four times
// that is room for any file the game can use. A larger one is refused before it
// is read.
inline constexpr int64_t kLargestFile = int64_t{256} << 20;

// Reads and writes go through blocks of this size.
inline constexpr int32_t kIOBlockSize = 4096;

}  // namespace skrivolt::gxtformat
