#include "ui/document/letters.h"

#include "ui/document/bytestrings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

QStringList CharTableItems() {
    QStringList items;
    for (TCharTable table : {TCharTable::Game, TCharTable::Windows1252, TCharTable::Legacy}) {
        items.append(MessageFromUtf8(TableName(table)));
    }
    return items;
}

QString CharTableTip() {
    return u"Wie die Bytes der Texte als Buchstaben gelesen und geschrieben werden:\n"
           u"wie im Spiel – é, ñ, ¿ und die übrigen Buchstaben der Schriften des Spiels "
           u"(e, f, g, i, s); Texte von Schlüsseln, die mit „netui“ beginnen, zeigt Windows "
           u"in Windows-1252\n"
           u"Windows-1252 – die Dateien des GTA2 Managers (bob_*.gxt)\n"
           u"Spiel-Umlaute, sonst 1252 – nur Ä Ö Ü ß ä ö ü in den Codes des Spiels (r, j)"_s;
}

QString TextCharRefusal(char32_t ch, TCharTable table) {
    if (ch == 0) {
        return u"Ein Nullzeichen kann nicht in den Text: In der Datei endet ein Text am ersten "
               u"Nullzeichen."_s;
    }
    const QString quoted = u"„"_s + QString::fromUcs4(&ch, 1) + u"“"_s;
    return u"Kann nicht in den Text: "_s +
           MessageFromUtf8(UnstorableReason(ch, table, Utf8FromMessage(quoted))) + u'.';
}

TStoredTextValidator::TStoredTextValidator(QObject* parent) : QValidator(parent) {}

void TStoredTextValidator::SetTable(TCharTable table) {
    table_ = table;
    accepted_.clear();
    acceptedBytes_.clear();
}

QValidator::State TStoredTextValidator::validate(QString& input, int&) const {
    char32_t refused = 0;
    if (std::optional<std::string> stored = StoredFromText(input, table_, &refused)) {
        accepted_ = input;
        acceptedBytes_ = std::move(*stored);
        return Acceptable;
    }
    emit CharacterRefused(TextCharRefusal(refused, table_));
    return Invalid;
}

std::optional<std::string> TStoredTextValidator::StoredFor(const QString& text) const {
    if (text == accepted_) return acceptedBytes_;
    return StoredFromText(text, table_);
}

}  // namespace skrivolt
