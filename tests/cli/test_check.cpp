#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/checks.h"
#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

const std::string kOrderError =
    "Fehler: die binäre Suche des Spiels findet diesen Schlüssel nicht (Schlüssel nicht in "
    "aufsteigender Bytefolge)";

struct CheckCase {
    const char* name;
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    std::string output;  // after the path of the file, which the test puts in front
    int code;
};

TEST(CheckCommand, ReportsEveryFinding) {
    const CheckCase cases[] = {
        {"clean", {"A", "AB", "B"}, {"x", "#rot#", ""}, "f.gxt: in Ordnung\n", 0},
        {"descending",
         {"B", "A"},
         {"", ""},
         "f.gxt: Eintrag 2, Schlüssel „A“: " + kOrderError +
             "\n"
             "f.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        {"bytes compare unsigned", {"Z", "\xE4"}, {"", ""}, "f.gxt: in Ordnung\n", 0},
        {"high byte before low byte",
         {"\xE4", "Z"},
         {"", ""},
         "f.gxt: Eintrag 2, Schlüssel „Z“: " + kOrderError +
             "\n"
             "f.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        {"prefix sorts first",
         {"AB", "A"},
         {"", ""},
         "f.gxt: Eintrag 2, Schlüssel „A“: " + kOrderError +
             "\n"
             "f.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        {"adjacent duplicate",
         {"A", "A"},
         {"", ""},
         "f.gxt: Eintrag 2, Schlüssel „A“: Fehler: doppelter Schlüssel, wie Eintrag 1\n"
         "f.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        // The search ends on entry 1, so the later "A" is the duplicate only.
        {"distant duplicate",
         {"A", "B", "A"},
         {"", "", ""},
         "f.gxt: Eintrag 3, Schlüssel „A“: Fehler: doppelter Schlüssel, wie Eintrag 1\n"
         "f.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        // "alarm" sits where the search looks first; it is the two keys before it that
        // the game never finds.
        {"misplaced keys are the ones the search misses",
         {"bank1", "bonus", "alarm", "mission", "zz"},
         {"", "", "", "", ""},
         "f.gxt: Eintrag 1, Schlüssel „bank1“: " + kOrderError +
             "\n"
             "f.gxt: Eintrag 2, Schlüssel „bonus“: " +
             kOrderError +
             "\n"
             "f.gxt: 2 Fehler, 0 Warnungen\n",
         1},
        // One key too far up hides every later key from the search.
        {"one high key hides the keys after it",
         {"A", "B", "Z", "C", "D"},
         {"", "", "", "", ""},
         "f.gxt: Eintrag 4, Schlüssel „C“: " + kOrderError +
             "\n"
             "f.gxt: Eintrag 5, Schlüssel „D“: " +
             kOrderError +
             "\n"
             "f.gxt: 2 Fehler, 0 Warnungen\n",
         1},
        {"empty key",
         {"", "A"},
         {"", ""},
         "f.gxt: Eintrag 1, Schlüssel „“: Fehler: leerer Schlüssel\n"
         "f.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        {"eight characters",
         {"ABCDEFG", "ABCDEFGH"},
         {"", ""},
         "f.gxt: Eintrag 2, Schlüssel „ABCDEFGH“: Warnung: 8 Zeichen lang, kein Platz für die "
         "abschließende Null\n"
         "f.gxt: 0 Fehler, 1 Warnung\n",
         0},
        {"odd hashes",
         {"A", "B", "C", "D"},
         {"#r", "##", "a#b#c#", "#g#x#y#"},
         "f.gxt: Eintrag 1, Schlüssel „A“: Warnung: ungerade Anzahl von „#“ im Text "
         "(Farbmarkierung nicht geschlossen)\n"
         "f.gxt: Eintrag 3, Schlüssel „C“: Warnung: ungerade Anzahl von „#“ im Text "
         "(Farbmarkierung nicht geschlossen)\n"
         "f.gxt: 0 Fehler, 2 Warnungen\n",
         0},
        {"control bytes in keys are written as codes",
         {"A\x7F", "A\n"},
         {"", ""},
         "f.gxt: Eintrag 2, Schlüssel „A\\x0A“: " + kOrderError +
             "\n"
             "f.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        {"everything at once",
         {"B", "A", "A", "", "ABCDEFGH"},
         {"", "#", "", "", ""},
         "f.gxt: Eintrag 1, Schlüssel „B“: " + kOrderError +
             "\n"
             "f.gxt: Eintrag 2, Schlüssel „A“: Warnung: ungerade Anzahl von „#“ im Text "
             "(Farbmarkierung nicht geschlossen)\n"
             "f.gxt: Eintrag 3, Schlüssel „A“: Fehler: doppelter Schlüssel, wie Eintrag 2\n"
             "f.gxt: Eintrag 4, Schlüssel „“: " +
             kOrderError +
             "\n"
             "f.gxt: Eintrag 4, Schlüssel „“: Fehler: leerer Schlüssel\n"
             "f.gxt: Eintrag 5, Schlüssel „ABCDEFGH“: Warnung: 8 Zeichen lang, kein Platz für die "
             "abschließende Null\n"
             "f.gxt: 4 Fehler, 2 Warnungen\n",
         1},
    };
    for (const CheckCase& c : cases) {
        TempDir dir;
        const std::string path = dir.File("f.gxt");
        WriteBytes(path, SimpleGxt(c.keys, c.texts));
        TToolRun run = RunTool({"check", path});
        std::string expected = c.output;
        for (std::size_t at = 0; (at = expected.find("f.gxt", at)) != std::string::npos;
             at += path.size()) {
            expected.replace(at, 5, path);
        }
        EXPECT_EQ(run.Out, expected) << c.name;
        EXPECT_EQ(run.Err, "") << c.name;
        EXPECT_EQ(run.Code, c.code) << c.name;
    }
}

TEST(CheckCommand, ChecksEveryFileAndFailsWhenOneIsRefused) {
    TempDir dir;
    WriteBytes(dir.File("good.gxt"), SimpleGxt({"A", "B"}, {"", ""}));
    Bytes bad = SimpleGxt({"A"}, {""});
    bad[10] = 13;  // the key section size
    WriteBytes(dir.File("bad.gxt"), bad);
    WriteBytes(dir.File("warn.gxt"), SimpleGxt({"LONGNAME"}, {""}));

    TToolRun run = RunTool({"check", dir.File("bad.gxt"), dir.File("missing.gxt"),
                            dir.File("good.gxt"), dir.File("warn.gxt")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, dir.File("bad.gxt") +
                           ": Fehler: Falsches Dateiformat: Größe des Schlüsselteils nicht durch "
                           "12 teilbar!\n" +
                           dir.File("missing.gxt") + ": Fehler: Datei nicht gefunden\n");
    EXPECT_EQ(run.Out, dir.File("good.gxt") + ": in Ordnung\n" + dir.File("warn.gxt") +
                           ": Eintrag 1, Schlüssel „LONGNAME“: Warnung: 8 Zeichen lang, kein "
                           "Platz für die abschließende Null\n" +
                           dir.File("warn.gxt") + ": 0 Fehler, 1 Warnung\n");
}

TEST(CheckCommand, WarningsAloneKeepTheExitCodeZero) {
    TempDir dir;
    WriteBytes(dir.File("a.gxt"), SimpleGxt({"A"}, {"#"}));
    WriteBytes(dir.File("b.gxt"), SimpleGxt({"ABCDEFGH"}, {""}));
    EXPECT_EQ(RunTool({"check", dir.File("a.gxt"), dir.File("b.gxt")}).Code, 0);
}

TEST(FindProblems, ComparesKeysAsUnsignedBytes) {
    EXPECT_TRUE(cli::KeyBefore("Z", "\x80"));
    EXPECT_FALSE(cli::KeyBefore("\x80", "Z"));
    EXPECT_TRUE(cli::KeyBefore("A", "AB"));
    EXPECT_FALSE(cli::KeyBefore("A", "A"));
    EXPECT_TRUE(cli::KeyBefore("", "\x01"));
}

TEST(FindProblems, NamesTheEntryTheFindingRefersTo) {
    auto table = std::make_unique<TGXTFile>();
    auto order = std::make_unique<TTextOrder>();
    FillTable(*table, *order, {"A", "C", "B", "C"}, {"", "", "", ""});
    std::vector<cli::TFinding> findings = cli::FindProblems(*table);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].Entry, 3);
    EXPECT_EQ(findings[0].Kind, cli::TFindingKind::OutOfOrder);
    EXPECT_EQ(findings[0].OtherEntry, 0);
    EXPECT_EQ(findings[1].Entry, 4);
    EXPECT_EQ(findings[1].Kind, cli::TFindingKind::DuplicateKey);
    EXPECT_EQ(findings[1].OtherEntry, 2);
}

TEST(GameLookup, EndsWhereABinarySearchEnds) {
    auto table = std::make_unique<TGXTFile>();
    auto order = std::make_unique<TTextOrder>();
    FillTable(*table, *order, {"A", "C", "M", "D", "X", "\xE4"}, {"", "", "", "", "", ""});
    // The first probe is entry 3; a signed compare would send "\xE4" left.
    const std::pair<std::string, int32_t> cases[] = {
        {"A", 1}, {"C", 2},    {"M", 3},
        {"X", 5}, {"\xE4", 6}, {"D", 0},  // "D" < "M" sends the search left, away from entry 4
        {"B", 0}, {"", 0},
    };
    for (const auto& [key, entry] : cases) {
        EXPECT_EQ(cli::GameLookup(*table, key), entry) << key;
    }
    auto empty = std::make_unique<TGXTFile>();
    EXPECT_EQ(cli::GameLookup(*empty, "A"), 0);
}

}  // namespace
}  // namespace skrivolt::test
