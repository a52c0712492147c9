#include "ui/models/markicons.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <array>

namespace skrivolt {

namespace {

constexpr int kSize = 32;

// A red disc with a white cross, an amber triangle with a dark "!", a green
// disc with a white tick; drawn at 32 pixels, which Qt scales down as needed.
void Draw(TMarkIcon kind, QPainter& painter) {
    QPen stroke(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (kind) {
        case TMarkIcon::Error:
            painter.setBrush(QColor(0xd0, 0x30, 0x30));
            painter.drawEllipse(2, 2, kSize - 4, kSize - 4);
            painter.setPen(stroke);
            painter.drawLine(11, 11, 21, 21);
            painter.drawLine(21, 11, 11, 21);
            break;
        case TMarkIcon::Warning: {
            QPainterPath triangle;
            triangle.moveTo(kSize / 2.0, 2);
            triangle.lineTo(kSize - 2, kSize - 3);
            triangle.lineTo(2, kSize - 3);
            triangle.closeSubpath();
            painter.setBrush(QColor(0xf0, 0xb0, 0x20));
            painter.drawPath(triangle);
            stroke.setColor(QColor(0x30, 0x30, 0x30));
            painter.setPen(stroke);
            painter.drawLine(16, 11, 16, 19);
            painter.drawPoint(16, 24);
            break;
        }
        case TMarkIcon::Fine:
            painter.setBrush(QColor(0x30, 0xa0, 0x40));
            painter.drawEllipse(2, 2, kSize - 4, kSize - 4);
            painter.setPen(stroke);
            painter.drawLine(10, 16, 14, 21);
            painter.drawLine(14, 21, 22, 11);
            break;
    }
}

}  // namespace

QIcon PaintedIcon(int size, const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    paint(painter);
    painter.end();
    return QIcon(pixmap);
}

QIcon MarkIconOf(TMarkIcon kind) {
    // Each drawn when it is first shown: a file without warnings never draws theirs.
    static std::array<QIcon, 3> icons;
    QIcon& icon = icons[static_cast<std::size_t>(kind)];
    if (icon.isNull())
        icon = PaintedIcon(kSize, [kind](QPainter& painter) { Draw(kind, painter); });
    return icon;
}

}  // namespace skrivolt
