/*
 * Drives ReplacementFile through whole saves and checks what is left on disk. Bytes written to
 * File() stay out of the target until Commit(), which either puts a new file in its place or, for
 * targets such as hard-linked files, devices and FIFOs, copies them into the existing one. The
 * checks tell the two ways apart by InPlace() or by the inode number, and compare folder listings
 * to find forgotten temporary files. Failures are injected with FaultyOs, which counts system
 * calls, so those tests depend on the order in which the constructor and Commit() make them.
 */
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <optional>
#include <thread>

#include "platform/bytefile.h"
#include "platform/errors.h"
#include "platform/utf8path.h"
#include "tests/support/faultyos.h"
#include "tests/support/specialfiles.h"
#include "tests/support/tempdir.h"

namespace skrivolt {
namespace {

using test::Bytes;
using test::ScopedTempFolder;
using test::TempDir;

// The ASSERT leaves only this helper, not the calling test: after a short write the commit is
// skipped and the caller's own checks run against the old target. Exceptions from the constructor
// or from Commit() pass through to the caller.
void Replace(const std::string& target, const Bytes& bytes) {
    ReplacementFile output(target);
    ASSERT_EQ(output.File().BlockWrite(bytes.data(), bytes.size()), bytes.size());
    output.Commit();
}

// Windows files have no permission bits; the Windows tests check that the
// target's attributes are kept instead.
#ifndef _WIN32
TEST(ReplacementFile, ReplacesTheTargetAndKeepsItsPermissionBits) {
    TempDir dir;
    const std::string target = dir.File("e.gxt");
    test::WriteBytes(target, {1, 2, 3, 4, 5});
    // Under the common umask 022 a new file gets 0644, so 0640 shows that the mode was carried
    // over from the old file.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    Replace(target, {9, 8});
    EXPECT_EQ(test::ReadBytes(target), (Bytes{9, 8}));
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // st_mode also holds the file type: a regular file gives 0100640, and the mask 07777 leaves
    // 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
}
#endif

TEST(ReplacementFile, CreatesAMissingTarget) {
    TempDir dir;
    // There is no old file to take a mode or an owner from, so the constructor has to accept a
    // missing target as long as its folder exists.
    Replace(dir.File("new.gxt"), {7});
    EXPECT_EQ(test::ReadBytes(dir.File("new.gxt")), Bytes{7});
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"new.gxt"});
}

// Windows lets only administrators make symbolic links, and the standard
// library cannot make them there.
#ifndef _WIN32
TEST(ReplacementFile, KeepsASymbolicLinkAndReplacesTheFileItNames) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    const std::string real = dir.File("real/g.gxt");
    test::WriteBytes(real, {1});
    // The link text is relative and counts from the folder that holds the link, not from the
    // working directory, so the target has to be resolved that way.
    std::filesystem::create_symlink("real/g.gxt", dir.File("link.gxt"));
    Replace(dir.File("link.gxt"), {2, 3});
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave real/g.gxt with its old byte.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.gxt")));
    EXPECT_EQ(test::ReadBytes(real), (Bytes{2, 3}));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.gxt", "real"}));
}
#endif

TEST(ReplacementFile, LeavesTheTargetAloneUntilCommitted) {
    TempDir dir;
    const std::string target = dir.File("e.gxt");
    test::WriteBytes(target, {1, 2, 3});
    {
        // The inner block makes the destructor run before the last checks. Leaving it without
        // Commit() has to drop the new bytes and their temporary file.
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
    // The constructor's first open is that of the target itself. Real permission bits would not
    // stop a test run as root, whereas the injected error does.
    os.Fail(test::OsCall::Open, 1, test::kAccessDenied);
    try {
        ReplacementFile output(target);
        // FAIL returns from the test instead of throwing, so the handler below does not swallow
        // it.
        FAIL() << "a target without write access was accepted";
    } catch (const IOError& error) {
        // The file refused, not its folder: the message says which.
        EXPECT_EQ(error.what(), "Dateizugriff verweigert: die Datei „" + target +
                                    "“ darf nicht geschrieben werden");
        EXPECT_EQ(error.Code(), TIOCode::AccessDenied);
    }
    // The refusal comes from the constructor, so no destructor of ReplacementFile runs, and still
    // no temporary file may stay.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
}

TEST(ReplacementFile, ReportsAMissingFolderAsSuch) {
    TempDir dir;
    try {
        ReplacementFile output(dir.File("missing/e.gxt"));
        FAIL() << "a target in a missing folder was accepted";
    } catch (const IOError& error) {
        // Both sides are C strings here, which EXPECT_EQ would compare by address. In the test
        // above one side is a std::string, so the contents are compared there.
        EXPECT_STREQ(error.what(), "Ordner nicht gefunden");
        EXPECT_EQ(error.Code(), TIOCode::FolderNotFound);
    }
}

#ifndef _WIN32
// Follows symbolic links, as stat() does. ASSERT cannot be used in a function that returns a
// value, so a failure is recorded and the caller goes on with a structure that started out zeroed.
struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}
#endif

// A second name for the file at `path`.
void Link(const std::string& path, const std::string& name) {
#ifdef _WIN32
    std::wstring from;
    std::wstring to;
    ASSERT_TRUE(WideFromUtf8(path, from) && WideFromUtf8(name, to));
    // CreateHardLinkW takes the new name first and the existing file second, the reverse of link()
    // below.
    ASSERT_TRUE(CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) << GetLastError();
#else
    ASSERT_EQ(::link(path.c_str(), name.c_str()), 0);
#endif
}

// The message the constructor refuses `target` with; nullopt when it accepts it.
std::optional<std::string> Refusal(const std::string& target) {
    // An accepted target is not harmed: the object goes away at the return without a commit.
    // Comparing nullopt with an expected message fails, so an acceptance by mistake is noticed.
    try {
        ReplacementFile output(target);
        return std::nullopt;
    } catch (const std::exception& error) {
        // The text is copied into the result, because the pointer from what() does not outlive the
        // exception.
        return error.what();
    }
}

// Writes in place: the target stays what it is, and nothing is left in its
// folder or in the system's temporary folder.
class InPlace : public ::testing::Test {
  protected:
    TempDir dir;
    // As a fixture member it is constructed before the test body and therefore before any
    // ReplacementFile made there. The tests look into tmp.Dir() for leftovers.
    ScopedTempFolder tmp;
};

#ifdef _WIN32
TEST_F(InPlace, TheNullDeviceTakesTheBytes) {
    {
        ReplacementFile output("NUL");
        EXPECT_TRUE(output.InPlace());
        const Bytes bytes(100000, 'x');
        ASSERT_EQ(output.File().BlockWrite(bytes.data(), bytes.size()), bytes.size());
        // The device gives nothing back to compare, so the test rests on InPlace(), on a full
        // write and on a commit that does not throw.
        output.Commit();
    }
    EXPECT_TRUE(tmp.Dir().Entries().empty());
}

TEST_F(InPlace, AFileWithSeveralLinksKeepsThem) {
    const std::string target = dir.File("a.gxt");
    test::WriteBytes(target, {1, 2, 3, 4, 5, 6});
    // With a second name the file must be overwritten. Renaming a new file to a.gxt would leave
    // b.gxt behind with the old content.
    Link(target, dir.File("b.gxt"));
    {
        ReplacementFile output(target);
        EXPECT_TRUE(output.InPlace());
        const Bytes bytes{9, 8};
        output.File().BlockWrite(bytes.data(), bytes.size());
        EXPECT_EQ(test::ReadBytes(target), (Bytes{1, 2, 3, 4, 5, 6}));
        output.Commit();
    }
    // Six bytes are replaced by two. A copy that did not cut the file to its new length would read
    // 9, 8, 3, 4, 5, 6.
    EXPECT_EQ(test::ReadBytes(target), (Bytes{9, 8}));
    EXPECT_EQ(test::ReadBytes(dir.File("b.gxt")), (Bytes{9, 8}));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.gxt", "b.gxt"}));
    EXPECT_TRUE(tmp.Dir().Entries().empty());
}
#else
TEST_F(InPlace, ACharacterDeviceStaysADevice) {
    const std::string target = dir.File("nul");
    // Where the device cannot be made, the test is skipped rather than failed.
    if (!test::MakeNullDevice(target)) GTEST_SKIP() << test::kNeedsRoot;
    {
        ReplacementFile output(target);
        EXPECT_TRUE(output.InPlace());
        const Bytes bytes(100000, 'x');
        ASSERT_EQ(output.File().BlockWrite(bytes.data(), bytes.size()), bytes.size());
        output.Commit();
    }
    // A save that replaced the target would leave a regular file of 100000 bytes under this name.
    EXPECT_TRUE(S_ISCHR(StatOf(target).st_mode));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"nul"});
    EXPECT_TRUE(tmp.Dir().Entries().empty());
}

TEST_F(InPlace, AFifoWithAReaderGetsTheBytesAndStaysAFifo) {
    const std::string target = dir.File("fifo");
    test::MakeFifo(target);
    // The reader must exist before the save starts, since a FIFO that nobody reads is refused by
    // the constructor.
    test::FifoReader reader(target);
    // More than a pipe holds, so the copy has to wait for the reader.
    Bytes bytes(300000);
    // Byte i is 7 * i modulo 256, so byte 37 is 3 (259 - 256). As 7 is odd, all 256 values occur
    // before the pattern repeats, and lost or shifted data shows up.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    // The save needs its own thread: the commit blocks while the pipe is full, and only Take() on
    // this thread empties it.
    std::thread writer([&] { Replace(target, bytes); });
    EXPECT_EQ(reader.Take(bytes.size()), bytes);
    // Having all the bytes does not mean that Commit() has returned. The checks below need the
    // save to be over.
    writer.join();
    EXPECT_TRUE(S_ISFIFO(StatOf(target).st_mode));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"fifo"});
    EXPECT_TRUE(tmp.Dir().Entries().empty());
}

TEST_F(InPlace, AFileWithSeveralLinksKeepsThemAndItsOwnerAndMode) {
    const std::string target = dir.File("a.gxt");
    test::WriteBytes(target, {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    Link(target, dir.File("b.gxt"));
    // The inode number tells overwriting from replacing: a new file beside the old one has to have
    // another number.
    const ino_t inode = StatOf(target).st_ino;
    {
        ReplacementFile output(target);
        EXPECT_TRUE(output.InPlace());
        const Bytes bytes{9, 8};
        output.File().BlockWrite(bytes.data(), bytes.size());
        // Nothing reaches the target before the commit.
        EXPECT_EQ(test::ReadBytes(target), (Bytes{1, 2, 3, 4, 5, 6}));
        output.Commit();
    }
    // Shorter than before: the rest of the old content is gone.
    EXPECT_EQ(test::ReadBytes(target), (Bytes{9, 8}));
    EXPECT_EQ(test::ReadBytes(dir.File("b.gxt")), (Bytes{9, 8}));
    EXPECT_EQ(StatOf(target).st_ino, inode);
    // Both names still count on the one inode. A replacement would leave each of the two files
    // with a link count of 1.
    EXPECT_EQ(StatOf(target).st_nlink, 2u);
    EXPECT_EQ(StatOf(target).st_mode & 07777, 0604u);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.gxt", "b.gxt"}));
    EXPECT_TRUE(tmp.Dir().Entries().empty());
}
#endif

TEST_F(InPlace, AnUncommittedWriteLeavesTheTargetAsItWas) {
    const std::string target = dir.File("a.gxt");
    test::WriteBytes(target, {1, 2, 3});
    Link(target, dir.File("b.gxt"));
    {
        ReplacementFile output(target);
        const Bytes bytes{4, 5, 6, 7};
        output.File().BlockWrite(bytes.data(), bytes.size());
        // The bytes wait beside the target, on its own disk.
        EXPECT_EQ(dir.Entries().size(), 3u);
    }
    // The third entry, the temporary file, went with the destructor, which here had a staged copy
    // but no commit to finish.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.gxt", "b.gxt"}));
    EXPECT_EQ(test::ReadBytes(target), (Bytes{1, 2, 3}));
    EXPECT_TRUE(tmp.Dir().Entries().empty());
}

TEST_F(InPlace, AFailedCopyNamesTheTemporaryFileThatKeepsTheNewContent) {
    const std::string target = dir.File("a.gxt");
    test::WriteBytes(target, {1, 2, 3});
    Link(target, dir.File("b.gxt"));
    const Bytes bytes{4, 5, 6, 7};
    test::FaultyOs os;
    // The first write goes to the temporary file, the second is the copy.
    os.Fail(test::OsCall::Write, 2, test::kDiskFull);
    ReplacementFile output(target);
    output.File().BlockWrite(bytes.data(), bytes.size());
    // Taken before the commit, as the expected message needs the path and the file is read again
    // after the failure.
    const std::string kept = output.TempPath();
    try {
        output.Commit();
        FAIL() << "the failed copy was not reported";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Zu wenig Speicherplatz; die neuen Daten stehen vollständig in „" + kept + "“");
    }
    // The target is not compared, because a copy that breaks off gives no promise about it. The
    // whole new content is looked for in the staged file.
    EXPECT_EQ(test::ReadBytes(kept), bytes);
}

TEST_F(InPlace, AWritableFileInAFolderThatRefusesNewFiles) {
    const std::string target = dir.File("e.gxt");
    test::WriteBytes(target, {1, 2, 3});
#ifndef _WIN32
    const ino_t inode = StatOf(target).st_ino;
#endif
    {
        // The injected fault ends with this block, so the checks afterwards use undisturbed system
        // calls.
        test::FaultyOs os;
        // Opening the target succeeds; creating the file beside it is refused.
        os.Fail(test::OsCall::Open, 2, test::kAccessDenied);
        // An existing file that may be written can still be saved without a file beside it, by
        // writing in place. The missing target further down meets the same fault and is refused.
        Replace(target, {7, 7});
    }
    EXPECT_EQ(test::ReadBytes(target), (Bytes{7, 7}));
#ifndef _WIN32
    EXPECT_EQ(StatOf(target).st_ino, inode);
#endif
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
    EXPECT_TRUE(tmp.Dir().Entries().empty());
}

TEST(ReplacementFile, AFolderAsTargetIsRefusedAsAFolder) {
    TempDir dir;
    const std::string folder = dir.File("sub");
    // The path is converted because on Windows std::filesystem reads a plain narrow string in the
    // system's code page, not as UTF-8.
    std::filesystem::create_directory(PathFromUtf8(folder));
    EXPECT_EQ(Refusal(folder), "„" + folder + "“ ist ein Ordner, keine Datei");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"sub"});
}

TEST(ReplacementFile, ANewFileInAFolderThatRefusesItNamesTheFolder) {
    TempDir dir;
    test::FaultyOs os;
    // The target does not exist (first open), so only a new file could hold it.
    os.Fail(test::OsCall::Open, 2, test::kAccessDenied);
    // The folder is named here, not the file, unlike the refusal of an existing target that may
    // not be written.
    EXPECT_EQ(Refusal(dir.File("new.gxt")), "Dateizugriff verweigert: im Ordner „" + dir.Path() +
                                                "“ darf keine Datei angelegt werden");
    EXPECT_TRUE(dir.Entries().empty());
}

// FIFOs, sockets, block devices and owners are POSIX's own.
#ifndef _WIN32
TEST(ReplacementFile, RefusesSpecialFilesItCannotWriteWithoutWaiting) {
    TempDir dir;
    // A plain open for writing waits until a FIFO has a reader, so a constructor that did this
    // would hang here instead of refusing.
    test::MakeFifo(dir.File("fifo"));
    test::MakeSocket(dir.File("socket"));
    // Shared end of the socket and block device messages. The FIFO has its own wording, since with
    // a reader it would be accepted.
    const std::string onlyThese =
        "; geschrieben wird nur in gewöhnliche Dateien, zeichenorientierte Geräte und benannte "
        "Pipes";
    EXPECT_EQ(Refusal(dir.File("fifo")),
              "„" + dir.File("fifo") + "“ ist eine benannte Pipe (FIFO), aus der niemand liest");
    EXPECT_EQ(
        Refusal(dir.File("socket")),
        "„" + dir.File("socket") + "“ ist keine gewöhnliche Datei, sondern ein Socket" + onlyThese);
    // Making a block device needs privileges, so this part is left out where it fails and the
    // other two cases still count.
    if (test::MakeBlockDevice(dir.File("block"))) {
        EXPECT_EQ(Refusal(dir.File("block")), "„" + dir.File("block") +
                                                  "“ ist keine gewöhnliche Datei, sondern ein "
                                                  "blockorientiertes Gerät" +
                                                  onlyThese);
    }
    EXPECT_TRUE(S_ISFIFO(StatOf(dir.File("fifo")).st_mode));
    EXPECT_TRUE(S_ISSOCK(StatOf(dir.File("socket")).st_mode));
}

// Owner and group that root gives a replaced file back.
class ForeignOwner : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp() keeps the test body from running, so the tests below can rely on the
        // foreign owner being set.
        if (::geteuid() != 0) GTEST_SKIP() << "only root can own files for another user";
        test::WriteBytes(target, {1});
        ASSERT_EQ(::chown(target.c_str(), kOwner, kGroup), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    }

    // chown() takes bare numbers, so no account with these ids has to exist.
    static constexpr uid_t kOwner = 12345;
    static constexpr gid_t kGroup = 23456;
    TempDir dir;
    // Must stay below dir: members are initialised in the order of their declaration, and this one
    // calls dir.
    std::string target = dir.File("e.gxt");
};

TEST_F(ForeignOwner, IsKept) {
    Replace(target, {2, 3});
    EXPECT_EQ(test::ReadBytes(target), (Bytes{2, 3}));
    // A file newly made by root belongs to root, so these ids can only come from the old file.
    EXPECT_EQ(StatOf(target).st_uid, kOwner);
    EXPECT_EQ(StatOf(target).st_gid, kGroup);
    EXPECT_EQ(StatOf(target).st_mode & 07777, 0640u);
}

TEST_F(ForeignOwner, WhereTheyMayNotBeSetTheFileIsWrittenInPlace) {
    const ino_t inode = StatOf(target).st_ino;
    {
        test::FaultyOs os;
        os.Fail(test::OsCall::Fchown, 1, EPERM);
        Replace(target, {2, 3});
        // One call shows that the injected refusal was really met and that the way in place does
        // not try the owner change again.
        EXPECT_EQ(os.Count(test::OsCall::Fchown), 1);
    }
    EXPECT_EQ(test::ReadBytes(target), (Bytes{2, 3}));
    EXPECT_EQ(StatOf(target).st_ino, inode) << "replaced, not written in place";
    EXPECT_EQ(StatOf(target).st_uid, kOwner);
    EXPECT_EQ(StatOf(target).st_gid, kGroup);
    EXPECT_EQ(StatOf(target).st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
}

TEST_F(ForeignOwner, AnotherFailureOfTheOwnerChangeStopsTheSave) {
    test::FaultyOs os;
    os.Fail(test::OsCall::Fchown, 1, EIO);
    // EPERM leads to a write in place, but EIO ends the save. Refusal() never commits, so the
    // owner change must already happen in the constructor. On Linux EIO is 5 and the message ends
    // in 5.
    EXPECT_EQ(Refusal(target), "E/A-Fehler " + std::to_string(EIO));
    EXPECT_EQ(test::ReadBytes(target), Bytes{1});
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
}

// An extended attribute's value, or nothing when the file has none of that name.
std::optional<std::string> Attribute(const std::string& path, const char* name) {
    // A value longer than the buffer makes getxattr() fail with ERANGE and so also gives nullopt.
    // Values carry no final zero byte, hence the explicit length below.
    char value[1024];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    if (size < 0) return std::nullopt;
    return std::string(value, static_cast<std::size_t>(size));
}

// An access ACL in the system's xattr form: the owner rw, user 12345 r, the
// owning group r, the mask r, others nothing.
std::string AccessAcl() {
    std::string acl;
    // Appends the low bytes of the value, lowest first: 12345 is 0x3039, so put(12345, 4) adds 39
    // 30 00 00.
    auto put = [&acl](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl.push_back(static_cast<char>(value >> (8 * i)));
    };
    const uint32_t anyone = 0xFFFFFFFF;
    put(2, 4);  // the format's version
    // Each row is tag, rights and id, and takes 2 + 2 + 4 bytes, so with the version the ACL has 4
    // + 5 * 8 = 44 bytes. The kernel accepts the entries only in this order; only the row for a
    // named user has a real id.
    const uint32_t entries[][3] = {{0x01, 6, anyone},
                                   {0x02, 4, 12345},
                                   {0x04, 4, anyone},
                                   {0x10, 4, anyone},
                                   {0x20, 0, anyone}};
    for (const auto& entry : entries) {
        put(entry[0], 2);
        put(entry[1], 2);
        put(entry[2], 4);
    }
    return acl;
}

TEST(ReplacementFile, KeepsExtendedAttributesAndTheAcl) {
    TempDir dir;
    const std::string target = dir.File("e.gxt");
    test::WriteBytes(target, {1});
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::string note = "von Hand geprüft";
    if (::setxattr(target.c_str(), "user.skrivolt.note", note.data(), note.size(), 0) != 0) {
        GTEST_SKIP() << "the file system of " << dir.Path() << " keeps no user attributes";
    }
    const std::string acl = AccessAcl();
    if (::setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
        GTEST_SKIP() << "the file system of " << dir.Path() << " keeps no ACLs";
    }
    // Read back instead of reusing acl, so that the later comparison is between two answers of the
    // same file system.
    const std::optional<std::string> aclBefore = Attribute(target, "system.posix_acl_access");
    // Taken after the ACL is set, because that rewrites the mode: the group bits then show the
    // mask, here r, which gives 0640.
    const mode_t modeBefore = StatOf(target).st_mode & 07777;
    const ino_t inode = StatOf(target).st_ino;

    Replace(target, {2, 3});
    EXPECT_EQ(test::ReadBytes(target), (Bytes{2, 3}));
    // Without this check the attributes could have survived simply because the file was
    // overwritten. The old and new file exist side by side, so they cannot share a number.
    EXPECT_NE(StatOf(target).st_ino, inode) << "the usual save replaces the file";
    EXPECT_EQ(Attribute(target, "user.skrivolt.note"), note);
    EXPECT_EQ(Attribute(target, "system.posix_acl_access"), aclBefore);
    EXPECT_EQ(StatOf(target).st_mode & 07777, modeBefore) << "the group gained rights";
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"e.gxt"});
}

#endif

}  // namespace
}  // namespace skrivolt
