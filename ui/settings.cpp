/*
 * Picks the INI file that belongs to the running executable and keeps the data directory in it.
 * SettingsFilePath decides from its arguments and one look at the disk, while
 * SettingsFilePathForProgram supplies the real executable and Qt's per-user folder.
 * ReadDataDirectory and WriteDataDirectory each open the file anew from the path they are given,
 * so nothing is held between calls.
 */
#include "ui/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/inifile.h"
#include "ui/bytestrings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

const std::string kSection = "Paths";
const std::string kDataDirectoryKey = "GTA2Data";

// The INI file names its path in its messages; on Windows that path should
// read as a Windows path.
std::string IniPath(const QString& settingsPath) {
    return NativeFromPath(QDir::toNativeSeparators(settingsPath));
}

}  // namespace

QString DefaultDataDirectory() {
#ifdef Q_OS_WIN
    return u"C:\\"_s;
#else
    return u"/"_s;
#endif
}

QString SettingsFilePath(const QString& exePath, bool exeFolderWritable,
                         const QString& userConfigFolder) {
    const QFileInfo exe(exePath);
    QString name = exe.fileName();
    // Only the last suffix is replaced: "tool.v2.exe" gives "tool.v2.ini", and a name without a
    // dot just gains ".ini".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    name += u".ini"_s;

    const QString besideExe = exe.dir().filePath(name);
    // A file already beside the executable is chosen even where its folder is read-only; the
    // per-user folder serves only when neither condition holds.
    if (exeFolderWritable || QFileInfo::exists(besideExe)) return besideExe;
    return QDir(userConfigFolder).filePath(name);
}

QString SettingsFilePathForProgram() {
    const QString exePath = QCoreApplication::applicationFilePath();
    const bool writable = QFileInfo(QFileInfo(exePath).absolutePath()).isWritable();
    return SettingsFilePath(exePath, writable,
                            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString ReadDataDirectory(const QString& settingsPath) {
    const IniFile ini(IniPath(settingsPath));
    const std::string fallback = NativeFromPath(DefaultDataDirectory());
    return PathFromNative(ini.ReadString(kSection, kDataDirectoryKey, fallback));
}

void WriteDataDirectory(const QString& settingsPath, const QString& directory) {
    // The per-user folder may not exist yet; a failure shows in the write below.
    QDir().mkpath(QFileInfo(settingsPath).absolutePath());
    IniFile ini(IniPath(settingsPath));
    ini.WriteString(kSection, kDataDirectoryKey, NativeFromPath(directory));
}

}  // namespace skrivolt
