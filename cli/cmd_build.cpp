/*
 * Creates a GXT file from a CSV table or PO file. RunBuild locks the target, reads the source, has
 * BuildTable check it against a new table, and only then applies the result and saves it. The
 * steps before the save can each end the run with the refusal code, so a source with problems
 * never reaches SaveGxt. kBuildCommand describes the command to the parser and the help, and its
 * limits are what RunBuild relies on when it uses the line unchecked.
 */
#include <optional>
#include <ostream>
#include <string>

#include "cli/command.h"
#include "cli/files.h"
#include "exchange/exchange.h"
#include "exchange/quote.h"
#include "exchange/sizelimits.h"

namespace skrivolt::cli {

namespace {

// Files[0], Output and Language are used without a test because MinFiles, NeedsOutput and
// NeedsLanguage in kBuildCommand make ParseCommandLine throw when one is missing. Loosening any of
// these needs a check here.
int RunBuild(const TCommandLine& line, std::ostream& out, std::ostream& err) {
    const std::string& tablePath = line.Files[0];
    const std::string& target = *line.Output;
    // Comes before the lock and the read, since saving would otherwise replace the very table the
    // file is built from.
    if (SameFile(tablePath, target)) {
        PrintOutputIsInput(err, target);
        return kExitRefused;
    }
    // Declared at function level so that the lock object lives until RunBuild returns, across
    // reading, checking and saving. In a narrower scope it would be gone before SaveGxt.
    std::optional<TFileLock> lock;
    if (!LockTarget(target, lock, err)) return kExitRefused;
    TFileContent content;
    if (!ReadWholeFile(tablePath, content, err, line.StandardInput, exchange::kLargestTableFile))
        return kExitRefused;

    TLoadedGxt built;
    // Must be set before CharTableOf is called below, as the character table depends on the
    // language when "--charset" does not name one.
    built.Table->Language = static_cast<uint8_t>(line.Language->front());
    // An explicit "--format" wins over the file name: "texte.csv" with "--format po" is read as
    // PO. Without the option FormatForName decides.
    const exchange::TExchangeFormat format =
        line.Format ? (*line.Format == "po" ? exchange::TExchangeFormat::Po
                                            : exchange::TExchangeFormat::Csv)
                    : exchange::FormatForName(tablePath);
    const exchange::TImportResult result = exchange::BuildTable(
        format, content.View(), {*built.Table, CharTableOf(line.Charset, target, *built.Table)});
    // The escaped forms are for messages only; reading, locking and saving use the paths as given.
    const std::string shownTable = exchange::EscapeControls(tablePath);
    const std::string shownTarget = exchange::EscapeControls(target);
    // The problems are all printed before giving up, so that one run shows everything there is to
    // correct in the table.
    if (!result.Problems.empty()) {
        for (const std::string& problem : exchange::ProblemLines(result, shownTable)) {
            err << problem << '\n';
        }
        err << shownTarget << ": nichts geschrieben\n";
        return kExitRefused;
    }
    // Notes, unlike problems, do not stop the build; they go to the error stream and the exit code
    // stays 0.
    for (const std::string& note : exchange::NoteLines(result, shownTable)) err << note << '\n';
    // The table and its text order are filled together here, and SaveGxt needs both, so the save
    // cannot move ahead of this call.
    exchange::ApplyImport(result, *built.Table, *built.Order);
    if (!SaveGxt(target, built, out, err)) return kExitRefused;
    const std::size_t count = result.Additions.size();
    // The summary must not end up among the file's bytes.
    (IsStandardOutput(target) ? err : out) << shownTarget << ": " << count << " Schlüssel"
                                           << " aus " << shownTable << " geschrieben\n";
    return kExitOk;
}

}  // namespace

// The parser knows only the options listed here; one that other commands take is an unknown option
// for "build" until it is added.
const TOption kBuildOptions[] = {kLanguageOption, kFormatOption, kCharsetOption, kOutputOption};

// Designated initializers must keep the order in which TCommand declares its members. The synopsis
// also appears in usage errors and in the program help, so it has to follow changes to the
// options. Both file limits are 1: a second table is refused by name before RunBuild starts.
const TCommand kBuildCommand = {
    .Name = "build",
    .Synopsis =
        "build --language E|F|G|I|S|J|R [--format csv|po] "
        "[--charset game|windows-1252|legacy] TABELLE.csv|ÜBERSETZUNG.po -o DATEI.gxt",
    .Summary = "erzeugt eine GXT-Datei aus einer CSV-Tabelle oder PO-Datei",
    .Description =
        "Schreibt eine neue DATEI.gxt mit dem Sprachbuchstaben aus „--language“ und\n"
        "jedem Schlüssel, den TABELLE.csv (Kopfzeile „key,text“, UTF-8) oder\n"
        "ÜBERSETZUNG.po nennt, in der Reihenfolge, in der die Suche des Spiels die\n"
        "Schlüssel erwartet; die Texte stehen in der Reihenfolge der Tabelle. So kann\n"
        "die Übersetzung als Text in einer Versionsverwaltung liegen und die GXT-Datei\n"
        "aus ihr entstehen. „export“ gibt die Tabelle zurück.\n"
        "\n"
        "Es gelten die Prüfungen von „import“: ein Schlüssel, den die Tabelle zweimal\n"
        "nennt, ein leerer oder längerer Schlüssel als 8 Zeichen, einer mit einem\n"
        "Leerzeichen am Anfang oder Ende oder mit einem Steuerzeichen (nach solchen\n"
        "Namen fragt das Spiel nie), fehlerhaftes CSV oder PO und ein Zeichen, das der\n"
        "Text nicht halten kann, wird mit seiner Zeile gemeldet; dann wird nichts\n"
        "geschrieben und der Rückgabewert ist 1. Die Texte gehen durch die\n"
        "Zeichentabelle, die Name und Sprache von DATEI.gxt bestimmen, wie bei „export“.\n"
        "\n"
        "Aus einer PO-Datei erhält ein Eintrag ohne Übersetzung („msgstr“ leer) oder mit\n"
        "einer als „fuzzy“ markierten den Ausgangstext („msgid“), wie ihn auch die\n"
        "Programme von gettext dann zeigen; ein „fuzzy“-Eintrag bekommt eine\n"
        "Hinweiszeile. Veraltete Einträge („#~“) werden übergangen.\n"
        "\n"
        "Optionen:\n"
        "  --language E|F|G|I|S|J|R\n"
        "                    der Sprachbuchstabe der Datei (nötig)\n"
        "  --format csv|po   liest TABELLE als CSV oder PO, unabhängig von ihrer Endung\n"
        "  --charset game|windows-1252|legacy\n"
        "                    Zeichentabelle der Texte statt der, die Name und Sprache\n"
        "                    der Datei wählen (etwa für eine Datei des GTA2 Managers,\n"
        "                    die nicht bob_*.gxt heißt)\n"
        "  -o DATEI.gxt      die Datei, die entsteht (nötig)\n",
    .MinFiles = 1,
    .MaxFiles = 1,
    .Options = kBuildOptions,
    .NeedsLanguage = true,
    .NeedsOutput = true,
    .Run = RunBuild,
};

}  // namespace skrivolt::cli
