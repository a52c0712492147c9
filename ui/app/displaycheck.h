#pragma once

#include <QString>

namespace skrivolt {

// True when nothing names a display to open: QT_QPA_PLATFORM, DISPLAY and
// WAYLAND_DISPLAY are all empty (only where X11 or Wayland would be used).
bool DisplayMissing();

// The sentence for a start without any display named.
QString MissingDisplaySentence();

// The sentence for a display that is named but cannot be opened; it names the
// variables that pointed Qt there (`display`, `waylandDisplay`, `platform`;
// empty ones are left out).
QString UnusableDisplaySentence(const QString& display, const QString& waylandDisplay,
                                const QString& platform);

// Holds back Qt's messages while QApplication opens the display. When that
// fails, the program ends with exit code 1 and UnusableDisplaySentence() on
// stderr instead of Qt's text and an abort. Call before creating QApplication.
void HoldBackDisplayMessages();

// Once QApplication exists: restores the previous message handler and passes
// the held-back messages on to it.
void PassOnDisplayMessages();

}  // namespace skrivolt
