#pragma once

namespace skrivolt {

// Runs the editor in the QApplication that already exists: its name, icon,
// Qt's German texts and fonts, then the main window until it closes. With
// `quitOnceShown` it quits as soon as the window is shown and the events that
// showing it queued are handled, so that whole starts can be timed.
int RunEditor(int argc, char* argv[], bool quitOnceShown = false);

}  // namespace skrivolt
