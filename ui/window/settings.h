#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace skrivolt {

// Where the settings file lives: `exePath` with its extension replaced by
// ".ini". When that file exists but can't be written, or `exeFolderWritable`
// is false and no such file exists, the same file name in `userConfigFolder`.
QString SettingsFilePath(const QString& exePath, bool exeFolderWritable,
                         const QString& userConfigFolder);

// The same for the running program: its own path, the writability of its
// folder and the per-user configuration folder.
QString SettingsFilePathForProgram();

// The game's data directory remembered in the settings file at `settingsPath`;
// the default when the file, the section or the key is missing.
QString ReadDataDirectory(const QString& settingsPath);

// The reference file remembered for the edited file `filePath`, in the
// file-name encoding; empty when none.
std::string ReadReferenceFile(const QString& settingsPath, const QString& filePath);

// Remembers `referencePath` (in the file-name encoding) for `filePath`; an
// empty path forgets it. A path with a line break, blanks at its ends or
// bytes that are no UTF-8 is kept as its bytes, in hexadecimal, so that it
// comes back as it was and the file keeps its lines. Throws as
// WriteClosingSettings does.
void WriteReferenceFile(const QString& settingsPath, const QString& filePath,
                        const std::string& referencePath);

// The settings key under which `filePath`'s reference is remembered: the same
// for every spelling of the same absolute path (case too, on Windows).
std::string ReferenceKey(const QString& filePath);

// The files opened last, newest first: at most kRecentFiles, each once.
inline constexpr int kRecentFiles = 10;
QStringList ReadRecentFiles(const QString& settingsPath);
// `files` with `path` in front; another spelling of the same file goes.
QStringList WithRecentFile(QStringList files, const QString& path);

// How the main window looked when it was closed last.
struct TWindowSettings {
    // Where the window stood and how large it was, without its frame, when not
    // maximized; none when the file tells nothing usable.
    std::optional<QRect> geometry;
    bool maximized = false;
    // The widths the user gave the list's columns; empty while they follow the
    // list's width.
    std::vector<int> columnWidths;
    // The zoom of the list and the text field, in percent.
    int zoom = 100;
    // The level whose style draws the game's in-game places: "wil", "ste" or
    // "bil"; empty when none was chosen.
    std::string levelStyle;
    // The height the user gave the game's preview below the list; 0 while it
    // has its first height.
    int previewHeight = 0;
};

// The window's settings remembered in the file at `settingsPath`; a value that
// is missing or no number leaves its default.
TWindowSettings ReadWindowSettings(const QString& settingsPath);

// What the window remembers when it closes: the data directory, the window
// and, when files were opened, the recent files.
struct TClosingSettings {
    QString dataDirectory;
    TWindowSettings window;
    std::optional<QStringList> recentFiles;
};
// Remembers them with one replacement of the file, creating its folder when
// needed and keeping every other line; a remembered data directory that
// `dataDirectory` shows unchanged keeps its bytes. Throws
// skrivolt::Error("nach <path> kann nicht geschrieben werden") when it can't.
void WriteClosingSettings(const QString& settingsPath, const TClosingSettings& settings);

// The data directory before one was remembered: the root of the file system.
QString DefaultDataDirectory();

}  // namespace skrivolt
