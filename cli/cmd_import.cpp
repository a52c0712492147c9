/*
 * Takes texts from a CSV or PO table into a GXT file and writes the result with its entry states,
 * or writes nothing when a check fails. RunImport locks the target, loads every input, and lets
 * ImportTable work out the changes as a result that is applied to the loaded table only at the
 * end. Between those two steps come the refusals: problems in the table and a state file that
 * could not be saved. Notes go to err without stopping the import. The table is saved before the
 * states, so their order matters when one of the writes fails.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/files.h"
#include "exchange/entrystate.h"
#include "exchange/exchange.h"
#include "exchange/quote.h"
#include "exchange/sizelimits.h"

namespace skrivolt::cli {

namespace {

// An explicit --format wins over the file name: "--format csv" reads a table named x.po as CSV.
// Any given value other than "po" counts as CSV.
exchange::TExchangeFormat Format(const TCommandLine& line, const std::string& tablePath) {
    if (line.Format) {
        return *line.Format == "po" ? exchange::TExchangeFormat::Po
                                    : exchange::TExchangeFormat::Csv;
    }
    return exchange::FormatForName(tablePath);
}

int RunImport(const TCommandLine& line, std::ostream& out, std::ostream& err) {
    const std::string& gxtPath = line.Files[0];
    const std::string& csvPath = line.Files[1];
    // Without -o the file is rewritten in place. value_or returns a temporary, which the const
    // reference keeps alive until the function ends.
    const std::string& target = line.Output.value_or(gxtPath);
    // The table and the reference must not be overwritten, but gxtPath is left out of the test on
    // purpose of the default: target equals it whenever -o is absent.
    if (SameFile(csvPath, target) || (line.Reference && SameFile(*line.Reference, target))) {
        PrintOutputIsInput(err, target);
        return kExitRefused;
    }
    // Held from the read to the write: a second import meanwhile would write
    // the file without this one's texts, or this one without its.
    std::optional<TFileLock> lock;
    // The lock is on the target, not on the input, and the variable lives in the function's own
    // scope so that it lasts past both saves.
    if (!LockTarget(target, lock, err)) return kExitRefused;
    TLoadedGxt loaded;
    if (!LoadGxt(gxtPath, loaded, err, line.StandardInput)) return kExitRefused;
    TLoadedGxt reference;
    if (line.Reference && !LoadReference(*line.Reference, reference, err, line.StandardInput)) {
        return kExitRefused;
    }
    TFileContent content;
    // The size limit is handed to the reader, so a table above it can be turned away there instead
    // of reaching the parser.
    if (!ReadWholeFile(csvPath, content, err, line.StandardInput, exchange::kLargestTableFile))
        return kExitRefused;
    exchange::TEntryStates states;
    // Read from beside the input, but saved beside the target further down: with "-o NEU.gxt" the
    // existing records move along to the new file.
    if (!LoadStates(gxtPath, states, err)) {
        err << exchange::EscapeControls(target) << ": nichts geschrieben\n";
        return kExitRefused;
    }

    // The result only describes the changes; ApplyImport makes them later. Without --reference the
    // last argument is null, so there is no second table to take new keys from.
    exchange::TImportResult result =
        exchange::ImportTable(Format(line, csvPath), content.View(),
                              {*loaded.Table, CharTableOf(line.Charset, gxtPath, *loaded.Table)},
                              line.Reference ? reference.Table.get() : nullptr);
    const std::string shownCsv = exchange::EscapeControls(csvPath);
    const std::string shownTarget = exchange::EscapeControls(target);
    // One problem is enough to refuse the whole table, even if its other lines are fine. This way
    // the file never ends up with half of a translation.
    if (!result.Problems.empty()) {
        for (const std::string& problem : exchange::ProblemLines(result, shownCsv)) {
            err << problem << '\n';
        }
        err << shownTarget << ": nichts geschrieben\n";
        return kExitRefused;
    }
    if (line.Reference) {
        // Updates the states in memory with the source texts of the imported entries. What it
        // returns joins the notes rather than the problems, so it is reported but does not stop
        // the import; that has to happen before the notes are printed.
        const std::vector<exchange::TImportProblem> older = exchange::RecordImport(
            states, result, exchange::ShownAsLoaded(*reference.Table, *line.Reference));
        result.Notes.insert(result.Notes.end(), older.begin(), older.end());
    }
    // Asked before the table is written. Found out only afterwards, the new texts would already
    // stand in the target without the records that belong to them.
    if (WritesStates(target, states) && !CanSaveStates(target, err)) {
        err << shownTarget << ": nichts geschrieben\n";
        return kExitRefused;
    }
    for (const std::string& note : exchange::NoteLines(result, shownCsv)) err << note << '\n';
    // The first change to the loaded table. The order is passed along with it because an import
    // with a reference can add entries, and SaveGxt then works from the same loaded object.
    exchange::ApplyImport(result, *loaded.Table, *loaded.Order);
    // The || keeps the sequence: if SaveGxt fails, SaveStates is not called, and no records are
    // written for texts that were not saved. If only SaveStates fails, the table has been written
    // although the result is kExitRefused.
    if (!SaveGxt(target, loaded, out, err) || !SaveStates(target, states, err)) return kExitRefused;
    // The summary must not end up among the file's bytes.
    (IsStandardOutput(target) ? err : out)
        << shownTarget << ": " << exchange::ImportSummary(result, shownCsv) << '\n';
    return kExitOk;
}

const TOption kImportOptions[] = {kFormatOption, kReferenceOption, kCharsetOption, kOutputOption};

}  // namespace

// Both files are demanded because RunImport reads Files[0] as the GXT file and Files[1] as the
// table without looking at the count. Unlike export, no ReferenceFormat is set: a reference can
// add keys from CSV as well as from PO.
const TCommand kImportCommand = {
    .Name = "import",
    .Synopsis =
        "import [--format csv|po] [--reference REFERENZ.gxt] "
        "[--charset game|windows-1252|legacy] DATEI.gxt TABELLE.csv|ÜBERSETZUNG.po "
        "[-o NEU.gxt]",
    .Summary = "übernimmt Texte aus einer CSV-Tabelle oder PO-Datei",
    .Description =
        "Setzt den Text jedes Schlüssels, den TABELLE.csv nennt (Kopfzeile „key,text“,\n"
        "UTF-8), und behält alles andere von DATEI.gxt: Reihenfolge der Schlüssel und der\n"
        "Texte, Sprachbyte und die Einträge, die die Tabelle nicht nennt. Geschrieben wird\n"
        "nach NEU.gxt oder, ohne -o, zurück nach DATEI.gxt.\n"
        "\n"
        "Mit „--reference REFERENZ.gxt“ kommt ein Schlüssel, den die Datei nicht hat,\n"
        "die Referenz aber schon, neu hinzu, an der Stelle, an der die Suche des Spiels\n"
        "ihn erwartet; sein Text steht hinter allen anderen. Für jeden übernommenen Text\n"
        "hält die Zustandsdatei NEU.gxt.skrivolt (neben der geschriebenen Datei, siehe\n"
        "„compare“) den Text der Referenz fest, aus dem er übersetzt ist: den heutigen,\n"
        "oder bei einer PO-Datei, deren „msgid“ ein anderer Text ist, diesen; ein\n"
        "solcher Eintrag bekommt eine Hinweiszeile und gilt als „Ausgangstext\n"
        "geändert“. Ein „msgstr“ gleich dem Text der Referenz gilt als mit Absicht\n"
        "gleich. Eine Zustandsdatei neben DATEI.gxt wird mitgenommen; ist sie\n"
        "beschädigt, wird nichts geschrieben.\n"
        "\n"
        "Jede Zeile wird vorher geprüft. Ein Schlüssel, den die Datei nicht hat (mit\n"
        "„--reference“: auch die Referenz nicht), ein Schlüssel, den die Tabelle öfter\n"
        "nennt als die Datei ihn enthält, fehlerhaftes\n"
        "CSV, ein Zeichen, das der Text nicht halten kann, oder ein Text, der\n"
        "offensichtlich als Windows-1252 gelesenes UTF-8 ist („Ã¡“ statt „á“), wird mit\n"
        "seiner Zeile\n"
        "gemeldet (die ersten 100 Befunde, die übrigen nur gezählt); dann wird nichts\n"
        "geschrieben und der Rückgabewert ist 1. Texte gehen durch dieselbe\n"
        "Zeichentabelle wie bei „export“: im Text eines Spiels nur die Buchstaben, die\n"
        "das Spiel darstellen kann (kein œ, kein €).\n"
        "\n"
        "Eine Datei auf „.po“ (oder mit „--format po“) ist eine PO-Datei (GNU gettext,\n"
        "UTF-8), wie „export --format po“ sie schreibt: „msgctxt“ ist der Schlüssel,\n"
        "„msgstr“ der neue Text; „msgid“ zählt nur als Ausgangstext (mit\n"
        "„--reference“, wenn der Kopf mit „X-Source-Language“ eine andere Sprache als\n"
        "die der Übersetzung nennt). Ein leeres „msgstr“ behält\n"
        "den Text der Datei, auch für einen Schlüssel, den nur die Referenz hatte. Eine\n"
        "als „fuzzy“ markierte Übersetzung gilt wie bei gettext als unsicher: sie wird\n"
        "nicht übernommen, die Datei behält ihren Text, und eine Hinweiszeile nennt sie.\n"
        "Veraltete Einträge („#~“, wie „msgmerge“ sie hinterlässt) werden wie bei gettext\n"
        "übergangen, jeder mit einer Hinweiszeile. Einträge mit Mehrzahlformen\n"
        "(„msgid_plural“) und Einträge ohne „msgctxt“ sind Fehler ihrer Zeile, wie\n"
        "fehlerhafte PO-Syntax und ein anderer Zeichensatz als UTF-8.\n"
        "\n"
        "Optionen:\n"
        "  --format csv|po   liest TABELLE als CSV oder PO, unabhängig von ihrer Endung\n"
        "  --reference REFERENZ.gxt\n"
        "                    nimmt Schlüssel hinzu, die nur diese Datei hat\n"
        "  --charset game|windows-1252|legacy\n"
        "                    Zeichentabelle der Texte statt der, die Name und Sprache\n"
        "                    der Datei wählen (etwa für eine Datei des GTA2 Managers,\n"
        "                    die nicht bob_*.gxt heißt)\n"
        "  -o NEU.gxt        schreibt in diese Datei statt zurück nach DATEI.gxt;\n"
        "                    „-o -“ schreibt auf die Standardausgabe\n"
        "\n"
        "„-“ als DATEI.gxt oder TABELLE liest die Standardeingabe; ohne -o geht die\n"
        "Datei dann auf die Standardausgabe. Geht die Datei auf die Standardausgabe,\n"
        "steht die Zusammenfassung auf der Standardfehlerausgabe.\n",
    .MinFiles = 2,
    .MaxFiles = 2,
    .Options = kImportOptions,
    .Run = RunImport,
};

}  // namespace skrivolt::cli
