#include "ui/widgets/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace skrivolt {

void CentreOnScreen(QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame(QPoint(), window.size());
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

QSize FirstWindowSize(const QSize& minimum, const QRect& available) {
    // Room for the list without hiding the desktop; the frame that the window
    // system adds still fits around it.
    const QSize share(available.width() * 3 / 5, available.height() * 3 / 4);
    return share.expandedTo(minimum).boundedTo(available.size());
}

bool FitsOnAScreen(const QRect& geometry) {
    if (!geometry.isValid()) return false;
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&geometry](const QScreen* screen) {
        return screen->availableGeometry().contains(geometry);
    });
}

}  // namespace skrivolt
