/*
 * Turns a position in the language list into the path of a game file. Captions and file names sit
 * in one table, so the index of a list item also picks its file.
 */
#include "ui/window/languages.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

struct TLanguage {
    QString item;
    QString fileName;
};

// Reordering the rows reorders the list and the files together.
const std::array<TLanguage, 5> kLanguages = {{
    {u"Englisch"_s, u"e.gxt"_s},
    {u"Deutsch"_s, u"g.gxt"_s},
    {u"Französisch"_s, u"f.gxt"_s},
    {u"Spanisch"_s, u"s.gxt"_s},
    {u"Italienisch"_s, u"i.gxt"_s},
}};

#ifdef Q_OS_WIN
constexpr char16_t kSeparator = u'\\';
#else
constexpr char16_t kSeparator = u'/';
#endif

bool EndsInSeparator(const QString& directory) {
#ifdef Q_OS_WIN
    // Windows takes either slash.
    if (directory.endsWith(u'/')) return true;
#endif
    return directory.endsWith(kSeparator);
}

}  // namespace

QStringList LanguageItems() {
    QStringList items;
    for (const TLanguage& language : kLanguages) items.append(language.item);
    return items;
}

std::optional<QString> LanguageFilePath(const QString& directory, int index) {
    // A combo box without a selection has index -1; it must be turned away before the cast to an
    // unsigned type.
    if (index < 0 || index >= static_cast<int>(kLanguages.size())) return std::nullopt;
    QString path = directory;
    // Without Windows, "data" and index 1 give "data/g.gxt", as does "data/".
    if (!EndsInSeparator(path)) path += kSeparator;
    return path + kLanguages[static_cast<std::size_t>(index)].fileName;
}

}  // namespace skrivolt
