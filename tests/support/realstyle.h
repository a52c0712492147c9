#pragma once

#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace skrivolt::test {

// A file like one of the game's own: `count` keys of up to 7 characters in the
// game's byte order, texts of German words with the game's letter codes,
// colour markup in pairs, texts in key order. Always the same for a count.
struct TRealStyleFile {
    std::vector<std::string> keys;
    // As the game shows them, UTF-8.
    std::vector<std::string> texts;
    Bytes bytes;
};

TRealStyleFile RealStyleGxt(int count = 2596);

}  // namespace skrivolt::test
