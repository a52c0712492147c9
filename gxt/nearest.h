#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gxt/charset.h"

namespace skrivolt {

// A text from another program (a word processor's quotes and dashes) with
// each character `table` cannot hold replaced by the nearest ones it can:
// typographic quotes by " and ', dashes by -, "…" by "...", non-breaking
// spaces by a space. Characters the table holds stay as they are.
struct TNearestText {
    std::string Utf8;
    // Each character replaced, once, in the order of first appearance, with
    // what it became (UTF-8).
    std::vector<std::pair<char32_t, std::string>> Replaced;
    // Whether every character of Utf8 can now be stored; false when one has
    // no near character (or the text is no valid UTF-8).
    bool Complete = true;
};
TNearestText WithNearestCharacters(std::string_view utf8, TCharTable table);

}  // namespace skrivolt
