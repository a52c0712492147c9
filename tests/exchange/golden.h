#pragma once

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace skrivolt::test {

// The golden files: each case's input and expected output side by side in
// tests/exchange/golden, named <case>.<what>.
inline std::string GoldenPath(const std::string& name) {
    return std::string(SKRIVOLT_GOLDEN_DIR) + "/" + name;
}

// A golden file's bytes, exactly as they stand.
inline std::string ReadGolden(const std::string& name) {
    const Bytes bytes = ReadBytes(GoldenPath(name));
    return std::string(bytes.begin(), bytes.end());
}

// A GXT file described in text (<case>.gxt.txt), never a real game file:
//   # a comment
//   file g.gxt          the file's name, which chooses its character table
//   language G          optional; else the name's first letter in capitals
//   KEY<TAB>TEXT        one line per entry, in key-table order
// Keys and texts are the bytes as stored; \n, \r, \t, \\ and \xHH stand for
// the bytes they name.
struct TGoldenTable {
    std::string FileName;
    char Language = 'E';
    std::vector<std::string> Keys;
    std::vector<std::string> Texts;
};

inline std::string UnescapeGolden(const std::string& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes.push_back(text[i]);
            continue;
        }
        const char next = text[++i];
        if (next == 'n')
            bytes.push_back('\n');
        else if (next == 'r')
            bytes.push_back('\r');
        else if (next == 't')
            bytes.push_back('\t');
        else if (next == 'x' && i + 2 < text.size()) {
            bytes.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            bytes.push_back(next);
        }
    }
    return bytes;
}

inline TGoldenTable ParseGoldenTable(const std::string& description) {
    TGoldenTable table;
    bool languageGiven = false;
    std::size_t start = 0;
    while (start < description.size()) {
        std::size_t end = description.find('\n', start);
        if (end == std::string::npos) end = description.size();
        const std::string line = description.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        if (line.starts_with("file ")) {
            table.FileName = line.substr(5);
        } else if (line.starts_with("language ") && line.size() == 10) {
            table.Language = line[9];
            languageGiven = true;
        } else if (const std::size_t tab = line.find('\t'); tab != std::string::npos) {
            table.Keys.push_back(UnescapeGolden(line.substr(0, tab)));
            table.Texts.push_back(UnescapeGolden(line.substr(tab + 1)));
        } else {
            throw std::runtime_error("not a line of a described file: " + line);
        }
    }
    if (!languageGiven && !table.FileName.empty()) {
        table.Language =
            static_cast<char>(std::toupper(static_cast<unsigned char>(table.FileName[0])));
    }
    return table;
}

inline TGoldenTable ReadGoldenTable(const std::string& name) {
    return ParseGoldenTable(ReadGolden(name));
}

}  // namespace skrivolt::test
