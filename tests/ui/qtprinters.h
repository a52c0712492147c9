#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <ostream>

// Lets GoogleTest show QStrings as text in its failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Sizes and rectangles as "W x H" and "(X, Y) W x H".
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << " x " << size.height();
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << '(' << rect.x() << ", " << rect.y() << ") ";
    PrintTo(rect.size(), out);
}
