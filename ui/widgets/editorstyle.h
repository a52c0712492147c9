#pragma once

#include <QProxyStyle>

namespace skrivolt {

// The platform's style, but with the arrows of an overflowing menu bar or tool
// bar drawn by the program. Qt's own are image files, and loading them makes Qt
// look through every image plugin while the window is being built, which cost
// as much as a thirtieth of the whole start, for a button that shows only in a
// window too narrow for its menus.
class TEditorStyle : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace skrivolt
