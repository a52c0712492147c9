/*
 * Loads a game folder and prints what went wrong: one line when the folder as a whole fails,
 * otherwise one per refused file, in which case the call still succeeds.
 */
#include "cli/gamedir.h"

#include <ostream>

#include "exchange/quote.h"

namespace skrivolt::cli {

bool LoadGameDir(const std::string& dir, TGameFolder& folder, bool& allRead, std::ostream& err) {
    const TFileResult result = LoadGameFolder(dir, folder);
    if (!result) {
        err << exchange::EscapeControls(dir)
            << ": Fehler: " << exchange::EscapeControls(result.Message) << '\n';
        return false;
    }
    // Set only once the folder has loaded; after a false return the caller's value is unchanged.
    allRead = folder.Refused.empty();
    for (const auto& [file, message] : folder.Refused) {
        err << exchange::EscapeControls(folder.DataDir + "/" + file)
            << ": Fehler: " << exchange::EscapeControls(message) << '\n';
    }
    return true;
}

}  // namespace skrivolt::cli
