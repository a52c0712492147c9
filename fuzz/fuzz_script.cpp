// Feeds arbitrary bytes to the script reader: it must either list the keys or
// refuse the file with a German message, never crash nor read outside the input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "game/script.h"

using namespace skrivolt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<TKeyUse> uses = {{"kept", TTextPlace::Brief}};
    const TFileResult result = ReadScriptBytes({data, size}, uses);
    if (!result) {
        fuzz::Require(!result.Message.empty(), "refusal without a message");
        fuzz::Require(uses.size() == 1 && uses[0].Key == "kept", "a refusal changed the list");
        return 0;
    }
    for (const TKeyUse& use : uses) {
        // Keys are the game's "%d" of a number between -7 and 65535 + 9.
        fuzz::Require(!use.Key.empty() && use.Key.size() <= 6, "a key the game cannot make");
        fuzz::Require(use.Place == TTextPlace::Brief || use.Place == TTextPlace::Message,
                      "a script shows a text elsewhere than in a brief or a big message");
    }
    return 0;
}
