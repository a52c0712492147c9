#pragma once

#include <string>
#include <string_view>

namespace skrivolt::exchange {

// `utf8` in German quotation marks for a message, with bytes below 0x20 and 0x7F
// written as \xHH, so that a finding stays on its one line.
std::string QuoteForMessage(std::string_view utf8);

// `text` with bytes below 0x20 and 0x7F written as \xHH, for a name or message
// from outside (a file name, a key) that goes to a terminal: it can then neither
// start a line of its own nor send the terminal an escape sequence.
std::string EscapeControls(std::string_view text);

}  // namespace skrivolt::exchange
