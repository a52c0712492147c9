#include <ostream>
#include <string>

#include "cli/checks.h"
#include "cli/command.h"
#include "cli/files.h"
#include "cli/quote.h"
#include "platform/cp1252.h"

namespace skrivolt::cli {

namespace {

std::string Summary(int errors, int warnings) {
    if (errors == 0 && warnings == 0) return "in Ordnung";
    return std::to_string(errors) + " Fehler, " + std::to_string(warnings) +
           (warnings == 1 ? " Warnung" : " Warnungen");
}

// Prints the findings of one file; false when it was refused or has an error.
bool CheckFile(const std::string& path, std::ostream& out, std::ostream& err) {
    TLoadedGxt loaded;
    if (!LoadGxt(path, loaded, err)) return false;
    const TGXTFile& table = *loaded.Table;
    int errors = 0;
    int warnings = 0;
    for (const TFinding& finding : FindProblems(table)) {
        ++(IsError(finding.Kind) ? errors : warnings);
        out << path << ": Eintrag " << finding.Entry << ", Schlüssel "
            << QuoteForMessage(Cp1252ToUtf8(table.Data[finding.Entry].Key.str())) << ": "
            << DescribeFinding(finding) << '\n';
    }
    out << path << ": " << Summary(errors, warnings) << '\n';
    return errors == 0;
}

int RunCheck(const TCommandLine& line, std::ostream& out, std::ostream& err) {
    bool allFine = true;
    // Every file is checked, also after one that failed.
    for (const std::string& path : line.Files) allFine = CheckFile(path, out, err) && allFine;
    return allFine ? kExitOk : kExitRefused;
}

}  // namespace

const TCommand kCheckCommand = {
    .Name = "check",
    .Synopsis = "check DATEI.gxt...",
    .Summary = "prüft Dateien auf das, was das Spiel nicht verwenden kann",
    .Description =
        "Lädt jede DATEI.gxt und meldet je Befund eine Zeile mit Eintragsnummer und\n"
        "Schlüssel, am Ende eine Zusammenfassung je Datei.\n"
        "\n"
        "Fehler (Rückgabewert 1):\n"
        "  - Schlüssel nicht in streng aufsteigender Bytefolge: das Spiel sucht binär\n"
        "    und findet einen solchen Schlüssel nicht\n"
        "  - doppelte Schlüssel\n"
        "  - leere Schlüssel\n"
        "Warnungen (Rückgabewert 0, wenn es keine Fehler gibt):\n"
        "  - Schlüssel mit 8 Zeichen: kein Platz für die abschließende Null\n"
        "  - Texte mit einer ungeraden Anzahl von „#“: Farbmarkierung nicht geschlossen\n"
        "\n"
        "Eine Datei, die sich nicht laden lässt, meldet ihren Fehler und ergibt 1;\n"
        "die übrigen Dateien werden trotzdem geprüft.\n",
    .MinFiles = 1,
    .MaxFiles = kAnyNumber,
    .TakesOutput = false,
    .DashMeansStandardOutput = false,
    .Run = RunCheck,
};

}  // namespace skrivolt::cli
