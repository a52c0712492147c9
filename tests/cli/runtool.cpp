/*
 * Calls the tool's RunCli with string streams in place of the standard ones and returns its exit
 * code and both outputs; the two conversions copy element by element, without any change of
 * encoding.
 */
#include "tests/cli/runtool.h"

#include <sstream>

#include "cli/cli.h"

namespace skrivolt::test {

TToolRun RunTool(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    TToolRun run;
    run.Code = cli::RunCli(args, in, out, err);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

std::string AsString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes AsBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace skrivolt::test
