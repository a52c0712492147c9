/*
 * Checks what ByteFile::OpenRead refuses and how it opens a regular file. ReadRefusal turns the
 * outcome into an optional text, so a test compares the whole German message, and a path that
 * opens by mistake shows up as nullopt. A FaultyOs set up before the open records the calls, which
 * lets the tests ask whether a refused file was closed again. Which tests are built depends on the
 * platform: Windows tries its NUL device, POSIX systems try FIFOs, sockets and device nodes.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#endif

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bytefile.h"
#include "platform/errors.h"
#include "platform/oscalls.h"
#include "tests/support/faultyos.h"
#include "tests/support/specialfiles.h"
#include "tests/support/tempdir.h"

namespace skrivolt {
namespace {

using test::TempDir;

// The message OpenRead refuses `path` with; nullopt when it opens it.
std::optional<std::string> ReadRefusal(const std::string& path) {
    try {
        ByteFile file;
        file.OpenRead(path);
        return std::nullopt;
    } catch (const Error& error) {
        return error.what();
    }
}

#ifdef _WIN32
TEST(OpenRead, RefusesADevice) {
    test::FaultyOs os;
    EXPECT_EQ(ReadRefusal("NUL"),
              "„NUL“ ist keine gewöhnliche Datei, sondern ein zeichenorientiertes Gerät");
    // It was opened, and is closed again.
    EXPECT_EQ(os.Count(test::OsCall::Close), 1);
}
#else
// FIFOs, sockets, device nodes and the non-blocking open are POSIX's own.
TEST(OpenRead, RefusesWhatIsNoRegularFileWithoutWaiting) {
    TempDir dir;
    test::MakeFifo(dir.File("fifo"));
    test::MakeSocket(dir.File("socket"));
    std::vector<std::pair<std::string, std::string> > cases = {
        {"fifo", "eine benannte Pipe (FIFO)"},
        {"socket", "ein Socket"},
    };
    // Making a device node normally needs root's rights, so these two kinds are tried only where
    // the helper reports success.
    if (test::MakeNullDevice(dir.File("nul")))
        cases.emplace_back("nul", "ein zeichenorientiertes Gerät");
    if (test::MakeBlockDevice(dir.File("block")))
        cases.emplace_back("block", "ein blockorientiertes Gerät");
    test::FifoNudger nudger(dir.File("fifo"));
    for (const auto& [name, kind] : cases) {
        // A new FaultyOs for each kind keeps the closes of one case out of the next one's count.
        test::FaultyOs os;
        EXPECT_EQ(ReadRefusal(dir.File(name)),
                  "„" + dir.File(name) + "“ ist keine gewöhnliche Datei, sondern " + kind);
        // Whatever was opened is closed again; a socket and a device without
        // a driver cannot even be opened.
        const bool opens = name == "fifo" || name == "nul";
        EXPECT_EQ(os.Count(test::OsCall::Close), opens ? 1 : 0) << name;
    }
}

TEST(OpenRead, OpensWithoutBlockingAndThenReadsAsUsual) {
    TempDir dir;
    test::WriteBytes(dir.File("e.gxt"), {1, 2, 3});
    test::FaultyOs os;
    std::vector<std::pair<int, int> > statusChanges;
    // The hook in place is copied first, because the wrapper has to forward to it; calling
    // Os().fcntl inside would call the wrapper itself without end.
    const auto fcntl = Os().fcntl;
    Os().fcntl = [&](int fd, int cmd, int arg) {
        if (cmd == F_SETFL) statusChanges.emplace_back(fd, arg);
        return fcntl(fd, cmd, arg);
    };
    ByteFile file;
    file.OpenRead(dir.File("e.gxt"));
    ASSERT_EQ(os.OpenFlags().size(), 1u);
    // The access mode is a field, not a bit: O_RDONLY is commonly 0, so it can only be masked out
    // and compared.
    EXPECT_EQ(os.OpenFlags()[0] & O_ACCMODE, O_RDONLY);
    EXPECT_NE(os.OpenFlags()[0] & O_NONBLOCK, 0);
    ASSERT_EQ(statusChanges.size(), 1u);
    // O_NONBLOCK is meant for the open alone; the single F_SETFL must take it away before the
    // reads.
    EXPECT_EQ(statusChanges[0].second & O_NONBLOCK, 0);
    uint8_t bytes[8];
    // Asking for 8 bytes of a 3-byte file gives a short count, not an error.
    EXPECT_EQ(file.BlockRead(bytes, sizeof bytes), 3u);
}
#endif

TEST(OpenRead, AFolderIsRefusedAsAFolder) {
    TempDir dir;
    EXPECT_EQ(ReadRefusal(dir.Path()), "„" + dir.Path() + "“ ist ein Ordner, keine Datei");
}

}  // namespace
}  // namespace skrivolt
