#pragma once

#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace skrivolt::test {

struct TToolRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// Runs the command-line tool's code in-process with the given arguments.
TToolRun RunTool(const std::vector<std::string>& args);

std::string AsString(const Bytes& bytes);
Bytes AsBytes(const std::string& text);

}  // namespace skrivolt::test
