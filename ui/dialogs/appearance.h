#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace skrivolt {

// The Info dialog's font, "MS Sans Serif" with a character height of
// `pixels`; the main window follows the system's font instead.
QFont FormFont(int pixels = 11, bool bold = false);

// The Info dialog's title font, "Arial" with a character height of 19 pixels.
QFont TitleFont();

// Maps the designed fonts onto one that is metric-compatible with them; Qt
// falls back to the system's sans-serif when that one is missing too.
void InstallFontSubstitutions();

// The program's 32 x 32, 16-colour image, and the icon made of it.
QPixmap ProgramPixmap();
QIcon ProgramIcon();

}  // namespace skrivolt
