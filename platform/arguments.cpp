/*
 * Splits the process's own command line again on Windows, using argv only if that fails, and
 * copies argv elsewhere.
 */
#include "platform/arguments.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/utf8path.h"
#endif

namespace skrivolt {

#ifdef _WIN32

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
    // One block holds the array and its strings, so this single call comes after the last
    // conversion.
    LocalFree(wide);
    return args;
}

#else

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    // With argc 0 nothing is skipped, so the range is empty instead of running backwards.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

#endif

}  // namespace skrivolt
