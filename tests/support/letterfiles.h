#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace skrivolt::test {

// One key of a file in the style of the game's and its tools' own files.
struct TLetterText {
    std::string Key;
    std::string Stored;  // the text's bytes as the file stores them
    std::string Shown;   // the text as the game or Windows shows it, UTF-8
};

// A small file of one of the kinds met in the wild, with what it shows.
struct TLetterFile {
    const char* Name;
    std::string FileName;
    uint8_t Language = 'E';
    std::vector<TLetterText> Texts;
    // 0-based indices of Texts in the order their texts lie in the file;
    // empty for key order.
    std::vector<int> Order;

    // The file in the game's own form: one unit per byte with high byte 0, but
    // an exclamation mark in second place rides in the first unit's high byte.
    Bytes FileBytes() const;
};

// German texts in key order and out of it, a Spanish file whose lobby keys
// ("netui...") hold Windows-1252, a Manager file ("bob_s.gxt"), and a
// community file with a byte the game has no letter for.
std::vector<TLetterFile> RealStyleFiles();

// The Spanish one of them.
TLetterFile SpanishFile();

}  // namespace skrivolt::test
