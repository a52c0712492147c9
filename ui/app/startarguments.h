#pragma once

#include <string>
#include <vector>

namespace skrivolt {

// The files named on the command line: the file to edit and, after
// "--reference" (or as "--reference=FILE"), its reference. Arguments are bytes.
struct TStartFiles {
    std::string file;
    std::string reference;
    // Why the arguments are unusable, in German; empty when they are fine.
    std::string error;
};

TStartFiles ParseStartFiles(const std::vector<std::string>& arguments);

}  // namespace skrivolt
