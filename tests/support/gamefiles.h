#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/tempdir.h"

namespace skrivolt::test {

// A glyph of a hand-built font: its size; its pixels are palette index 1 where
// x + y is even and 2 elsewhere.
struct TestGlyph {
    uint8_t width = 0;
    uint8_t height = 0;
};

// A hand-built style file: its fonts (glyph i of a font draws code 33 + i) and
// its font remaps. Glyphs lie in SPRG 8 pixels apart and 16 rows apart, so they
// must be at most 8 x 16. Sprite k's virtual palette k maps to physical palette
// 2 + k % 3; remap r to physical palette 10 + r. Entry i of physical palette p
// is red i, green p, blue 0x10.
// User sprites, where given, lie between the two code-object sprites and the
// fonts, so that they shift the fonts' sprite numbers by their count.
struct TestStyle {
    std::vector<std::vector<TestGlyph>> fonts;
    int remaps = 1;
    std::vector<TestGlyph> users;
};

// One chunk of a style file: its tag and its data.
using StyleChunk = std::pair<std::string, Bytes>;

std::vector<StyleChunk> StyleChunks(const TestStyle& style);
// "GBST", the version, then the chunks as given.
Bytes StyleBytes(const std::vector<StyleChunk>& chunks, uint16_t version = 700);
Bytes BuildStyle(const TestStyle& style);

// `count` glyphs of the given size.
std::vector<TestGlyph> Glyphs(int count, uint8_t width, uint8_t height);

// A font like the game's for the wrap tests: "n" 5 pixels wide (so a space is
// 5), every other glyph `width` wide, all 10 rows high; 144 glyphs.
std::vector<TestGlyph> EvenFont(uint8_t width);

// A script command: its type and the bytes after its 8-byte header.
struct TestCommand {
    uint16_t type = 0;
    Bytes data;
};

// A command showing text number `number`, the number stored as a u16 at
// `at` bytes from the command's start.
TestCommand TextCommand(uint16_t type, uint16_t number, std::size_t at = 8);

// A level's main script: command i has index i + 1 (index 0 stays unused),
// the commands lie from offset 8 of the command area on.
Bytes MainScript(const std::vector<TestCommand>& commands);
// A mission script: command i has index first + i; its commands are loaded at
// `base` of the level's command area, which its pointers count from.
Bytes MissionScript(const std::vector<TestCommand>& commands, uint16_t first = 1200,
                    uint16_t base = 30000);

// A map's zone: type, x, y, width, height and name.
struct TestZone {
    uint8_t type = 1;
    std::string name;
};

// A map's ZONE chunk: each zone at (1, 2) of size 3 x 4.
Bytes ZoneChunk(const std::vector<TestZone>& zones);
// "GBMP", the version, then the chunks as given.
Bytes MapBytes(const std::vector<std::pair<std::string, Bytes>>& chunks, uint16_t version = 500);
// A map with some blocks and the given zones.
Bytes BuildMap(const std::vector<TestZone>& zones);

}  // namespace skrivolt::test
