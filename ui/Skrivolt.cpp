// Program start: the application object, Qt's German texts, the main window
// and the message loop.

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

#include "ui/UMain.h"
#include "ui/appearance.h"
#include "ui/dialogs.h"
#include "ui/displaycheck.h"
#include "ui/settings.h"

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[]) {
    // Without a display Qt would abort with a text of its own and a backtrace.
    if (skrivolt::DisplayMissing()) {
        std::fputs((skrivolt::MissingDisplaySentence() + u'\n').toUtf8().constData(), stderr);
        return 1;
    }
    skrivolt::HoldBackDisplayMessages();
    QApplication application(argc, argv);
    skrivolt::PassOnDisplayMessages();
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
