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

// Runs the command-line tool's code in-process with the given arguments and
// `input` as its standard input.
TToolRun RunTool(const std::vector<std::string>& args, const std::string& input = "");

std::string AsString(const Bytes& bytes);
Bytes AsBytes(const std::string& text);

}  // namespace skrivolt::test
