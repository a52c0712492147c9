/*
 * Writes the keys and texts of one GXT file as CSV or as a PO file, to a named file or to out.
 * RunExport first makes sure that the output is none of its inputs, then loads the table and the
 * optional reference, and then the two formats part ways. CSV is streamed by WriteCsv in pieces;
 * PO is built whole by ExportTable, which can fail, and is written only after it has succeeded.
 * The recorded entry states are loaded just for PO with a reference.
 */
#include <ostream>
#include <string>

#include "cli/command.h"
#include "cli/files.h"
#include "exchange/exchange.h"
#include "exchange/quote.h"
#include "exchange/tablecsv.h"

namespace skrivolt::cli {

namespace {

// Compares the output with both files that are read. No -o, or "-o -", names no file that could be
// overwritten, so the answer is false before SameFile is asked.
bool WritesInput(const TCommandLine& line) {
    if (!line.Output || *line.Output == "-") return false;
    return SameFile(line.Files.front(), *line.Output) ||
           (line.Reference && SameFile(*line.Reference, *line.Output));
}

// CSV goes out piece by piece as it is made: a large table's CSV never stands
// whole in memory.
int WriteCsv(const TCommandLine& line, const exchange::TShownTable& shown, std::ostream& out,
             std::ostream& err) {
    // Worked out once, so that the file and the standard output get the same bytes.
    const bool byteOrderMark = !line.NoByteOrderMark;
    if (line.Output && *line.Output != "-") {
        // WriteWholeFile supplies the put function and the lambda feeds it, so the CSV code need
        // not know where its pieces go. The lambda refers to locals of this call and is meant to
        // be used only during it.
        const bool written = WriteWholeFile(
            *line.Output,
            [&](const std::function<void(std::string_view)>& put) {
                exchange::WriteTableCsv(shown, byteOrderMark, put);
            },
            err);
        return written ? kExitOk : kExitRefused;
    }
    // A failed write is reported where every command's output is flushed.
    exchange::WriteTableCsv(shown, byteOrderMark, [&](std::string_view piece) {
        // A piece is a view with a length and need not end in a null, hence write with an explicit
        // size.
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    });
    return kExitOk;
}

int RunExport(const TCommandLine& line, std::ostream& out, std::ostream& err) {
    // Tested before anything is opened, so a refusal leaves the file untouched. The dereference of
    // Output is valid because WritesInput is true only when it is set.
    if (WritesInput(line)) {
        PrintOutputIsInput(err, *line.Output);
        return kExitRefused;
    }
    TLoadedGxt loaded;
    const std::string& path = line.Files.front();
    if (!LoadGxt(path, loaded, err, line.StandardInput)) return kExitRefused;
    TLoadedGxt reference;
    // The reference is loaded for either format, so one that cannot be loaded stops the export
    // before any output.
    if (line.Reference && !LoadReference(*line.Reference, reference, err, line.StandardInput)) {
        return kExitRefused;
    }
    // --charset applies to the exported file alone; the reference further down is shown through
    // its own path and table.
    const exchange::TShownTable shown{*loaded.Table,
                                      CharTableOf(line.Charset, path, *loaded.Table)};
    // An unset Format also compares unequal to "po", which makes CSV the default.
    if (line.Format != "po") return WriteCsv(line, shown, out, err);
    // The records matter only where a PO file stands beside a reference.
    exchange::TEntryStates states;
    // A damaged state file is thus an error only when a reference is given; without one, the
    // states stay empty and the export goes on.
    if (line.Reference && !LoadStates(path, states, err)) return kExitRefused;
    const exchange::TShownTable shownReference =
        exchange::ShownAsLoaded(*reference.Table, line.Reference ? *line.Reference : std::string());
    // The null pointer tells ExportTable that there is no reference to take source texts from.
    // Only the file name is passed on, without its folders.
    const exchange::TExportResult exported = exchange::ExportTable(
        exchange::TExchangeFormat::Po, shown, exchange::FileNameOf(path),
        line.Reference ? &shownReference : nullptr, !line.NoByteOrderMark, &states);
    // ProblemInTable chooses whom the message names: the GXT file when the trouble lies in its
    // content, otherwise the program.
    if (!exported.Ok()) {
        err << (exported.ProblemInTable ? exchange::EscapeControls(path)
                                        : std::string(kProgramName))
            << ": Fehler: " << exported.Problem << '\n';
        return kExitRefused;
    }
    // By now the whole PO file stands in exported.Bytes, so a failed conversion never gets as far
    // as opening the output file.
    if (line.Output && *line.Output != "-") {
        return WriteWholeFile(*line.Output, exported.Bytes, err) ? kExitOk : kExitRefused;
    }
    // A failed write is reported where every command's output is flushed.
    out.write(exported.Bytes.data(), static_cast<std::streamsize>(exported.Bytes.size()));
    return kExitOk;
}

const TOption kExportOptions[] = {kFormatOption, kReferenceOption, kNoByteOrderMarkOption,
                                  kCharsetOption, kOutputOption};

}  // namespace

// One file is demanded because RunExport takes Files.front() without a check. RunExport does not
// object to a reference with CSV, whose writer makes no use of it; ReferenceFormat is where the
// command ties that option to "po".
const TCommand kExportCommand = {
    .Name = "export",
    .Synopsis =
        "export [--format csv|po] [--reference REFERENZ.gxt] [--no-bom] "
        "[--charset game|windows-1252|legacy] DATEI.gxt [-o AUSGABE]",
    .Summary = "gibt Schlüssel und Texte als CSV-Tabelle oder PO-Datei aus",
    .Description =
        "Schreibt die Schlüssel und Texte von DATEI.gxt als CSV (RFC 4180, UTF-8) nach\n"
        "TABELLE.csv oder, ohne -o, auf die Standardausgabe: die Kopfzeile „key,text“,\n"
        "dann eine Zeile je Eintrag in der Reihenfolge der Schlüsseltabelle. Schlüssel\n"
        "und Texte stehen in Anführungszeichen, und die Datei beginnt mit dem\n"
        "Byte-Order-Mark von UTF-8: so erkennen Tabellenkalkulationen die Kodierung und\n"
        "nehmen „007“, „1/2“ oder „=1+1“ als Text, wenn die Spalten als Text geöffnet\n"
        "werden (siehe README). Texte, die mit =, +, - oder @ beginnen, bleiben, wie\n"
        "sie sind.\n"
        "Die Texte stehen so, wie das Spiel sie zeigt: é, ñ, ¿ und die übrigen\n"
        "Buchstaben des Spiels in seinen Codes. Texte von Schlüsseln, die mit „netui“\n"
        "beginnen, und Dateien namens bob_*.gxt (GTA2 Manager) sind Windows-1252;\n"
        "r- und j-Dateien lesen nur die deutschen Codes des Spiels, sonst Windows-1252.\n"
        "Ein Byte ohne Buchstaben steht als Zeichen U+E000 + Byte (privater Bereich),\n"
        "so dass jedes Byte 1..255 den Weg zurück mit „import“ übersteht.\n"
        "\n"
        "Mit „--format po“ entsteht stattdessen eine PO-Datei (GNU gettext, UTF-8) für\n"
        "Übersetzungsprogramme wie Poedit, Qt Linguist, Weblate oder OmegaT: je Eintrag\n"
        "der Schlüssel als „msgctxt“ und der Text als „msgid“ und als „msgstr“. Mit\n"
        "„--reference REFERENZ.gxt“, meist der englischen Datei, ist „msgid“ der Text\n"
        "der Referenz und „msgstr“ der von DATEI.gxt, leer, wo beide gleich sind (noch\n"
        "nicht übersetzt); Schlüssel, die nur die Referenz hat, stehen an ihrem Platz\n"
        "mit leerem „msgstr“, Schlüssel, die die Referenz nicht hat, mit dem eigenen\n"
        "Text als „msgid“. Ein Text, der dem der Referenz mit Absicht gleicht, steht\n"
        "als Übersetzung da. Hält die Zustandsdatei DATEI.gxt.skrivolt (siehe\n"
        "„compare“) für einen Text einen anderen Ausgangstext fest als den der\n"
        "Referenz, ist er als „fuzzy“ markiert, mit dem alten Ausgangstext als\n"
        "„#| msgid“, wie „msgmerge“ es tut; eine beschädigte Zustandsdatei ist dann ein\n"
        "Fehler. Die Zeichen gehen durch dieselben Zeichentabellen wie bei\n"
        "CSV. Jeder Eintrag trägt den Schlüssel auch als Verweis („#:“) und Hinweise\n"
        "für die Übersetzung („#.“: höchstens 639 Zeichen, die Buchstaben, die das Spiel\n"
        "zeigt, Porträtcode, Farbmarkierungen), printf-Texte die Markierung „c-format“.\n"
        "Eine Übersetzung, deren Zeilenumbruch am Anfang oder Ende oder deren\n"
        "Formatangaben vom Ausgangstext abweichen, wird als „fuzzy“ markiert, damit\n"
        "„msgfmt --check“ die Datei annimmt. „import“ liest die übersetzte PO-Datei\n"
        "zurück.\n"
        "\n"
        "Optionen:\n"
        "  --format csv|po   CSV-Tabelle (Vorgabe) oder PO-Datei\n"
        "  --reference REFERENZ.gxt\n"
        "                    die Datei, aus der übersetzt wird (nur mit „--format po“)\n"
        "  --no-bom          CSV ohne Byte-Order-Mark, für Skripte\n"
        "  --charset game|windows-1252|legacy\n"
        "                    Zeichentabelle der Texte statt der, die Name und Sprache\n"
        "                    der Datei wählen (etwa für eine Datei des GTA2 Managers,\n"
        "                    die nicht bob_*.gxt heißt)\n"
        "  -o AUSGABE        schreibt in diese Datei statt auf die Standardausgabe;\n"
        "                    „-o -“ schreibt auf die Standardausgabe\n"
        "\n"
        "„-“ als DATEI.gxt oder REFERENZ.gxt liest die Standardeingabe.\n",
    .MinFiles = 1,
    .MaxFiles = 1,
    .Options = kExportOptions,
    .ReferenceFormat = "po",
    .Run = RunExport,
};

}  // namespace skrivolt::cli
