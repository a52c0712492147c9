/*
 * Drives the command line against outputs and operating-system calls that fail, and compares exit
 * codes and exact German messages. Failing outputs are stream buffers handed straight to
 * cli::RunCli, while failing file access is simulated by replacing functions in the table returned
 * by Os() and then calling RunTool. That table and the environment variable XDG_STATE_HOME outlive
 * a single test, so a test that changes one of them has to put it back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/oscalls.h"
#include "platform/unfinished.h"
#include "platform/utf8path.h"
#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

const std::string kStdoutFailure = "skrivolt-gxt: Fehler: Schreibfehler auf der Standardausgabe!\n";

// A device that takes nothing, like a full disk.
class TFullBuffer : public std::streambuf {
  protected:
    // No put area is ever set, so each character written ends up here, and the eof result makes
    // the stream set badbit without throwing.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

#ifndef _WIN32
TEST(RunCli, NamesTheDataOfASaveThatWasKilled) {
    TempDir state;
    TempDir dir;
    const char* old = std::getenv("XDG_STATE_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv; afterwards `old` only
    // tells whether the variable was set at all, so that an unset one is not restored as an empty
    // one.
    const std::string previous = old ? old : "";
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    const std::string staged = dir.File(".e.gxt.1.tmp");
    WriteBytes(staged, SimpleGxt({"A"}, {"x"}));
    const std::string note = WriteUnfinishedNote(dir.File("e.gxt"), staged);
    std::ostringstream out, err;
    const int code = cli::RunCli({"--help"}, out, err);
    std::ostringstream laterOut, laterErr;
    // Removed between the two runs, with the note left alone, so that only the missing staged copy
    // can explain the silence of the second run.
    std::remove(staged.c_str());
    cli::RunCli({"--help"}, laterOut, laterErr);
    if (old) {
        ::setenv("XDG_STATE_HOME", previous.c_str(), 1);
    } else {
        ::unsetenv("XDG_STATE_HOME");
    }
    // The checks wait until the environment is restored, because a failing ASSERT returns at once
    // and would leave the variable pointing into a deleted directory.
    ASSERT_FALSE(note.empty());
    EXPECT_EQ(code, 0) << "the note changes no outcome";
    EXPECT_EQ(err.str(), "skrivolt-gxt: Das Speichern von „" + dir.File("e.gxt") +
                             "“ wurde unterbrochen; die neuen Daten stehen vollständig in „" +
                             staged + "“\n");
    EXPECT_EQ(laterErr.str(), "") << "named while the staged copy is there, not after";
}
#endif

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
        // This stream has failed before the command starts, whereas fullStream below starts out
        // good and fails only when something is written.
        std::ostringstream broken;
        broken.setstate(std::ios::badbit);
        std::ostringstream err;
        EXPECT_EQ(cli::RunCli(args, broken, err), 1) << testing::PrintToString(args);
        EXPECT_EQ(err.str(), kStdoutFailure) << testing::PrintToString(args);

        TFullBuffer full;
        std::ostream fullStream(&full);
        // Empties the text of the first run; otherwise the comparison below would see the message
        // twice.
        err.str("");
        EXPECT_EQ(cli::RunCli(args, fullStream, err), 1) << testing::PrintToString(args);
        EXPECT_EQ(err.str(), kStdoutFailure) << testing::PrintToString(args);
    }
}

TEST(RunCli, AWritableOutputKeepsTheCommandsExitCode) {
    TempDir dir;
    WriteBytes(dir.File("bad.gxt"), SimpleGxt({"B", "A"}, {"", ""}));
    // A failed output gives 1 as well, but with a message; the empty Err in the next check shows
    // that this 1 is the command's own result.
    EXPECT_EQ(RunTool({"check", dir.File("bad.gxt")}).Code, 1);
    EXPECT_EQ(RunTool({"check", dir.File("bad.gxt")}).Err, "");
    EXPECT_EQ(RunTool({"frobnicate"}).Code, 2);
    EXPECT_EQ(RunTool({"--help"}).Code, 0);
}

// A device whose every write throws what `Throw` throws.
template <class Throw>
class TThrowingBuffer : public std::streambuf {
  protected:
    // Both virtuals throw because an ostream can reach its buffer either way: single characters
    // through overflow, whole strings through xsputn.
    int_type overflow(int_type) override {
        Throw()();
        return traits_type::eof();
    }
    std::streamsize xsputn(const char*, std::streamsize) override {
        Throw()();
        return 0;
    }
};

// The text "zu lang" comes back through what() at the end of the expected message, while
// std::bad_alloc gets a wording of its own.
struct ThrowLengthError {
    void operator()() const { throw std::length_error("zu lang"); }
};
struct ThrowBadAlloc {
    void operator()() const { throw std::bad_alloc(); }
};

template <class Throw>
TToolRun RunWithThrowingOutput(const std::vector<std::string>& args) {
    TThrowingBuffer<Throw> buffer;
    std::ostream out(&buffer);
    // Without this mask the stream would swallow the exception and merely set badbit, which would
    // test an ordinary write failure instead.
    out.exceptions(std::ios::badbit);  // hands the device's exception on
    std::ostringstream err;
    TToolRun run;
    run.Code = cli::RunCli(args, out, err);
    run.Err = err.str();
    return run;
}

TEST(RunCli, AnUnexpectedExceptionIsAnErrorNotAnAbort) {
    TToolRun run = RunWithThrowingOutput<ThrowLengthError>({"--help"});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "skrivolt-gxt: Fehler: Unerwarteter Fehler: zu lang\n");
    run = RunWithThrowingOutput<ThrowBadAlloc>({"check", "--help"});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "skrivolt-gxt: Fehler: Zu wenig Arbeitsspeicher\n");
}

// Puts the real operating-system calls back when the test ends.
class TOsCallsRestorer {
  public:
    ~TOsCallsRestorer() { Os() = saved_; }

  private:
    // Copied on construction, so the object has to exist before the first call is replaced.
    OsCalls saved_ = Os();
};

TEST(FileHelpers, ReportAnUnexpectedExceptionForTheirFile) {
    TempDir dir;
    const std::string gxt = dir.File("g.gxt");
    const std::string csv = dir.File("t.csv");
    const Bytes original = SimpleGxt({"A"}, {"x"});
    WriteBytes(gxt, original);
    WriteBytes(csv, AsBytes("key,text\r\nA,y\r\n"));
    TToolRun imported;
    TToolRun exported;
    {
        // The replacements below refer to locals of this block, so the table must be restored when
        // it ends; the checks after it then use the real calls again.
        TOsCallsRestorer restorer;
        // The replacements forward to this copy, since going through Os() would make them call
        // themselves.
        const OsCalls real = RealOsCalls();
#ifdef _WIN32
        HANDLE csvHandle = INVALID_HANDLE_VALUE;
        std::wstring csvWide;
        ASSERT_TRUE(WideFromUtf8(csv, csvWide));
        Os().createFile = [&](const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
            HANDLE file = real.createFile(path, access, share, disposition);
            // Handles are reused: only the latest open of the table counts.
            csvHandle = path == csvWide ? file : INVALID_HANDLE_VALUE;
            return file;
        };
        Os().readFile = [&](HANDLE file, void* buf, DWORD count, DWORD* done) -> BOOL {
            if (file == csvHandle) throw std::bad_alloc();
            return real.readFile(file, buf, count, done);
        };
        imported = RunTool({"import", gxt, csv, "-o", dir.File("n.gxt")});
        Os().writeFile = [](HANDLE, const void*, DWORD, DWORD*) -> BOOL {
            throw std::length_error("zu lang");
        };
#else
        int csvFd = -1;
        // If the table is opened as descriptor 5 and closed, and another file then gets 5, that
        // second open sets csvFd to -1 and reads of the other file pass through.
        Os().open = [&](const char* path, int flags, mode_t mode) {
            const int fd = real.open(path, flags, mode);
            // Descriptors are reused: only the latest open of the table counts.
            csvFd = path == csv ? fd : -1;
            return fd;
        };
        // Only reads of the table fail, so g.gxt can still be loaded and the error has to name
        // t.csv.
        Os().read = [&](int fd, void* buf, size_t count) -> ssize_t {
            if (fd == csvFd) throw std::bad_alloc();
            return real.read(fd, buf, count);
        };
        imported = RunTool({"import", gxt, csv, "-o", dir.File("n.gxt")});
        // Installed after the import has run, so it affects the export alone, whose error must
        // name the output file.
        Os().write = [](int, const void*, size_t) -> ssize_t {
            throw std::length_error("zu lang");
        };
#endif
        exported = RunTool({"export", gxt, "-o", dir.File("e.csv")});
    }
    EXPECT_EQ(imported.Code, 1);
    EXPECT_EQ(imported.Err, csv + ": Fehler: Zu wenig Arbeitsspeicher\n");
    EXPECT_EQ(exported.Code, 1);
    EXPECT_EQ(exported.Err, dir.File("e.csv") + ": Fehler: Unerwarteter Fehler: zu lang\n");
    EXPECT_EQ(ReadBytes(gxt), original);
    // Neither n.gxt nor e.csv may appear, nor a temporary file from either failed run.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"g.gxt", "t.csv"}));
}

}  // namespace
}  // namespace skrivolt::test
