/*
 * Supplies the Info dialog's fonts and the program's image, which is compiled in from an XPM.
 * Sizes are in pixels, to suit a layout in fixed pixels.
 */
#include "ui/dialogs/appearance.h"

#include <QStringList>

#include "ui/dialogs/skrivolt.xpm"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

QFont FormFont(int pixels, bool bold) {
    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont TitleFont() {
    QFont font(u"Arial"_s);
    font.setPixelSize(19);
    return font;
}

void InstallFontSubstitutions() {
    // Order counts: Qt tries Liberation Sans first and Arimo after it.
    const QStringList metricCompatible = {u"Liberation Sans"_s, u"Arimo"_s};
    QFont::insertSubstitutions(u"MS Sans Serif"_s, metricCompatible);
    QFont::insertSubstitutions(u"Arial"_s, metricCompatible);
}

QPixmap ProgramPixmap() {
    return QPixmap(skrivolt_xpm);
}

QIcon ProgramIcon() {
    return QIcon(ProgramPixmap());
}

}  // namespace skrivolt
