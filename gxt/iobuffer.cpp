/*
 * Defines the shared block buffer and its counters, all starting at zero.
 */
#include "gxt/iobuffer.h"

namespace skrivolt {

std::array<uint8_t, kIOBlockSize> IOBuffer{};
int32_t BufPos = 0;
int32_t BufCount = 0;
int32_t StreamPos = 0;

}  // namespace skrivolt
