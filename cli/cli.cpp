/*
 * Takes a whole call of the tool from its arguments to an exit code. RunCli reports leftovers of
 * interrupted saves, lets RunCommand do the work and then makes sure the output arrived.
 * RunCommand answers the program-wide options itself; otherwise it finds the command in kCommands,
 * has ParseCommandLine fill a TCommandLine and calls the command's Run with it. Wrong usage ends
 * in UsageFailure, while other standard exceptions climb to RunCli.
 */
#include "cli/cli.h"

#include <array>
#include <exception>
#include <iostream>
#include <ostream>
#include <span>

#include "cli/args.h"
#include "cli/command.h"
#include "exchange/quote.h"
#include "platform/errors.h"
#include "platform/unfinished.h"
#include "skrivolt_version.h"

namespace skrivolt::cli {

namespace {

// Both the lookup and the program help go through this list, so a command becomes reachable by its
// entry here, and the help shows the commands in this order.
const std::array<const TCommand*, 8> kCommands = {
    &kInfoCommand,   &kCheckCommand, &kCompareCommand, &kExportCommand,
    &kImportCommand, &kBuildCommand, &kScriptsCommand, &kRenderCommand};

const TCommand* FindCommand(const std::string& name) {
    for (const TCommand* command : kCommands) {
        if (command->Name == name) return command;
    }
    return nullptr;
}

void PrintProgramHelp(std::ostream& out) {
    out << "Aufruf: " << kProgramName << " BEFEHL [OPTIONEN] DATEI...\n"
        << "\n"
        << "Prüft, beschreibt, vergleicht, exportiert und importiert GTA2-Textdateien (.gxt).\n"
        << "\n"
        << "Befehle:\n";
    for (const TCommand* command : kCommands) {
        out << "  " << command->Synopsis << "\n      " << command->Summary << '\n';
    }
    out << "\n"
        << "„" << kProgramName << " BEFEHL --help“ beschreibt einen Befehl, „" << kProgramName
        << " --version“ nennt die Version.\n"
        << "Optionen mit Wert gelten als „--option WERT“ und „--option=WERT“; „-“ steht als\n"
        << "Eingabedatei für die Standardeingabe, nach „-o“ für die Standardausgabe.\n"
        << "Rückgabewerte: 0 Erfolg, 1 Datei abgelehnt oder Fehler gefunden, 2 falscher Aufruf.\n";
}

void PrintCommandHelp(const TCommand& command, std::ostream& out) {
    out << "Aufruf: " << kProgramName << ' ' << command.Synopsis << "\n\n" << command.Description;
}

// The command is null when the name itself was missing or unknown; the hint then leads to the
// program help instead of the command's. The message can quote arguments as typed, which is why it
// passes through EscapeControls.
int UsageFailure(std::ostream& err, const std::string& message, const TCommand* command) {
    err << kProgramName;
    if (command) err << ' ' << command->Name;
    err << ": " << exchange::EscapeControls(message) << '\n';
    if (command) {
        err << "Aufruf: " << kProgramName << ' ' << command->Synopsis << '\n'
            << "„" << kProgramName << ' ' << command->Name << " --help“ zeigt mehr.\n";
    } else {
        err << "„" << kProgramName << " --help“ zeigt die Befehle.\n";
    }
    return kExitUsage;
}

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
    if (args.empty()) return UsageFailure(err, "es fehlt ein Befehl", nullptr);
    const std::string& name = args.front();
    // These options count only as the first argument. Behind a command name they go to that
    // command's parser.
    if (name == "--help" || name == "-h") {
        PrintProgramHelp(out);
        return kExitOk;
    }
    if (name == "--version") {
        out << kProgramName << ' ' << SKRIVOLT_VERSION << '\n';
        return kExitOk;
    }
    const TCommand* command = FindCommand(name);
    if (!command) return UsageFailure(err, "unbekannter Befehl „" + name + "“", nullptr);
    TCommandLine line;
    try {
        // Dropping the first element is possible because an empty list has already returned. Only
        // UsageError is caught here and becomes the usage exit code; anything else is left to
        // RunCli.
        line = ParseCommandLine(*command, std::span(args).subspan(1));
    } catch (const UsageError& error) {
        return UsageFailure(err, error.what(), command);
    }
    // Has to follow the parsing, because the assignment above replaces the whole structure and
    // would wipe a stream set earlier.
    line.StandardInput = &in;
    // A line that asks for help was returned before its files and required options were checked,
    // so Run must not see it.
    if (line.Help) {
        PrintCommandHelp(*command, out);
        return kExitOk;
    }
    return command->Run(line, out, err);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunCli(args, std::cin, out, err);
}

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    // The block also covers the messages about earlier saves, so an exception from there becomes
    // an exit code as well. Those messages alone do not change the code.
    try {
        // An earlier save killed while it wrote a file in place left its new data aside.
        for (const std::string& message : UnfinishedSaveMessages()) {
            err << kProgramName << ": " << exchange::EscapeControls(message) << '\n';
        }
        const int code = RunCommand(args, in, out, err);
        // Results lost on the way out (a full disk, a closed pipe) must not look like success.
        out.flush();
        // Buffered output may fail only when flushed, so the command's own code is held back until
        // now. A failed stream overrides it, even if the command reported success.
        if (!out) {
            err << kProgramName << ": Fehler: Schreibfehler auf der Standardausgabe!\n";
            return kExitRefused;
        }
        return code;
    } catch (const std::exception& error) {
        err << kProgramName << ": Fehler: " << ErrorMessage(error) << '\n';
        return kExitRefused;
    }
}

}  // namespace skrivolt::cli
