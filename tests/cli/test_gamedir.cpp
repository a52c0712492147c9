/*
 * Runs the command-line tool through RunTool on small game folders built in a TempDir and compares
 * its output, error text and exit code word for word. MakeGameFolder lays down the shared folder,
 * and a test adds maps, level styles or damaged files before it starts the tool. The tests of
 * check and scripts look at how keys used by the scripts are matched against a GXT file. The
 * render tests draw the same text in process with LoadGameFolder and RenderText and expect the PNG
 * from the tool to be identical. Exit code 1 stands for findings and unusable input, 2 for a wrong
 * command line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/gamefolder.h"
#include "game/render.h"
#include "gxt/writer.h"
#include "tests/cli/runtool.h"
#include "tests/support/gamefiles.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

// A game's data folder: the front end's fonts, a level's main script and a mission.
void MakeGameFolder(const TempDir& dir, const std::string& data) {
    // Makes the data folder and its wil subfolder in one call; the writes below put files into
    // both.
    std::filesystem::create_directories(dir.File(data + "/wil"));
    TestStyle frontEnd;
    // Fonts 1 and 2 get a single glyph, the other twelve 140 glyphs of 4 x 8. The width of 4 is
    // what the position arithmetic in the last render test rests on.
    for (int f = 0; f < 14; ++f) frontEnd.fonts.push_back(Glyphs(f == 1 || f == 2 ? 1 : 140, 4, 8));
    WriteBytes(dir.File(data + "/FSTYLE.STY"), BuildStyle(frontEnd));
    // The tests below fix what the command numbers mean to the tool: 118 makes its key a mission
    // text, 117 a big message. Key 1001 stands in both scripts and 1244 in the mission alone, so
    // listings can show a key with two scripts beside one with a single script.
    WriteBytes(dir.File(data + "/wil.scr"), MainScript({TextCommand(118, 1001)}));
    WriteBytes(dir.File(data + "/wil/wil_zm1.SCR"),
               MissionScript({TextCommand(117, 1244), TextCommand(118, 1001)}));
}

// Checks the same file twice, first alone and then with the game folder, so the two outputs show
// which findings depend on knowing where a text appears.
TEST(GameDirCheck, ChecksEachTextWhereTheGameShowsIt) {
    TempDir dir;
    MakeGameFolder(dir, "data");
    const std::string file = dir.File("e.gxt");
    // Written as the editor saves it: the face in the first unit's high byte.
    auto table = std::make_unique<TGXTFile>();
    auto order = std::make_unique<TTextOrder>();
    // The credits text has 5 + 130 + 8 + 600 = 743 characters and a single #, so without the
    // folder it breaks both the length limit of 639 and the rule of paired colour marks. The z! at
    // the start of 1244 and the small letters of Play are there for the second run. Key 1001,
    // which both scripts use, is left out on purpose.
    FillTable(*table, *order, {"1244", "credits", "play"},
              {"z!FLUSHED", "*****" + std::string(130, '*') + " #WNAME*" + std::string(600, '*'),
               "Play"});
    table->Language = 'E';
    ASSERT_TRUE(WriteGXTFile(file, *table, *order));
    // Without the game folder: today's findings.
    const TToolRun plain = RunTool({"check", file});
    EXPECT_EQ(plain.Out, file +
                             ": Eintrag 2, Schlüssel „credits“: Warnung: ungerade Anzahl von „#“ "
                             "im Text (Farbmarkierung nicht geschlossen)\n" +
                             file +
                             ": Eintrag 2, Schlüssel „credits“: Warnung: Text mit 743 Zeichen, das "
                             "Spiel fasst höchstens 639\n" +
                             file + ": 0 Fehler, 2 Warnungen\n");
    // Warnings alone leave the exit code at 0; the second run gets 1 through its one error.
    EXPECT_EQ(plain.Code, 0);
    // With it, from the folder above "data": a missing key, the places' rules.
    const TToolRun run = RunTool({"check", "--game-dir", dir.Path(), file});
    EXPECT_EQ(run.Err, "");
    // Both warnings about the credits text are gone, since the folder lets the tool judge it by
    // the rules of the credits. In their place come findings that need the scripts or the menu:
    // 1001 is used but absent, z! stands in a big message, and Play has small letters, of which
    // the first, l, is named. A finding about an absent key has no entry number and comes first.
    EXPECT_EQ(run.Out,
              file +
                  ": Fehler: der Schlüssel „1001“ fehlt, die Skripte wil.scr, wil/wil_zm1.SCR "
                  "zeigen ihn als Missionstext; das Spiel zeigt hier einen leeren Text\n" +
                  file +
                  ": Eintrag 1, Schlüssel „1244“: Warnung: Porträtcode „z“ in einem Text, den ein "
                  "Skript als große Meldung zeigt; dort ist er ein Zeichen ohne Bild, das Spiel "
                  "zeichnet ein Zeichen einer anderen Schrift oder Unsinn\n" +
                  file +
                  ": Eintrag 3, Schlüssel „play“: Warnung: Kleinbuchstabe „l“ in einem Menütext; "
                  "die Schriften der Menüs zeigen Kleinbuchstaben nicht\n" +
                  file + ": 1 Fehler, 2 Warnungen\n");
    EXPECT_EQ(run.Code, 1);
}

// Separates three failures of --game-dir: a folder with nothing of the game in it and a path that
// is no folder both end the check, while one damaged script is reported and the check goes on.
TEST(GameDirCheck, RefusesAFolderWithoutTheGamesFilesAndNamesADamagedOne) {
    TempDir dir;
    const std::string file = dir.File("e.gxt");
    // The file holds neither 1001 nor 1244, so the last run has absent keys to report from the
    // intact scripts.
    WriteBytes(file, SimpleGxt({"A"}, {"B"}));
    std::filesystem::create_directories(dir.File("empty"));
    const TToolRun empty = RunTool({"check", "--game-dir", dir.File("empty"), file});
    EXPECT_EQ(empty.Code, 1);
    // Nothing on standard output means that the tool does not fall back to a check without the
    // folder.
    EXPECT_EQ(empty.Out, "");
    EXPECT_EQ(empty.Err, dir.File("empty") + ": Fehler: im Ordner „" + dir.File("empty") +
                             "“ liegen weder Stildateien noch Skripte des Spiels\n");
    const TToolRun missing = RunTool({"check", "--game-dir", dir.File("none"), file});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_EQ(missing.Err,
              dir.File("none") + ": Fehler: „" + dir.File("none") + "“ ist kein Ordner\n");

    MakeGameFolder(dir, "game");
    // Three bytes cannot carry sizes that fit the file. The name belongs to no level, yet the
    // script is found and named in the error.
    WriteBytes(dir.File("game/broken.scr"), Bytes{1, 2, 3});
    const TToolRun broken = RunTool({"check", "--game-dir", dir.File("game"), file});
    // The absent key 1001 is an error by itself and would give 1 too, so it is the error text
    // below that pins the damaged script.
    EXPECT_EQ(broken.Code, 1);
    EXPECT_EQ(broken.Err, dir.File("game") +
                              "/broken.scr: Fehler: keine Skriptdatei des Spiels (weder "
                              "Hauptskript noch Mission: die Größenangaben passen nicht zur "
                              "Dateigröße)\n");
    // The other scripts still count.
    EXPECT_NE(broken.Out.find("„1244“ fehlt"), std::string::npos);
}

// Wrong options end with code 2, not 1. The test creates none of the files or folders it names, so
// the complaint about the option has to come before any complaint about them.
TEST(GameDirCheck, TakesTheOptionOnceAndOnlyForCheck) {
    const TToolRun twice = RunTool({"check", "--game-dir", "a", "--game-dir", "b", "e.gxt"});
    EXPECT_EQ(twice.Code, 2);
    EXPECT_NE(twice.Err.find("die Option „--game-dir“ ist doppelt angegeben"), std::string::npos);
    const TToolRun info = RunTool({"info", "--game-dir", "a", "e.gxt"});
    EXPECT_EQ(info.Code, 2);
    EXPECT_NE(info.Err.find("unbekannte Option „--game-dir“"), std::string::npos);
    // As the last argument the option has nothing after it to take as its value; the file name in
    // front of it does not count.
    const TToolRun bare = RunTool({"check", "e.gxt", "--game-dir"});
    EXPECT_EQ(bare.Code, 2);
    EXPECT_NE(bare.Err.find("nach „--game-dir“ fehlt der Wert"), std::string::npos);
}

// The folder is a plain argument here, not the value of --game-dir, and without a GXT file the
// command just lists what the scripts use.
TEST(ScriptsCommand, ListsEachUsedKeyWithItsPlacesAndScripts) {
    TempDir dir;
    MakeGameFolder(dir, "data");
    const TToolRun run = RunTool({"scripts", dir.File("data")});
    EXPECT_EQ(run.Err, "");
    // Key 1001 occurs in two scripts but gets one line with both names and counts once, hence 2
    // keys in 2 scripts.
    EXPECT_EQ(run.Out,
              "1001: Missionstext; wil.scr wil/wil_zm1.SCR\n"
              "1244: große Meldung; wil/wil_zm1.SCR\n"
              "2 Schlüssel in 2 Skripten\n");
    EXPECT_EQ(run.Code, 0);
}

TEST(ScriptsCommand, ListsTheZoneNamesOfTheMaps) {
    TempDir dir;
    MakeGameFolder(dir, "data");
    // Two zones with different first numbers, 1 and 15, so the listing has to take names from both
    // kinds of entry.
    WriteBytes(dir.File("data/wil.gmp"), BuildMap({{1, "m01"}, {15, "w01"}}));
    const TToolRun run = RunTool({"scripts", dir.File("data")});
    // The zone names raise the key count from 2 to 4, while the script count stays at 2: a map is
    // named as a source but is not counted as a script.
    EXPECT_EQ(run.Out,
              "1001: Missionstext; wil.scr wil/wil_zm1.SCR\n"
              "1244: große Meldung; wil/wil_zm1.SCR\n"
              "m01: Bezirksname; wil.gmp\n"
              "w01: Bezirksname; wil.gmp\n"
              "4 Schlüssel in 2 Skripten\n");
}

// With a GXT file as second argument the command compares it with the used keys, and its exit code
// tells whether some are absent.
TEST(ScriptsCommand, ListsTheKeysAFileLacksFirst) {
    TempDir dir;
    MakeGameFolder(dir, "data");
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"1001"}, {"HELLO"}));
    const TToolRun run = RunTool({"scripts", dir.File("data"), dir.File("e.gxt")});
    // 1244 moves ahead of 1001 although it is the higher number, because absent keys form a group
    // of their own at the top.
    EXPECT_EQ(run.Out,
              "fehlt: 1244: große Meldung; wil/wil_zm1.SCR\n"
              "1001: Missionstext; wil.scr wil/wil_zm1.SCR\n"
              "2 Schlüssel in 2 Skripten, davon 1 nicht in der Datei\n");
    EXPECT_EQ(run.Code, 1);
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"1001", "1244"}, {"HELLO", "BYE"}));
    const TToolRun full = RunTool({"scripts", dir.File("data"), dir.File("e.gxt")});
    EXPECT_EQ(full.Code, 0);
    // Looks at the closing line alone, from the last place where it starts. Without such a line
    // rfind gives npos and substr throws, which fails the test as well.
    EXPECT_EQ(full.Out.substr(full.Out.rfind("2 Schlüssel")),
              "2 Schlüssel in 2 Skripten, davon 0 nicht in der Datei\n");
}

// The folder has no level style, so menu and credits must be drawable from FSTYLE.STY alone.
TEST(RenderCommand, DrawsTheFrontEndsPlacesWithTheFrontEndsStyle) {
    TempDir dir;
    MakeGameFolder(dir, "data");
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"credits", "play"}, {"***#WA B*#BC**D*", "PLAY"}));
    TGameFolder game;
    // Loads the data folder in process as the reference for the comparison. The tool itself is
    // given the folder above it and has to find data on its own.
    ASSERT_TRUE(LoadGameFolder(dir.File("data"), game));
    const std::string png = dir.File("out.png");
    struct Case {
        std::vector<std::string> args;
        std::string text;
        TTextPlace place;
    };
    // The first two cases leave out --place, so the tool must pick the place that belongs to the
    // key. The last two swap the places and show that --place wins over it.
    const Case cases[] = {
        {{"play"}, "PLAY", TTextPlace::Menu},
        {{"credits"}, "***#WA B*#BC**D*", TTextPlace::Credits},
        // Any text in any place the tool is told.
        {{"play", "--place", "credits"}, "PLAY", TTextPlace::Credits},
        {{"credits", "--place", "menu"}, "***#WA B*#BC**D*", TTextPlace::Menu},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {
            "render", dir.File("e.gxt"), "--game-dir", dir.Path(), "-o", png};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TToolRun run = RunTool(args);
        EXPECT_EQ(run.Err, "");
        // The cases share one output path. After a failed run the picture of the case before would
        // still lie there, so the test stops here instead of comparing it.
        ASSERT_EQ(run.Code, 0);
        TPicture picture;
        // Draws the expected picture with the text and place of the case; the tool has to arrive
        // at both from the key and its options.
        ASSERT_TRUE(RenderText(c.text, false, c.place, 'E', game, picture));
        // Something is drawn, and only the game's picture is written.
        EXPECT_NE(std::count(picture.Pixels.begin(), picture.Pixels.end(), kRenderBackground),
                  640 * 480);
        // Compares whole PNG files, so the encoder must give the same bytes for the same picture
        // in the tool and in the test.
        EXPECT_EQ(AsString(ReadBytes(png)), EncodePng(picture)) << c.text;
    }
}

}  // namespace
}  // namespace skrivolt::test

namespace skrivolt::test {
namespace {

// Covers --unused, which turns the comparison round: it lists numbers of the file that no script
// asks for.
TEST(ScriptsCommand, ListsTheFilesNumbersNoScriptUsesOnRequest) {
    TempDir dir;
    MakeGameFolder(dir, "data");
    WriteBytes(dir.File("e.gxt"),
               SimpleGxt({"1001", "1244", "1245", "2000", "play"}, {"A", "B", "C", "D", "PLAY"}));
    const TToolRun run = RunTool({"scripts", "--unused", dir.File("data"), dir.File("e.gxt")});
    // 1245 and 2000 are reported, but play is not: keys that are no numbers belong to the front
    // end, so the scripts say nothing about their use.
    EXPECT_EQ(run.Out,
              "1001: Missionstext; wil.scr wil/wil_zm1.SCR\n"
              "1244: große Meldung; wil/wil_zm1.SCR\n"
              "unbenutzt: 1245\n"
              "unbenutzt: 2000\n"
              "2 Schlüssel in 2 Skripten, davon 0 nicht in der Datei; 2 Nummern der Datei "
              "verwendet kein Skript\n");
    // The game asks for 8001 itself: it is never unused.
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"1001", "1244", "8001"}, {"A", "B", "JOB FAILED"}));
    const TToolRun own = RunTool({"scripts", "--unused", dir.File("data"), dir.File("e.gxt")});
    EXPECT_EQ(own.Out.find("unbenutzt"), std::string::npos) << own.Out;
    // This is the code of the first run, the one with two unused numbers: they are information and
    // do not make the command fail.
    EXPECT_EQ(run.Code, 0);
    // The option belongs to scripts; check refuses it as unknown with code 2.
    const TToolRun check = RunTool({"check", "--unused", dir.File("e.gxt")});
    EXPECT_EQ(check.Code, 2);
    EXPECT_NE(check.Err.find("unbekannte Option „--unused“"), std::string::npos);
}

}  // namespace
}  // namespace skrivolt::test

namespace skrivolt::test {
namespace {

// A level's style: every font 144 glyphs 4 x 6.
TestStyle LevelStyle() {
    TestStyle level;
    // Seven fonts, where the front end's style in MakeGameFolder has fourteen.
    level.fonts.assign(7, Glyphs(144, 4, 6));
    return level;
}

// Follows one key from the command line to the PNG, then goes through the ways in which render
// refuses, with the full error text for each.
TEST(RenderCommand, WritesThePictureOfAKeyInItsPlace) {
    TempDir dir;
    MakeGameFolder(dir, "data");
    TestStyle level;
    // Fonts 0 and 1 are full and the other five hold one glyph of 1 x 1; a big message and a brief
    // must both draw with that.
    level.fonts = {Glyphs(144, 4, 6), Glyphs(144, 4, 6), Glyphs(1, 1, 1), Glyphs(1, 1, 1),
                   Glyphs(1, 1, 1),   Glyphs(1, 1, 1),   Glyphs(1, 1, 1)};
    WriteBytes(dir.File("data/ste.sty"), BuildStyle(level));
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"1001", "1244", "play"}, {"HELLO", "BYE", "PLAY"}));
    const std::string png = dir.File("out.png");
    const TToolRun run = RunTool({"render", dir.File("e.gxt"), "1244", "--game-dir", dir.Path(),
                                  "--style", "ste", "-o", png});
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Code, 0);
    const Bytes bytes = ReadBytes(png);
    // 640 * 480 * 3 = 921600 is the size of the raw pixels at three bytes each, and the file has
    // to be larger than that. As an ASSERT it also guards the next check, which takes the first
    // eight bytes.
    ASSERT_GT(bytes.size(), 640u * 480u * 3u);
    EXPECT_EQ(AsString(Bytes(bytes.begin(), bytes.begin() + 8)), "\x89PNG\r\n\x1a\n");
    // A big message and a brief differ.
    const TToolRun brief = RunTool({"render", dir.File("e.gxt"), "1244", "--game-dir", dir.Path(),
                                    "--style", "ste", "--place", "brief", "-o", png});
    EXPECT_EQ(brief.Code, 0);
    // The second run wrote to the same path, so an existing picture is replaced; bytes still holds
    // the big message from the first run.
    EXPECT_NE(ReadBytes(png), bytes);

    // A folder with a level's style alone draws no menu.
    std::filesystem::create_directories(dir.File("level"));
    // This folder has no scripts and no FSTYLE.STY. It is still accepted as a game folder, and the
    // error comes only when a menu text has to be drawn.
    WriteBytes(dir.File("level/wil.sty"), BuildStyle(level));

    struct Case {
        std::vector<std::string> args;
        std::string err;
        int code;
    };
    // Follows the error in the cases with code 2, where the command line is wrong. The cases with
    // code 1 concern the files and print no usage.
    const std::string usage =
        "Aufruf: skrivolt-gxt render DATEI.gxt SCHLÜSSEL --game-dir DATENORDNER [--place ORT] "
        "[--style wil|ste|bil] -o BILD.png\n„skrivolt-gxt render --help“ zeigt mehr.\n";
    // In the first case data/ste.sty exists, but --style is not given and the level's style counts
    // as absent: the tool does not switch to another level's style by itself.
    const Case cases[] = {
        {{"1244", "--game-dir", dir.Path(), "-o", png},
         "skrivolt-gxt render: Fehler: für große Meldung fehlt die Stildatei des Levels (wil.sty, "
         "ste.sty oder bil.sty)\n",
         1},
        {{"play", "--game-dir", dir.File("level"), "-o", png},
         "skrivolt-gxt render: Fehler: für Menütext fehlt die Stildatei der Menüs (fstyle.sty)\n",
         1},
        {{"2000", "--game-dir", dir.Path(), "-o", png},
         "skrivolt-gxt render: Fehler: den Schlüssel „2000“ findet das Spiel in " +
             dir.File("e.gxt") + " nicht\n",
         1},
        {{"1244", "--game-dir", dir.Path(), "--place", "sky", "-o", png},
         "skrivolt-gxt render: Fehler: unbekannter Ort „sky“, möglich: brief, message, zone, car, "
         "pickup, menu, credits, pause, pause-stats, quit\n" +
             usage,
         2},
        {{"1244", "--game-dir", dir.Path(), "--style", "xyz", "-o", png},
         "skrivolt-gxt render: Fehler: unbekannter Stil „xyz“, möglich: wil, ste, bil\n" + usage,
         2},
        {{"1244", "-o", png},
         "skrivolt-gxt render: Fehler: es fehlt „--game-dir DATENORDNER“\n" + usage,
         2},
        {{"1244", "--game-dir", dir.Path()},
         "skrivolt-gxt render: Fehler: es fehlt „-o BILD.png“\n" + usage,
         2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"render", dir.File("e.gxt")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TToolRun failed = RunTool(args);
        EXPECT_EQ(failed.Code, c.code) << c.err;
        EXPECT_EQ(failed.Err, c.err);
    }
}

// The output path may not be one of the inputs, whichever kind of input it is and under whatever
// name it is reached.
TEST(RenderCommand, RefusesToWriteThePictureOverAFileItReads) {
    TempDir dir;
    MakeGameFolder(dir, "data");
    WriteBytes(dir.File("data/wil.sty"), BuildStyle(LevelStyle()));
    const Bytes gxt = SimpleGxt({"1001"}, {"HELLO"});
    WriteBytes(dir.File("e.gxt"), gxt);
    // One file of each kind: the texts, the front end's style, the level's style and a script in
    // the subfolder.
    std::vector<std::string> outputs = {dir.File("e.gxt"), dir.File("data/FSTYLE.STY"),
                                        dir.File("data/wil.sty"), dir.File("data/wil/wil_zm1.SCR")};
    // A link to the file is the file too, where the system makes links (not under Wine).
    std::error_code noLinks;
    // With the error_code argument a failure is returned and not thrown, so on a system without
    // links the test goes on with the four plain files.
    std::filesystem::create_symlink(dir.File("e.gxt"), dir.File("link.gxt"), noLinks);
    if (!noLinks) outputs.push_back(dir.File("link.gxt"));
    for (const std::string& output : outputs) {
        // Taken before the run, so the comparison at the end notices a changed byte; for the link
        // it reads through to e.gxt.
        const Bytes before = ReadBytes(output);
        const TToolRun run =
            RunTool({"render", dir.File("e.gxt"), "1001", "--game-dir", dir.Path(), "-o", output});
        EXPECT_EQ(run.Code, 1) << output;
        // The message repeats the path as it was given, for the link its own name and not the file
        // behind it.
        EXPECT_EQ(run.Err, output +
                               ": Fehler: die Ausgabedatei ist zugleich eine Eingabedatei; nichts "
                               "geschrieben\n");
        EXPECT_EQ(ReadBytes(output), before) << output;
    }
}

TEST(RenderCommand, SaysThatAStyleIsDamagedNotMissing) {
    TempDir dir;
    MakeGameFolder(dir, "data");
    // The seven bytes break off inside the header of a part, which is the reason the message below
    // has to give.
    WriteBytes(dir.File("data/wil.sty"), Bytes{'G', 'B', 'S', 'T', 0xBC, 0x02, 'F'});
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"1001"}, {"HELLO"}));
    const TToolRun run = RunTool(
        {"render", dir.File("e.gxt"), "1001", "--game-dir", dir.Path(), "-o", dir.File("out.png")});
    EXPECT_EQ(run.Code, 1);
    // The folder still loads, and the damage is reported once, by the place that needs the style.
    // The wording differs from that for an absent style, so the user knows the file was found.
    EXPECT_EQ(run.Err,
              "skrivolt-gxt render: Fehler: für Missionstext lässt sich die Stildatei „wil.sty“ "
              "nicht lesen: die Stildatei endet mitten in einem Teilkopf\n");
}

// Draws two menu keys in each place the tool knows and then checks where exactly they stand in the
// menu.
TEST(RenderCommand, TakesEveryPlaceAndDrawsAFrontEndKeyAtItsFirstPlace) {
    TempDir dir;
    MakeGameFolder(dir, "data");
    WriteBytes(dir.File("data/wil.sty"), BuildStyle(LevelStyle()));
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"last", "replay"}, {"LAST", "REPLAY"}));
    TGameFolder game;
    ASSERT_TRUE(LoadGameFolder(dir.File("data"), game));
    const std::string png = dir.File("out.png");
    // Relies on the values of TTextPlace running without gaps from 0 to kTextPlaceCount - 1. A
    // place added there is tested here too, provided PlaceWord has a word that --place accepts.
    for (int p = 0; p < kTextPlaceCount; ++p) {
        const auto place = static_cast<TTextPlace>(p);
        for (const std::string key : {"last", "replay"}) {
            const TToolRun run =
                RunTool({"render", dir.File("e.gxt"), key, "--game-dir", dir.Path(), "--place",
                         std::string(PlaceWord(place)), "-o", png});
            EXPECT_EQ(run.Err, "");
            ASSERT_EQ(run.Code, 0) << PlaceWord(place);
            TPicture picture;
            const std::string text = key == "last" ? "LAST" : "REPLAY";
            // Here RenderText gets the key as well as the text, since the position in the menu
            // depends on the key. The tool must pass it on, or the two pictures would differ.
            ASSERT_TRUE(RenderText(text, false, place, 'E', game, picture, nullptr, key));
            EXPECT_EQ(AsString(ReadBytes(png)), EncodePng(picture)) << PlaceWord(place) << key;
        }
    }
    // "last" stands right-aligned to 504, "replay" centred on 320.
    std::vector<TUnitBox> boxes;
    TPicture picture;
    ASSERT_TRUE(RenderText("LAST", false, TTextPlace::Menu, 'E', game, picture, &boxes, "last"));
    // X + Width of the last letter is the right edge of the line, which for a right-aligned text
    // is the fixed point.
    EXPECT_EQ(boxes.back().X + boxes.back().Width, 504);
    ASSERT_TRUE(
        RenderText("REPLAY", false, TTextPlace::Menu, 'E', game, picture, &boxes, "replay"));
    // REPLAY has six letters 4 wide, 24 in all, so centred on 320 it starts at 320 - 12 = 308. The
    // vector still held the boxes of LAST before the call, so RenderText has to replace them and
    // not append.
    EXPECT_EQ(boxes.front().X, 320 - 24 / 2);
}

}  // namespace
}  // namespace skrivolt::test
