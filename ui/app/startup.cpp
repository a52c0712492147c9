#include "ui/app/startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#include "platform/tempfiles.h"
#include "platform/unfinished.h"
#include "ui/dialogs/appearance.h"
#include "ui/dialogs/dialogs.h"
#include "ui/document/bytestrings.h"
#include "ui/widgets/editorstyle.h"
#include "ui/window/mainwindow.h"
#include "ui/window/settings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

int RunEditor(int argc, char* argv[], bool quitOnceShown) {
    InstallTempFileCleanup();
    // The application's name is its display name too. Set as display name of its
    // own, Qt would append it to every window title on X11 and Wayland.
    QApplication::setApplicationName(u"Skrivolt"_s);
    QApplication::setWindowIcon(ProgramIcon());

    // Qt's own formats (the file dialog's dates, say) in German too.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtGerman;
    if (qtGerman.load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtGerman);
    }
    InstallFontSubstitutions();
    QApplication::setStyle(new TEditorStyle);

    TQtDialogs dialogs;

    // QApplication has taken its own options out of argv; the rest are ours, as bytes.
    TStartOptions options;
    options.settingsPath = SettingsFilePathForProgram();
    options.recoveryFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);

    TFMain window(dialogs, std::move(options));
    window.show();
    for (const std::string& message : UnfinishedSaveMessages()) {
        dialogs.ShowWarning(&window, MessageFromUtf8(message));
    }
    if (quitOnceShown) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    const int result = QApplication::exec();
    return result;
}

}  // namespace skrivolt
