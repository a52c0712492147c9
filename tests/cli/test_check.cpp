#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/checks.h"
#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

const std::string kOrderError = "das Spiel sucht binär und findet den Schlüssel nicht";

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
         "f.gxt: Eintrag 2, Schlüssel „A“: Fehler: nicht in aufsteigender Bytefolge nach Eintrag 1 "
         "(„B“); " +
             kOrderError +
             "\n"
             "f.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        {"bytes compare unsigned", {"Z", "\xE4"}, {"", ""}, "f.gxt: in Ordnung\n", 0},
        {"high byte before low byte",
         {"\xE4", "Z"},
         {"", ""},
         "f.gxt: Eintrag 2, Schlüssel „Z“: Fehler: nicht in aufsteigender Bytefolge nach Eintrag 1 "
         "(„ä“); " +
             kOrderError +
             "\n"
             "f.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        {"prefix sorts first",
         {"AB", "A"},
         {"", ""},
         "f.gxt: Eintrag 2, Schlüssel „A“: Fehler: nicht in aufsteigender Bytefolge nach Eintrag 1 "
         "(„AB“); " +
             kOrderError +
             "\n"
             "f.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        {"adjacent duplicate",
         {"A", "A"},
         {"", ""},
         "f.gxt: Eintrag 2, Schlüssel „A“: Fehler: doppelter Schlüssel, wie Eintrag 1\n"
         "f.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        {"distant duplicate",
         {"A", "B", "A"},
         {"", "", ""},
         "f.gxt: Eintrag 3, Schlüssel „A“: Fehler: nicht in aufsteigender Bytefolge nach Eintrag 2 "
         "(„B“); " +
             kOrderError +
             "\n"
             "f.gxt: Eintrag 3, Schlüssel „A“: Fehler: doppelter Schlüssel, wie Eintrag 1\n"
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
        {"everything at once",
         {"B", "A", "A", "", "ABCDEFGH"},
         {"", "#", "", "", ""},
         "f.gxt: Eintrag 2, Schlüssel „A“: Fehler: nicht in aufsteigender Bytefolge nach Eintrag 1 "
         "(„B“); " +
             kOrderError +
             "\n"
             "f.gxt: Eintrag 2, Schlüssel „A“: Warnung: ungerade Anzahl von „#“ im Text "
             "(Farbmarkierung nicht geschlossen)\n"
             "f.gxt: Eintrag 3, Schlüssel „A“: Fehler: doppelter Schlüssel, wie Eintrag 2\n"
             "f.gxt: Eintrag 4, Schlüssel „“: Fehler: nicht in aufsteigender Bytefolge nach "
             "Eintrag 3 "
             "(„A“); " +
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
    EXPECT_EQ(findings[0].OtherEntry, 2);
    EXPECT_EQ(findings[1].Entry, 4);
    EXPECT_EQ(findings[1].Kind, cli::TFindingKind::DuplicateKey);
    EXPECT_EQ(findings[1].OtherEntry, 2);
}

}  // namespace
}  // namespace skrivolt::test
