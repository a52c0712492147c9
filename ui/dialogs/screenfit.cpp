#include "ui/dialogs/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace skrivolt {

namespace {

// What a window asks for on a small screen.
constexpr QSize kWantedSize(800, 600);
// What the window system adds around a window: a title bar and its borders.
constexpr QSize kFrameRoom(16, 48);

}  // namespace

void CentreOnScreen(QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame(QPoint(), window.size());
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

QSize FirstWindowSize(const QSize& minimum, const QRect& available) {
    // Room for the list without hiding a large desktop, most of a small one;
    // the title bar and the borders that the window system adds still fit.
    const QSize share(std::max(available.width() * 3 / 5, kWantedSize.width()),
                      std::max(available.height() * 3 / 4, kWantedSize.height()));
    const QSize room = (available.size() - kFrameRoom).expandedTo(QSize(0, 0));
    return share.boundedTo(room).expandedTo(minimum).boundedTo(available.size());
}

bool FitsOnAScreen(const QRect& geometry) {
    if (!geometry.isValid()) return false;
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&geometry](const QScreen* screen) {
        return screen->availableGeometry().contains(geometry);
    });
}

}  // namespace skrivolt
