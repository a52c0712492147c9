#pragma once

#include <array>
#include <cstdint>

namespace skrivolt {

// The block buffer that the reader and the writer share; they never run at once.
inline constexpr int32_t kIOBlockSize = 4096;

extern std::array<uint8_t, kIOBlockSize> IOBuffer;
// Reading: bytes of the current block consumed. Writing: bytes waiting in IOBuffer.
extern int32_t BufPos;
// Reading: valid bytes in the current block.
extern int32_t BufCount;
// Bytes consumed (reading) or handed to WriteByte (writing) since the start.
extern int32_t StreamPos;

}  // namespace skrivolt
