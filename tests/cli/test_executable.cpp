/*
 * Runs the built program as a child process and checks what its caller sees: exit code, standard
 * output, standard error and written files. RunExecutable exists once for Windows, on
 * CreateProcessW, and once for other systems, on the shell; both quote the arguments, send the two
 * streams to files in the test's directory and read them back after the program has ended. A later
 * run in the same directory replaces these files, so results are kept in the returned TToolRun.
 * Tests that need a redirection RunExecutable does not offer build their shell command themselves
 * and exist only outside Windows.
 */
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>

#include <filesystem>

#include "platform/utf8path.h"
#else
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <string>
#include <vector>

#include "skrivolt_version.h"
#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

#ifdef _WIN32

// One argument of a command line as CommandLineToArgvW splits it again:
// backslashes double only where a quote follows them.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t ch : arg) {
        if (ch == L'\\') {
            // Held back until the next character shows whether a quote follows.
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1: the doubled ones stand for themselves and
        // the odd one escapes the quote. One backslash and a quote thus turn into three
        // backslashes and a quote. Before any other character the count stays as it is, so C:\x is
        // unchanged.
        quoted.append(ch == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(ch);
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

std::wstring Wide(const std::string& utf8) {
    std::wstring wide;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so only
    // compiles in a void function. Text that does not convert fails the test but lets it go on.
    EXPECT_TRUE(WideFromUtf8(utf8, wide)) << utf8;
    return wide;
}

// A file the child may write its output to.
HANDLE InheritableOutput(const std::string& path) {
    // TRUE makes the handle itself inheritable; CreateProcessW must still be told to pass such
    // handles on. CREATE_ALWAYS empties an existing file, so a second run in the same directory
    // does not mix with the first one's output.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The program lies beside the test program: Windows builds put all programs in
// one folder.
std::wstring ProgramPath() {
    std::wstring self(MAX_PATH, L'\0');
    // The return value is the number of characters written, without the terminating zero, so the
    // resize cuts the padding off. Left in, the zeros would be part of the path.
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return (std::filesystem::path(self).parent_path() / SKRIVOLT_GXT_EXE).wstring();
}

// Runs the built program; its standard output goes to a file in `dir` and its
// standard error to another.
TToolRun RunExecutable(const TempDir& dir, const std::vector<std::string>& args) {
    const std::wstring program = ProgramPath();
    // The child expects its own name as the first argument, so the program's path goes in here as
    // well as into the first parameter of CreateProcessW.
    std::wstring commandLine = Quoted(program);
    for (const std::string& arg : args) commandLine += L" " + Quoted(Wide(arg));
    HANDLE out = InheritableOutput(dir.File("stdout"));
    HANDLE err = InheritableOutput(dir.File("stderr"));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without this flag the handles set below would be ignored. Standard input stays null from the
    // initialisation above.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence data() of a string that is not const.
    // The TRUE passes on the inheritable handles; without it the child could not use the two
    // output files.
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        0, nullptr, nullptr, &startup, &process);
    // The child has inherited handles of its own, so these can go before the wait. Closing them
    // ahead of the check below also covers a start that failed.
    CloseHandle(out);
    CloseHandle(err);
    TToolRun run;
    EXPECT_TRUE(started) << "CreateProcessW failed with " << GetLastError();
    if (!started) return run;
    // The exit code and the output files are final only after the process has ended; until then
    // GetExitCodeProcess reports STILL_ACTIVE.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.Code = static_cast<int>(code);
    run.Out = AsString(ReadBytes(dir.File("stdout")));
    run.Err = AsString(ReadBytes(dir.File("stderr")));
    return run;
}

#else

std::string ShellQuoted(const std::string& arg) {
    std::string quoted = "'";
    for (char ch : arg) {
        if (ch == '\'') {
            // Nothing can be escaped inside single quotes, so the quote is closed, an escaped '
            // added and the quote opened again: it's becomes 'it'\''s'.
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
    // The redirections stand outside the quotes, where the shell acts on them; only the paths are
    // quoted.
    command += " >" + ShellQuoted(outPath) + " 2>" + ShellQuoted(dir.File("stderr"));
    const int status = std::system(command.c_str());
    TToolRun run;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512. The -1 equals no code the tests expect, so a program that did not exit normally fails
    // them.
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A path given by the caller is not read back, and Out stays empty. /dev/full, for one, would
    // deliver zero bytes without end.
    if (stdoutPath.empty()) run.Out = AsString(ReadBytes(outPath));
    run.Err = AsString(ReadBytes(dir.File("stderr")));
    return run;
}

#endif

TEST(Executable, ExitCodesFollowTheOutcome) {
    TempDir dir;
    WriteBytes(dir.File("good.gxt"), SimpleGxt({"A", "B"}, {"x", "y"}));
    // Keys out of order make "check" fail with 1, while the single „#“ of warn.gxt leaves its exit
    // code at 0.
    WriteBytes(dir.File("bad.gxt"), SimpleGxt({"B", "A"}, {"x", "y"}));
    WriteBytes(dir.File("warn.gxt"), SimpleGxt({"A"}, {"#"}));
    // 0 stands for success, 1 for a file that cannot be read or fails the check, 2 for a wrong
    // call. Names such as "a" in the wrong calls belong to no file; the call has to be refused for
    // its form.
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{}, 2},
        {{"--help"}, 0},
        {{"-h"}, 0},
        {{"--version"}, 0},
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
            // Matches the end of the closing hint in both its forms, „skrivolt-gxt --help“ and
            // „skrivolt-gxt export --help“.
            EXPECT_NE(run.Err.find("--help“"), std::string::npos) << run.Err;
        }
    }
}

TEST(Executable, HelpNamesTheCallOfEachCommand) {
    TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"info", "Aufruf: skrivolt-gxt info DATEI.gxt\n"},
        {"check", "Aufruf: skrivolt-gxt check [--charset game|windows-1252|legacy] DATEI.gxt...\n"},
        {"compare", "Aufruf: skrivolt-gxt compare REFERENZ.gxt DATEI.gxt\n"},
        {"export",
         "Aufruf: skrivolt-gxt export [--format csv|po] [--reference REFERENZ.gxt] [--no-bom] "
         "[--charset game|windows-1252|legacy] DATEI.gxt [-o AUSGABE]\n"},
        {"import",
         "Aufruf: skrivolt-gxt import [--format csv|po] [--reference REFERENZ.gxt] "
         "[--charset game|windows-1252|legacy] DATEI.gxt TABELLE.csv|ÜBERSETZUNG.po "
         "[-o NEU.gxt]\n"},
        {"build",
         "Aufruf: skrivolt-gxt build --language E|F|G|I|S|J|R [--format csv|po] "
         "[--charset game|windows-1252|legacy] TABELLE.csv|ÜBERSETZUNG.po -o DATEI.gxt\n"},
    };
    for (const auto& [command, call] : cases) {
        TToolRun run = RunExecutable(dir, {command, "--help"});
        // Only the beginning is fixed, so the explanations after the call can change freely.
        EXPECT_TRUE(run.Out.starts_with(call)) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
    TToolRun overview = RunExecutable(dir, {"--help"});
    for (const auto& [command, call] : cases) {
        // The spaces on both sides ask for an indented entry of the command list, not just the
        // word somewhere in the text.
        EXPECT_NE(overview.Out.find(std::string("  ") + command + " "), std::string::npos)
            << command;
    }
}

TEST(Executable, ReportsWrongUsageOnStandardError) {
    TempDir dir;
    // a.gxt does not exist, but the unknown option decides: the code is 2, not the 1 of a file
    // that cannot be read.
    TToolRun run = RunExecutable(dir, {"export", "a.gxt", "-x"});
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(run.Err,
              "skrivolt-gxt export: unbekannte Option „-x“\n"
              "Aufruf: skrivolt-gxt export [--format csv|po] [--reference REFERENZ.gxt] [--no-bom] "
              "[--charset game|windows-1252|legacy] DATEI.gxt [-o AUSGABE]\n"
              "„skrivolt-gxt export --help“ zeigt mehr.\n");
    // With no known command there is no call to show, so the message goes straight to the general
    // help.
    run = RunExecutable(dir, {"frobnicate"});
    EXPECT_EQ(run.Err,
              "skrivolt-gxt: unbekannter Befehl „frobnicate“\n"
              "„skrivolt-gxt --help“ zeigt die Befehle.\n");
}

TEST(Executable, ExportsToStandardOutputAndImportsBack) {
    TempDir dir;
    // The comma, the quotes and the line break each force quoting in CSV. The order {1, 0} lays
    // the texts in the file the other way round than the keys, so getting the original back also
    // means keeping that layout.
    const Bytes original = SimpleGxt({"A", "B"}, {"eins, zwei", "\"drei\"\r\nvier"}, {1, 0});
    WriteBytes(dir.File("e.gxt"), original);
    TToolRun exported = RunExecutable(dir, {"export", dir.File("e.gxt")});
    EXPECT_EQ(exported.Code, 0);
    // Quotes inside a text are doubled. The exact "\r\n" also matters on Windows, where a standard
    // output in text mode would turn it into "\r\r\n".
    EXPECT_EQ(exported.Out,
              "\xEF\xBB\xBFkey,text\r\n\"A\",\"eins, zwei\"\r\n\"B\",\"\"\"drei\"\"\r\nvier\"\r\n");
    WriteBytes(dir.File("e.csv"), AsBytes(exported.Out));
    TToolRun imported = RunExecutable(
        dir, {"import", dir.File("e.gxt"), dir.File("e.csv"), "-o", dir.File("n.gxt")});
    EXPECT_EQ(imported.Code, 0) << imported.Err;
    EXPECT_EQ(ReadBytes(dir.File("n.gxt")), original);

    // e.gxt has no key „Q“, so the table is refused as a whole. The call names no output, and
    // e.gxt must keep its old bytes.
    WriteBytes(dir.File("e.csv"), AsBytes("key,text\r\nQ,x\r\n"));
    TToolRun refused = RunExecutable(dir, {"import", dir.File("e.gxt"), dir.File("e.csv")});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_EQ(ReadBytes(dir.File("e.gxt")), original);
}

TEST(Executable, VersionGoesToStandardOutput) {
    TempDir dir;
    TToolRun run = RunExecutable(dir, {"--version"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, std::string("skrivolt-gxt ") + SKRIVOLT_VERSION + "\n");
    EXPECT_EQ(run.Err, "");
}

// Windows has no device like /dev/full that refuses every write.
#ifndef _WIN32
// A file written to standard output under another name keeps the summary out
// of its bytes.
TEST(Executable, ImportToDevStdoutPutsTheSummaryOnStandardError) {
    TempDir dir;
    WriteBytes(dir.File("g.gxt"), SimpleGxt({"A", "B"}, {"x", "y"}));
    // The table names only „A“, so „B“ must keep its „y“. Bare "\n" line ends and fields without
    // quotes are accepted too.
    WriteBytes(dir.File("t.csv"), AsBytes("key,text\nA,neu\n"));
    const std::string command =
        ShellQuoted(SKRIVOLT_GXT_EXE) + " import " + ShellQuoted(dir.File("g.gxt")) + " " +
        ShellQuoted(dir.File("t.csv")) + " -o /dev/stdout >" + ShellQuoted(dir.File("out.gxt")) +
        " 2>" + ShellQuoted(dir.File("err"));
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Compared as a whole file: a single byte of the summary on standard output would spoil it.
    EXPECT_EQ(ReadBytes(dir.File("out.gxt")), SimpleGxt({"A", "B"}, {"neu", "y"}));
    EXPECT_EQ(AsString(ReadBytes(dir.File("err"))),
              "/dev/stdout: 1 Text aus " + dir.File("t.csv") + " übernommen, davon 1 geändert\n");
}

TEST(Executable, ReadsStandardInputForADash) {
    TempDir dir;
    const Bytes gxt = SimpleGxt({"A", "B"}, {"x", "y"});
    WriteBytes(dir.File("g.gxt"), gxt);
    // The "<" must reach the shell unquoted. RunExecutable quotes every argument and would hand it
    // to the program as plain text.
    const std::string command = ShellQuoted(SKRIVOLT_GXT_EXE) + " export - <" +
                                ShellQuoted(dir.File("g.gxt")) + " >" +
                                ShellQuoted(dir.File("t.csv"));
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(AsString(ReadBytes(dir.File("t.csv"))),
              "\xEF\xBB\xBFkey,text\r\n\"A\",\"x\"\r\n\"B\",\"y\"\r\n");
}

// On /dev/full each write fails as on a full disk. Short output can wait in a buffer, so the
// failure may show only when that is flushed at the end; a program that ignored it would exit with
// 0 though nothing arrived. Even the help has to report it.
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

#endif

#ifdef _WIN32
// The arguments reach the program as Unicode, with Windows paths as they are.
TEST(Executable, TakesWindowsPathsOutsideTheCodePage) {
    TempDir dir;
    // The literal is split after \x9C because a hex escape takes in every hex digit that follows,
    // and the „be“ of „bersetzung“ would count as two more. The bytes are UTF-8 for „Übersetzung
    // 日本“.
    const std::string folder = dir.Path() +
                               "\\\xC3\x9C"
                               "bersetzung \xE6\x97\xA5\xE6\x9C\xAC";
    ASSERT_TRUE(std::filesystem::create_directory(PathFromUtf8(folder)));
    const std::string file = folder + "\\g.gxt";
    WriteBytes(file, SimpleGxt({"A", "B"}, {"x", "y"}));
    TToolRun run = RunExecutable(dir, {"info", file});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_TRUE(run.Out.starts_with("Datei:")) << run.Out;
    // The path must come back as the same UTF-8 bytes, which shows that no conversion to a code
    // page lost the Japanese letters.
    EXPECT_NE(run.Out.find(file + "\n"), std::string::npos) << run.Out;
    run = RunExecutable(dir, {"export", file, "-o", folder + "\\t.csv"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(AsString(ReadBytes(folder + "\\t.csv")),
              "\xEF\xBB\xBFkey,text\r\n\"A\",\"x\"\r\n\"B\",\"y\"\r\n");
}
#endif

}  // namespace
}  // namespace skrivolt::test
