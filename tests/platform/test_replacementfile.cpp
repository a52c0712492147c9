#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/bytefile.h"
#include "platform/errors.h"
#include "tests/support/faultyos.h"
#include "tests/support/tempdir.h"

namespace skrivolt {
namespace {

using test::Bytes;
using test::TempDir;

void Replace(const std::string& target, const Bytes& bytes) {
    ReplacementFile output(target);
    ASSERT_EQ(output.File().BlockWrite(bytes.data(), bytes.size()), bytes.size());
    output.Commit();
}

TEST(ReplacementFile, ReplacesTheTargetAndKeepsItsPermissionBits) {
    TempDir dir;
    const std::string target = dir.File("e.gxt");
    test::WriteBytes(target, {1, 2, 3, 4, 5});
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    Replace(target, {9, 8});
    EXPECT_EQ(test::ReadBytes(target), (Bytes{9, 8}));
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
}

TEST(ReplacementFile, CreatesAMissingTarget) {
    TempDir dir;
    Replace(dir.File("new.gxt"), {7});
    EXPECT_EQ(test::ReadBytes(dir.File("new.gxt")), Bytes{7});
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"new.gxt"});
}

TEST(ReplacementFile, KeepsASymbolicLinkAndReplacesTheFileItNames) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    const std::string real = dir.File("real/g.gxt");
    test::WriteBytes(real, {1});
    std::filesystem::create_symlink("real/g.gxt", dir.File("link.gxt"));
    Replace(dir.File("link.gxt"), {2, 3});
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.gxt")));
    EXPECT_EQ(test::ReadBytes(real), (Bytes{2, 3}));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.gxt", "real"}));
}

TEST(ReplacementFile, LeavesTheTargetAloneUntilCommitted) {
    TempDir dir;
    const std::string target = dir.File("e.gxt");
    test::WriteBytes(target, {1, 2, 3});
    {
        ReplacementFile output(target);
        const Bytes bytes{4, 5};
        output.File().BlockWrite(bytes.data(), bytes.size());
        EXPECT_EQ(test::ReadBytes(target), (Bytes{1, 2, 3}));
    }
    EXPECT_EQ(test::ReadBytes(target), (Bytes{1, 2, 3}));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
}

TEST(ReplacementFile, RefusesATargetThatCannotBeWritten) {
    TempDir dir;
    const std::string target = dir.File("e.gxt");
    test::WriteBytes(target, {1});
    test::FaultyOs os;
    os.Fail(test::OsCall::Open, 1, EACCES);
    try {
        ReplacementFile output(target);
        FAIL() << "a target without write access was accepted";
    } catch (const IOError& error) {
        // The file refused, not its folder: the message says which.
        EXPECT_EQ(error.what(), "Dateizugriff verweigert: die Datei „" + target +
                                    "“ darf nicht geschrieben werden");
        EXPECT_EQ(error.Code(), TIOCode::AccessDenied);
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
}

TEST(ReplacementFile, ReportsAMissingFolderAsAnInvalidName) {
    TempDir dir;
    try {
        ReplacementFile output(dir.File("missing/e.gxt"));
        FAIL() << "a target in a missing folder was accepted";
    } catch (const IOError& error) {
        EXPECT_STREQ(error.what(), "Ungültiger Dateiname");
    }
}

}  // namespace
}  // namespace skrivolt
