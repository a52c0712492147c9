/*
 * Makes text fit for a single output line, testing byte by byte so that UTF-8 sequences pass
 * through unchanged.
 */
#include "exchange/quote.h"

#include <cstdio>

namespace skrivolt::exchange {

namespace {

bool IsControlByte(char ch) {
    // Where plain char is signed, UTF-8 bytes from 0x80 up would be negative and count as below
    // 0x20.
    const auto byte = static_cast<unsigned char>(ch);
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string EscapeControls(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char ch : text) {
        if (IsControlByte(ch)) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(ch));
            escaped += code;
        } else {
            escaped.push_back(ch);
        }
    }
    return escaped;
}

std::string QuoteForMessage(std::string_view utf8) {
    return "„" + EscapeControls(utf8) + "“";
}

}  // namespace skrivolt::exchange
