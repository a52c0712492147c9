// Feeds arbitrary bytes to the reader: it must either load them or refuse them
// with one of its messages, never crash, and leave a consistent text order.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fuzzsupport.h"
#include "gxt/reader.h"

using namespace skrivolt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Kept across inputs: a table is large, and a load replaces all of it.
    static const auto table = std::make_unique<TGXTFile>();
    static const auto order = std::make_unique<TTextOrder>();
    TReadDetails details;
    const TFileResult result = ReadGXTBytes({data, size}, *table, *order, &details);
    fuzz::CheckReadOutcome(result, *table, *order, details.TextCount);
    return 0;
}
