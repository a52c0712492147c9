/*
 * Merges the files this window opened with the list in the settings file and offers the result as
 * a menu. Remember only adds to the list in memory, and Files reads the settings anew on each
 * call, so a file another window stored since then still turns up. FillMenu runs each time the
 * menu is about to show and rebuilds it from Files. Nothing here writes the settings; the window
 * gets the list to store through ToRemember.
 */
#include "ui/window/recentfiles.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <utility>

#include "ui/dialogs/guard.h"
#include "ui/document/bytestrings.h"
#include "ui/window/settings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TRecentFiles::TRecentFiles(QString settingsPath, TDialogs& dialogs, QWidget& window)
    : QObject(&window),
      settingsPath_(std::move(settingsPath)),
      dialogs_(dialogs),
      window_(window),
      menu_(new QMenu(u"&Zuletzt geöffnet"_s, &window)) {
    menu_->setObjectName(u"MnRecent"_s);
    connect(menu_, &QMenu::aboutToShow, this,
            [this] { RunGuarded(dialogs_, &window_, [this] { FillMenu(); }); });
}

void TRecentFiles::Remember(const std::string& path) {
    opened_.append(PathFromNative(path));
}

QStringList TRecentFiles::Files() const {
    // Another window may have written its files meanwhile; this one's come first.
    QStringList files = ReadRecentFiles(settingsPath_);
    // opened_ runs oldest first and each pass puts its file in front, so the file opened last ends
    // on top.
    for (const QString& opened : opened_) files = WithRecentFile(files, opened);
    return files;
}

std::optional<QStringList> TRecentFiles::ToRemember() const {
    if (opened_.isEmpty()) return std::nullopt;
    return Files();
}

void TRecentFiles::FillMenu() {
    menu_->clear();
    const QStringList files = Files();
    if (files.isEmpty()) {
        QAction* none = menu_->addAction(u"(keine)"_s);
        none->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        // Digits 1 to 9 and 0 as the accelerators of the ten entries.
        const QString number = QString::number((i + 1) % 10);
        QAction* open =
            menu_->addAction(u"&"_s + number + u"  "_s + QDir::toNativeSeparators(file));
        open->setData(file);
        // The lambda keeps its own copy of the path, as the list ends with this call.
        connect(open, &QAction::triggered, this, [this, file] { emit OpenRequested(file); });
    }
}

}  // namespace skrivolt
