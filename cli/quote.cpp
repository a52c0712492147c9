/*
 * Puts a text in German quotation marks for a message, with control bytes made visible.
 */
#include "cli/quote.h"

#include <cstdio>

namespace skrivolt::cli {

namespace {

bool IsControlByte(char ch) {
    // A plain char may be signed; without the cast the bytes of UTF-8 letters could be negative
    // and pass as below 0x20.
    const auto byte = static_cast<unsigned char>(ch);
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string QuoteForMessage(std::string_view utf8) {
    std::string quoted = "„";
    for (char ch : utf8) {
        if (IsControlByte(ch)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(ch));
            quoted += escaped;
        } else {
            quoted.push_back(ch);
        }
    }
    return quoted + "“";
}

}  // namespace skrivolt::cli
