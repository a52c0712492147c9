/*
 * Puts the editing commands' German sentences together from the values handed in, without keeping
 * any state or showing anything itself. KeyNameRefusal turns the outcome of a key check into its
 * reason, and an empty string means the name is accepted.
 */
#include "ui/document/editmessages.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

// The length of 1 lets fromUcs4 read a lone character without a terminator. The hex number is
// padded to four digits but never cut: é gives U+00E9, and a character above U+FFFF keeps its five
// or six digits.
QString NameCharacter(char32_t ch) {
    return u"„"_s + QString::fromUcs4(&ch, 1) + u"“ (U+"_s +
           QString::number(static_cast<uint>(ch), 16).toUpper().rightJustified(4, u'0') + u')';
}

QString KeyNameRefusal(const TKeyNameCheck& check, const QString& typed) {
    switch (check.Problem) {
        case TKeyNameProblem::None:
            return {};
        case TKeyNameProblem::Empty:
            return u"Ein Schlüssel braucht einen Namen: Das Spiel findet seine Texte über die "
                   u"Namen."_s;
        case TKeyNameProblem::TooLong:
            return u"„"_s + typed + u"“ hat "_s + QString::number(check.Length) +
                   u" Zeichen: Ein Schlüssel hat höchstens 8 Zeichen, und gekürzt wird "
                   u"nicht."_s;
        case TKeyNameProblem::BadCharacter:
            // U+0000 has nothing to show between quotation marks, so it is handled before
            // NameCharacter.
            if (check.Character == 0) {
                return u"Ein Nullzeichen kann nicht in einen Schlüssel: Es beendet den Namen "
                       u"in der Datei."_s;
            }
            return u"Das Zeichen "_s + NameCharacter(check.Character) +
                   u" kann nicht in einen Schlüssel: Eine GXT-Datei speichert nur Zeichen aus "
                   u"Windows-1252."_s;
        case TKeyNameProblem::Duplicate:
            return u"Den Schlüssel „"_s + typed + u"“ gibt es schon (Eintrag "_s +
                   QString::number(check.OtherEntry) +
                   u"): Das Spiel fände nur einen der beiden."_s;
    }
    // Reached only by a value that no case names, which then counts as no refusal.
    return {};
}

QString FullKeyQuestion(const QString& key) {
    return u"„"_s + key +
           u"“ hat 8 Zeichen: Dann bleibt kein Platz für die Null, die den Namen "
           u"abschließt, und das Spiel vergleicht über das Namensende hinaus. Trotzdem "
           u"verwenden?"_s;
}

QString MoveKeyQuestion(const QString& key) {
    return u"„"_s + key +
           u"“ steht nun außerhalb der Reihenfolge, in der das Spiel Schlüssel sucht, und "
           u"das Spiel fände ihn dort nicht. An seinen Platz verschieben?"_s;
}

// Without thousands separators, as QString::number writes none: 12 of 3400 gives „12 von 3400
// Schlüsseln“.
QString FilterCount(int shown, int total) {
    return QString::number(shown) + u" von "_s + QString::number(total) + u" Schlüsseln"_s;
}

}  // namespace skrivolt
