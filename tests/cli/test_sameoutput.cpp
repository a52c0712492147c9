#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

std::string OutputIsInput(const std::string& output) {
    return output +
           ": Fehler: die Ausgabedatei ist zugleich eine Eingabedatei; nichts geschrieben\n";
}

// Writing the result over a file the command reads would destroy it; every way of
// naming that file is refused and leaves all files as they were.
TEST(OutputIsInput, IsRefusedAndNothingIsWritten) {
    TempDir dir;
    const Bytes gxt = SimpleGxt({"A", "B"}, {"x", "y"});
    const Bytes csv = AsBytes("key,text\r\nA,neu\r\n");
    WriteBytes(dir.File("g.gxt"), gxt);
    WriteBytes(dir.File("t.csv"), csv);
    std::filesystem::create_directory(dir.File("sub"));
#ifndef _WIN32
    // Windows lets only administrators make symbolic links.
    std::filesystem::create_symlink(dir.File("g.gxt"), dir.File("link.gxt"));
    std::filesystem::create_symlink(dir.File("t.csv"), dir.File("link.csv"));
#endif
    std::filesystem::create_hard_link(dir.File("t.csv"), dir.File("hard.csv"));
    const struct {
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {{"export", dir.File("g.gxt"), "-o", dir.File("g.gxt")}, dir.File("g.gxt")},
        {{"export", dir.File("g.gxt"), "-o", dir.File("sub/../g.gxt")}, dir.File("sub/../g.gxt")},
#ifndef _WIN32
        {{"export", dir.File("g.gxt"), "-o", dir.File("link.gxt")}, dir.File("link.gxt")},
        {{"export", dir.File("link.gxt"), "-o", dir.File("g.gxt")}, dir.File("g.gxt")},
#else
        // File names are the same in any case, and either slash separates.
        {{"export", dir.File("g.gxt"), "-o", dir.Path() + "\\G.GXT"}, dir.Path() + "\\G.GXT"},
#endif
        {{"import", dir.File("g.gxt"), dir.File("t.csv"), "-o", dir.File("t.csv")},
         dir.File("t.csv")},
#ifndef _WIN32
        {{"import", dir.File("g.gxt"), dir.File("t.csv"), "-o", dir.File("link.csv")},
         dir.File("link.csv")},
#endif
        {{"import", dir.File("g.gxt"), dir.File("t.csv"), "-o", dir.File("hard.csv")},
         dir.File("hard.csv")},
        {{"import", dir.File("g.gxt"), dir.File("g.gxt")}, dir.File("g.gxt")},
    };
    for (const auto& c : cases) {
        TToolRun run = RunTool(c.args);
        EXPECT_EQ(run.Code, 1) << testing::PrintToString(c.args);
        EXPECT_EQ(run.Out, "") << testing::PrintToString(c.args);
        EXPECT_EQ(run.Err, OutputIsInput(c.output)) << testing::PrintToString(c.args);
        EXPECT_EQ(ReadBytes(dir.File("g.gxt")), gxt) << testing::PrintToString(c.args);
        EXPECT_EQ(ReadBytes(dir.File("t.csv")), csv) << testing::PrintToString(c.args);
    }
}

TEST(OutputIsInput, OtherOutputsAreWritten) {
    TempDir dir;
    WriteBytes(dir.File("g.gxt"), SimpleGxt({"A", "B"}, {"x", "y"}));
    WriteBytes(dir.File("t.csv"), AsBytes("key,text\r\nA,neu\r\n"));
    WriteBytes(dir.File("copy.gxt"), ReadBytes(dir.File("g.gxt")));
    // Writing back over the file that is imported into is what import does without -o.
    EXPECT_EQ(
        RunTool({"import", dir.File("g.gxt"), dir.File("t.csv"), "-o", dir.File("g.gxt")}).Code, 0);
    // Equal contents are not the same file.
    EXPECT_EQ(RunTool({"export", dir.File("g.gxt"), "-o", dir.File("copy.gxt")}).Code, 0);
    EXPECT_EQ(AsString(ReadBytes(dir.File("copy.gxt"))),
              "\xEF\xBB\xBFkey,text\r\n\"A\",\"neu\"\r\n\"B\",\"y\"\r\n");
    EXPECT_EQ(RunTool({"export", dir.File("g.gxt"), "-o", dir.File("new.csv")}).Code, 0);
}

}  // namespace
}  // namespace skrivolt::test
