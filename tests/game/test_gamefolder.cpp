#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/gamefolder.h"
#include "tests/support/gamefiles.h"

namespace skrivolt::test {
namespace {

TestStyle StyleOf(int fonts) {
    TestStyle style;
    for (int f = 0; f < fonts; ++f) style.fonts.push_back(Glyphs(2, 3, 4));
    return style;
}

TEST(GameFolder, ReadsTheStylesAndEveryScriptWhateverTheCaseOfTheirNames) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("Data/ste/deeper"));
    WriteBytes(dir.File("Data/FStyle.STY"), BuildStyle(StyleOf(14)));
    WriteBytes(dir.File("Data/wil.sty"), BuildStyle(StyleOf(7)));
    WriteBytes(dir.File("Data/STE.STY"), BuildStyle(StyleOf(7)));
    WriteBytes(dir.File("Data/ste.SCR"), MainScript({TextCommand(118, 3001)}));
    WriteBytes(dir.File("Data/ste/ste_a.scr"), MissionScript({TextCommand(117, 3002)}));
    WriteBytes(dir.File("Data/ste/deeper/x.Scr"), MissionScript({TextCommand(118, 3001)}));
    WriteBytes(dir.File("Data/ste/notes.txt"), Bytes{'x'});

    TGameFolder folder;
    // The folder above "data", as the game is installed.
    ASSERT_TRUE(LoadGameFolder(dir.Path(), folder, "ste"));
    EXPECT_EQ(std::filesystem::path(folder.DataDir).lexically_normal(),
              std::filesystem::path(dir.File("Data")).lexically_normal());
    ASSERT_TRUE(folder.FrontEnd);
    EXPECT_EQ(folder.FrontEnd->Fonts.size(), 14u);
    ASSERT_TRUE(folder.Level);
    EXPECT_EQ(folder.LevelName, "ste");
    ASSERT_EQ(folder.Scripts.size(), 3u);
    EXPECT_EQ(folder.Scripts[0].Name, "ste.SCR");
    EXPECT_EQ(folder.Scripts[1].Name, "ste/deeper/x.Scr");
    EXPECT_EQ(folder.Scripts[2].Name, "ste/ste_a.scr");
    EXPECT_EQ(folder.KeyUses.at("3001").Scripts, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(folder.KeyUses.at("3002").Places, 1u << static_cast<int>(TTextPlace::Message));
    EXPECT_TRUE(folder.Refused.empty());

    // The data folder itself, with a level whose style is not there.
    TGameFolder bil;
    ASSERT_TRUE(LoadGameFolder(dir.File("Data"), bil, "bil"));
    EXPECT_FALSE(bil.Level);
    EXPECT_EQ(bil.LevelName, "");
    EXPECT_EQ(bil.Scripts.size(), 3u);
}

TEST(GameFolder, LooksForScriptsThreeFoldersDeepAtMost) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("a/b/c/d"));
    WriteBytes(dir.File("a/b/c/found.scr"), MissionScript({TextCommand(118, 1)}));
    WriteBytes(dir.File("a/b/c/d/deeper.scr"), MissionScript({TextCommand(118, 2)}));
    TGameFolder folder;
    ASSERT_TRUE(LoadGameFolder(dir.Path(), folder));
    ASSERT_EQ(folder.Scripts.size(), 1u);
    EXPECT_EQ(folder.Scripts[0].Name, "a/b/c/found.scr");
}

TEST(GameFolder, NamesDamagedFilesAndLeavesThemOut) {
    TempDir dir;
    WriteBytes(dir.File("fstyle.sty"), Bytes{'G', 'B', 'S', 'T', 0xBC, 0x02, 'F'});
    WriteBytes(dir.File("a.scr"), Bytes{1, 2, 3});
    WriteBytes(dir.File("b.scr"), MissionScript({TextCommand(117, 9)}));
    TGameFolder folder;
    ASSERT_TRUE(LoadGameFolder(dir.Path(), folder));
    EXPECT_FALSE(folder.FrontEnd);
    ASSERT_EQ(folder.Scripts.size(), 1u);
    EXPECT_EQ(folder.Scripts[0].Name, "b.scr");
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"fstyle.sty", "die Stildatei endet mitten in einem Teilkopf"},
        {"a.scr",
         "keine Skriptdatei des Spiels (weder Hauptskript noch Mission: die Größenangaben passen "
         "nicht zur Dateigröße)"},
    };
    EXPECT_EQ(folder.Refused, refused);
}

TEST(GameFolder, RefusesWhatIsNoGameFolderAndKeepsTheOldOne) {
    TempDir dir;
    TGameFolder folder;
    folder.LevelName = "kept";
    const TFileResult none = LoadGameFolder(dir.File("none"), folder);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Message, "„" + dir.File("none") + "“ ist kein Ordner");
    WriteBytes(dir.File("e.gxt"), Bytes{'G'});
    const TFileResult file = LoadGameFolder(dir.File("e.gxt"), folder);
    EXPECT_EQ(file.Message, "„" + dir.File("e.gxt") + "“ ist kein Ordner");
    const TFileResult empty = LoadGameFolder(dir.Path(), folder);
    EXPECT_EQ(empty.Message,
              "im Ordner „" + dir.Path() + "“ liegen weder Stildateien noch Skripte des Spiels");
    EXPECT_EQ(folder.LevelName, "kept");
}

}  // namespace
}  // namespace skrivolt::test
