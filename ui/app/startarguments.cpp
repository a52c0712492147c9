/*
 * Turns the command line into the file to edit and its optional reference, or into a German error
 * text. One pass over the arguments fills TStartFiles, and the pairing is checked after the loop,
 * so the two may come in either order.
 */
#include "ui/app/startarguments.h"

#include <string_view>

namespace skrivolt {

namespace {

constexpr std::string_view kReferenceOption = "--reference";

}  // namespace

TStartFiles ParseStartFiles(const std::vector<std::string>& arguments) {
    TStartFiles files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The bare option is matched first, so the prefix test below can read the character after
        // it: "--reference=a.gxt" has '=' at index 11, and the name starts at 12.
        if (argument == kReferenceOption) {
            if (i + 1 == arguments.size()) {
                files.error = "Nach --reference fehlt die Datei der Referenz.";
                return files;
            }
            files.reference = arguments[++i];
        } else if (argument.starts_with(kReferenceOption) &&
                   argument[kReferenceOption.size()] == '=') {
            files.reference = std::string(argument.substr(kReferenceOption.size() + 1));
        } else if (files.file.empty()) {
            files.file = arguments[i];
        }
    }
    if (!files.reference.empty() && files.file.empty()) {
        files.error = "Eine Referenz braucht eine Datei, neben der sie steht.";
    }
    return files;
}

}  // namespace skrivolt
