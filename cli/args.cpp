/*
 * Turns the arguments after a command's name into a TCommandLine, guided by the option list and
 * limits in TCommand. ParseCommandLine looks for a help request first, then walks the arguments
 * once, sorting them into files and options, and last checks rules that need the whole line, such
 * as required options and the number of files. TakeOption shares the loop's index and moves it
 * past a value it consumes. A problem leaves as a UsageError, so the caller never sees a
 * half-filled line.
 */
#include "cli/args.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace skrivolt::cli {

namespace {

bool IsHelpOption(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// A lone "-" is a file name (standard input), as most tools treat it.
bool LooksLikeOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

// Looks at the raw arguments, before options are matched with their values, so "-o -h" asks for
// help too.
bool AsksForHelp(std::span<const std::string> args) {
    auto end = std::find(args.begin(), args.end(), "--");
    return std::any_of(args.begin(), end, IsHelpOption);
}

const TOption* FindOption(const TCommand& command, std::string_view name) {
    for (const TOption& option : command.Options) {
        if (option.Name == name) return &option;
    }
    return nullptr;
}

// Walks the names between the bars; an option without choices accepts any value. For "csv|po" and
// "po", the first round compares "csv" and leaves "po", the second finds no bar and compares the
// whole rest.
bool IsChoice(const TOption& option, std::string_view value) {
    std::string_view names = option.Choices;
    if (names.empty()) return true;
    while (!names.empty()) {
        const std::size_t bar = names.find('|');
        if (names.substr(0, bar) == value) return true;
        names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
    }
    return false;
}

// Takes one option at args[i]: its value follows after "=" in the same
// argument (long names only) or as the next argument.
void TakeOption(const TCommand& command, std::span<const std::string> args, std::size_t& i,
                TCommandLine& line) {
    const std::string& arg = args[i];
    // Only the first "=" splits, so a value may contain more of them. Without one, npos makes the
    // whole argument the name; "-o=x" is therefore looked up as it stands.
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const TOption* option = FindOption(command, name);
    if (!option) throw UsageError("unbekannte Option „" + name + "“");
    // Flag and Value are pointers to members of TCommandLine, so the option's entry itself says
    // which field to fill. A set Flag marks an option without a value.
    if (option->Flag) {
        if (equals != std::string::npos) {
            throw UsageError("die Option „" + name + "“ nimmt keinen Wert");
        }
        if (line.*option->Flag) throw UsageError("die Option „" + name + "“ ist doppelt angegeben");
        line.*option->Flag = true;
        return;
    }
    std::optional<std::string>& value = line.*option->Value;
    if (value) throw UsageError("die Option „" + name + "“ ist doppelt angegeben");
    const std::string missing = "nach „" + name + "“ fehlt " + std::string(option->Missing);
    if (equals != std::string::npos) {
        if (equals + 1 == arg.size()) throw UsageError(missing);
        value = arg.substr(equals + 1);
    } else {
        if (i + 1 >= args.size()) throw UsageError(missing);
        // Stepping i here keeps the caller's loop from taking the value for a file. The value may
        // begin with "-", which is what lets "-o -" work.
        value = args[++i];
    }
    if (!IsChoice(*option, *value)) {
        throw UsageError(std::string(option->UnknownChoice) + " „" + *value +
                         "“, möglich: " + std::string(option->Choices));
    }
}

void CheckFileCount(const TCommand& command, const TCommandLine& line) {
    const auto count = static_cast<int>(line.Files.size());
    if (count < command.MinFiles) throw UsageError("es fehlt eine Datei");
    if (command.MaxFiles != kAnyNumber && count > command.MaxFiles) {
        // Files counts from 0, so index MaxFiles is the first one too many: with a limit of 1 the
        // message names Files[1].
        throw UsageError("zu viele Argumente: „" + line.Files[command.MaxFiles] + "“");
    }
}

// Standard input can be read once: one input file at most may be "-".
void CheckStandardInput(const TCommandLine& line) {
    auto readers = std::count(line.Files.begin(), line.Files.end(), kStandardStream);
    // An absent reference compares unequal and is not counted. "-" as the output does not matter
    // here, as it is written to and not read.
    if (line.Reference == kStandardStream) ++readers;
    if (readers > 1) {
        throw UsageError("„-“ (die Standardeingabe) lässt sich nur einmal lesen");
    }
}

}  // namespace

TCommandLine ParseCommandLine(const TCommand& command, std::span<const std::string> args) {
    TCommandLine line;
    if (AsksForHelp(args)) {
        line.Help = true;
        return line;
    }
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--" even "--format" is a file name. The "--" itself is longer than one character,
        // passes as an option here and is caught by the next branch.
        if (optionsEnded || !LooksLikeOption(arg)) {
            line.Files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else {
            TakeOption(command, args, i, line);
        }
    }
    // A missing "--format" also differs from the required one, so "--reference" needs the format
    // spelled out.
    if (line.Reference && !command.ReferenceFormat.empty() &&
        line.Format != command.ReferenceFormat) {
        throw UsageError("„--reference“ gilt nur mit „--format " +
                         std::string(command.ReferenceFormat) + "“");
    }
    if (line.NoByteOrderMark && line.Format == "po") {
        throw UsageError("„--no-bom“ gilt nur für CSV");
    }
    if (command.NeedsLanguage && !line.Language) throw UsageError("es fehlt „--language“");
    if (command.NeedsOutput && !line.Output) throw UsageError("es fehlt „-o“ mit der Zieldatei");
    CheckFileCount(command, line);
    CheckStandardInput(line);
    return line;
}

}  // namespace skrivolt::cli
