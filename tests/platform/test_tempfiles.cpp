/*
 * Checks what a save leaves behind when a signal arrives in the middle of it. Such a signal ends
 * the process, so the save runs in a child, made by fork() on POSIX and by a death test on
 * Windows, and the parent inspects the folder afterwards. Before the commit, the temporary file
 * has to vanish and the target stay as it was; an in-place copy once begun has to be finished
 * first. SIGKILL allows neither, so there the staged copy and a note remain, from which
 * UnfinishedSaveMessages() tells the user where the data is.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/bytefile.h"
#include "platform/oscalls.h"
#include "platform/tempfiles.h"
#include "platform/unfinished.h"
#include "platform/utf8path.h"
#include "tests/support/specialfiles.h"
#include "tests/support/tempdir.h"

namespace skrivolt {
namespace {

using test::Bytes;
using test::TempDir;

// The name becomes part of the test's name and, on Windows, of a folder name, so it may hold only
// letters, digits and underscores.
struct SignalCase {
    const char* name;
    int signal;
};

// GoogleTest finds this function by argument lookup. Without it a failing case would be shown as
// the raw bytes of the struct, pointer included.
void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

#ifdef _WIN32

// Windows has neither fork() nor kill(): a death test runs the save in a child
// process (this program again, which repeats the test up to the statement) and
// raises the signal there. The folder has a fixed name, so that the child saves
// where the parent looks.
class SignalDuringSave : public ::testing::TestWithParam<SignalCase> {
  protected:
    void SetUp() override {
        // The child runs SetUp() again in the same folder. Clearing it first also removes what an
        // aborted earlier run left there.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        test::WriteBytes(target, {1, 2, 3});
    }

    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(Utf8FromPath(entry.path().filename()));
        // A directory iterator promises no order, and the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Starts a save of the target, checks that its temporary file exists and
    // raises the signal; the exit code 3 is the C run-time's for a signal.
    void SaveAndRaise() {
        // Has to come before the save, so that the signal raised below meets the cleanup.
        InstallTempFileCleanup();
        ReplacementFile output(target);
        const Bytes bytes(50000, 'n');
        output.File().BlockWrite(bytes.data(), bytes.size());
        // The codes 5 and 6 differ from the expected 3, so a missing temporary file and a signal
        // that did not end the process both fail the test. _Exit() runs no destructors, so output
        // cannot tidy up in their place.
        if (!std::filesystem::exists(PathFromUtf8(output.TempPath()))) std::_Exit(5);
        std::raise(GetParam().signal);
        std::_Exit(6);
    }

    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("skrivolt-signal-" + std::string(GetParam().name));
    // Built from folder, so it must be declared after it.
    std::string target = Utf8FromPath(folder / "e.gxt");
};

TEST_P(SignalDuringSave, RemovesTheTemporaryFileBesideTheTarget) {
    // The empty pattern accepts whatever the child prints; only the exit code counts.
    EXPECT_EXIT(SaveAndRaise(), ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(Entries(), std::vector<std::string>{"e.gxt"});
    EXPECT_EQ(test::ReadBytes(target), (Bytes{1, 2, 3}));
}

TEST_P(SignalDuringSave, RemovesTheTemporaryFileOfAnInPlaceWrite) {
    const std::string link = Utf8FromPath(folder / "link.gxt");
    // The child repeats this line too. That works because its SetUp() has just emptied the folder,
    // so link.gxt does not exist yet.
    std::filesystem::create_hard_link(PathFromUtf8(target), PathFromUtf8(link));
    EXPECT_EXIT(SaveAndRaise(), ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"e.gxt", "link.gxt"}));
    EXPECT_EQ(test::ReadBytes(target), (Bytes{1, 2, 3}));
}

// Windows knows no hang-up.
INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringSave,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT},
                                           SignalCase{"SIGTERM", SIGTERM}),
                         [](const auto& param) { return std::string(param.param.name); });

#else

// A child process that starts a save of `target`, writes part of it, tells the
// parent and waits to be ended by a signal.
class SaveInAChild {
  public:
    SaveInAChild(const std::string& target, const std::string& tempFolder) {
        // The child writes to channel[1] and the parent reads from channel[0]. Each closes the end
        // it does not use.
        int channel[2];
        EXPECT_EQ(::pipe(channel), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(channel[0]);
            // Does not return, so the child never goes on with the parent's test or destroys
            // copies of its objects.
            RunChild(target, tempFolder, channel[1]);
        }
        ::close(channel[1]);
        // With the parent's writing end closed, the death of the child ends the channel, and a
        // waiting read notices it at once.
        ready_ = channel[0];
    }

    ~SaveInAChild() {
        // After Wait() the process id may belong to another process, so nothing is sent to it
        // then. SIGKILL cannot be caught or ignored, so the wait that follows comes to an end.
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        ::close(ready_);
    }

    // Whether the child has its temporary file and is waiting, within ten seconds.
    bool Ready() { return Answered('w'); }

    // Whether the child lives on after `signal`. A second signal, sent after it
    // and higher in number, is taken only once the first has been dealt with, so
    // the child's answer to it says that `signal` did not end it.
    bool Survives(int signal) {
        ::kill(pid_, signal);
        ::kill(pid_, SIGUSR1);
        // Ready() must have been called first. It takes the 'w' from the channel, which would
        // otherwise be read here in place of the 'a'.
        return Answered('a');
    }

    // The signal that ended the child, or 0 when it ended otherwise.
    int EndWith(int signal) {
        ::kill(pid_, signal);
        // Waits without a time limit, so it is meant for signals that end the child.
        const int status = Wait();
        // A child that cleaned up and then left through exit() would give 0. The tests thus also
        // demand that the signal itself is seen as the cause of death.
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

  private:
    // The child's end of the channel, for its answer to SIGUSR1.
    static inline int answerTo_ = -1;

    // Whether the child sent `expected` within ten seconds; an ended child sends nothing.
    bool Answered(char expected) {
        // poll() also returns 1 when the child has gone. The read then gets 0 bytes, and the
        // answer is false without the full wait.
        pollfd ready{ready_, POLLIN, 0};
        char byte = 0;
        return ::poll(&ready, 1, 10000) == 1 && ::read(ready_, &byte, 1) == 1 && byte == expected;
    }

    [[noreturn]] static void RunChild(const std::string& target, const std::string& tempFolder,
                                      int ready) {
        ::setenv("TMPDIR", tempFolder.c_str(), 1);
        // The environment is set before and the temporary file is made after this call, so the
        // save is covered from its first moment.
        InstallTempFileCleanup();
        // A signal handler gets nothing but the signal's number, so the descriptor has to reach it
        // through a static member.
        answerTo_ = ready;
        struct sigaction answer {};
        answer.sa_handler = [](int) {
            const char byte = 'a';
            // write() and _exit() are among the few functions that POSIX allows in a signal
            // handler.
            if (::write(answerTo_, &byte, 1) != 1) ::_exit(5);
        };
        ::sigaction(SIGUSR1, &answer, nullptr);
        // Every way out uses _exit(), which neither flushes output buffers copied from the parent
        // nor runs exit handlers.
        try {
            ReplacementFile output(target);
            const Bytes bytes(50000, 'n');
            output.File().BlockWrite(bytes.data(), bytes.size());
            const char byte = 'w';
            // Sent only after the write, so the parent does not signal before the temporary file
            // exists.
            if (::write(ready, &byte, 1) != 1) ::_exit(3);
            // pause() returns after each handled signal, such as SIGUSR1, hence the loop. It keeps
            // output alive, so its destructor cannot be what removes the file.
            for (;;) ::pause();
        } catch (...) {
            ::_exit(4);
        }
    }

    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return status;
    }

    pid_t pid_ = -1;
    int ready_ = -1;
    bool waited_ = false;
};

class SignalDuringSave : public ::testing::TestWithParam<SignalCase> {
  protected:
    TempDir dir;
    TempDir tempFolder;
    std::string target = dir.File("e.gxt");
};

TEST_P(SignalDuringSave, RemovesTheTemporaryFileBesideTheTarget) {
    test::WriteBytes(target, {1, 2, 3});
    SaveInAChild child(target, tempFolder.Path());
    ASSERT_TRUE(child.Ready());
    // The target and the temporary file. Without this check the test would also pass if the save
    // had never made one.
    ASSERT_EQ(dir.Entries().size(), 2u) << "the save has no temporary file beside the target";
    EXPECT_EQ(child.EndWith(GetParam().signal), GetParam().signal);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
    EXPECT_EQ(test::ReadBytes(target), (Bytes{1, 2, 3}));
}

TEST_P(SignalDuringSave, RemovesTheTemporaryFileOfAnInPlaceWrite) {
    test::WriteBytes(target, {1, 2, 3});
    // The second link turns the save into an in-place one, whose staged copy then makes three
    // entries.
    ASSERT_EQ(::link(target.c_str(), dir.File("link.gxt").c_str()), 0);
    SaveInAChild child(target, tempFolder.Path());
    ASSERT_TRUE(child.Ready());
    ASSERT_EQ(dir.Entries().size(), 3u);
    EXPECT_EQ(child.EndWith(GetParam().signal), GetParam().signal);
    EXPECT_TRUE(tempFolder.Entries().empty());
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"e.gxt", "link.gxt"}));
    EXPECT_EQ(test::ReadBytes(target), (Bytes{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringSave,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT},
                                           SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(TempFileCleanup, LeavesAnIgnoredSignalIgnored) {
    TempDir dir;
    TempDir tempFolder;
    const std::string target = dir.File("new.gxt");
    // As nohup starts a program: the child inherits the ignored hang-up.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    // Set before the fork, because the child inherits the setting. The parent takes its own back
    // right after starting the child.
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &previous), 0);
    SaveInAChild child(target, tempFolder.Path());
    ::sigaction(SIGHUP, &previous, nullptr);
    // Once the child is ready its cleanup is installed, so the hang-up tests what the installation
    // did with an ignored signal.
    ASSERT_TRUE(child.Ready());
    EXPECT_TRUE(child.Survives(SIGHUP)) << "a hang-up the process ignores ended it";
    // Shows that the other signals still end the child, and that its temporary file goes then: the
    // folder is empty below, as new.gxt was never committed.
    EXPECT_EQ(child.EndWith(SIGTERM), SIGTERM);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
}

// An in-place save (the target has a second hard link) in a child process. The
// second block copied into the target sends `signal` to the process, from this
// thread or, with `otherThread`, while a second thread is there to take it.
class CopyInAChild {
  public:
    // Must be large enough for the copy to take at least two writes of 4096 bytes or more.
    // Otherwise the signal is never sent and the child ends normally.
    static constexpr std::size_t kNewSize = 300000;

    // Child and parent each compute the same content, so none has to be passed between the
    // processes.
    static Bytes NewBytes() {
        Bytes bytes(kNewSize);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
        return bytes;
    }

    CopyInAChild(const std::string& target, const std::string& stateFolder, int signal,
                 bool otherThread) {
        pid_ = ::fork();
        if (pid_ == 0) RunChild(target, stateFolder, signal, otherThread);
    }

    // How the child ended: the signal, or 100 + its exit code.
    int Outcome() {
        // The 100 keeps exit codes apart from signal numbers: SIGTERM gives 15, a normal end 100
        // and _exit(3) gives 103. Call it once per child, as a second waitpid() finds nothing to
        // wait for.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        return WIFSIGNALED(status) ? WTERMSIG(status) : 100 + WEXITSTATUS(status);
    }

  private:
    [[noreturn]] static void RunChild(const std::string& target, const std::string& stateFolder,
                                      int signal, bool otherThread) {
        ::setenv("XDG_STATE_HOME", stateFolder.c_str(), 1);
        InstallTempFileCleanup();
        // A signal sent to the process may be delivered to any thread that does not block it. With
        // this thread present, holding it back in the copying thread alone is not enough.
        if (otherThread)
            std::thread([] {
                for (;;) ::pause();
            }).detach();
        try {
            ReplacementFile output(target);
            // Without the second link the save would replace the file and there would be no copy
            // to interrupt; the parent then sees 103.
            if (!output.InPlace()) ::_exit(3);
            const Bytes bytes = NewBytes();
            if (output.File().BlockWrite(bytes.data(), bytes.size()) != bytes.size()) ::_exit(4);
            // Kept so that the replacement below can pass the call on without calling itself.
            const auto realWrite = Os().write;
            int blocks = 0;
            // Installed after BlockWrite(), so only writes made by the commit are counted. The
            // reference to blocks stays valid because this function never returns.
            Os().write = [=, &blocks](int fd, const void* buffer, size_t count) {
                // The block is written before the signal is sent, so at that moment the target
                // holds two new blocks and lacks the rest.
                const ssize_t written = realWrite(fd, buffer, count);
                // The note is short; the copy goes in large blocks.
                if (count >= 4096 && ++blocks == 2) ::kill(::getpid(), signal);
                return written;
            };
            // If the signal had no effect, the child would reach _exit(0) and Outcome() would give
            // 100 instead of the signal.
            output.Commit();
            ::_exit(0);
        } catch (...) {
            ::_exit(5);
        }
    }

    pid_t pid_ = -1;
};

class SignalDuringInPlaceCopy : public ::testing::TestWithParam<SignalCase> {
  protected:
    void SetUp() override {
        // Old and new content differ in length and in bytes, so a half-finished copy cannot pass
        // for either.
        test::WriteBytes(target, Bytes(1000, 'o'));
        ASSERT_EQ(::link(target.c_str(), dir.File("link.gxt").c_str()), 0);
    }

    TempDir dir;
    TempDir state;
    std::string target = dir.File("e.gxt");
};

TEST_P(SignalDuringInPlaceCopy, FinishesTheCopyFirst) {
    for (bool otherThread : {false, true}) {
        SCOPED_TRACE(otherThread ? "a second thread takes the signal" : "one thread");
        // The first round leaves the new content in the target. Without a fresh start the second
        // round could pass without copying anything.
        test::WriteBytes(target, Bytes(1000, 'o'));
        CopyInAChild child(target, state.Path(), GetParam().signal, otherThread);
        // Also waits for the child, so the files are read only after it has ended.
        EXPECT_EQ(child.Outcome(), GetParam().signal);
        // Compared with == inside EXPECT_TRUE, so that a failure does not print 300000 bytes.
        EXPECT_TRUE(test::ReadBytes(target) == CopyInAChild::NewBytes())
            << "the target is half new";
        EXPECT_TRUE(test::ReadBytes(dir.File("link.gxt")) == CopyInAChild::NewBytes());
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"e.gxt", "link.gxt"}));
        const std::filesystem::path notes = state.Path() + "/skrivolt";
        // The folder for notes may be missing altogether, and is_empty() would throw for a missing
        // path.
        EXPECT_TRUE(!std::filesystem::exists(notes) || std::filesystem::is_empty(notes))
            << "a note outlived a finished copy";
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringInPlaceCopy,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT},
                                           SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& param) { return std::string(param.param.name); });

// Sets XDG_STATE_HOME for the life of the object.
class StateHome {
  public:
    explicit StateHome(const std::string& folder) {
        const char* old = std::getenv("XDG_STATE_HOME");
        hadOld_ = old != nullptr;
        // Copied at once, as the setenv() below may invalidate the pointer from getenv().
        if (hadOld_) old_ = old;
        ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
    }
    ~StateHome() {
        if (hadOld_) {
            ::setenv("XDG_STATE_HOME", old_.c_str(), 1);
        } else {
            ::unsetenv("XDG_STATE_HOME");
        }
    }

  private:
    // Tells an unset variable from one set to an empty string; the destructor removes the first
    // and restores the second.
    bool hadOld_ = false;
    std::string old_;
};

TEST(KilledDuringInPlaceCopy, LeavesTheStagedCopyAndNamesIt) {
    TempDir dir;
    TempDir state;
    const std::string target = dir.File("e.gxt");
    test::WriteBytes(target, Bytes(1000, 'o'));
    ASSERT_EQ(::link(target.c_str(), dir.File("link.gxt").c_str()), 0);
    CopyInAChild child(target, state.Path(), SIGKILL, false);
    // SIGKILL cannot be held back, so the child dies between its second and third block with no
    // chance to clean up.
    ASSERT_EQ(child.Outcome(), SIGKILL);

    const std::vector<std::string> entries = dir.Entries();
    ASSERT_EQ(entries.size(), 3u);
    // The list is sorted and the dot comes before letters, so the staged copy precedes e.gxt and
    // link.gxt.
    const std::string staged = dir.File(entries[0]);
    // A search that may start only at position 0 asks whether the name begins with this prefix.
    EXPECT_EQ(entries[0].rfind(".e.gxt.", 0), 0u) << entries[0];
    EXPECT_TRUE(test::ReadBytes(staged) == CopyInAChild::NewBytes()) << "the staged copy";

    // Points this process at the folder the child wrote its note to.
    const StateHome home(state.Path());
    const std::vector<std::string> messages = UnfinishedSaveMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Das Speichern von „" + target +
                               "“ wurde unterbrochen; die neuen Daten stehen vollständig in „" +
                               staged + "“");
    EXPECT_EQ(UnfinishedSaveMessages(), messages) << "named again until the copy is dealt with";

    // With the copy gone the note has nothing left to name, so the next call returns no message
    // and deletes the note as well.
    std::filesystem::remove(staged);
    EXPECT_TRUE(UnfinishedSaveMessages().empty());
    EXPECT_TRUE(std::filesystem::is_empty(state.Path() + "/skrivolt")) << "the note stays";
}

TEST(KilledDuringInPlaceCopy, NoNoteWithoutAStagedCopy) {
    TempDir state;
    const StateHome home(state.Path());
    EXPECT_TRUE(UnfinishedSaveMessages().empty()) << "no folder yet";
    // The note names a staged file that was never made. An empty result would mean that no note
    // could be written.
    const std::string note = WriteUnfinishedNote("/a/e.gxt", state.Path() + "/gone.tmp");
    ASSERT_FALSE(note.empty());
    EXPECT_TRUE(std::filesystem::exists(note));
    EXPECT_TRUE(UnfinishedSaveMessages().empty());
    // The call above removed the note, although it only had to report.
    EXPECT_FALSE(std::filesystem::exists(note));
}

TEST(KilledDuringInPlaceCopy, ASaveOfAnotherRunningProcessIsNotNamedTillItEnds) {
    TempDir dir;
    TempDir state;
    // Set before the fork, so the child writes its note to the same state folder.
    const StateHome home(state.Path());
    const std::string staged = dir.File(".e.gxt.1.tmp");
    test::WriteBytes(staged, Bytes(10, 'n'));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A save in the middle of its copy: the note is written, the copy goes on.
        const bool written = !WriteUnfinishedNote(dir.File("e.gxt"), staged).empty();
        // The result goes to the parent as a letter, since a failed expectation in the child would
        // be lost with it.
        const char told = written ? 'j' : 'n';
        if (::write(ready[1], &told, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char told = 0;
    ASSERT_EQ(::read(ready[0], &told, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(told, 'j');
    EXPECT_TRUE(UnfinishedSaveMessages().empty()) << "still copying";

    ::kill(child, SIGKILL);
    int status = 0;
    // The signal takes effect at its own time, so the child must be waited for. The note has not
    // changed since the empty answer above: only the end of its process makes it count.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::vector<std::string> messages = UnfinishedSaveMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Das Speichern von „" + dir.File("e.gxt") +
                               "“ wurde unterbrochen; die neuen Daten stehen vollständig in „" +
                               staged + "“");
}

TEST(KilledDuringInPlaceCopy, ANoteWithoutItsProcessIsStillRead) {
    TempDir dir;
    TempDir state;
    const StateHome home(state.Path());
    const std::string staged = dir.File(".e.gxt.1.tmp");
    test::WriteBytes(staged, Bytes(10, 'n'));
    std::filesystem::create_directories(state.Path() + "/skrivolt");
    const std::string target = dir.File("e.gxt");
    struct Case {
        std::string content;
        bool named;
    };
    // Each field ends with a zero byte, added as a char because a string literal would stop at it.
    // Target and staged path are enough and a third field "0" is accepted, but "12x" is not a
    // number, and a missing last zero byte or staged path spoils the note.
    const Case cases[] = {
        {target + '\0' + staged + '\0', true},
        {target + '\0' + staged + '\0' + "0" + '\0', true},
        {target + '\0' + staged + '\0' + "12x" + '\0', false},
        {target + '\0' + staged, false},
        {target + '\0', false},
    };
    for (const Case& c : cases) {
        // Built from iterators, so the zero bytes inside the content are written too.
        test::WriteBytes(state.Path() + "/skrivolt/speichern-1.unterbrochen",
                         Bytes(c.content.begin(), c.content.end()));
        // The staged file exists in every round, so a missing message can only come from the
        // note's content.
        EXPECT_EQ(UnfinishedSaveMessages().size(), c.named ? 1u : 0u) << c.content;
    }
}

#endif

TEST(TempFileCleanup, AFullTableRemembersNoMore) {
    std::vector<int> slots;
    // The same path is given again and again, so each call has to take a slot of its own until a
    // negative number says the table is full.
    for (int slot = RememberTempFile("/nonexistent/a"); slot >= 0;
         slot = RememberTempFile("/nonexistent/a")) {
        slots.push_back(slot);
        // Ends the loop should the table never report that it is full.
        ASSERT_LE(slots.size(), 1000u);
    }
    EXPECT_GE(slots.size(), 8u);
    ForgetTempFile(slots.back());
    // The table is full except for the slot just freed, so that one must be handed out again.
    EXPECT_EQ(RememberTempFile("/nonexistent/b"), slots.back());
    // Frees every slot, the one now held by the second path included. The -1 below can then only
    // come from the length of the path, not from a full table.
    for (int slot : slots) ForgetTempFile(slot);
    EXPECT_EQ(RememberTempFile(std::string(5000, 'x')), -1) << "a path longer than a slot";
}

}  // namespace
}  // namespace skrivolt
