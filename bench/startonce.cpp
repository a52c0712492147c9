// The editor's start as ui/Skrivolt.cpp does it, but it quits as soon as the
// window has been shown and its first events handled, so that a benchmark can
// time whole starts. Usage: bench_start [file.gxt]

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include "ui/UMain.h"
#include "ui/appearance.h"
#include "ui/dialogs.h"
#include "ui/settings.h"

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Skrivolt"_s);
    QApplication::setWindowIcon(skrivolt::ProgramIcon());
    QTranslator qtGerman;
    if (qtGerman.load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtGerman);
    }
    skrivolt::InstallFontSubstitutions();

    skrivolt::TQtDialogs dialogs;
    skrivolt::RouteErrorBoxTo(dialogs);
    skrivolt::TStartOptions options{skrivolt::SettingsFilePathForProgram(), {}};
    for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);

    skrivolt::TFMain window(dialogs, std::move(options));
    skrivolt::FMain = &window;
    window.show();
    // Runs after the events that showing the window queued.
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    const int result = QApplication::exec();
    skrivolt::FMain = nullptr;
    return result;
}
