/*
 * Cuts the credits text into lines in one forward pass that keeps a read position and the gap
 * collected since the last line. Each round skips blanks and stars, reads a style code and runs to
 * the next star.
 */
#include "game/credits.h"

#include <algorithm>

namespace skrivolt {

namespace {

constexpr char kLineEnd = '*';
constexpr char kStyleCode = '#';

bool IsDropped(char unit) {
    return unit == '\n' || unit == '\t';
}

uint8_t StyleOfLetter(char letter) {
    switch (letter) {
        case 'W':
            return 0;
        case 'B':
            return 2;
        case 'G':
            return 3;
        case 'C':
            return 4;
        default:
            return 1;
    }
}

}  // namespace

TCredits ReadCredits(std::string_view text) {
    TCredits credits;
    std::size_t at = 0;
    int32_t gap = 0;
    while (true) {
        while (at < text.size() &&
               (text[at] == ' ' || IsDropped(text[at]) || text[at] == kLineEnd)) {
            if (text[at] == kLineEnd) gap += kCreditsStarGap;
            ++at;
        }
        if (at >= text.size()) return credits;
        TCreditsLine line;
        if (text[at] == kStyleCode) {
            line.Style = at + 1 < text.size() ? StyleOfLetter(text[at + 1]) : 1;
            // A "#" that is the text's last unit has no letter after it; the limit then leaves an
            // empty line at the text's end.
            at = std::min(at + 2, text.size());
        }
        line.Begin = at;
        std::size_t end = text.find(kLineEnd, at);
        if (end == std::string_view::npos) {
            credits.Unterminated = true;
            end = text.size();
        }
        line.End = end;
        for (std::size_t unit = line.Begin; unit < line.End; ++unit) {
            if (!IsDropped(text[unit])) ++line.Units;
        }
        // The first line stands at 0 whatever stars precede it: "**A*B" gives tops 0 and 20.
        line.Top = credits.Lines.empty() ? 0 : credits.Lines.back().Top + gap;
        credits.Lines.push_back(line);
        gap = 0;
        // The "*" that ended the line is read again as the next line's first gap.
        at = end;
        if (credits.Unterminated) return credits;
    }
}

}  // namespace skrivolt
