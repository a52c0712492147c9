#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/arguments.h"
#include "platform/tempfiles.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The CSV carries its own CRLF line ends, which text mode would double, and
    // messages end in LF as on every other system.
    _setmode(_fileno(stdout), _O_BINARY);
    // A GXT file or a table read from standard input keeps every byte.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Messages and texts are UTF-8; a console shows them as such.
    SetConsoleOutputCP(CP_UTF8);
#endif
    skrivolt::InstallTempFileCleanup();
    return skrivolt::cli::RunCli(skrivolt::ProgramArguments(argc, argv), std::cin, std::cout,
                                 std::cerr);
}
