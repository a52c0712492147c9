#pragma once

#include <cstdint>
#include <string_view>

namespace skrivolt {

// The most bytes a kind of input can need, so that a larger one is refused
// before it is read whole: a file of a gigabyte would otherwise cost its size
// in memory and time only to be refused afterwards.
struct TSizeLimit {
    int64_t Bytes = 0;
    // What the refusal calls the kind of file: "eine GXT-Datei".
    std::string_view Kind;
};

// Throws Error saying `size` and the limit when `size` is over it.
void CheckSize(int64_t size, const TSizeLimit& limit);
// The same for an input whose size is not known (standard input, a file that
// grows while it is read) of which `read` bytes came so far.
void CheckSizeSoFar(int64_t read, const TSizeLimit& limit);

}  // namespace skrivolt
