#pragma once

#include <string>
#include <vector>

namespace skrivolt {

// The files named on the command line: the file to edit and, after
// "--reference" (or as "--reference=FILE"), its reference; after "--" every
// argument is a file. Arguments are bytes.
struct TStartFiles {
    std::string file;
    std::string reference;
    // Why the arguments are unusable, in German; empty when they are fine.
    std::string error;
};

TStartFiles ParseStartFiles(const std::vector<std::string>& arguments);

// What the command line asks for before any window opens: "--help" (or "-h")
// and "--version" anywhere before "--" are answered on standard output and need
// no display; everything else starts the editor.
enum class TStartRequest { Edit, Help, Version };

TStartRequest StartRequest(const std::vector<std::string>& arguments);

// The text "--help" prints (UTF-8), and the line "--version" prints.
std::string StartHelpText();
std::string VersionLine();

}  // namespace skrivolt
