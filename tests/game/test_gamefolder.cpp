/*
 * Checks how a game folder is searched and read, and how the data folder around a single file is
 * recognised. The tests lay out temporary folders with built or deliberately broken files, then
 * look at the styles, scripts and maps found and at the refused files with their reasons. Key uses
 * refer to scripts and maps by their index in the lists, so the order of those lists matters to
 * the checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/gamefolder.h"
#include "tests/support/gamefiles.h"

namespace skrivolt::test {
namespace {

// The number of fonts tells the styles apart: the first test gives the front end 14 and the levels
// 7.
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
    // Compared in normal form, so that another spelling of the same path, such as a doubled
    // separator, makes no difference.
    EXPECT_EQ(std::filesystem::path(folder.DataDir).lexically_normal(),
              std::filesystem::path(dir.File("Data")).lexically_normal());
    ASSERT_TRUE(folder.FrontEnd);
    EXPECT_EQ(folder.FrontEnd->Fonts.size(), 14u);
    ASSERT_TRUE(folder.Level);
    // The name is the one asked for, not the spelling on disk, "STE.STY".
    EXPECT_EQ(folder.LevelName, "ste");
    ASSERT_EQ(folder.Scripts.size(), 3u);
    EXPECT_EQ(folder.Scripts[0].Name, "ste.SCR");
    EXPECT_EQ(folder.Scripts[1].Name, "ste/deeper/x.Scr");
    EXPECT_EQ(folder.Scripts[2].Name, "ste/ste_a.scr");
    // A number in a script becomes a decimal key. 3001 occurs in ste.SCR and x.Scr, which are
    // indices 0 and 1 of the list above. Places is a bit mask with one bit for each TTextPlace.
    EXPECT_EQ(folder.KeyUses.at("3001").Scripts, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(folder.KeyUses.at("3002").Places, 1u << static_cast<int>(TTextPlace::Message));
    EXPECT_TRUE(folder.Refused.empty());

    // The data folder itself, with a level whose style is not there.
    TGameFolder bil;
    ASSERT_TRUE(LoadGameFolder(dir.File("Data"), bil, "bil"));
    // A missing level style is no failure: level and name stay empty, and the scripts are read all
    // the same, though they belong to "ste".
    EXPECT_FALSE(bil.Level);
    EXPECT_EQ(bil.LevelName, "");
    EXPECT_EQ(bil.Scripts.size(), 3u);
}

TEST(GameFolder, LooksForScriptsThreeFoldersDeepAtMost) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("a/b/c/d"));
    // Folder c is the third below the start and still searched; d is the fourth and is not.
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
    // The style comes first although "a.scr" sorts before it, so the list is not sorted by name
    // across the kinds of file.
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
    // A mark to recognise the old content by: a failed load must leave its target as it was.
    folder.LevelName = "kept";
    const TFileResult none = LoadGameFolder(dir.File("none"), folder);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Message, "„" + dir.File("none") + "“ ist kein Ordner");
    WriteBytes(dir.File("e.gxt"), Bytes{'G'});
    const TFileResult file = LoadGameFolder(dir.File("e.gxt"), folder);
    EXPECT_EQ(file.Message, "„" + dir.File("e.gxt") + "“ ist kein Ordner");
    // The folder is not empty, it holds e.gxt by now; a GXT file alone does not make it a game
    // folder.
    const TFileResult empty = LoadGameFolder(dir.Path(), folder);
    EXPECT_EQ(empty.Message,
              "im Ordner „" + dir.Path() + "“ liegen weder Stildateien noch Skripte des Spiels");
    EXPECT_EQ(folder.LevelName, "kept");
}

TEST(GameFolder, ReadsTheZoneNamesOfEveryMap) {
    TempDir dir;
    // The zone built with 0 is left out: m99 appears neither among the map's zones nor in KeyUses,
    // while those with 1 and 15 are kept.
    WriteBytes(dir.File("wil.gmp"), BuildMap({{1, "m01"}, {15, "w01"}, {0, "m99"}}));
    WriteBytes(dir.File("BIL.GMP"), BuildMap({{15, "B01"}, {1, "m01"}}));
    WriteBytes(dir.File("bad.gmp"), Bytes{'G', 'B', 'M', 'P', 0xF4, 0x01, 'Z'});
    TGameFolder folder;
    ASSERT_TRUE(LoadGameFolder(dir.Path(), folder));
    ASSERT_EQ(folder.Maps.size(), 2u);
    EXPECT_EQ(folder.Maps[0].Name, "BIL.GMP");
    EXPECT_EQ(folder.Maps[1].Zones, (std::vector<std::string>{"m01", "w01"}));
    // Both maps have m01, so both indices are listed, yet Places has just the one bit for zones.
    // The refused bad.gmp takes up no index.
    EXPECT_EQ(folder.KeyUses.at("m01").Maps, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(folder.KeyUses.at("m01").Places, 1u << static_cast<int>(TTextPlace::Zone));
    EXPECT_FALSE(folder.KeyUses.contains("m99"));
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"bad.gmp", "die Karte endet mitten in einem Teilkopf"}};
    EXPECT_EQ(folder.Refused, refused);
}

TEST(GameFolder, FindsTheDataFolderAFileLiesIn) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("game/data"));
    std::filesystem::create_directories(dir.File("scripts"));
    std::filesystem::create_directories(dir.File("other"));
    // A single byte will do as content, because only the names are looked at here, whatever their
    // case.
    WriteBytes(dir.File("game/data/FSTYLE.sty"), Bytes{'x'});
    WriteBytes(dir.File("scripts/wil.SCR"), Bytes{'x'});
    WriteBytes(dir.File("other/readme.scr.txt"), Bytes{'x'});
    EXPECT_EQ(GameDataFolderOf(dir.File("game/data/e.gxt")), dir.File("game/data"));
    EXPECT_EQ(GameDataFolderOf(dir.File("scripts/s.gxt")), dir.File("scripts"));
    // The extension of "readme.scr.txt" is .txt, so it does not count as a script.
    EXPECT_EQ(GameDataFolderOf(dir.File("other/e.gxt")), std::nullopt);
    // The game files must lie beside the file itself; a data folder further down is not enough.
    // The GXT files asked about are not created, and a folder that does not exist gives nullopt
    // too.
    EXPECT_EQ(GameDataFolderOf(dir.File("game/e.gxt")), std::nullopt);
    EXPECT_EQ(GameDataFolderOf(dir.File("none/e.gxt")), std::nullopt);
}

#ifndef _WIN32
TEST(GameFolder, ReadsFoldersBehindSymbolicLinksAndRefusesLoops) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("data"));
    std::filesystem::create_directories(dir.File("elsewhere/wil"));
    WriteBytes(dir.File("elsewhere/wil/wil_a.scr"), MissionScript({TextCommand(118, 1001)}));
    WriteBytes(dir.File("elsewhere/wil.gmp"), BuildMap({{1, "m01"}}));
    // As wil is a link, the "up" made through it below really lies in elsewhere/wil and leads from
    // there back to data.
    std::filesystem::create_directory_symlink(dir.File("elsewhere/wil"), dir.File("data/wil"));
    std::filesystem::create_symlink(dir.File("elsewhere/wil.gmp"), dir.File("data/wil.gmp"));
    // A link back to the data folder, and a second link to a folder already read.
    std::filesystem::create_directory_symlink(dir.File("data"), dir.File("data/wil/up"));
    std::filesystem::create_directory_symlink(dir.File("elsewhere/wil"), dir.File("data/wil2"));
    TGameFolder folder;
    ASSERT_TRUE(LoadGameFolder(dir.File("data"), folder));
    // wil2 leads to the same folder as wil, so its script must not be listed twice. That second
    // visit is passed over silently, whereas the loop at wil/up is named in Refused.
    ASSERT_EQ(folder.Scripts.size(), 1u);
    EXPECT_EQ(folder.Scripts[0].Name, "wil/wil_a.scr");
    ASSERT_EQ(folder.Maps.size(), 1u);
    EXPECT_TRUE(folder.KeyUses.contains("1001"));
    EXPECT_TRUE(folder.KeyUses.contains("m01"));
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"wil/up",
         "der Ordner führt über eine symbolische Verknüpfung zurück in einen Ordner darüber und "
         "wird nicht gelesen"}};
    EXPECT_EQ(folder.Refused, refused);
}
#endif

}  // namespace
}  // namespace skrivolt::test
