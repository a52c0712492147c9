/*
 * Steps a zoom percentage through one ascending table and scales fonts by a percentage clamped to
 * the table's ends.
 */
#include "ui/widgets/zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace skrivolt {

namespace {

// The steps a browser offers: small ones near the system's size, larger ones further off.
constexpr std::array<int, 12> kSteps = {kSmallestZoom, 67,  80,  90,  kNoZoom, 110,
                                        125,           150, 175, 200, 250,     kLargestZoom};

}  // namespace

int ZoomedIn(int percent) {
    // Strictly greater, so 100 moves on to 110 and 105 snaps up to 110.
    const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), percent);
    return next == kSteps.end() ? kLargestZoom : *next;
}

int ZoomedOut(int percent) {
    // The step before the first one not below `percent` is strictly smaller: 100 gives 90, 105
    // gives 100.
    const auto next = std::lower_bound(kSteps.begin(), kSteps.end(), percent);
    return next == kSteps.begin() ? kSmallestZoom : *std::prev(next);
}

int BoundedZoom(int percent) {
    return std::clamp(percent, kSmallestZoom, kLargestZoom);
}

QFont ZoomedFont(const QFont& base, int percent) {
    QFont font = base;
    const double factor = BoundedZoom(percent) / 100.0;
    // Qt reports -1 for the unit a font was not sized in, so only the one in use is scaled.
    if (base.pointSizeF() > 0) {
        font.setPointSizeF(base.pointSizeF() * factor);
    } else if (base.pixelSize() > 0) {
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(base.pixelSize() * factor))));
    }
    return font;
}

}  // namespace skrivolt
