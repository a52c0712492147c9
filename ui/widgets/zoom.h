#pragma once

#include <QFont>

namespace skrivolt {

// The zoom of the list and the text field, in percent of the system's font size.
inline constexpr int kNoZoom = 100;
inline constexpr int kSmallestZoom = 50;
inline constexpr int kLargestZoom = 300;

// The next larger or smaller step from `percent`; at either end it stays there.
int ZoomedIn(int percent);
int ZoomedOut(int percent);

// `percent` held within the smallest and the largest zoom.
int BoundedZoom(int percent);

// `base` with its size scaled to `percent`.
QFont ZoomedFont(const QFont& base, int percent);

}  // namespace skrivolt
