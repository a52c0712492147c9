#pragma once

#include <string>
#include <string_view>

namespace skrivolt::cli {

// `utf8` in German quotation marks for a message, with bytes below 0x20 and 0x7F
// written as \xHH, so that a finding stays on its one line.
std::string QuoteForMessage(std::string_view utf8);

}  // namespace skrivolt::cli
