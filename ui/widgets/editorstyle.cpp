#include "ui/widgets/editorstyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace skrivolt {

namespace {

// A double arrow pointing right (`horizontal`) or down, in the application's
// text colour, drawn at whatever size only when it is shown, so that making the
// icon costs nothing.
class TExtensionArrowEngine : public QIconEngine {
  public:
    explicit TExtensionArrowEngine(bool horizontal) : horizontal_(horizontal) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QPalette palette = QApplication::palette();
        const QColor colour = mode == QIcon::Disabled
                                  ? palette.color(QPalette::Disabled, QPalette::WindowText)
                                  : palette.color(QPalette::Active, QPalette::WindowText);
        // Two chevrons side by side within the middle half of the square.
        const qreal side = std::min(rect.width(), rect.height()) / 2.0;
        const QRectF box(rect.center().x() - side / 2 + 0.5, rect.center().y() - side / 2 + 0.5,
                         side, side);
        QPainterPath path;
        for (const qreal offset : {0.0, side / 2}) {
            if (horizontal_) {
                path.moveTo(box.left() + offset, box.top());
                path.lineTo(box.left() + offset + side / 2, box.center().y());
                path.lineTo(box.left() + offset, box.bottom());
            } else {
                path.moveTo(box.left(), box.top() + offset);
                path.lineTo(box.center().x(), box.top() + offset + side / 2);
                path.lineTo(box.right(), box.top() + offset);
            }
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(colour, std::max(1.0, side / 6)));
        painter->drawPath(path);
        painter->restore();
    }

    // Qt's own pixmap() leaves the ground of a new pixmap as it finds it, which
    // showed as a dark square behind the arrows.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap image(size);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return image;
    }

    QIconEngine* clone() const override { return new TExtensionArrowEngine(horizontal_); }

  private:
    bool horizontal_;
};

QIcon ExtensionArrowIcon(bool horizontal) {
    return QIcon(new TExtensionArrowEngine(horizontal));
}

}  // namespace

QIcon TEditorStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                 const QWidget* widget) const {
    switch (standardIcon) {
        case SP_ToolBarHorizontalExtensionButton:
            return ExtensionArrowIcon(true);
        case SP_ToolBarVerticalExtensionButton:
            return ExtensionArrowIcon(false);
        default:
            return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
}

}  // namespace skrivolt
