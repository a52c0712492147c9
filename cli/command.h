#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skrivolt::cli {

// Exit codes of skrivolt-gxt.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  // a file was refused or a check found an error
inline constexpr int kExitUsage = 2;

inline constexpr std::string_view kProgramName = "skrivolt-gxt";

// The name that stands for standard input as an input file and for standard
// output after "-o".
inline constexpr std::string_view kStandardStream = "-";

// The arguments of one command after the options were taken out.
struct TCommandLine {
    bool Help = false;
    std::vector<std::string> Files;
    std::optional<std::string> Output;     // -o FILE
    std::optional<std::string> Reference;  // --reference FILE
    std::optional<std::string> Format;     // --format NAME, one of its choices
    std::optional<std::string> GameDir;    // --game-dir FOLDER
    bool Unused = false;                   // --unused
    std::optional<std::string> Place;      // --place NAME
    std::optional<std::string> Style;      // --style NAME
    std::optional<std::string> Language;   // --language LETTER, one of the game's
    bool NoByteOrderMark = false;          // --no-bom
    std::optional<std::string> Charset;    // --charset NAME: game, windows-1252 or legacy
    // What an input file named "-" reads; null where there is none to read.
    std::istream* StandardInput = nullptr;
};

// An option a command takes: "--name VALUE" and "--name=VALUE", or a flag
// "--name"; short names ("-o") take their value as the next argument.
struct TOption {
    std::string_view Name = {};  // with its dashes
    // Where its value goes; null for a flag.
    std::optional<std::string> TCommandLine::*Value = nullptr;
    // Where a flag is set; null for an option with a value.
    bool TCommandLine::*Flag = nullptr;
    // The values it accepts, separated by "|"; empty for any.
    std::string_view Choices = {};
    // The start of the refusal of another value, before the value itself.
    std::string_view UnknownChoice = "unbekannter Wert";
    // What "nach „-o“ fehlt …" says is missing.
    std::string_view Missing = "der Wert";
};

inline constexpr TOption kOutputOption = {
    .Name = "-o", .Value = &TCommandLine::Output, .Missing = "der Dateiname"};
inline constexpr TOption kReferenceOption = {.Name = "--reference",
                                             .Value = &TCommandLine::Reference};
inline constexpr TOption kFormatOption = {.Name = "--format",
                                          .Value = &TCommandLine::Format,
                                          .Choices = "csv|po",
                                          .UnknownChoice = "unbekanntes Format"};
inline constexpr TOption kGameDirOption = {.Name = "--game-dir", .Value = &TCommandLine::GameDir};
inline constexpr TOption kUnusedOption = {.Name = "--unused", .Flag = &TCommandLine::Unused};
inline constexpr TOption kPlaceOption = {.Name = "--place", .Value = &TCommandLine::Place};
inline constexpr TOption kStyleOption = {.Name = "--style", .Value = &TCommandLine::Style};
inline constexpr TOption kLanguageOption = {.Name = "--language",
                                            .Value = &TCommandLine::Language,
                                            .Choices = "E|F|G|I|S|J|R",
                                            .UnknownChoice = "unbekannte Sprache"};
inline constexpr TOption kNoByteOrderMarkOption = {.Name = "--no-bom",
                                                   .Flag = &TCommandLine::NoByteOrderMark};
inline constexpr TOption kCharsetOption = {.Name = "--charset",
                                           .Value = &TCommandLine::Charset,
                                           .Choices = "game|windows-1252|legacy",
                                           .UnknownChoice = "unbekannte Zeichentabelle"};

// One command of the tool: how it is called, its help, and what runs it.
struct TCommand {
    std::string_view Name = {};
    // The call after the program name, e.g. "info DATEI.gxt".
    std::string_view Synopsis = {};
    // One line for the program's overview.
    std::string_view Summary = {};
    // The paragraphs that `--help` prints after the synopsis.
    std::string_view Description = {};
    int MinFiles = 1;
    int MaxFiles = 1;  // kAnyNumber for no limit
    // The options it takes besides "--help".
    std::span<const TOption> Options = {};
    // The format "--reference" works with, where it does not work with all.
    std::string_view ReferenceFormat = {};
    // Whether "--language" and "-o" must be given: a command that makes a file
    // from a table has no default for them.
    bool NeedsLanguage = false;
    bool NeedsOutput = false;
    // Runs the command; returns its exit code. Results go to `out`, messages to `err`.
    int (*Run)(const TCommandLine& line, std::ostream& out, std::ostream& err) = nullptr;
};

inline constexpr int kAnyNumber = -1;

extern const TCommand kInfoCommand;
extern const TCommand kCheckCommand;
extern const TCommand kExportCommand;
extern const TCommand kImportCommand;
extern const TCommand kCompareCommand;
extern const TCommand kBuildCommand;
extern const TCommand kScriptsCommand;
extern const TCommand kRenderCommand;

}  // namespace skrivolt::cli
