#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace skrivolt {

// A line of the credits as the game stores it: units [Begin, End) of the text,
// line breaks and tabs among them dropped; its style (0 "#W" or none, 1 another
// letter, 2 "#B", 3 "#G", 4 "#C"); its top when the first line stands at y 0.
struct TCreditsLine {
    std::size_t Begin = 0;
    std::size_t End = 0;
    uint8_t Style = 0;
    int32_t Top = 0;
    // The units stored: those of [Begin, End) but line breaks and tabs.
    int32_t Units = 0;
};

struct TCredits {
    std::vector<TCreditsLine> Lines;
    // The last line has no "*": the game reads on past the text's end.
    bool Unterminated = false;
};

// Each "*" before a line moves it this far below the line before.
inline constexpr int32_t kCreditsStarGap = 20;

// Reads `text` as the game reads the credits: blanks and "*" before a line are
// skipped, each "*" adding a gap; "#" and the next unit pick the line's style;
// the line runs to the next "*", which counts again as the first gap.
TCredits ReadCredits(std::string_view text);

}  // namespace skrivolt
