#include "cli/args.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "cli/files.h"

namespace skrivolt::cli {

namespace {

bool IsHelpOption(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// A lone "-" is a file name, as most tools treat it.
bool LooksLikeOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

bool AsksForHelp(std::span<const std::string> args) {
    auto end = std::find(args.begin(), args.end(), "--");
    return std::any_of(args.begin(), end, IsHelpOption);
}

void TakeOutput(const TCommand& command, std::span<const std::string> args, std::size_t& i,
                TCommandLine& line) {
    if (!command.TakesOutput) throw UsageError("unbekannte Option „-o“");
    if (line.Output) throw UsageError("die Option „-o“ ist doppelt angegeben");
    if (i + 1 >= args.size()) throw UsageError("nach „-o“ fehlt der Dateiname");
    line.Output = args[++i];
    if (*line.Output == "-" && !command.DashMeansStandardOutput) {
        throw UsageError("„-“ ist als Ausgabedatei nicht möglich");
    }
}

void TakeValue(std::string_view option, bool accepted, std::span<const std::string> args,
               std::size_t& i, std::optional<std::string>& value) {
    const std::string name(option);
    if (!accepted) throw UsageError("unbekannte Option „" + name + "“");
    if (value) throw UsageError("die Option „" + name + "“ ist doppelt angegeben");
    if (i + 1 >= args.size()) throw UsageError("nach „" + name + "“ fehlt der Wert");
    value = args[++i];
}

void CheckFormat(const TCommand& command, const std::string& format) {
    std::string_view names = command.Formats;
    while (!names.empty()) {
        const std::size_t bar = names.find('|');
        if (names.substr(0, bar) == format) return;
        names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
    }
    throw UsageError("unbekanntes Format „" + format +
                     "“, möglich: " + std::string(command.Formats));
}

// The header letters of the game's languages.
constexpr std::string_view kLanguages = "E|F|G|I|S|J|R";

void CheckLanguage(const std::string& letter) {
    if (letter.size() == 1 && letter != "|" && kLanguages.find(letter) != std::string_view::npos)
        return;
    throw UsageError("unbekannte Sprache „" + letter + "“, möglich: " + std::string(kLanguages));
}

void CheckFileCount(const TCommand& command, const TCommandLine& line) {
    const auto count = static_cast<int>(line.Files.size());
    if (count < command.MinFiles) throw UsageError("es fehlt eine Datei");
    if (command.MaxFiles != kAnyNumber && count > command.MaxFiles) {
        throw UsageError("zu viele Argumente: „" + line.Files[command.MaxFiles] + "“");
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
        if (optionsEnded || !LooksLikeOption(arg)) {
            line.Files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-o") {
            TakeOutput(command, args, i, line);
        } else if (arg == "--reference") {
            TakeValue(arg, command.TakesReference, args, i, line.Reference);
        } else if (arg == "--unused") {
            if (!command.TakesUnused) throw UsageError("unbekannte Option „--unused“");
            line.Unused = true;
        } else if (arg == "--place") {
            TakeValue(arg, command.TakesPlace, args, i, line.Place);
        } else if (arg == "--style") {
            TakeValue(arg, command.TakesPlace, args, i, line.Style);
        } else if (arg == "--game-dir") {
            TakeValue(arg, command.TakesGameDir, args, i, line.GameDir);
        } else if (arg == "--no-bom") {
            if (!command.TakesNoByteOrderMark) throw UsageError("unbekannte Option „" + arg + "“");
            if (line.NoByteOrderMark) {
                throw UsageError("die Option „" + arg + "“ ist doppelt angegeben");
            }
            line.NoByteOrderMark = true;
        } else if (arg == "--charset") {
            TakeValue(arg, command.TakesCharset, args, i, line.Charset);
            if (!CharTableNamed(*line.Charset)) {
                throw UsageError("unbekannte Zeichentabelle „" + *line.Charset +
                                 "“, möglich: " + std::string(kCharsetNames));
            }
        } else if (arg == "--language") {
            TakeValue(arg, command.TakesLanguage, args, i, line.Language);
            CheckLanguage(*line.Language);
        } else if (arg == "--format") {
            TakeValue(arg, !command.Formats.empty(), args, i, line.Format);
            CheckFormat(command, *line.Format);
        } else {
            throw UsageError("unbekannte Option „" + arg + "“");
        }
    }
    if (line.Reference && !command.ReferenceFormat.empty() &&
        line.Format != command.ReferenceFormat) {
        throw UsageError("„--reference“ gilt nur mit „--format " +
                         std::string(command.ReferenceFormat) + "“");
    }
    if (line.NoByteOrderMark && line.Format == "po") {
        throw UsageError("„--no-bom“ gilt nur für CSV");
    }
    if (command.TakesLanguage && !line.Language) throw UsageError("es fehlt „--language“");
    if (command.NeedsOutput && !line.Output) throw UsageError("es fehlt „-o“ mit der Zieldatei");
    CheckFileCount(command, line);
    return line;
}

}  // namespace skrivolt::cli
