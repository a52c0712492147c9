#pragma once

#include <string>
#include <vector>

namespace skrivolt {

// The program's arguments after its own name, in UTF-8. On Windows they come
// from the wide command line, since argv holds them in the narrow code page,
// which loses every character outside it.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace skrivolt
