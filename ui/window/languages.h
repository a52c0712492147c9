#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace skrivolt {

// The items of the language list, in order: "Englisch" to "Italienisch".
QStringList LanguageItems();

// The game's language file for item `index` (0 to 4) in the data directory
// `directory`: the directory, one separator unless it ends in one already
// (an empty directory gets one too), then the file name. Nothing for any
// other index. The directory is not otherwise changed.
std::optional<QString> LanguageFilePath(const QString& directory, int index);

}  // namespace skrivolt
