#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QMenu;
class QWidget;

namespace skrivolt {

class TDialogs;

// The files opened last: those this window opened, kept for the settings file
// the window writes when it closes, and the menu "Zuletzt geöffnet" that
// offers them ahead of those another window remembered meanwhile.
class TRecentFiles : public QObject {
    Q_OBJECT
  public:
    // The menu belongs to `window`; a failure while it is filled is shown
    // through `dialogs`. Both must outlive this.
    TRecentFiles(QString settingsPath, TDialogs& dialogs, QWidget& window);

    QMenu* Menu() const { return menu_; }
    // `path` (native) was opened.
    void Remember(const std::string& path);
    // Newest first: this window's files ahead of those in the settings file.
    QStringList Files() const;
    // What the settings file is to keep when the window closes; nothing when
    // this window opened no file, so that another window's list stays.
    std::optional<QStringList> ToRemember() const;

  signals:
    // The user chose `path` in the menu.
    void OpenRequested(const QString& path);

  private:
    void FillMenu();

    QString settingsPath_;
    TDialogs& dialogs_;
    QWidget& window_;
    QMenu* menu_;
    // The files this window opened, oldest first.
    QStringList opened_;
};

}  // namespace skrivolt
