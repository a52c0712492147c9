#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace skrivolt {

// The game's files store their numbers little-endian.
inline uint16_t LittleU16(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
inline uint32_t LittleU32(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint32_t>(LittleU16(bytes, at)) |
           static_cast<uint32_t>(LittleU16(bytes, at + 2)) << 16;
}

// A kind of the game's chunked files (styles "GBST", maps "GBMP"): a
// signature, a version, then chunks of a four-letter tag, a size and the data.
struct TChunkedKind {
    std::string_view Signature;
    uint16_t Version = 0;
    // What the messages call such a file ("Stildatei", "Karte").
    std::string_view Name;
};

// Calls `take` with each chunk's tag and data, in file order; throws Error
// with the German reason when the file is not of `kind` or a chunk runs past
// its end.
void ForEachChunk(std::span<const uint8_t> bytes, const TChunkedKind& kind,
                  const std::function<void(std::string_view, std::span<const uint8_t>)>& take);

}  // namespace skrivolt
