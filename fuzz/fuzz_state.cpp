// Feeds arbitrary bytes to the reader of the state file beside a translation:
// it must either give the records or refuse the file with a German message,
// never crash; what it accepts it writes back and reads again unchanged.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/entrystate.h"
#include "fuzz/fuzzsupport.h"

using namespace skrivolt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const exchange::TStateRead read =
        exchange::ParseStateFile({reinterpret_cast<const char*>(data), size});
    if (!read.Ok()) {
        fuzz::Require(read.States.empty(), "a refusal kept records");
        return 0;
    }
    exchange::TEntryStates said;
    for (const auto& [key, state] : read.States) {
        if (!state.IsEmpty()) said.emplace(key, state);
    }
    const std::string bytes = exchange::StateFileBytes(read.States);
    // Records with nothing to say make no file at all.
    if (said.empty()) {
        fuzz::Require(bytes.empty(), "a file written for records with nothing to say");
        return 0;
    }
    const exchange::TStateRead back = exchange::ParseStateFile(bytes);
    fuzz::Require(back.Ok(), "a written state file is refused");
    fuzz::Require(back.States == said, "the records changed on the way back");
    return 0;
}
