#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

std::string ShellQuoted(const std::string& arg) {
    std::string quoted = "'";
    for (char ch : arg) {
        if (ch == '\'') {
            quoted += "'\\''";
        } else {
            quoted.push_back(ch);
        }
    }
    return quoted + "'";
}

// Runs the built program; its standard output goes to `stdoutPath` (a file in
// `dir` when empty) and its standard error to a file in `dir`.
TToolRun RunExecutable(const TempDir& dir, const std::vector<std::string>& args,
                       const std::string& stdoutPath = "") {
    const std::string outPath = stdoutPath.empty() ? dir.File("stdout") : stdoutPath;
    std::string command = ShellQuoted(SKRIVOLT_GXT_EXE);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    command += " >" + ShellQuoted(outPath) + " 2>" + ShellQuoted(dir.File("stderr"));
    const int status = std::system(command.c_str());
    TToolRun run;
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (stdoutPath.empty()) run.Out = AsString(ReadBytes(outPath));
    run.Err = AsString(ReadBytes(dir.File("stderr")));
    return run;
}

TEST(Executable, ExitCodesFollowTheOutcome) {
    TempDir dir;
    WriteBytes(dir.File("good.gxt"), SimpleGxt({"A", "B"}, {"x", "y"}));
    WriteBytes(dir.File("bad.gxt"), SimpleGxt({"B", "A"}, {"x", "y"}));
    WriteBytes(dir.File("warn.gxt"), SimpleGxt({"A"}, {"#"}));
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{}, 2},
        {{"--help"}, 0},
        {{"-h"}, 0},
        {{"frobnicate"}, 2},
        {{"info", "--help"}, 0},
        {{"check", "--help"}, 0},
        {{"export", "--help"}, 0},
        {{"import", "--help"}, 0},
        {{"info"}, 2},
        {{"info", "a", "b"}, 2},
        {{"check", "-o", "x", "a"}, 2},
        {{"import", "a"}, 2},
        {{"export", "a", "-o"}, 2},
        {{"info", dir.File("good.gxt")}, 0},
        {{"info", dir.File("missing.gxt")}, 1},
        {{"check", dir.File("good.gxt"), dir.File("warn.gxt")}, 0},
        {{"check", dir.File("good.gxt"), dir.File("bad.gxt")}, 1},
        {{"export", dir.File("good.gxt")}, 0},
        {{"export", dir.File("missing.gxt")}, 1},
    };
    for (const auto& c : cases) {
        TToolRun run = RunExecutable(dir, c.args);
        EXPECT_EQ(run.Code, c.code) << testing::PrintToString(c.args);
        // Help and results on standard output, complaints on standard error.
        if (c.code == 2) {
            EXPECT_EQ(run.Out, "") << testing::PrintToString(c.args);
            EXPECT_NE(run.Err.find("--help“"), std::string::npos) << run.Err;
        }
    }
}

TEST(Executable, HelpNamesTheCallOfEachCommand) {
    TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"info", "Aufruf: skrivolt-gxt info DATEI.gxt\n"},
        {"check", "Aufruf: skrivolt-gxt check DATEI.gxt...\n"},
        {"compare", "Aufruf: skrivolt-gxt compare REFERENZ.gxt DATEI.gxt\n"},
        {"export",
         "Aufruf: skrivolt-gxt export [--format csv|po] [--reference REFERENZ.gxt] DATEI.gxt "
         "[-o AUSGABE]\n"},
        {"import",
         "Aufruf: skrivolt-gxt import [--format csv|po] DATEI.gxt TABELLE.csv|ÜBERSETZUNG.po "
         "[-o NEU.gxt]\n"},
    };
    for (const auto& [command, call] : cases) {
        TToolRun run = RunExecutable(dir, {command, "--help"});
        EXPECT_TRUE(run.Out.starts_with(call)) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
    TToolRun overview = RunExecutable(dir, {"--help"});
    for (const auto& [command, call] : cases) {
        EXPECT_NE(overview.Out.find(std::string("  ") + command + " "), std::string::npos)
            << command;
    }
}

TEST(Executable, ReportsWrongUsageOnStandardError) {
    TempDir dir;
    TToolRun run = RunExecutable(dir, {"export", "a.gxt", "-x"});
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(run.Err,
              "skrivolt-gxt export: unbekannte Option „-x“\n"
              "Aufruf: skrivolt-gxt export [--format csv|po] [--reference REFERENZ.gxt] "
              "DATEI.gxt [-o AUSGABE]\n"
              "„skrivolt-gxt export --help“ zeigt mehr.\n");
    run = RunExecutable(dir, {"frobnicate"});
    EXPECT_EQ(run.Err,
              "skrivolt-gxt: unbekannter Befehl „frobnicate“\n"
              "„skrivolt-gxt --help“ zeigt die Befehle.\n");
}

TEST(Executable, ExportsToStandardOutputAndImportsBack) {
    TempDir dir;
    const Bytes original = SimpleGxt({"A", "B"}, {"eins, zwei", "\"drei\"\r\nvier"}, {1, 0});
    WriteBytes(dir.File("e.gxt"), original);
    TToolRun exported = RunExecutable(dir, {"export", dir.File("e.gxt")});
    EXPECT_EQ(exported.Code, 0);
    EXPECT_EQ(exported.Out, "key,text\r\nA,\"eins, zwei\"\r\nB,\"\"\"drei\"\"\r\nvier\"\r\n");
    WriteBytes(dir.File("e.csv"), AsBytes(exported.Out));
    TToolRun imported = RunExecutable(
        dir, {"import", dir.File("e.gxt"), dir.File("e.csv"), "-o", dir.File("n.gxt")});
    EXPECT_EQ(imported.Code, 0) << imported.Err;
    EXPECT_EQ(ReadBytes(dir.File("n.gxt")), original);

    WriteBytes(dir.File("e.csv"), AsBytes("key,text\r\nQ,x\r\n"));
    TToolRun refused = RunExecutable(dir, {"import", dir.File("e.gxt"), dir.File("e.csv")});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_EQ(ReadBytes(dir.File("e.gxt")), original);
}

TEST(Executable, AFullStandardOutputIsAnError) {
    TempDir dir;
    WriteBytes(dir.File("g.gxt"), SimpleGxt({"A", "B"}, {"x", "y"}));
    const std::vector<std::string> calls[] = {
        {"--help"},
        {"check", "--help"},
        {"info", dir.File("g.gxt")},
        {"check", dir.File("g.gxt")},
        {"export", dir.File("g.gxt")},
    };
    for (const auto& args : calls) {
        TToolRun run = RunExecutable(dir, args, "/dev/full");
        EXPECT_EQ(run.Code, 1) << testing::PrintToString(args);
        EXPECT_EQ(run.Err, "skrivolt-gxt: Fehler: Schreibfehler auf der Standardausgabe!\n")
            << testing::PrintToString(args);
    }
}

}  // namespace
}  // namespace skrivolt::test
