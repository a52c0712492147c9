// The window's style: the platform's, with the overflow arrows drawn.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include "ui/widgets/editorstyle.h"

namespace skrivolt::test {
namespace {

// The darkest pixel's lightness and where it is, over an image drawn on white.
struct TInk {
    int darkest = 255;
    QPoint at;
};

// The icon drawn on white at `size`.
QImage Drawn(const QIcon& icon, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size));
    return image;
}

TInk InkOf(const QIcon& icon, QSize size) {
    const QImage image = Drawn(icon, size);
    TInk ink;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int lightness = QColor(image.pixel(x, y)).lightness();
            if (lightness < ink.darkest) ink = {lightness, QPoint(x, y)};
        }
    }
    return ink;
}

TEST(EditorStyleTest, DrawsBothOverflowArrowsAtAnySize) {
    TEditorStyle style;
    for (const auto which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon icon = style.standardIcon(which);
        ASSERT_FALSE(icon.isNull());
        for (const int side : {12, 32}) {
            const TInk ink = InkOf(icon, QSize(side, side));
            // Drawn in the palette's dark text colour, within the middle of the square.
            EXPECT_LT(ink.darkest, 128) << which << " at " << side;
            EXPECT_GE(ink.at.x(), side / 4 - 1);
            EXPECT_LE(ink.at.x(), side * 3 / 4 + 1);
            // A tool button shows the icon's pixmap, which paint() fills.
            const QImage pixmap = icon.pixmap(side).toImage();
            ASSERT_FALSE(pixmap.isNull());
            int mostOpaque = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x)
                    mostOpaque = std::max(mostOpaque, qAlpha(pixmap.pixel(x, y)));
            }
            EXPECT_GT(mostOpaque, 64) << which << " at " << side;
            // Around the arrows the button shows through.
            EXPECT_EQ(qAlpha(pixmap.pixel(0, 0)), 0) << which << " at " << side;
            EXPECT_EQ(qAlpha(pixmap.pixel(side - 1, side - 1)), 0) << which << " at " << side;
        }
    }
}

// The middle of the ink at the arrow's tip: its rightmost column, or its lowest row.
QPointF TipOf(const QIcon& icon, bool horizontal) {
    const QSize size(32, 32);
    const QImage image = Drawn(icon, size);
    int edge = -1;
    QPointF sum;
    int count = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (QColor(image.pixel(x, y)).lightness() >= 128) continue;
            const int reach = horizontal ? x : y;
            if (reach > edge) {
                edge = reach;
                sum = {};
                count = 0;
            }
            if (reach == edge) {
                sum += QPointF(x, y);
                ++count;
            }
        }
    }
    return count ? sum / count : QPointF(-1, -1);
}

TEST(EditorStyleTest, PointsRightOrDown) {
    TEditorStyle style;
    // The tip is in the middle across the arrow and past the middle along it.
    const QPointF right =
        TipOf(style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), true);
    EXPECT_NEAR(right.y(), 16, 2);
    EXPECT_GT(right.x(), 16);
    const QPointF down =
        TipOf(style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton), false);
    EXPECT_NEAR(down.x(), 16, 2);
    EXPECT_GT(down.y(), 16);
}

TEST(EditorStyleTest, LeavesEveryOtherIconToThePlatformsStyle) {
    TEditorStyle style;
    const QIcon ours = style.standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon platforms = style.baseStyle()->standardIcon(QStyle::SP_MessageBoxWarning);
    ASSERT_FALSE(ours.isNull());
    EXPECT_EQ(ours.pixmap(32).toImage(), platforms.pixmap(32).toImage());
}

}  // namespace
}  // namespace skrivolt::test
