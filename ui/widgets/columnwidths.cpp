#include "ui/widgets/columnwidths.h"

#include <optional>

namespace skrivolt {

namespace {

bool AboveMax(const TColumnBounds& bounds, int width) {
    return bounds.max > 0 && width > bounds.max;
}

}  // namespace

std::vector<int> AutoColumnWidths(int clientWidth, const std::vector<TColumnBounds>& columns) {
    std::vector<std::optional<int>> fixed(columns.size());
    int remaining = clientWidth;
    int freeCount = static_cast<int>(columns.size());
    // Columns held at their maximum give width back to the others, columns held
    // at their minimum take it away; settle the maxima first so that a
    // column is never held at its minimum while the share would still grow.
    while (freeCount > 0) {
        const int share = remaining / freeCount;
        bool settled = true;
        for (bool maxima : {true, false}) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (fixed[i]) continue;
                const TColumnBounds& bounds = columns[i];
                if (maxima && AboveMax(bounds, share)) {
                    fixed[i] = bounds.max;
                } else if (!maxima && share < bounds.min) {
                    fixed[i] = bounds.min;
                } else {
                    continue;
                }
                remaining -= *fixed[i];
                --freeCount;
                settled = false;
            }
            if (!settled) break;
        }
        if (settled) break;
    }

    std::vector<int> widths(columns.size());
    const int share = freeCount > 0 ? remaining / freeCount : 0;
    int lastFree = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        widths[i] = fixed[i].value_or(share);
        if (!fixed[i]) lastFree = static_cast<int>(i);
    }
    if (lastFree >= 0) widths[static_cast<std::size_t>(lastFree)] += remaining - share * freeCount;
    return widths;
}

}  // namespace skrivolt
