#pragma once

#include <string>
#include <vector>

#include "gxt/result.h"

namespace skrivolt::test {

// What the window's error box would show for `result`: nothing for a success,
// else the one line "Fehler: " + message.
inline std::vector<std::string> Shown(const TFileResult& result) {
    if (result) return {};
    return {"Fehler: " + result.Message};
}

}  // namespace skrivolt::test
