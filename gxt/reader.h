#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/gxtdata.h"
#include "core/gxtdocument.h"
#include "gxt/format.h"
#include "gxt/result.h"
#include "platform/fingerprint.h"
#include "platform/sizelimit.h"

namespace skrivolt {

// What a load learnt beyond the table, for tools that report on a file and for
// the game's rules, which look at bytes the reader itself steps over.
struct TReadDetails {
    // The text offset of each key, in entry order.
    std::vector<int32_t> TextOffsets;
    // The text-section size field as stored (the reader does not rely on it).
    int32_t StoredTextSize = 0;
    // How many texts the text section held (elements of the order filled).
    int32_t TextCount = 0;
    // The signature, the format version and the two section tags as they were.
    std::array<uint8_t, gxtformat::kSignature.size()> Signature{};
    uint16_t Version = 0;
    std::array<uint8_t, gxtformat::kTagSize> KeyTag{};
    std::array<uint8_t, gxtformat::kTagSize> TextTag{};
    // The bytes from the start of the text section to the end of the file.
    int32_t TextSectionSize = 0;
    // False when the file ends inside its last text.
    bool LastTextTerminated = true;
    // The high byte of the first unit of each key's text, in entry order; 0 for
    // an empty text and for a key whose offset names no text start.
    std::vector<uint8_t> FirstHighBytes;
    // Keys whose offset points into another key's text rather than at a text's
    // start: they get the rest of that text, as the game reads it. Each pair is
    // (entry, the first entry of the text it points into), in entry order.
    std::vector<std::pair<int32_t, int32_t>> InnerStarts;
    // The file as it was read, hashed on the way: compare it with the disk
    // (CompareWithDisk) to learn whether another program changed the file since.
    TFileFingerprint Fingerprint;
};

// The largest GXT file a load takes (gxtformat::kLargestFile); ReadGXTFile
// refuses a larger one before it reads it, and so should a reader of a stream.
inline constexpr TSizeLimit kGxtFileLimit{gxtformat::kLargestFile, "eine GXT-Datei"};

// Loads the GXT file at `path`. The load is all or nothing: only when the whole
// file was read are `table` and `order` replaced; after a failure both are as
// they were and the result carries the message. Shows nothing.
TFileResult ReadGXTFile(const std::string& path, TGXTFile& table, TTextOrder& order,
                        TReadDetails* details = nullptr);

// The same for a file's bytes already in memory.
TFileResult ReadGXTBytes(std::span<const uint8_t> bytes, TGXTFile& table, TTextOrder& order,
                         TReadDetails* details = nullptr);

// The message for more keys than a table holds, from a file or an edit.
std::string TooManyEntriesMessage();

// Loads `path` into `document`; only when that worked does it become the
// document's file, with no unsaved edits and the loaded file's fingerprint.
// `details` receives what ReadGXTFile gives.
TFileResult LoadGXTDocument(TGXTDocument& document, const std::string& path,
                            TReadDetails* details = nullptr);

}  // namespace skrivolt
