#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

const std::string kStdoutFailure = "skrivolt-gxt: Fehler: Schreibfehler auf der Standardausgabe!\n";

// A device that takes nothing, like a full disk.
class TFullBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(RunCli, OutputThatCannotBeWrittenIsAnError) {
    TempDir dir;
    WriteBytes(dir.File("g.gxt"), SimpleGxt({"A", "B"}, {"x", "y"}));
    const std::vector<std::string> calls[] = {
        {"--help"},
        {"info", "--help"},
        {"info", dir.File("g.gxt")},
        {"check", dir.File("g.gxt")},
        {"export", dir.File("g.gxt")},
    };
    for (const auto& args : calls) {
        std::ostringstream broken;
        broken.setstate(std::ios::badbit);
        std::ostringstream err;
        EXPECT_EQ(cli::RunCli(args, broken, err), 1) << testing::PrintToString(args);
        EXPECT_EQ(err.str(), kStdoutFailure) << testing::PrintToString(args);

        TFullBuffer full;
        std::ostream fullStream(&full);
        err.str("");
        EXPECT_EQ(cli::RunCli(args, fullStream, err), 1) << testing::PrintToString(args);
        EXPECT_EQ(err.str(), kStdoutFailure) << testing::PrintToString(args);
    }
}

TEST(RunCli, AWritableOutputKeepsTheCommandsExitCode) {
    TempDir dir;
    WriteBytes(dir.File("bad.gxt"), SimpleGxt({"B", "A"}, {"", ""}));
    EXPECT_EQ(RunTool({"check", dir.File("bad.gxt")}).Code, 1);
    EXPECT_EQ(RunTool({"check", dir.File("bad.gxt")}).Err, "");
    EXPECT_EQ(RunTool({"frobnicate"}).Code, 2);
    EXPECT_EQ(RunTool({"--help"}).Code, 0);
}

}  // namespace
}  // namespace skrivolt::test
