#include <optional>
#include <ostream>
#include <string>

#include "cli/command.h"
#include "cli/files.h"
#include "cli/gamedir.h"
#include "exchange/quote.h"
#include "game/places.h"
#include "game/render.h"
#include "gxt/rules.h"

namespace skrivolt::cli {

namespace {

std::optional<TTextPlace> PlaceNamed(const std::string& word) {
    for (int p = 0; p < kTextPlaceCount; ++p) {
        if (PlaceWord(static_cast<TTextPlace>(p)) == word) return static_cast<TTextPlace>(p);
    }
    return std::nullopt;
}

int Refuse(std::ostream& err, const std::string& message) {
    err << kProgramName << " render: " << exchange::EscapeControls(message) << '\n';
    return kExitRefused;
}

int RunRender(const TCommandLine& line, std::ostream& out, std::ostream& err) {
    const std::string& path = line.Files[0];
    const std::string& key = line.Files[1];
    if (!line.GameDir) return Refuse(err, "Fehler: es fehlt „--game-dir DATENORDNER“");
    if (!line.Output) return Refuse(err, "Fehler: es fehlt „-o BILD.png“");
    std::optional<TTextPlace> chosen;
    if (line.Place) {
        chosen = PlaceNamed(*line.Place);
        if (!chosen) {
            return Refuse(err, "Fehler: unbekannter Ort „" + *line.Place +
                                   "“, möglich: brief, message, zone, car, pickup, menu, credits");
        }
    }
    const std::string style = line.Style.value_or("wil");
    if (style != "wil" && style != "ste" && style != "bil") {
        return Refuse(err, "Fehler: unbekannter Stil „" + style + "“, möglich: wil, ste, bil");
    }
    TLoadedGxt loaded;
    if (!LoadGxt(path, loaded, err, line.StandardInput)) return kExitRefused;
    const int32_t entry = GameLookup(*loaded.Table, key);
    if (entry == 0) {
        return Refuse(err,
                      "Fehler: den Schlüssel „" + key + "“ findet das Spiel in " + path + " nicht");
    }
    TGameFolder game;
    const TFileResult read = LoadGameFolder(*line.GameDir, game, style);
    if (!read) return Refuse(err, *line.GameDir + ": Fehler: " + read.Message);
    const TTextPlace place = chosen ? *chosen : PlacesOfKey(key, &game).front();
    const std::string_view text = loaded.Table->Data[entry].Text.str();
    TPicture picture;
    const TFileResult drawn = RenderText(text, HasPortraitMark(text, entry, &loaded.Details), place,
                                         loaded.Table->Language, game, picture);
    if (!drawn) return Refuse(err, "Fehler: " + drawn.Message);
    const std::string png = EncodePng(picture);
    if (*line.Output == kStandardStream) {
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        return out ? kExitOk : Refuse(err, "Fehler: Schreibfehler auf der Standardausgabe");
    }
    return WriteWholeFile(*line.Output, png, err) ? kExitOk : kExitRefused;
}

}  // namespace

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
        "--place wählt den Ort: brief (Missionstext, am Fuß des Bildschirms), message\n"
        "(große Meldung, in Großbuchstaben, mittig), zone (Bezirksname), car\n"
        "(Fahrzeugname), pickup (Name eines Extras), menu (ein nicht gewählter\n"
        "Menüpunkt) oder credits (der Abspann); ohne die Option der erste Ort, an dem\n"
        "das Spiel den Schlüssel zeigt.\n"
        "Gewählt, nicht vom Spiel bekannt: ein Menüpunkt steht mittig auf dem Bild, ein\n"
        "Bezirksname mittig bei y 27, ein Fahrzeugname mittig bei y 56. Der Abspann\n"
        "steht, wie in dem Moment, in dem seine erste Zeile den oberen Rand erreicht,\n"
        "in der Schrift 7 der Menüs, jede Zeile mittig; #W, #B, #G und #C färben eine\n"
        "Zeile weiß, blau, grün und türkis, eine leere Zeile ist 20 Pixel hoch.\n"
        "--style wählt den Level, dessen Stildatei die Orte im Spiel zeichnet (wil, ste\n"
        "oder bil; ohne die Option wil); Menüpunkt und Abspann zeichnet fstyle.sty. Das\n"
        "Gesicht eines Missionstexts zeichnet Skrivolt nicht.\n",
    .MinFiles = 2,
    .MaxFiles = 2,
    .Options = kRenderOptions,
    .Run = RunRender,
};

}  // namespace skrivolt::cli
