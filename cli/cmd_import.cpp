#include <ostream>
#include <string>

#include "cli/command.h"
#include "cli/files.h"
#include "cli/quote.h"
#include "cli/tablecsv.h"

namespace skrivolt::cli {

namespace {

std::string Texts(int32_t count) {
    return std::to_string(count) + (count == 1 ? " Text" : " Texte");
}

std::string MoreProblems(const TImportResult& result) {
    const int64_t more = result.MoreProblems;
    return "... und " + std::to_string(more) +
           (more == 1 ? " weiterer Fehler" : " weitere Fehler") + ", nicht einzeln aufgeführt";
}

int RunImport(const TCommandLine& line, std::ostream& out, std::ostream& err) {
    const std::string& gxtPath = line.Files[0];
    const std::string& csvPath = line.Files[1];
    const std::string& target = line.Output.value_or(gxtPath);
    if (SameFile(csvPath, target)) {
        PrintOutputIsInput(err, target);
        return kExitRefused;
    }
    TLoadedGxt loaded;
    if (!LoadGxt(gxtPath, loaded, err)) return kExitRefused;
    std::string csv;
    if (!ReadWholeFile(csvPath, csv, err)) return kExitRefused;

    const TImportResult result =
        ApplyCsv(csv, *loaded.Table, TableForFile(gxtPath, loaded.Table->Language));
    const std::string shownCsv = EscapeControls(csvPath);
    const std::string shownTarget = EscapeControls(target);
    if (!result.Problems.empty()) {
        for (const TImportProblem& problem : result.Problems) {
            err << shownCsv << ", Zeile " << problem.Line << ": " << problem.Message << '\n';
        }
        if (result.MoreProblems > 0) err << shownCsv << ": " << MoreProblems(result) << '\n';
        err << shownTarget << ": nichts geschrieben\n";
        return kExitRefused;
    }
    if (!SaveGxt(target, loaded, err)) return kExitRefused;
    out << shownTarget << ": " << Texts(result.RowsApplied) << " aus " << shownCsv
        << " übernommen, davon " << result.TextsChanged << " geändert\n";
    return kExitOk;
}

}  // namespace

const TCommand kImportCommand = {
    .Name = "import",
    .Synopsis = "import DATEI.gxt TABELLE.csv [-o NEU.gxt]",
    .Summary = "übernimmt Texte aus einer CSV-Tabelle",
    .Description =
        "Setzt den Text jedes Schlüssels, den TABELLE.csv nennt (Kopfzeile „key,text“,\n"
        "UTF-8), und behält alles andere von DATEI.gxt: Reihenfolge der Schlüssel und der\n"
        "Texte, Sprachbyte und die Einträge, die die Tabelle nicht nennt. Geschrieben wird\n"
        "nach NEU.gxt oder, ohne -o, zurück nach DATEI.gxt.\n"
        "\n"
        "Jede Zeile wird vorher geprüft. Ein Schlüssel, den die Datei nicht hat, ein\n"
        "Schlüssel, den die Tabelle öfter nennt als die Datei ihn enthält, fehlerhaftes\n"
        "CSV oder ein Zeichen, das der Text nicht halten kann, wird mit seiner Zeile\n"
        "gemeldet (die ersten 100 Befunde, die übrigen nur gezählt); dann wird nichts\n"
        "geschrieben und der Rückgabewert ist 1. Texte gehen durch dieselbe\n"
        "Zeichentabelle wie bei „export“: im Text eines Spiels nur die Buchstaben, die\n"
        "das Spiel darstellen kann (kein œ, kein €).\n"
        "\n"
        "Optionen:\n"
        "  -o NEU.gxt   schreibt in diese Datei statt zurück nach DATEI.gxt\n",
    .MinFiles = 2,
    .MaxFiles = 2,
    .TakesOutput = true,
    .DashMeansStandardOutput = false,
    .Run = RunImport,
};

}  // namespace skrivolt::cli
