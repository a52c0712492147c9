/*
 * Lists the keys that the game's scripts and maps use and, given a GXT file, compares them with
 * the keys in that file. RunScripts loads the folder, sorts the keys of KeyUses with KeyOrder and
 * prints them through PrintUse, missing ones first. With --unused it then goes the other way, from
 * the file's numeric keys to KeyUses. A count line closes the list, and the exit code reports
 * missing keys and unreadable files.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/files.h"
#include "cli/gamedir.h"
#include "exchange/quote.h"
#include "game/places.h"
#include "gxt/rules.h"

namespace skrivolt::cli {

namespace {

// The brief the game itself shows when a mission fails while no gang's flag is
// set; no script names it.
constexpr std::string_view kGameOwnBrief = "8001";

bool IsNumber(const std::string& key) {
    // At most nine digits, so the largest value is 999999999 and std::stol in KeyOrder cannot
    // overflow even where long has 32 bits. A longer run of digits counts as an ordinary key.
    return !key.empty() && key.size() < 10 &&
           std::all_of(key.begin(), key.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Numeric keys by their number, then every other key by its bytes.
bool KeyOrder(const std::string& a, const std::string& b) {
    const bool aNumeric = IsNumber(a);
    const bool bNumeric = IsNumber(b);
    if (aNumeric != bNumeric) return aNumeric;
    // Equal numbers with different spellings fall back to comparing the strings, so distinct keys
    // never tie: „007“, „7“, „1244“, „m01“ is the resulting order.
    if (aNumeric) return std::stol(a) != std::stol(b) ? std::stol(a) < std::stol(b) : a < b;
    return KeyBefore(a, b);
}

// "<key>: <places>; <scripts>"
void PrintUse(const std::string& key, const TGameFolder& game, std::ostream& out) {
    out << exchange::EscapeControls(key) << ": ";
    bool first = true;
    for (const TTextPlace place : PlacesOfKey(key, &game)) {
        out << (first ? "" : ", ") << PlaceName(place);
        first = false;
    }
    out << ';';
    // The iterator is used without a check, so the key must come from game.KeyUses, as the keys of
    // RunScripts do.
    const TScriptedKey& uses = game.KeyUses.find(key)->second;
    // Scripts and Maps hold indexes into the lists of the same TGameFolder, not names.
    for (const int32_t script : uses.Scripts) {
        out << ' ' << exchange::EscapeControls(game.Scripts[static_cast<std::size_t>(script)].Name);
    }
    for (const int32_t map : uses.Maps) {
        out << ' ' << exchange::EscapeControls(game.Maps[static_cast<std::size_t>(map)].Name);
    }
    out << '\n';
}

int RunScripts(const TCommandLine& line, std::ostream& out, std::ostream& err) {
    TGameFolder game;
    // Ends up in the exit code only: if it is false after loading, the list is still printed, but
    // the command returns 1.
    bool allRead = true;
    if (!LoadGameDir(line.Files[0], game, allRead, err)) return kExitRefused;
    TLoadedGxt loaded;
    const bool withFile = line.Files.size() > 1;
    // Without a second file `loaded` stays unfilled, so every later use of its table is guarded by
    // withFile.
    if (withFile && !LoadGxt(line.Files[1], loaded, err, line.StandardInput)) return kExitRefused;
    std::vector<std::string> keys;
    for (const auto& [key, uses] : game.KeyUses) keys.push_back(key);
    std::sort(keys.begin(), keys.end(), KeyOrder);
    int missing = 0;
    // The first pass prints only the missing keys and the second skips them, so each key appears
    // once and both groups keep the sorted order.
    if (withFile) {
        for (const std::string& key : keys) {
            if (GameLookup(*loaded.Table, key) != 0) continue;
            ++missing;
            out << "fehlt: ";
            PrintUse(key, game, out);
        }
    }
    for (const std::string& key : keys) {
        if (withFile && GameLookup(*loaded.Table, key) == 0) continue;
        PrintUse(key, game, out);
    }
    int unused = 0;
    // --unused has no effect without a file, since there are no file keys to look up.
    if (withFile && line.Unused) {
        // Mission texts only: numbers that no script names. Other keys belong to
        // the game's own code, which Skrivolt cannot see.
        for (int32_t n = 1; n <= loaded.Table->Count; ++n) {
            const std::string& key = loaded.Table->Data[n].Key.str();
            // Leaves out keys that are no number, that KeyUses knows, or that the game shows by
            // itself.
            if (!IsNumber(key) || game.KeyUses.contains(key) || key == kGameOwnBrief) continue;
            ++unused;
            out << "unbenutzt: " << exchange::EscapeControls(key) << '\n';
        }
    }
    // The total includes the missing keys: with 5 keys in 2 scripts and 1 missing, the line starts
    // „5 Schlüssel in 2 Skripten, davon 1 nicht in der Datei“.
    out << keys.size() << " Schlüssel in " << game.Scripts.size()
        << (game.Scripts.size() == 1 ? " Skript" : " Skripten");
    if (withFile) out << ", davon " << missing << " nicht in der Datei";
    if (withFile && line.Unused)
        out << "; " << unused << " Nummern der Datei verwendet kein Skript";
    out << '\n';
    // Unused numbers do not change the exit code; they are only a hint. Without a file `missing`
    // stays 0, so only allRead decides.
    return allRead && missing == 0 ? kExitOk : kExitRefused;
}

}  // namespace

const TOption kScriptsOptions[] = {kUnusedOption};

const TCommand kScriptsCommand = {
    .Name = "scripts",
    .Synopsis = "scripts [--unused] DATENORDNER [DATEI.gxt]",
    .Summary = "listet die Schlüssel, die die Skripte des Spiels zeigen",
    .Description =
        "Liest die Skripte (*.scr) und Karten (*.gmp), auch in Unterordnern, im\n"
        "DATENORDNER des Spiels (dem data-Ordner oder dem Ordner darüber) und listet\n"
        "jeden Schlüssel, den sie verwenden, je Zeile mit den Orten, an denen das Spiel\n"
        "ihn zeigt, und den Skripten und Karten: „1244: große Meldung, Missionstext;\n"
        "wil/wil_zm1.scr“, „m01: Bezirksname; wil.gmp“.\n"
        "\n"
        "Mit DATEI.gxt stehen die Schlüssel, die der Datei fehlen, zuerst, mit „fehlt: “\n"
        "davor; das Spiel zeigt für sie einen leeren Text. Fehlt einer, oder lässt sich\n"
        "eine Datei nicht lesen, ist der Rückgabewert 1.\n"
        "\n"
        "--unused listet danach, mit „unbenutzt: “ davor, die Schlüssel der Datei, die eine\n"
        "Nummer sind und die kein Skript verwendet (ein Hinweis, kein Befund: die übrigen\n"
        "Schlüssel verwendet das Spiel selbst, auch 8001, den Missionstext nach einem\n"
        "gescheiterten Auftrag).\n",
    .MinFiles = 1,
    .MaxFiles = 2,
    .Options = kScriptsOptions,
    .Run = RunScripts,
};

}  // namespace skrivolt::cli
