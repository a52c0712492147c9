#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "exchange/quote.h"

namespace skrivolt::test {
namespace {

TEST(QuoteForMessage, WritesControlBytesAsCodes) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "„“"},
        {"bank1", "„bank1“"},
        {"a\nb", "„a\\x0Ab“"},
        {"\r\t", "„\\x0D\\x09“"},
        {std::string("\0x", 2), "„\\x00x“"},
        {"\x1F\x20", "„\\x1F “"},
        {"~\x7F", "„~\\x7F“"},
        // Letters beyond ASCII stay as they are, also those of the C1 range.
        {"\xC3\xA4\xC2\x81", "„\xC3\xA4\xC2\x81“"},
    };
    for (const auto& [text, quoted] : cases) {
        EXPECT_EQ(exchange::QuoteForMessage(text), quoted) << text;
    }
}

}  // namespace
}  // namespace skrivolt::test
