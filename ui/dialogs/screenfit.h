#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace skrivolt {

// Puts `window` in the middle of the available area of the screen it is on.
void CentreOnScreen(QWidget& window);

// The size a window opens with the first time on a screen whose available area
// is `available`: a generous share of a large screen, most of a small one,
// leaving room for the window's frame; at least `minimum` (what the window's
// layout needs), and never larger than `available`.
QSize FirstWindowSize(const QSize& minimum, const QRect& available);

// Whether `geometry` lies whole within the available area of one of the screens.
bool FitsOnAScreen(const QRect& geometry);

}  // namespace skrivolt
