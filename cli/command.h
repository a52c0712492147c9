#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skrivolt::cli {

// Exit codes of skrivolt-gxt.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  // a file was refused or a check found an error
inline constexpr int kExitUsage = 2;

inline constexpr std::string_view kProgramName = "skrivolt-gxt";

// The arguments of one command after the options were taken out.
struct TCommandLine {
    bool Help = false;
    std::vector<std::string> Files;
    std::optional<std::string> Output;
    std::optional<std::string> Reference;  // --reference FILE
    std::optional<std::string> Format;     // --format NAME, one of the command's Formats
    std::optional<std::string> GameDir;    // --game-dir FOLDER
    bool Unused = false;                   // --unused
    std::optional<std::string> Place;      // --place NAME
    std::optional<std::string> Style;      // --style NAME
    std::optional<std::string> Language;   // --language LETTER, one of the game's
    bool NoByteOrderMark = false;          // --no-bom
    std::optional<std::string> Charset;    // --charset NAME: game, windows-1252 or legacy
};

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
    bool TakesOutput = false;
    // Whether "-o -" names standard output; otherwise "-" is refused as an output
    // name rather than creating a file called "-".
    bool DashMeansStandardOutput = false;
    // Whether "-o" must be given: a command that makes a file has no default place for it.
    bool NeedsOutput = false;
    bool TakesReference = false;
    // Whether "--game-dir FOLDER" names the game's data folder.
    bool TakesGameDir = false;
    // Whether "--unused" asks for what nothing uses.
    bool TakesUnused = false;
    // Whether "--place NAME" and "--style NAME" choose where and in which level's style to draw.
    bool TakesPlace = false;
    // The names "--format" accepts, separated by "|"; empty when it takes none.
    std::string_view Formats = {};
    // The format "--reference" works with, where it does not work with all.
    std::string_view ReferenceFormat = {};
    // Whether "--language LETTER" is taken, and needed.
    bool TakesLanguage = false;
    // Whether "--no-bom" is taken (for CSV output only).
    bool TakesNoByteOrderMark = false;
    // Whether "--charset NAME" chooses the file's character table.
    bool TakesCharset = false;
    // Runs the command; returns its exit code. Results go to `out`, messages to `err`.
    int (*Run)(const TCommandLine& line, std::ostream& out, std::ostream& err) = nullptr;
};

inline constexpr int kAnyNumber = -1;

extern const TCommand kInfoCommand;
extern const TCommand kCheckCommand;
extern const TCommand kExportCommand;
extern const TCommand kImportCommand;
extern const TCommand kCompareCommand;
extern const TCommand kScriptsCommand;
extern const TCommand kRenderCommand;
extern const TCommand kBuildCommand;

}  // namespace skrivolt::cli
