/*
 * Turns the command line into the files to open, or into a request for help or the version. Two
 * separate scans read the same arguments and share no state; both stop looking for options at
 * "--". Mistakes come back as German text in the result's error field. The list must not contain
 * the program's own name, since the first plain argument is taken as the file.
 */
#include "ui/window/startarguments.h"

#include <string_view>

#include "skrivolt_version.h"

namespace skrivolt {

namespace {

constexpr std::string_view kReferenceOption = "--reference";

}  // namespace

TStartFiles ParseStartFiles(const std::vector<std::string>& arguments) {
    TStartFiles files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded) {
            if (files.file.empty()) files.file = arguments[i];
        } else if (argument == "--") {
            // From here on a name such as "--help" is a file; StartRequest stops at the same
            // place.
            optionsEnded = true;
        } else if (argument == kReferenceOption) {
            if (i + 1 == arguments.size()) {
                files.error = "Nach --reference fehlt die Datei der Referenz.";
                return files;
            }
            // The next argument is taken whatever it looks like, and the loop skips it.
            files.reference = arguments[++i];
        } else if (argument.starts_with(kReferenceOption) &&
                   argument[kReferenceOption.size()] == '=') {
            // The bare option was handled above, so a character follows the prefix and the index
            // is in range. "--reference=a.gxt" gives "a.gxt"; "--reference=" gives an empty path,
            // which counts as no reference below.
            files.reference = std::string(argument.substr(kReferenceOption.size() + 1));
        } else if (files.file.empty()) {
            // The first plain argument wins; later ones are dropped without an error.
            files.file = arguments[i];
        }
    }
    if (!files.reference.empty() && files.file.empty()) {
        files.error = "Eine Referenz braucht eine Datei, neben der sie steht.";
    }
    return files;
}

TStartRequest StartRequest(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--") break;
        // The first match decides: "--version --help" asks for the version.
        if (argument == "--help" || argument == "-h") return TStartRequest::Help;
        if (argument == "--version") return TStartRequest::Version;
    }
    return TStartRequest::Edit;
}

std::string StartHelpText() {
    return "Aufruf: skrivolt [--reference REFERENZ.gxt] [DATEI.gxt]\n"
           "\n"
           "Öffnet DATEI.gxt, eine Textdatei von GTA2, im Editor; mit „--reference“\n"
           "steht REFERENZ.gxt, meist die englische Datei, schreibgeschützt daneben.\n"
           "Ohne DATEI.gxt öffnet sich das Fenster leer.\n"
           "\n"
           "Optionen:\n"
           "  --reference REFERENZ.gxt, --reference=REFERENZ.gxt\n"
           "                    die Datei, aus der übersetzt wird\n"
           "  -h, --help        zeigt diese Hilfe\n"
           "  --version         nennt die Version\n"
           "\n"
           "Die Optionen von Qt, etwa „-platform offscreen“, gelten ebenfalls. Prüfen,\n"
           "exportieren und importieren auf der Befehlszeile: „skrivolt-gxt --help“.\n";
}

std::string VersionLine() {
    return std::string("skrivolt ") + SKRIVOLT_VERSION + "\n";
}

}  // namespace skrivolt
