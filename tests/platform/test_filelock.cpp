/*
 * Checks the lock that keeps two writers off one file. TFileLock holds a lock file, named like
 * .g.gxt.lock, in the folder of the file for as long as the object lives; a second lock on the
 * same file throws, and the destructor removes the lock file. The tests therefore use scopes and
 * an optional to decide when a lock ends, and list the folder afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/filelock.h"
#include "tests/support/tempdir.h"

namespace skrivolt::test {
namespace {

TEST(FileLock, KeepsASecondWriterAwayWithAMessageNamingTheFile) {
    TempDir dir;
    const std::string path = dir.File("g.gxt");
    WriteBytes(path, Bytes{1, 2});
    // Held in an optional so that it can be released in the middle of the test.
    std::optional<TFileLock> first(std::in_place, path);
    // Compared as paths: Windows names the folder with its own separator.
    EXPECT_EQ(std::filesystem::path(first->LockPath()).lexically_normal(),
              std::filesystem::path(dir.File(".g.gxt.lock")).lexically_normal());
    try {
        TFileLock second(path);
        ADD_FAILURE() << "a second lock was taken";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), LockedMessage(path));
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
    }
    // Let go, the lock is free again and its file gone.
    first.reset();
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"g.gxt"});
    // Taking it again shows that the first lock's end left nothing behind that blocks the next
    // writer.
    TFileLock again(path);
    EXPECT_FALSE(again.LockPath().empty());
}

TEST(FileLock, ANewFileIsLockedTooAndTheFileItselfIsNeverTouched) {
    TempDir dir;
    const std::string path = dir.File("new.gxt");
    {
        TFileLock lock(path);
        EXPECT_FALSE(lock.LockPath().empty());
        // The braces matter: TFileLock(path); as a statement would declare a new variable named
        // path.
        EXPECT_THROW(TFileLock{path}, Error);
    }
    EXPECT_TRUE(dir.Entries().empty());
}

#ifndef _WIN32
TEST(FileLock, ALinkAndItsFileShareOneLock) {
    TempDir dir;
    const std::string real = dir.File("real.gxt");
    WriteBytes(real, Bytes{1});
    std::filesystem::create_symlink(real, dir.File("link.gxt"));
    TFileLock lock(real);
    // Both names lead to one file, so locking by the name as given would let two writers in.
    EXPECT_THROW(TFileLock{dir.File("link.gxt")}, Error);
}

TEST(FileLock, ALockLeftByAnEndedWriterHoldsNothing) {
    TempDir dir;
    const std::string path = dir.File("g.gxt");
    // What a killed writer leaves: the file, no lock on it.
    WriteBytes(TFileLock::LockPathOf(path), Bytes{});
    {
        TFileLock lock(path);
        EXPECT_EQ(lock.LockPath(), TFileLock::LockPathOf(path));
    }
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(FileLock, SpecialFilesGetNone) {
    TFileLock device("/dev/null");
    EXPECT_TRUE(device.LockPath().empty());
    // Two locks on a device may live side by side; the empty LockPath says that nothing was
    // locked.
    TFileLock again("/dev/null");
    EXPECT_TRUE(again.LockPath().empty());
}
#endif

}  // namespace
}  // namespace skrivolt::test
