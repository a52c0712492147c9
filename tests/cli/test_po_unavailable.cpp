/*
 * Runs export and import with PO files through the command line and checks that both end with exit
 * code 1 and the same German refusal while the directory or the game file stays as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/tempdir.h"

namespace skrivolt::test {
namespace {

const std::string kNoPo =
    "PO-Dateien liest und schreibt diese Ausgabe von skrivolt-gxt nicht: sie ist ohne GNU "
    "gettext (libgettextpo) gebaut";

// This build has no libgettextpo: PO files are refused in German, and nothing is written.
TEST(PoUnavailable, ExportIsRefused) {
    TempDir dir;
    WriteBytes(dir.File("g.gxt"), SimpleGxt({"A"}, {"x"}));
    const TToolRun run =
        RunTool({"export", "--format", "po", dir.File("g.gxt"), "-o", dir.File("g.po")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find(kNoPo), std::string::npos) << run.Err;
    // Comparing the whole listing catches a leftover temporary file as well as a g.po.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"g.gxt"});
}

TEST(PoUnavailable, ImportIsRefusedAndLeavesTheFile) {
    TempDir dir;
    const Bytes gxt = SimpleGxt({"A"}, {"x"});
    WriteBytes(dir.File("g.gxt"), gxt);
    // The translation "y" differs from the stored "x", so an import that took effect would show up
    // as changed bytes.
    WriteBytes(dir.File("g.po"), AsBytes("msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"y\"\n"));
    const TToolRun run = RunTool({"import", dir.File("g.gxt"), dir.File("g.po")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Err.find(kNoPo), std::string::npos) << run.Err;
    EXPECT_EQ(ReadBytes(dir.File("g.gxt")), gxt);
}

}  // namespace
}  // namespace skrivolt::test
