#pragma once

#include <QIcon>
#include <functional>

class QPainter;

namespace skrivolt {

// The marks of the game's rules, drawn here rather than taken from the style:
// on a desktop the style looks them up in the icon theme, whose index costs
// the start more than the rest of the window.
enum class TMarkIcon { Error, Warning, Fine };

QIcon MarkIconOf(TMarkIcon kind);

// An icon of `size` square pixels that `paint` draws on a transparent ground,
// smoothed, no pen set.
QIcon PaintedIcon(int size, const std::function<void(QPainter&)>& paint);

}  // namespace skrivolt
