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

// Splits the arguments after the command name into files and the command's
// options ("--name VALUE", "--name=VALUE", "-o PATH", flags). "--help" or "-h"
// anywhere before "--" asks for help and wins over every other problem; "--"
// ends the options; a lone "-" is a file (standard input; after "-o" standard
// output). Throws UsageError for an option the command does not take, a repeated
// option, a missing value, a value outside the option's choices, a value given
// to a flag, "-" as more than one input, or the wrong number of files.
TCommandLine ParseCommandLine(const TCommand& command, std::span<const std::string> args);

}  // namespace skrivolt::cli
