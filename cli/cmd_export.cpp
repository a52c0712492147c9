#include <ostream>
#include <string>

#include "cli/command.h"
#include "cli/files.h"
#include "cli/tablecsv.h"

namespace skrivolt::cli {

namespace {

int RunExport(const TCommandLine& line, std::ostream& out, std::ostream& err) {
    const bool toFile = line.Output && *line.Output != "-";
    if (toFile && SameFile(line.Files.front(), *line.Output)) {
        PrintOutputIsInput(err, *line.Output);
        return kExitRefused;
    }
    TLoadedGxt loaded;
    if (!LoadGxt(line.Files.front(), loaded, err)) return kExitRefused;
    const std::string& path = line.Files.front();
    const std::string csv = TableToCsv(*loaded.Table, TableForFile(path, loaded.Table->Language));
    if (toFile) return WriteWholeFile(*line.Output, csv, err) ? kExitOk : kExitRefused;
    // A failed write is reported where every command's output is flushed.
    out.write(csv.data(), static_cast<std::streamsize>(csv.size()));
    return kExitOk;
}

}  // namespace

const TCommand kExportCommand = {
    .Name = "export",
    .Synopsis = "export DATEI.gxt [-o TABELLE.csv]",
    .Summary = "gibt Schlüssel und Texte als CSV-Tabelle aus",
    .Description =
        "Schreibt die Schlüssel und Texte von DATEI.gxt als CSV (RFC 4180, UTF-8) nach\n"
        "TABELLE.csv oder, ohne -o, auf die Standardausgabe: die Kopfzeile „key,text“,\n"
        "dann eine Zeile je Eintrag in der Reihenfolge der Schlüsseltabelle. Felder mit\n"
        "Komma, Anführungszeichen oder Zeilenumbruch stehen in Anführungszeichen.\n"
        "Die Texte stehen so, wie das Spiel sie zeigt: é, ñ, ¿ und die übrigen\n"
        "Buchstaben des Spiels in seinen Codes. Texte von Schlüsseln, die mit „netui“\n"
        "beginnen, und Dateien namens bob_*.gxt (GTA2 Manager) sind Windows-1252;\n"
        "r- und j-Dateien lesen nur die deutschen Codes des Spiels, sonst Windows-1252.\n"
        "Ein Byte ohne Buchstaben steht als Zeichen U+E000 + Byte (privater Bereich),\n"
        "so dass jedes Byte 1..255 den Weg zurück mit „import“ übersteht.\n"
        "\n"
        "Optionen:\n"
        "  -o TABELLE.csv   schreibt in diese Datei statt auf die Standardausgabe;\n"
        "                   „-o -“ schreibt auf die Standardausgabe\n",
    .MinFiles = 1,
    .MaxFiles = 1,
    .TakesOutput = true,
    .DashMeansStandardOutput = true,
    .Run = RunExport,
};

}  // namespace skrivolt::cli
