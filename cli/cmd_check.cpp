/*
 * Loads GXT files one after another, prints a line for each finding plus a closing count per file,
 * and turns the outcome into an exit code. RunCheck loads the optional game folder once and hands
 * it to CheckFile as a pointer; that pointer decides both which rules run and which function words
 * their findings. Reports go to out, while the loaders get err. Errors make a file fail, warnings
 * do not, and one failed file is enough for the whole run to end with kExitRefused.
 */
#include <optional>
#include <ostream>
#include <string>

#include "cli/command.h"
#include "cli/files.h"
#include "cli/gamedir.h"
#include "exchange/quote.h"
#include "game/gamerules.h"
#include "gxt/keynames.h"
#include "gxt/rules.h"

namespace skrivolt::cli {

namespace {

// Only two zeros give the short form: 0 errors and 1 warning become "0 Fehler, 1 Warnung", 2 and 0
// become "2 Fehler, 0 Warnungen". "Fehler" is the same in singular and plural, so just the
// warnings need a choice.
std::string Summary(int errors, int warnings) {
    if (errors == 0 && warnings == 0) return "in Ordnung";
    return std::to_string(errors) + " Fehler, " + std::to_string(warnings) +
           (warnings == 1 ? " Warnung" : " Warnungen");
}

// Prints the findings of one file, with the rules by place where `game` is
// given; false when it was refused or has an error.
bool CheckFile(const std::string& path, std::istream* in, const TGameFolder* game,
               const std::optional<std::string>& charset, std::ostream& out, std::ostream& err) {
    TLoadedGxt loaded;
    // A refused file leaves here, before anything goes to out, so it gets no summary line there.
    if (!LoadGxt(path, loaded, err, in)) return false;
    const TGXTFile& table = *loaded.Table;
    const std::string shownPath = exchange::EscapeControls(path);
    int errors = 0;
    int warnings = 0;
    // Stays empty without --charset, so the rule functions can tell a table the user asked for
    // from none at all.
    const std::optional<TCharTable> chars =
        charset ? std::optional(CharTableOf(charset, path, table)) : std::nullopt;
    // The test on game here and the one in the output line below must agree: findings made with
    // the game folder are also described with it.
    const std::vector<TFinding> findings =
        game ? FindGameProblems(table, path, &loaded.Details, *game, chars)
             : FindProblems(table, path, &loaded.Details, chars);
    for (const TFinding& finding : findings) {
        // The conditional yields one of the two counters itself, not a copy, so the increment
        // lands in errors or in warnings.
        ++(IsError(finding.Kind) ? errors : warnings);
        out << shownPath << ": ";
        // Entry 0 marks a finding about the file as a whole, printed without number and key. Any
        // other value is used unchanged as index into table.Data and as the number shown.
        if (finding.Entry != 0) {
            out << "Eintrag " << finding.Entry << ", Schlüssel "
                << exchange::QuoteForMessage(KeyToUtf8(table.Data[finding.Entry].Key.str()))
                << ": ";
        }
        out << (game ? DescribeGameFinding(finding, *game) : DescribeFinding(finding)) << '\n';
    }
    out << shownPath << ": " << Summary(errors, warnings) << '\n';
    return errors == 0;
}

int RunCheck(const TCommandLine& line, std::ostream& out, std::ostream& err) {
    // Starts out true and is also handed to LoadGameDir. The loop below never sets it back to true
    // once it is false, so a false from any step lasts until the exit code.
    bool allFine = true;
    TGameFolder game;
    if (line.GameDir && !LoadGameDir(*line.GameDir, game, allFine, err)) return kExitRefused;
    // Null tells CheckFile that no folder was given; the empty game object alone would not show
    // that. The pointer refers to a local, which outlives the loop.
    const TGameFolder* gameRules = line.GameDir ? &game : nullptr;
    // Every file is checked, also after one that failed.
    for (const std::string& path : line.Files) {
        // CheckFile has to stand left of &&. The other way round, a false allFine would skip the
        // call, and with three files of which the first fails, the second and third would go
        // unchecked.
        allFine = CheckFile(path, line.StandardInput, gameRules, line.Charset, out, err) && allFine;
    }
    return allFine ? kExitOk : kExitRefused;
}

}  // namespace

const TOption kCheckOptions[] = {kGameDirOption, kCharsetOption};

// RunCheck does not count its files: an empty list would skip the loop and return kExitOk.
// MinFiles states that at least one is needed, and the loop copes with the open upper end of
// kAnyNumber.
const TCommand kCheckCommand = {
    .Name = "check",
    .Synopsis = "check [--charset game|windows-1252|legacy] DATEI.gxt...",
    .Summary = "prüft Dateien auf das, was das Spiel nicht verwenden kann",
    .Description =
        "Lädt jede DATEI.gxt und meldet je Befund eine Zeile, mit Eintragsnummer und\n"
        "Schlüssel, wo er einen Eintrag betrifft, am Ende eine Zusammenfassung je Datei.\n"
        "\n"
        "Fehler (Rückgabewert 1), für die ganze Datei:\n"
        "  - die Datei beginnt nicht mit „GBL“, oder die Formatversion ist nicht 100\n"
        "  - der Sprachbuchstabe im Kopf ist keiner von E, F, G, I, S, J, R, oder die\n"
        "    Datei heißt e.gxt, f.gxt, g.gxt, i.gxt, s.gxt, j.gxt oder r.gxt und der\n"
        "    Buchstabe im Kopf ist nicht dieser Buchstabe groß geschrieben\n"
        "  - die Kennungen der Teile sind nicht „TKEY“ und „TDAT“\n"
        "  - die Größe des Textteils im Kopf weicht von den folgenden Bytes ab\n"
        "  - dem letzten Text fehlt die abschließende Null\n"
        "Fehler je Eintrag:\n"
        "  - Schlüssel nicht in streng aufsteigender Bytefolge: das Spiel sucht binär\n"
        "    und findet einen solchen Schlüssel nicht\n"
        "  - doppelte Schlüssel\n"
        "  - leere Schlüssel\n"
        "  - Schlüssel mit einem Leerzeichen am Anfang oder Ende: das Spiel fragt nur\n"
        "    nach Namen ohne (etwa „1001“) und findet sie nie\n"
        "Warnungen (Rückgabewert 0, wenn es keine Fehler gibt):\n"
        "  - eine Datei ohne Schlüssel: das Spiel findet keinen Text\n"
        "  - ein Schlüssel, dessen Text mitten in einem anderen beginnt: das Spiel\n"
        "    liest dessen Rest; beim Speichern wird er ein eigener Text\n"
        "  - Schlüssel mit 8 Zeichen: kein Platz für die abschließende Null\n"
        "  - Schlüssel mit anderen Zeichen als druckbarem ASCII\n"
        "  - Texte mit einer ungeraden Anzahl von „#“: Farbmarkierung nicht geschlossen\n"
        "  - ein Text mit „!“ als zweitem Zeichen beginnt nicht mit einem Porträtcode\n"
        "    (l, y, z, r, s, k, m, n, p): das Spiel zeigt das neutrale Gesicht\n"
        "  - Texte mit einem Byte, für das die Schriften des Spiels keinen Buchstaben\n"
        "    haben (0xB1 bis 0xFF): das Spiel zeigt dort „!“; nicht für Texte, die\n"
        "    Windows zeigt (Schlüssel „netui…“, Dateien bob_*.gxt), und nicht für r, j\n"
        "  - Texte mit mehr als 639 Zeichen: mehr fassen die Puffer des Spiels nicht\n"
        "Derselbe Text unter zwei Schlüsseln ist in Ordnung.\n"
        "\n"
        "Mit --game-dir DATENORDNER (dem data-Ordner des Spiels oder dem Ordner darüber)\n"
        "liest das Werkzeug die Schriften (fstyle.sty, wil.sty) und die Skripte (*.scr)\n"
        "des Spiels und prüft jeden Text dort, wo das Spiel ihn zeigt:\n"
        "  - Fehler: ein Schlüssel, den ein Skript verwendet, fehlt in der Datei: das\n"
        "    Spiel zeigt dort einen leeren Text\n"
        "  - Warnungen: mehr Zeichen, als der Ort fasst (große Meldung 99, Bezirksname 64,\n"
        "    Fahrzeugname 32, Name eines Extras 64; der Abspann 50 je Zeile und 600\n"
        "    Zeilen, „*“ beendet eine Zeile, „#W“, „#B“, „#G“, „#C“ wählen ihre Farbe);\n"
        "    ein Zeichen ohne Bild in der Schrift des Ortes; Kleinbuchstaben in einem\n"
        "    Menütext; ein Porträtcode in einer großen Meldung; eine große Meldung, höher\n"
        "    als der Bildschirm\n"
        "Eine Spieldatei, die sich nicht lesen lässt, meldet ihren Fehler und ergibt 1.\n"
        "\n"
        "Eine Datei, die sich nicht laden lässt, meldet ihren Fehler und ergibt 1;\n"
        "die übrigen Dateien werden trotzdem geprüft.\n"
        "\n"
        "Optionen:\n"
        "  --charset game|windows-1252|legacy\n"
        "                    liest die Texte mit dieser Zeichentabelle statt der, die\n"
        "                    Name und Sprache der Datei wählen (bob_*.gxt: windows-1252)\n",
    .MinFiles = 1,
    .MaxFiles = kAnyNumber,
    .Options = kCheckOptions,
    .Run = RunCheck,
};

}  // namespace skrivolt::cli
