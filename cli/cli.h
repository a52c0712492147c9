#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace skrivolt::cli {

// Runs skrivolt-gxt with the arguments after the program name. Results and help
// go to `out`, messages and usage errors to `err`. Returns the exit code:
// 0 success, 1 a file was refused or a check found an error, 2 wrong usage.
// An input file named "-" reads `in`; the form without it reads std::cin.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace skrivolt::cli
