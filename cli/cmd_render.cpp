/*
 * Draws the text of one key as the game would show it and writes the picture as a PNG. RunRender
 * checks the options first, then loads the GXT file, finds the key, loads the game folder, draws
 * into a TPicture and encodes it. Each failure ends the run with a message and an exit code from
 * Refuse, Misused or PrintOutputIsInput, or with the message of the loading or writing helper. The
 * output is touched only as the last step, after the checks that it is not one of the inputs.
 */
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/files.h"
#include "cli/gamedir.h"
#include "exchange/quote.h"
#include "game/places.h"
#include "game/render.h"
#include "gxt/rules.h"

namespace skrivolt::cli {

namespace {

// Tries the enumerators from 0 to kTextPlaceCount - 1, so their values must stay contiguous. The
// word has to match exactly, including case; nullopt means that no place has it.
std::optional<TTextPlace> PlaceNamed(const std::string& word) {
    for (int p = 0; p < kTextPlaceCount; ++p) {
        if (PlaceWord(static_cast<TTextPlace>(p)) == word) return static_cast<TTextPlace>(p);
    }
    return std::nullopt;
}

// Returns the exit code along with printing, so that a caller can end with `return Refuse(...)`.
// The message may hold keys and paths from outside, hence the escaping of control characters.
int Refuse(std::ostream& err, const std::string& message) {
    err << kProgramName << " render: " << exchange::EscapeControls(message) << '\n';
    return kExitRefused;
}

// A call that cannot work as given: said as every command says a wrong call.
int Misused(std::ostream& err, const std::string& message) {
    // kRenderCommand is defined further down; its extern declaration in cli/command.h makes the
    // synopsis available here.
    err << kProgramName << " render: " << exchange::EscapeControls(message) << '\n'
        << "Aufruf: " << kProgramName << ' ' << kRenderCommand.Synopsis << '\n'
        << "„" << kProgramName << " render --help“ zeigt mehr.\n";
    return kExitUsage;
}

// Builds the list from the same PlaceWord values that PlaceNamed compares with, so the message
// offers exactly the words that are accepted.
std::string PlaceWords() {
    std::string words;
    for (int p = 0; p < kTextPlaceCount; ++p) {
        words += (words.empty() ? "" : ", ") + std::string(PlaceWord(static_cast<TTextPlace>(p)));
    }
    return words;
}

// Whether the picture would replace one of the game's files it is drawn from.
bool WritesGameFile(const std::string& output, const TGameFolder& game) {
    // Standard output has no path to compare with the game's files.
    if (output == kStandardStream) return false;
    const std::vector<std::string> paths = GameFilePaths(game);
    return std::any_of(paths.begin(), paths.end(),
                       [&](const std::string& path) { return SameFile(path, output); });
}

int RunRender(const TCommandLine& line, std::ostream& out, std::ostream& err) {
    // Both indexes rely on MinFiles = 2 in kRenderCommand.
    const std::string& path = line.Files[0];
    const std::string& key = line.Files[1];
    // The folder and the output are required here, although TCommandLine holds them as optionals;
    // both are dereferenced further down without another check.
    if (!line.GameDir) return Misused(err, "Fehler: es fehlt „--game-dir DATENORDNER“");
    if (!line.Output) return Misused(err, "Fehler: es fehlt „-o BILD.png“");
    std::optional<TTextPlace> chosen;
    if (line.Place) {
        chosen = PlaceNamed(*line.Place);
        if (!chosen) {
            return Misused(
                err, "Fehler: unbekannter Ort „" + *line.Place + "“, möglich: " + PlaceWords());
        }
    }
    // The style is checked before any file is read, so a typing error is reported as a wrong call
    // (exit code 2) and not as a refused file (exit code 1).
    const std::string style = line.Style.value_or("wil");
    if (style != "wil" && style != "ste" && style != "bil") {
        return Misused(err, "Fehler: unbekannter Stil „" + style + "“, möglich: wil, ste, bil");
    }
    // Compared before loading, since this needs only the two paths. The game's files follow in
    // WritesGameFile, once the folder is loaded.
    if (*line.Output != kStandardStream && SameFile(path, *line.Output)) {
        PrintOutputIsInput(err, *line.Output);
        return kExitRefused;
    }
    TLoadedGxt loaded;
    if (!LoadGxt(path, loaded, err, line.StandardInput)) return kExitRefused;
    // Entries count from 1, which leaves 0 free to mean that the lookup found nothing.
    const int32_t entry = GameLookup(*loaded.Table, key);
    if (entry == 0) {
        return Refuse(err,
                      "Fehler: den Schlüssel „" + key + "“ findet das Spiel in " + path + " nicht");
    }
    TGameFolder game;
    const TFileResult read = LoadGameFolder(*line.GameDir, game, style);
    if (!read) return Refuse(err, *line.GameDir + ": Fehler: " + read.Message);
    // Has to stay after LoadGameFolder, because GameFilePaths takes its list from the loaded
    // folder, and before any write, because the message says that nothing was written.
    if (WritesGameFile(*line.Output, game)) {
        PrintOutputIsInput(err, *line.Output);
        return kExitRefused;
    }
    // Without --place the first place in the list for this key is used; front() needs that list to
    // have at least one element.
    const TTextPlace place = chosen ? *chosen : PlacesOfKey(key, &game).front();
    const std::string_view text = loaded.Table->Data[entry].Text.str();
    TPicture picture;
    const TFileResult drawn = RenderText(text, HasPortraitMark(text, entry, &loaded.Details), place,
                                         loaded.Table->Language, game, picture, nullptr, key);
    if (!drawn) return Refuse(err, "Fehler: " + drawn.Message);
    // The whole PNG is built in memory before the output is opened, so a text that cannot be drawn
    // leaves an existing BILD.png as it was.
    const std::string png = EncodePng(picture);
    if (*line.Output == kStandardStream) {
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        // Tests the stream after the write, so an error it has already noticed becomes exit code
        // 1.
        return out ? kExitOk : Refuse(err, "Fehler: Schreibfehler auf der Standardausgabe");
    }
    return WriteWholeFile(*line.Output, png, err) ? kExitOk : kExitRefused;
}

}  // namespace

// TCommand::Options is a span and does not own its elements, so this array needs static storage to
// outlive the command.
const TOption kRenderOptions[] = {kGameDirOption, kPlaceOption, kStyleOption, kOutputOption};

const TCommand kRenderCommand = {
    .Name = "render",
    .Synopsis =
        "render DATEI.gxt SCHLÜSSEL --game-dir DATENORDNER [--place ORT] [--style wil|ste|bil] "
        "-o BILD.png",
    .Summary = "zeichnet einen Text, wie das Spiel ihn zeigt, in ein PNG-Bild",
    .Description =
        "Zeichnet den Text des SCHLÜSSELs aus DATEI.gxt mit den Schriften des Spiels aus\n"
        "dem DATENORDNER auf ein Bild von 640 x 480 Pixeln in einer einfarbigen Fläche,\n"
        "nur was das Spiel dort zeichnet, und schreibt es als PNG nach BILD.png.\n"
        "\n"
        "--place wählt den Ort: brief (Missionstext, am Fuß des Bildschirms, mit dem\n"
        "Gesicht aus dem Stil des Levels), message (große Meldung, in Großbuchstaben),\n"
        "zone (Bezirksname, auf seinem Schild), car (Fahrzeugname, auf seinem Schild, wo\n"
        "er stehen bleibt), pickup (Name eines Extras), menu (ein Text der Menüs, an der\n"
        "ersten Stelle, an der die Menüs den Schlüssel zeigen, in ihrer Schrift), credits\n"
        "(der Abspann), pause (Titel der Pause, auf seinem Schild), pause-stats (eine\n"
        "Zeile der Statistik der Pause, ohne ihr Symbol) oder quit (eine Zeile der Frage\n"
        "vor dem Beenden); ohne die Option der erste Ort, an dem das Spiel den Schlüssel\n"
        "zeigt. Ein Block aus mehreren Zeilen steht an der x-Stelle seiner breitesten\n"
        "Zeile, jede Zeile beginnt dort. Ein Zeichen ohne Bild in der Schrift des Orts\n"
        "zeichnet nichts.\n"
        "Der Abspann steht, wie in dem Moment, in dem seine erste Zeile oben am Rand\n"
        "steht: #W und Zeilen ohne Code in Schrift 4 (weiß), die übrigen in Schrift 5\n"
        "(rot), #B, #G und #C durch die Umfärbungen 13, 14 und 15; jedes „*“ rückt die\n"
        "nächste Zeile 20 Pixel tiefer; BINKLOGO und MILESLOGO zeichnen ihr Logo.\n"
        "Gewählt, nicht vom Spiel bekannt: die Schrift von car_dam und score und die\n"
        "Stellen von frags_h, pnts_h, times_h, hi_empt und mult_q.\n"
        "--style wählt den Level, dessen Stildatei die Orte im Spiel zeichnet (wil, ste\n"
        "oder bil; ohne die Option wil); Menütexte und Abspann zeichnet fstyle.sty.\n"
        "BILD.png darf keine der gelesenen Dateien sein.\n",
    .MinFiles = 2,
    .MaxFiles = 2,
    .Options = kRenderOptions,
    .Run = RunRender,
};

}  // namespace skrivolt::cli
