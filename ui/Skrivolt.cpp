// Program start: the application object, Qt's German texts, the main window
// and the message loop.

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>
#include <iostream>

#include "ui/UMain.h"
#include "ui/appearance.h"
#include "ui/dialogs.h"
#include "ui/settings.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt would abort with a backtrace when it finds no display to connect to.
bool DisplayMissing() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return !value || !*value;
    };
    return unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
    if (DisplayMissing()) {
        std::cerr << "Skrivolt needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY "
                     "is set.\n";
        return 1;
    }
    QApplication application(argc, argv);
    // The application's name is its display name too. Set as display name of its
    // own, Qt would append it to every window title on X11 and Wayland.
    QApplication::setApplicationName(u"Skrivolt"_s);
    QApplication::setWindowIcon(skrivolt::ProgramIcon());

    QTranslator qtGerman;
    if (qtGerman.load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtGerman);
    }
    skrivolt::InstallFontSubstitutions();

    skrivolt::TQtDialogs dialogs;
    skrivolt::RouteErrorBoxTo(dialogs);

    // QApplication has taken its own options out of argv; the rest are ours, as bytes.
    skrivolt::TStartOptions options{skrivolt::SettingsFilePathForProgram(), {}};
    for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);

    skrivolt::TFMain window(dialogs, std::move(options));
    skrivolt::FMain = &window;
    window.show();
    const int result = QApplication::exec();
    skrivolt::FMain = nullptr;
    return result;
}
