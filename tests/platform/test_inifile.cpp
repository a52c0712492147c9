/*
 * Checks the reading and writing of the settings file. An IniFile reads its file once and answers
 * ReadString from that, falling back to the caller's value; WriteSections changes or adds keys in
 * the file's present text and leaves the other lines alone. A failed write must throw and keep the
 * old file. The tests compare whole files byte for byte, line endings included. On POSIX systems
 * they also put a FIFO in the file's place, which must neither block the program nor be replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>

#include "tests/support/specialfiles.h"
#endif

#include "platform/errors.h"
#include "platform/inifile.h"
#include "tests/support/faultyos.h"
#include "tests/support/tempdir.h"

namespace skrivolt {
namespace {

using test::TempDir;

void WriteText(const std::string& path, const std::string& text) {
    test::WriteBytes(path, test::Bytes(text.begin(), text.end()));
}

std::string ReadText(const std::string& path) {
    test::Bytes bytes = test::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(IniFile, ReadsValuesOrTheFallback) {
    TempDir dir;
    const std::string path = dir.File("skrivolt.ini");
    // The same key stands under another section first, so a search that ignores sections would
    // find "wrong". The section and key asked for differ in case from those in the file, and the
    // spaces round the value have to go.
    WriteText(
        path,
        "; comment\n[Other]\nGTA2Data=wrong\n[paths]\n  gta2data =  C:\\Games\\GTA2\\data\\  \n"
        "Empty=\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Paths", "GTA2Data", "C:\\"), "C:\\Games\\GTA2\\data\\");
    // An empty value is a value: the fallback is for keys that are missing.
    EXPECT_EQ(ini.ReadString("Paths", "Empty", "C:\\"), "");
    EXPECT_EQ(ini.ReadString("Paths", "Missing", "C:\\"), "C:\\");
    EXPECT_EQ(ini.ReadString("Nowhere", "GTA2Data", "x"), "x");
    EXPECT_EQ(IniFile(dir.File("absent.ini")).ReadString("Paths", "GTA2Data", "C:\\"), "C:\\");
}

TEST(IniFile, WritingKeepsEveryOtherLine) {
    TempDir dir;
    const std::string path = dir.File("skrivolt.ini");
    WriteText(path, "; keep me\n[Paths]\nOther=1\ngta2data=old\n\n[Window]\nLeft=3\n");
    IniFile(path).WriteSections({{"Paths", {{"GTA2Data", "D:\\GTA2\\data\\"}}}});
    // The line is replaced in its place, and the key takes on the writer's spelling.
    EXPECT_EQ(ReadText(path),
              "; keep me\n[Paths]\nOther=1\nGTA2Data=D:\\GTA2\\data\\\n\n[Window]\nLeft=3\n");
}

TEST(IniFile, WritingCreatesMissingKeySectionAndFile) {
    TempDir dir;
    const std::string path = dir.File("skrivolt.ini");
    IniFile ini(path);
    ini.WriteSections({{"Paths", {{"GTA2Data", ""}}}});
    EXPECT_EQ(ReadText(path), "[Paths]\nGTA2Data=\n");
    EXPECT_EQ(ini.ReadString("Paths", "GTA2Data", "C:\\"), "");

    // The same `ini` object goes on although its file was replaced, so a write has to start from
    // what is on disk now.
    WriteText(path, "[Window]\r\nLeft=3\r\n[Paths]\r\nOther=1\r\n\r\n");
    ini.WriteSections({{"Paths", {{"GTA2Data", "/games/gta2"}}}});
    ini.WriteSections({{"Extra", {{"A", "b"}}}});
    // The new key goes after the section's last entry, before the blank line that ends it; a new
    // section gets a blank line before it. Added lines end in CRLF as the file's own do.
    EXPECT_EQ(ReadText(path),
              "[Window]\r\nLeft=3\r\n[Paths]\r\nOther=1\r\nGTA2Data=/games/"
              "gta2\r\n\r\n[Extra]\r\nA=b\r\n");
}

TEST(IniFile, ReadsOnceUntilItWrites) {
    TempDir dir;
    const std::string path = dir.File("skrivolt.ini");
    // The last line has no line end, and a blank line stands inside the section; neither may hide
    // Top.
    WriteText(path, "[Window]\r\nLeft=1\r\n\r\nTop=2");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Window", "Left", "-"), "1");
    EXPECT_EQ(ini.ReadString("Window", "Top", "-"), "2");
    // Changed behind its back: the reads of this object belong together.
    WriteText(path, "[Window]\nLeft=5\n");
    EXPECT_EQ(ini.ReadString("Window", "Left", "-"), "1");
    EXPECT_EQ(IniFile(path).ReadString("Window", "Left", "-"), "5");
    // Its own write counts at once, with what was written beside it.
    ini.WriteSections({{"Window", {{"Top", "7"}}}});
    // Left=5 was written by someone else after this object's first read. The write reads the file
    // afresh, so it keeps that value instead of putting back the old 1.
    EXPECT_EQ(ini.ReadString("Window", "Left", "-"), "5");
    EXPECT_EQ(ini.ReadString("Window", "Top", "-"), "7");
}

TEST(IniFile, SeveralValuesAtOnceEndAsOneAfterTheOtherWould) {
    const std::string before = "; keep\r\n[Window]\r\nleft=1\r\nTop=2\r\n\r\n[Paths]\r\nA=b\r\n";
    // Width comes twice and is new to the file: the first adds the line, the second changes it,
    // leaving one line with 400. Left changes the spelling of left, and Zoom is kept though empty.
    const std::vector<IniFile::TEntry> entries = {
        {"Left", "10"}, {"Width", "300"}, {"Top", "20"}, {"Width", "400"}, {"Zoom", ""}};
    TempDir dir;
    const std::string oneByOne = dir.File("one.ini");
    const std::string atOnce = dir.File("all.ini");
    WriteText(oneByOne, before);
    WriteText(atOnce, before);
    // A new object for each entry, so that every write starts from the file the last one left.
    for (const auto& [key, value] : entries)
        IniFile(oneByOne).WriteSections({{"Window", {{key, value}}}});
    IniFile(atOnce).WriteSections({{"Window", entries}});
    EXPECT_EQ(ReadText(atOnce), ReadText(oneByOne));
    EXPECT_EQ(
        ReadText(atOnce),
        "; keep\r\n[Window]\r\nLeft=10\r\nTop=20\r\nWidth=400\r\nZoom=\r\n\r\n[Paths]\r\nA=b\r\n");

    const std::string fresh = dir.File("fresh.ini");
    // Without an existing file to follow, lines end in a plain LF.
    IniFile(fresh).WriteSections({{"Recent", {{"File1", "/a"}, {"File2", ""}}}});
    EXPECT_EQ(ReadText(fresh), "[Recent]\nFile1=/a\nFile2=\n");
}

TEST(IniFile, ReportsAFileItCannotWrite) {
    TempDir dir;
    // The folder is missing, and the writer is expected to report that rather than to create it.
    const std::string path = dir.File("no-such-folder/skrivolt.ini");
    try {
        IniFile(path).WriteSections({{"Paths", {{"GTA2Data", "x"}}}});
        FAIL() << "the write was reported as done";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "nach " + path + " kann nicht geschrieben werden");
    }
}

TEST(IniFile, AFailedWriteLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string path = dir.File("skrivolt.ini");
    WriteText(path, "[Paths]\nGTA2Data=C:\\\n");
    // Write and rename fail in turn, so the old file has to survive a failure before its
    // replacement is complete as well as one at the last step.
    for (test::OsCall call : {test::OsCall::Write, test::OsCall::Rename}) {
        test::FaultyOs os;
        os.Fail(call, 1, test::kDiskFull);
        EXPECT_THROW((IniFile(path).WriteSections({{"Paths", {{"GTA2Data", "/games"}}}})), Error);
    }
    {
        test::FaultyOs os;
        // A short write reports fewer bytes and no error; taking it for success would leave a
        // cut-off file.
        os.Shorten(test::OsCall::Write, 1);
        EXPECT_THROW((IniFile(path).WriteSections({{"Paths", {{"GTA2Data", "/games"}}}})), Error);
    }
    EXPECT_EQ(ReadText(path), "[Paths]\nGTA2Data=C:\\\n");
    // Nothing else may remain in the folder, such as a half-written temporary file.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"skrivolt.ini"});
}

#ifndef _WIN32
// FIFOs are POSIX's.

// Runs `use` on the FIFO at `path` and says whether it came back within five
// seconds. One that waits in opening the FIFO is let go (by opening its other
// side), so a fault fails the test instead of hanging it.
bool ReturnsWithoutWaiting(const std::string& path, const std::function<void()>& use) {
    // The launch policy is needed: by default `use` might be run only on get(), in this thread,
    // where nothing could let it go.
    auto running = std::async(std::launch::async, use);
    if (running.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        // get() rethrows what `use` threw, so an unexpected exception still fails the test.
        running.get();
        return true;
    }
    // The write side frees a reader that waits; it fails without waiting if there is none. The
    // read side then frees a waiting writer. O_NONBLOCK keeps this thread from getting stuck as
    // well.
    for (int flags : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK}) {
        const int fd = ::open(path.c_str(), flags);
        if (fd >= 0) ::close(fd);
    }
    // `use` holds references to the caller's variables, so it has to end before this returns.
    running.wait();
    return false;
}

TEST(IniFile, AFifoInTheSettingsPlaceIsNotWaitedOn) {
    TempDir dir;
    const std::string path = dir.File("skrivolt.ini");
    test::MakeFifo(path);
    std::string value;
    EXPECT_TRUE(ReturnsWithoutWaiting(
        path, [&] { value = IniFile(path).ReadString("Paths", "GTA2Data", "C:\\"); }));
    // A FIFO counts as a file without settings, so the fallback comes back.
    EXPECT_EQ(value, "C:\\");
}

TEST(IniFile, AFifoInTheSettingsPlaceIsNotWrittenButReported) {
    TempDir dir;
    const std::string path = dir.File("skrivolt.ini");
    test::MakeFifo(path);
    std::string message;
    EXPECT_TRUE(ReturnsWithoutWaiting(path, [&] {
        try {
            IniFile(path).WriteSections({{"Paths", {{"GTA2Data", "/games"}}}});
        } catch (const Error& error) {
            message = error.what();
        }
    }));
    // rfind from position 0 finds the text only at the very start; the reason after the colon is
    // left open.
    EXPECT_EQ(message.rfind("nach " + path + " kann nicht geschrieben werden: ", 0), 0u) << message;
    struct stat st {};
    // lstat looks at the entry itself. A write by renaming a new file over the path would have
    // left a regular file here.
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
#endif

}  // namespace
}  // namespace skrivolt
