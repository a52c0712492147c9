#pragma once

#include <vector>

namespace skrivolt {

// The bounds of an automatically sized column; a `max` of 0 means no maximum.
struct TColumnBounds {
    int min = 0;
    int max = 0;
};

// Shares `clientWidth` in equal parts among the columns, each held within its
// bounds; a column held at a bound keeps that width and the others share the
// rest. The last free column takes the pixels an even share leaves over.
std::vector<int> AutoColumnWidths(int clientWidth, const std::vector<TColumnBounds>& columns);

}  // namespace skrivolt
