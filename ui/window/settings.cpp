#include "ui/window/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "game/gamefolder.h"
#include "platform/inifile.h"
#include "ui/document/bytestrings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

const std::string kSection = "Paths";
const std::string kDataDirectoryKey = "GTA2Data";
const std::string kReferenceSection = "References";
const std::string kWindowSection = "Window";
const std::string kRecentSection = "Recent";

std::string RecentKey(int index) {
    return "File" + std::to_string(index + 1);
}

// The INI file names its path in its messages; on Windows that path should
// read as a Windows path.
std::string IniPath(const QString& settingsPath) {
    return NativeFromPath(QDir::toNativeSeparators(settingsPath));
}

// 64-bit FNV-1a: short, stable keys for paths of any length and characters.
uint64_t PathHash(const QByteArray& bytes) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<uint8_t>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The number in `text`, or none when it is no whole decimal number.
std::optional<int> ParseNumber(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<int> ReadNumber(const IniFile& ini, const std::string& key) {
    return ParseNumber(QString::fromStdString(ini.ReadString(kWindowSection, key, {})));
}

}  // namespace

TWindowSettings ReadWindowSettings(const QString& settingsPath) {
    const IniFile ini(IniPath(settingsPath));
    TWindowSettings settings;
    const std::optional<int> left = ReadNumber(ini, "Left");
    const std::optional<int> top = ReadNumber(ini, "Top");
    const std::optional<int> width = ReadNumber(ini, "Width");
    const std::optional<int> height = ReadNumber(ini, "Height");
    if (left && top && width && height && *width > 0 && *height > 0) {
        settings.geometry = QRect(*left, *top, *width, *height);
    }
    settings.maximized = ReadNumber(ini, "Maximized").value_or(0) != 0;
    // All widths or none: a list cut short would give the wrong columns their widths.
    const QString columns = QString::fromStdString(ini.ReadString(kWindowSection, "Columns", {}));
    for (const QString& part : columns.split(u',', Qt::SkipEmptyParts)) {
        const std::optional<int> columnWidth = ParseNumber(part);
        if (!columnWidth || *columnWidth <= 0) {
            settings.columnWidths.clear();
            break;
        }
        settings.columnWidths.push_back(*columnWidth);
    }
    settings.zoom = ReadNumber(ini, "Zoom").value_or(settings.zoom);
    const std::string level = ini.ReadString(kWindowSection, "LevelStyle", {});
    for (const std::string_view known : kLevelStyles) {
        if (level == known) settings.levelStyle = level;
    }
    settings.previewHeight = std::max(0, ReadNumber(ini, "GamePreview").value_or(0));
    return settings;
}

namespace {

IniFile::TSectionEntries WindowEntries(const TWindowSettings& settings) {
    std::vector<IniFile::TEntry> entries;
    if (settings.geometry) {
        const QRect& geometry = *settings.geometry;
        entries.emplace_back("Left", std::to_string(geometry.x()));
        entries.emplace_back("Top", std::to_string(geometry.y()));
        entries.emplace_back("Width", std::to_string(geometry.width()));
        entries.emplace_back("Height", std::to_string(geometry.height()));
    }
    entries.emplace_back("Maximized", settings.maximized ? "1" : "0");
    std::string columns;
    for (const int columnWidth : settings.columnWidths) {
        if (!columns.empty()) columns += ',';
        columns += std::to_string(columnWidth);
    }
    entries.emplace_back("Columns", columns);
    entries.emplace_back("Zoom", std::to_string(settings.zoom));
    // Files of earlier versions lack these two lines, and read as before.
    if (!settings.levelStyle.empty()) entries.emplace_back("LevelStyle", settings.levelStyle);
    if (settings.previewHeight > 0)
        entries.emplace_back("GamePreview", std::to_string(settings.previewHeight));
    return {kWindowSection, entries};
}

}  // namespace

std::string ReferenceKey(const QString& filePath) {
    QString path = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
#ifdef Q_OS_WIN
    path = path.toLower();
#endif
    return "File" +
           QString::number(PathHash(path.toUtf8()), 16).rightJustified(16, u'0').toStdString();
}

namespace {

// A path that reads as one line of text, as it is: no control character (a
// line break would start a line of its own), no blank at either end (reading
// drops those), only UTF-8.
bool IsPlainLine(const std::string& path) {
    for (const char byte : path) {
        const auto unit = static_cast<unsigned char>(byte);
        if (unit < 0x20 || unit == 0x7F) return false;
    }
    if (!path.empty() && (path.front() == ' ' || path.back() == ' ')) return false;
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// Any other path is remembered as its bytes in hexadecimal, under a key of its own.
std::string BytesKey(const QString& filePath) {
    return ReferenceKey(filePath) + "Bytes";
}

}  // namespace

std::string ReadReferenceFile(const QString& settingsPath, const QString& filePath) {
    const IniFile ini(IniPath(settingsPath));
    const std::string hex = ini.ReadString(kReferenceSection, BytesKey(filePath), {});
    if (!hex.empty()) {
        const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(hex));
        return bytes.toStdString();
    }
    return ini.ReadString(kReferenceSection, ReferenceKey(filePath), {});
}

void WriteReferenceFile(const QString& settingsPath, const QString& filePath,
                        const std::string& referencePath) {
    QDir().mkpath(QFileInfo(settingsPath).absolutePath());
    IniFile ini(IniPath(settingsPath));
    std::vector<IniFile::TEntry> entries;
    if (IsPlainLine(referencePath)) {
        // The bytes, when remembered before, no longer stand in the way.
        if (!ini.ReadString(kReferenceSection, BytesKey(filePath), {}).empty())
            entries.emplace_back(BytesKey(filePath), std::string());
        entries.emplace_back(ReferenceKey(filePath), referencePath);
    } else {
        const QByteArray bytes(referencePath.data(), static_cast<qsizetype>(referencePath.size()));
        entries.emplace_back(BytesKey(filePath), bytes.toHex().toStdString());
        entries.emplace_back(ReferenceKey(filePath), std::string());
    }
    ini.WriteSections({{kReferenceSection, entries}});
}

QStringList ReadRecentFiles(const QString& settingsPath) {
    const IniFile ini(IniPath(settingsPath));
    QStringList files;
    for (int i = 0; i < kRecentFiles; ++i) {
        const std::string file = ini.ReadString(kRecentSection, RecentKey(i), {});
        if (file.empty()) break;
        files.append(PathFromNative(file));
    }
    return files;
}

namespace {

IniFile::TSectionEntries RecentEntries(const QStringList& files) {
    std::vector<IniFile::TEntry> entries;
    for (int i = 0; i < kRecentFiles; ++i) {
        // An empty entry ends the list where it is shorter than before.
        entries.emplace_back(RecentKey(i),
                             i < files.size() ? NativeFromPath(files[i]) : std::string());
    }
    return {kRecentSection, entries};
}

}  // namespace

QStringList WithRecentFile(QStringList files, const QString& path) {
    const std::string key = ReferenceKey(path);
    files.removeIf([&key](const QString& file) { return ReferenceKey(file) == key; });
    files.prepend(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (files.size() > kRecentFiles) files.removeLast();
    return files;
}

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
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    name += u".ini"_s;

    const QString besideExe = exe.dir().filePath(name);
    const QFileInfo existing(besideExe);
    // A file there that can't be written would fail every exit; the user's own
    // folder takes it, as it does for a folder that can't be written.
    const bool usable = existing.exists() ? existing.isWritable() : exeFolderWritable;
    if (usable) return besideExe;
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

namespace {

IniFile::TSectionEntries DataDirectoryEntries(const IniFile& ini, const QString& directory) {
    // A remembered path that is no valid text in the file-name encoding reads
    // back with replacement characters; unchanged, it is written back as the
    // bytes it was, not as those characters.
    const std::string remembered = ini.ReadString(kSection, kDataDirectoryKey, std::string());
    const bool unchanged = !remembered.empty() && PathFromNative(remembered) == directory;
    return {kSection, {{kDataDirectoryKey, unchanged ? remembered : NativeFromPath(directory)}}};
}

}  // namespace

void WriteClosingSettings(const QString& settingsPath, const TClosingSettings& settings) {
    // The per-user folder may not exist yet; a failure shows in the write below.
    QDir().mkpath(QFileInfo(settingsPath).absolutePath());
    IniFile ini(IniPath(settingsPath));
    std::vector<IniFile::TSectionEntries> sections = {
        DataDirectoryEntries(ini, settings.dataDirectory), WindowEntries(settings.window)};
    if (settings.recentFiles) sections.push_back(RecentEntries(*settings.recentFiles));
    ini.WriteSections(sections);
}

}  // namespace skrivolt
