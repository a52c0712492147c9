#pragma once

#include <span>
#include <stdexcept>
#include <string>

#include "cli/command.h"

namespace skrivolt::cli {

// A call the tool cannot make sense of; what() is the German explanation.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// Splits the arguments after the command name into files and options.
// "--help" or "-h" anywhere before "--" asks for help and wins over every other
// problem; "-o PATH" names the output where the command takes one; "--" ends
// the options. Throws UsageError for an unknown option, a repeated or
// incomplete "-o", "-o -" where "-" is no standard output, the same for
// "--reference FILE", "--game-dir FOLDER", "--format NAME" and "--language LETTER"
// where the command takes them, "--no-bom" where the command takes no CSV output or
// twice or with "--format po", a format the command does not know, a letter that is
// none of the game's languages, a missing "--language" where the command needs it, or
// the wrong number of files.
TCommandLine ParseCommandLine(const TCommand& command, std::span<const std::string> args);

}  // namespace skrivolt::cli
