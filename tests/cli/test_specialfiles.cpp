/*
 * Runs the commands on files that are not ordinary ones (FIFOs, character devices, "/dev/stdout",
 * files with several links or a foreign owner) and checks exit code, messages and what is left in
 * the folder. The tests share a fixture that starts with a fresh file, a table for it and the
 * bytes an import of that table gives. Calls go through RunTool, except where a hang must be cut
 * short, real standard streams are needed or a signal is sent; those start the built program
 * itself. A FIFO is made first, then its reader or nudger, then the command runs.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/specialfiles.h"

extern char** environ;

namespace skrivolt::test {
namespace {

// Three entries, so that the one the table changes has an untouched neighbour on either side. Keys
// and texts pair up by position, and kCsv repeats both: change them together.
const std::vector<std::string> kKeys = {"A", "B", "C"};
const std::vector<std::string> kTexts = {"eins", "zwei", "drei"};
// As export writes it: a byte-order mark, every key and text in quotes.
const std::string kCsv =
    "\xEF\xBB\xBFkey,text\r\n\"A\",\"eins\"\r\n\"B\",\"zwei\"\r\n\"C\",\"drei\"\r\n";
// Touches B alone: eins, zwei, drei becomes eins, neu, drei.
const std::string kTable = "key,text\r\nB,neu\r\n";

// Inside single quotes the shell takes every character literally except the quote itself, so each
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An
// empty argument becomes '' and is not lost.
std::string Quoted(const std::string& arg) {
    std::string quoted = "'";
    for (char ch : arg) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// The path appears twice, as the prefix of the message and inside the German quotes. The kind
// brings its own article, as in "eine benannte Pipe (FIFO)".
std::string NotRegular(const std::string& path, const std::string& kind) {
    return path + ": Fehler: „" + path + "“ ist keine gewöhnliche Datei, sondern " + kind + "\n";
}

// A folder with a file, a table for it and what importing the table gives.
class SpecialFiles : public ::testing::Test {
  protected:
    SpecialFiles() {
        WriteBytes(gxt, SimpleGxt(kKeys, kTexts));
        WriteBytes(csv, AsBytes(kTable));
        imported = SimpleGxt(kKeys, {"eins", "neu", "drei"});
    }

    // stat follows symbolic links, and a missing path counts as no FIFO. The tests ask this after
    // a run to see that the output was not replaced by a regular file of the same name.
    bool IsFifo(const std::string& path) const {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

    bool IsDevice(const std::string& path) const {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
    }

    // Runs the built program through the shell, stopped after 20 seconds
    // (exit code 124), so that a hang fails the test instead of blocking it.
    TToolRun RunProgram(const std::vector<std::string>& args) const {
        std::string command = "timeout 20 " + Quoted(SKRIVOLT_GXT_EXE);
        for (const std::string& arg : args) command += " " + Quoted(arg);
        // popen hands over standard output only, so standard error takes a detour through a file.
        // It lies in the test's folder and is removed before returning, or dir.Entries() would
        // list it.
        command += " 2>" + Quoted(dir.File("stderr"));
        TToolRun run;
        FILE* out = ::popen(command.c_str(), "r");
        char block[4096];
        while (std::size_t n = std::fread(block, 1, sizeof block, out)) run.Out.append(block, n);
        // Must come after reading to the end: pclose waits for the program, which could itself be
        // waiting for room in the pipe.
        const int status = ::pclose(out);
        // pclose gives a wait status, not an exit code. A shell ended by a signal has no exit code
        // and yields -1, which matches none that the tests expect.
        run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.Err = AsString(ReadBytes(dir.File("stderr")));
        std::remove(dir.File("stderr").c_str());
        return run;
    }

    // Must stay the first member: gxt and csv are initialised from it in the order of declaration,
    // and the constructor body then writes to both paths.
    TempDir dir;
    std::string gxt = dir.File("e.gxt");
    std::string csv = dir.File("t.csv");
    Bytes imported;
};

TEST_F(SpecialFiles, EveryInputRefusesAFifoWithoutWaitingForAWriter) {
    const std::string fifo = dir.File("fifo");
    MakeFifo(fifo);
    FifoNudger nudger(fifo);
    // Puts the FIFO in each place an input can have: the only file, the file imported into, and
    // the table.
    const std::vector<std::vector<std::string>> commands = {
        {"info", fifo},
        {"check", fifo},
        {"export", fifo},
        {"import", fifo, csv, "-o", dir.File("neu.gxt")},
        {"import", gxt, fifo, "-o", dir.File("neu.gxt")},
    };
    for (const auto& args : commands) {
        const TToolRun run = RunTool(args);
        EXPECT_EQ(run.Code, 1) << testing::PrintToString(args);
        EXPECT_EQ(run.Err, NotRegular(fifo, "eine benannte Pipe (FIFO)"))
            << testing::PrintToString(args);
        EXPECT_EQ(run.Out, "") << testing::PrintToString(args);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("neu.gxt")));
}

TEST_F(SpecialFiles, EveryInputRefusesADevice) {
    const std::string device = dir.File("nul");
    if (!MakeNullDevice(device)) GTEST_SKIP() << kNeedsRoot;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"info", device}, {"check", device}, {"import", gxt, device, "-o", gxt}}) {
        const TToolRun run = RunTool(args);
        EXPECT_EQ(run.Code, 1) << testing::PrintToString(args);
        EXPECT_EQ(run.Err, NotRegular(device, "ein zeichenorientiertes Gerät"))
            << testing::PrintToString(args);
    }
}

TEST_F(SpecialFiles, ADeviceAsOutputIsWrittenAndStaysADevice) {
    const std::string device = dir.File("nul");
    if (!MakeNullDevice(device)) GTEST_SKIP() << kNeedsRoot;
    // A null device keeps nothing that could be read back, so the exit code, the kind of file and
    // the folder's contents are the evidence. An output moved into place from a temporary file
    // would turn the device into a regular file.
    EXPECT_EQ(RunTool({"export", gxt, "-o", device}).Code, 0);
    EXPECT_EQ(RunTool({"import", gxt, csv, "-o", device}).Code, 0);
    EXPECT_TRUE(IsDevice(device));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"e.gxt", "nul", "t.csv"}));
}

TEST_F(SpecialFiles, AFifoAsOutputGetsTheWholeFileAndStaysAFifo) {
    const std::string fifo = dir.File("fifo");
    MakeFifo(fifo);
    {
        // The reader has to exist before the command runs, since a FIFO without one is refused.
        // Nothing is taken until the command has returned, so the output must fit into the pipe's
        // buffer.
        FifoReader reader(fifo);
        EXPECT_EQ(RunTool({"export", gxt, "-o", fifo}).Code, 0);
        EXPECT_EQ(AsString(reader.Take(kCsv.size())), kCsv);
    }
    {
        FifoReader reader(fifo);
        EXPECT_EQ(RunTool({"import", gxt, csv, "-o", fifo}).Code, 0);
        // The file's offsets are patched after its texts: it went through a
        // temporary file, since a FIFO cannot seek.
        EXPECT_EQ(reader.Take(imported.size()), imported);
    }
    EXPECT_TRUE(IsFifo(fifo));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"e.gxt", "fifo", "t.csv"}));
}

TEST_F(SpecialFiles, AFifoNobodyReadsIsRefusedAtOnce) {
    const std::string fifo = dir.File("fifo");
    MakeFifo(fifo);
    // Code that waits for a reader gets one after a while, and then fails by
    // writing instead of hanging; code that does not wait is long done by then.
    FifoNudger nudger(fifo, true, std::chrono::seconds(3));
    // The nudger steps in after 3 seconds, well before the 20 second limit, so a program that
    // waits fails on the missing message and not with code 124.
    const TToolRun run = RunProgram({"export", gxt, "-o", fifo});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, fifo + ": Fehler: „" + fifo +
                           "“ ist eine benannte Pipe (FIFO), aus der niemand liest\n");
    EXPECT_TRUE(IsFifo(fifo));
}

TEST_F(SpecialFiles, StandardOutputAsOutputNameWritesIntoThePipe) {
    // Here "/dev/stdout" is the pipe popen made, which takes a process of its own.
    TToolRun run = RunProgram({"export", gxt, "-o", "/dev/stdout"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, kCsv);
    run = RunProgram({"import", gxt, csv, "-o", "/dev/stdout"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // The file alone; the command's own report goes to standard error.
    EXPECT_EQ(run.Out, AsString(imported));
    EXPECT_EQ(run.Err, "/dev/stdout: 1 Text aus " + csv + " übernommen, davon 1 geändert\n");
}

TEST_F(SpecialFiles, AnImportIntoAFileWithSeveralLinksKeepsThem) {
    // Replacing the file by a renamed copy would leave link.gxt with the old contents. Reading the
    // new bytes under both names shows that the shared file was written.
    ASSERT_EQ(::link(gxt.c_str(), dir.File("link.gxt").c_str()), 0);
    EXPECT_EQ(RunTool({"import", gxt, csv}).Code, 0);
    EXPECT_EQ(ReadBytes(gxt), imported);
    EXPECT_EQ(ReadBytes(dir.File("link.gxt")), imported);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"e.gxt", "link.gxt", "t.csv"}));
}

TEST_F(SpecialFiles, AnImportByRootKeepsTheOwnerOfTheFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can own files for another user";
    // Two different numbers, neither of them root's 0: a new file created by root or a mix-up of
    // owner and group would both show.
    ASSERT_EQ(::chown(gxt.c_str(), 4321, 4322), 0);
    EXPECT_EQ(RunTool({"import", gxt, csv}).Code, 0);
    struct stat st {};
    ASSERT_EQ(::stat(gxt.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(ReadBytes(gxt), imported);
}

// An import into a FIFO nobody drains stops with the pipe full, half way
// through copying its temporary file; SIGTERM must not leave that file behind.
TEST_F(SpecialFiles, TheProgramRemovesItsTemporaryFileWhenTerminated) {
    std::vector<std::string> keys, texts;
    // 3000 texts of 100 characters make 300,000 characters, far more than the 65536 bytes the wait
    // below asks for, so the program cannot finish writing.
    for (int i = 0; i < 3000; ++i) {
        keys.push_back("K" + std::to_string(10000 + i));
        texts.push_back(std::string(100, 'a'));
    }
    WriteBytes(gxt, SimpleGxt(keys, texts));
    WriteBytes(csv, AsBytes("key,text\r\n"));
    const std::string fifo = dir.File("fifo");
    MakeFifo(fifo);
    FifoReader reader(fifo);
    // A folder of its own for TMPDIR, so that whatever appears in it comes from the program.
    TempDir tempFolder;
    const std::string tmpdir = "TMPDIR=" + tempFolder.Path();
    std::vector<std::string> args = {SKRIVOLT_GXT_EXE, "import", gxt, csv, "-o", fifo};
    std::vector<char*> argv;
    // argv and env only point into args and tmpdir, which must stay alive and unchanged until the
    // spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> env = {const_cast<char*>(tmpdir.c_str()), nullptr};
    pid_t pid = -1;
    // Spawned directly, without shell or timeout, so that pid is the program itself and gets the
    // signal. posix_spawn returns the error number.
    ASSERT_EQ(::posix_spawn(&pid, SKRIVOLT_GXT_EXE, nullptr, nullptr, argv.data(), env.data()), 0);
    // Waits until the program has filled the pipe and blocks in its write.
    int queued = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (reader.Queued() >= 65536) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    queued = reader.Queued();
    // Noted before the signal but asserted only after waitpid, so that the program is ended and
    // reaped even if it never filled the pipe. The one entry in the folder proves there was a
    // temporary file to remove.
    const bool waiting = queued >= 65536 && tempFolder.Entries().size() == 1;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(waiting) << queued << " bytes in the pipe";
    // The program has to die of the signal itself; cleaning up and then exiting with a code would
    // fail here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(tempFolder.Entries().empty());
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"e.gxt", "fifo", "t.csv"}));
}

}  // namespace
}  // namespace skrivolt::test
