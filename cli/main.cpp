#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/tempfiles.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The CSV carries its own CRLF line ends; text mode would double the CR.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    skrivolt::InstallTempFileCleanup();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return skrivolt::cli::RunCli(args, std::cout, std::cerr);
}
