/*
 * Stands between the text typed in the window and the bytes a character table can store. The
 * validator converts each edit it is given; it keeps the accepted text with its bytes for
 * StoredFor, and a refused edit for TakeRefused. NearestOffer turns a text that was refused into a
 * proposal with replacement characters, or into a message naming what cannot be replaced.
 */
#include "ui/document/letters.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gxt/nearest.h"
#include "ui/document/bytestrings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

QStringList CharTableItems() {
    QStringList items;
    // The tables are listed by hand, so a new value of TCharTable shows up in the box only when it
    // is added here.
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
    // Bytes made with the old table would be wrong under the new one. Both caches go back to empty
    // together, a matching pair, so StoredFor answers an empty text without converting it.
    accepted_.clear();
    acceptedBytes_.clear();
}

QValidator::State TStoredTextValidator::validate(QString& input, int& pos) const {
    if (std::optional<std::string> stored = StoredFromText(input, table_)) {
        accepted_ = input;
        acceptedBytes_ = std::move(*stored);
        ++acceptedCount_;
        return Acceptable;
    }
    // On Invalid a Qt line edit drops the change, so the text and cursor are kept here for
    // TakeRefused.
    refused_ = TRefusedEdit{input, pos};
    return Invalid;
}

std::optional<TStoredTextValidator::TRefusedEdit> TStoredTextValidator::TakeRefused() {
    // Taking empties the slot. Until then a refusal stays, even when an accepted edit follows;
    // AcceptedCount lets a caller notice that.
    return std::exchange(refused_, std::nullopt);
}

std::optional<TNearestOffer> NearestOffer(const QString& text, int cursor, TCharTable table,
                                          QString* refusal) {
    const TNearestText nearest = WithNearestCharacters(Utf8FromMessage(text), table);
    if (!nearest.Complete || nearest.Replaced.empty()) {
        // Named is a character that has no near one, not one that has.
        char32_t refused = 0;
        StoredFromText(MessageFromUtf8(nearest.Utf8), table, &refused);
        if (refusal) *refusal = TextCharRefusal(refused, table);
        return std::nullopt;
    }
    // Characters with the same near ones are named together: "„“ → \"".
    std::vector<std::pair<QString, QString>> groups;
    for (const auto& [ch, near] : nearest.Replaced) {
        const QString shown = MessageFromUtf8(near);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.second == shown; });
        // Inserting may move the vector's storage, so the iterator is taken anew from insert.
        // Groups keep the order in which their replacements first appear.
        if (group == groups.end()) group = groups.insert(groups.end(), {QString(), shown});
        group->first += QString::fromUcs4(&ch, 1);
    }
    QStringList named;
    for (const auto& [chars, shown] : groups) {
        // A character whose replacement is empty is dropped from the text, which the question has
        // to say in words.
        named.append(chars + u" → "_s + (shown.isEmpty() ? u"(nichts)"_s : shown));
    }
    TNearestOffer offer;
    offer.text = MessageFromUtf8(nearest.Utf8);
    // Replacements can change the length, so the part left of the cursor is converted by itself
    // and measured: with "…" becoming "...", a cursor at 2 behind "a…" goes to 4.
    offer.cursor = static_cast<int>(
        MessageFromUtf8(WithNearestCharacters(Utf8FromMessage(text.left(cursor)), table).Utf8)
            .size());
    offer.replacements = named.join(u", "_s);
    offer.question =
        u"Der Text enthält Zeichen, die die Datei nicht aufnehmen kann. "
        u"Stattdessen die nächsten Zeichen setzen, die das Spiel zeigen kann?\n\n"_s +
        offer.replacements;
    return offer;
}

std::optional<std::string> TStoredTextValidator::StoredFor(const QString& text) const {
    if (text == accepted_) return acceptedBytes_;
    return StoredFromText(text, table_);
}

}  // namespace skrivolt
