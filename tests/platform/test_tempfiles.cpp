#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bytefile.h"
#include "platform/tempfiles.h"
#include "tests/support/specialfiles.h"
#include "tests/support/tempdir.h"

namespace skrivolt {
namespace {

using test::Bytes;
using test::TempDir;

// A child process that starts a save of `target`, writes part of it, tells the
// parent and waits to be ended by a signal.
class SaveInAChild {
  public:
    SaveInAChild(const std::string& target, const std::string& tempFolder) {
        int channel[2];
        EXPECT_EQ(::pipe(channel), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(channel[0]);
            RunChild(target, tempFolder, channel[1]);
        }
        ::close(channel[1]);
        ready_ = channel[0];
    }

    ~SaveInAChild() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        ::close(ready_);
    }

    // Whether the child has its temporary file and is waiting, within ten seconds.
    bool Ready() {
        pollfd ready{ready_, POLLIN, 0};
        char byte = 0;
        return ::poll(&ready, 1, 10000) == 1 && ::read(ready_, &byte, 1) == 1 && byte == 'w';
    }

    // Whether the child still runs a moment after `signal`.
    bool Survives(int signal) {
        ::kill(pid_, signal);
        ::usleep(200000);
        int status = 0;
        return ::waitpid(pid_, &status, WNOHANG) == 0;
    }

    // The signal that ended the child, or 0 when it ended otherwise.
    int EndWith(int signal) {
        ::kill(pid_, signal);
        const int status = Wait();
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

  private:
    [[noreturn]] static void RunChild(const std::string& target, const std::string& tempFolder,
                                      int ready) {
        ::setenv("TMPDIR", tempFolder.c_str(), 1);
        InstallTempFileCleanup();
        try {
            ReplacementFile output(target);
            const Bytes bytes(50000, 'n');
            output.File().BlockWrite(bytes.data(), bytes.size());
            const char byte = 'w';
            if (::write(ready, &byte, 1) != 1) ::_exit(3);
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

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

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
    ASSERT_EQ(dir.Entries().size(), 2u) << "the save has no temporary file beside the target";
    EXPECT_EQ(child.EndWith(GetParam().signal), GetParam().signal);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
    EXPECT_EQ(test::ReadBytes(target), (Bytes{1, 2, 3}));
}

TEST_P(SignalDuringSave, RemovesTheTemporaryFileOfAnInPlaceWrite) {
    test::WriteBytes(target, {1, 2, 3});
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
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &previous), 0);
    SaveInAChild child(target, tempFolder.Path());
    ::sigaction(SIGHUP, &previous, nullptr);
    ASSERT_TRUE(child.Ready());
    EXPECT_TRUE(child.Survives(SIGHUP)) << "a hang-up the process ignores ended it";
    EXPECT_EQ(child.EndWith(SIGTERM), SIGTERM);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
}

TEST(TempFileCleanup, AFullTableRemembersNoMore) {
    std::vector<int> slots;
    for (int slot = RememberTempFile("/nonexistent/a"); slot >= 0;
         slot = RememberTempFile("/nonexistent/a")) {
        slots.push_back(slot);
        ASSERT_LE(slots.size(), 1000u);
    }
    EXPECT_GE(slots.size(), 8u);
    ForgetTempFile(slots.back());
    EXPECT_EQ(RememberTempFile("/nonexistent/b"), slots.back());
    for (int slot : slots) ForgetTempFile(slot);
    EXPECT_EQ(RememberTempFile(std::string(5000, 'x')), -1) << "a path longer than a slot";
}

}  // namespace
}  // namespace skrivolt
