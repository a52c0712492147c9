#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

#include "gxt/reader.h"
#include "gxt/writer.h"
#include "platform/utf8path.h"
#include "tests/support/faultyos.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/results.h"
#include "tests/support/tempdir.h"

namespace skrivolt {
namespace {

using test::Bytes;

std::wstring Wide(const std::string& utf8) {
    std::wstring wide;
    EXPECT_TRUE(WideFromUtf8(utf8, wide)) << utf8;
    return wide;
}

DWORD Attributes(const std::string& path) {
    return GetFileAttributesW(Wide(path).c_str());
}

// A save as the editor makes it, over the file `path` that holds `old`.
class WindowsSave : public ::testing::Test {
  protected:
    WindowsSave() : table(std::make_unique<TGXTFile>()), order(std::make_unique<TTextOrder>()) {
        test::FillTable(*table, *order, {"A", "B"}, {"neu", "Text"});
        test::WriteBytes(path, old);
    }

    // Saves and returns what the error box would show.
    std::vector<std::string> Save(const std::string& target) {
        return test::Shown(WriteGXTFile(target, *table, *order));
    }

    test::TempDir dir;
    std::string path = dir.File("g.gxt");
    const Bytes old = test::SimpleGxt({"A"}, {"alt"});
    std::unique_ptr<TGXTFile> table;
    std::unique_ptr<TTextOrder> order;
};

TEST_F(WindowsSave, RefusesAReadOnlyFileAndLeavesIt) {
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Save(path), std::vector<std::string>{"Fehler: Dateizugriff verweigert: die Datei „" +
                                                   path + "“ darf nicht geschrieben werden"});
    EXPECT_EQ(test::ReadBytes(path), old);
    EXPECT_NE(Attributes(path) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"g.gxt"});
    // Once writable again, the same save goes through.
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(Save(path).empty());
    EXPECT_NE(test::ReadBytes(path), old);
}

TEST_F(WindowsSave, RefusesAFileHeldOpenWithoutLeaveToReplaceIt) {
    // Open as a program does that reads the file and lets others read and
    // write it, but not delete or rename it: a replacement must wait.
    HANDLE other = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Save(path),
              std::vector<std::string>{"Fehler: Dateizugriff verweigert: die Datei „" + path +
                                       "“ ist in einem anderen Programm geöffnet"});
    CloseHandle(other);
    EXPECT_EQ(test::ReadBytes(path), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"g.gxt"});
    EXPECT_TRUE(Save(path).empty());
    EXPECT_NE(test::ReadBytes(path), old);
}

// Wine's ReplaceFileW replaces the file but leaves its attributes behind.
bool UnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

TEST_F(WindowsSave, KeepsTheAttributesOfTheFileItReplaces) {
    if (UnderWine()) GTEST_SKIP() << "Wine's ReplaceFileW does not carry attributes over";
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(Save(path).empty());
    EXPECT_NE(test::ReadBytes(path), old);
    EXPECT_NE(Attributes(path) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"g.gxt"});
}

TEST_F(WindowsSave, TakesPathsWithBackslashesAndADriveLetter) {
    // The temporary folder is a Windows path such as C:\Users\...\Temp\...
    ASSERT_GE(dir.Path().size(), 3u);
    ASSERT_EQ(dir.Path().substr(1, 2), ":\\") << dir.Path();
    std::filesystem::create_directory(PathFromUtf8(dir.Path() + "\\data"));
    const std::string target = dir.Path() + "\\data\\g.gxt";
    EXPECT_TRUE(Save(target).empty());
    auto loaded = std::make_unique<TGXTFile>();
    auto loadedOrder = std::make_unique<TTextOrder>();
    ASSERT_TRUE(ReadGXTFile(target, *loaded, *loadedOrder));
    EXPECT_EQ(loaded->Count, 2);
    EXPECT_EQ(loaded->Data[1].Text, "neu");
    EXPECT_EQ(test::ReadBytes(dir.File("data/g.gxt")), test::ReadBytes(target));
}

TEST_F(WindowsSave, NamesFilesInUnicodeNotInTheCodePage) {
    // "Übersetzung/日本.gxt": the second name fits no Western code page.
    const std::string folder = dir.Path() +
                               "\\\xC3\x9C"
                               "bersetzung";
    const std::string target = folder + "\\\xE6\x97\xA5\xE6\x9C\xAC.gxt";
    ASSERT_TRUE(std::filesystem::create_directory(PathFromUtf8(folder)));
    EXPECT_TRUE(Save(target).empty());
    const std::wstring wide = Wide(dir.Path()) + L"\\\u00DCbersetzung\\\u65E5\u672C.gxt";
    EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
    auto loaded = std::make_unique<TGXTFile>();
    auto loadedOrder = std::make_unique<TTextOrder>();
    EXPECT_TRUE(ReadGXTFile(target, *loaded, *loadedOrder));
    EXPECT_EQ(loaded->Count, 2);
}

// ReplaceFileW may give up after it removed the old file, or find the old file
// gone; a rename then finishes the save. Any other failure leaves the old file.
TEST_F(WindowsSave, FinishesWithARenameWhereReplaceFileGivesUp) {
    const struct {
        DWORD err;
        bool saved;
    } cases[] = {
        {ERROR_UNABLE_TO_MOVE_REPLACEMENT, true},
        {ERROR_FILE_NOT_FOUND, true},
        {ERROR_UNABLE_TO_REMOVE_REPLACED, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        test::WriteBytes(path, old);
        test::FaultyOs os;
        os.Fail(test::OsCall::Rename, 1, static_cast<int>(c.err));
        const std::vector<std::string> shown = Save(path);
        if (c.saved) {
            EXPECT_TRUE(shown.empty());
            EXPECT_NE(test::ReadBytes(path), old);
            EXPECT_EQ(os.Count(test::OsCall::Rename), 2);
        } else {
            EXPECT_EQ(shown, std::vector<std::string>{"Fehler: Dateizugriff verweigert"});
            EXPECT_EQ(test::ReadBytes(path), old);
            EXPECT_EQ(os.Count(test::OsCall::Rename), 1);
        }
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"g.gxt"});
    }
}

}  // namespace
}  // namespace skrivolt
