/*
 * Runs the "check" command on GXT files built in temporary folders and compares output, error
 * output and exit code. Two tables carry most cases: CheckCase describes a file by its keys and
 * texts, RuleCase by its bytes and its name, which the check also takes into account. Findings go
 * to the standard output, followed by a summary line per file, while a file that cannot be read is
 * reported on the error output. The exit code is 1 once there is an error or an unreadable file,
 * and 0 with warnings alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gxt/writer.h"
#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

// This goes to a key that the binary search misses, which need not be the key that stands in the
// wrong place.
const std::string kOrderError =
    "Fehler: die binäre Suche des Spiels findet diesen Schlüssel nicht (Schlüssel nicht in "
    "aufsteigender Bytefolge)";

// `byte` is the spelling in the message, such as "0xE4", not the byte itself.
std::string NotAscii(const std::string& byte) {
    return "Warnung: das Byte " + byte + " im Schlüssel ist kein druckbares ASCII-Zeichen";
}

// `meant` is the key without the blanks at its ends, the name the message suggests.
std::string BlankEdged(const std::string& meant) {
    return "Fehler: Leerzeichen am Anfang oder Ende des Schlüssels; das Spiel fragt nur nach Namen "
           "ohne (etwa „" +
           meant + "“) und findet diesen nie";
}

// A file given by its keys and texts, paired by position. The findings in `output` are in the
// order of the entries, and the summary line comes last.
struct CheckCase {
    const char* name;
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    std::string output;  // after the path of the file, which the test puts in front
    int code;
};

TEST(CheckCommand, WarnsOfAFileWithoutKeysAndOfAKeyInsideAnotherText) {
    TempDir dir;
    WriteBytes(dir.File("e.gxt"), BuildGxt('E', {}, {}));
    // Texts are 16-bit units, low byte first, so these bytes are "AB" and a terminator. Key A
    // starts at offset 0 and key B at offset 2, on the second letter: B reads the rest of A's
    // text. Two keys with the same offset would be fine, as a case in RuleCases shows.
    WriteBytes(dir.File("f.gxt"),
               BuildGxt('F', {{0, KeyField("A")}, {2, KeyField("B")}}, {0x41, 0, 0x42, 0, 0, 0}));
    const TToolRun run = RunTool({"check", dir.File("e.gxt"), dir.File("f.gxt")});
    EXPECT_EQ(run.Code, 0);
    // Both files get their own summary, and the noun follows the number: "1 Warnung", but "0
    // Warnungen". "Fehler" is the same in singular and plural.
    EXPECT_EQ(run.Out, dir.File("e.gxt") +
                           ": Warnung: die Datei enthält keinen Schlüssel; das Spiel findet "
                           "keinen Text\n" +
                           dir.File("e.gxt") + ": 0 Fehler, 1 Warnung\n" + dir.File("f.gxt") +
                           ": Eintrag 2, Schlüssel „B“: Warnung: der Text beginnt mitten im Text "
                           "von Eintrag 1, Schlüssel „A“; das Spiel liest dessen Rest, und beim "
                           "Speichern wird er ein eigener Text\n" +
                           dir.File("f.gxt") + ": 0 Fehler, 1 Warnung\n");
    EXPECT_EQ(run.Err, "");
}

// The order is that of unsigned bytes: "Z" is 0x5A and comes before 0xE4, which as a signed char
// would be negative and come first. Keys appear in the output as readable UTF-8, so the byte 0xE4
// is expected as "ä". For the colour marks the number of "#" counts: the four texts of "odd
// hashes" hold 1, 2, 3 and 4 of them, so entries 1 and 3 are warned of.
TEST(CheckCommand, ReportsEveryFinding) {
    // Of two keys the search looks at the first one first: for "B", "A" it goes left from "B" and
    // misses "A", so just entry 2 is reported. In "everything at once" it starts at entry 3, "A".
    // "B" is greater and lies to the left, so it is missed; so is the empty key, which is smaller
    // and lies to the right. Entry 2 counts as found, as its name matches entry 3. With the
    // duplicate and the empty key that makes 4 errors.
    const CheckCase cases[] = {
        {"clean", {"A", "AB", "B"}, {"x", "#rot#", ""}, "e.gxt: in Ordnung\n", 0},
        {"descending",
         {"B", "A"},
         {"", ""},
         "e.gxt: Eintrag 2, Schlüssel „A“: " + kOrderError +
             "\n"
             "e.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        {"bytes compare unsigned",
         {"Z", "\xE4"},
         {"", ""},
         "e.gxt: Eintrag 2, Schlüssel „ä“: " + NotAscii("0xE4") +
             "\n"
             "e.gxt: 0 Fehler, 1 Warnung\n",
         0},
        {"high byte before low byte",
         {"\xE4", "Z"},
         {"", ""},
         "e.gxt: Eintrag 1, Schlüssel „ä“: " + NotAscii("0xE4") +
             "\n"
             "e.gxt: Eintrag 2, Schlüssel „Z“: " +
             kOrderError +
             "\n"
             "e.gxt: 1 Fehler, 1 Warnung\n",
         1},
        {"prefix sorts first",
         {"AB", "A"},
         {"", ""},
         "e.gxt: Eintrag 2, Schlüssel „A“: " + kOrderError +
             "\n"
             "e.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        {"adjacent duplicate",
         {"A", "A"},
         {"", ""},
         "e.gxt: Eintrag 2, Schlüssel „A“: Fehler: doppelter Schlüssel, wie Eintrag 1\n"
         "e.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        // The search ends on entry 1, so the later "A" is the duplicate only.
        {"distant duplicate",
         {"A", "B", "A"},
         {"", "", ""},
         "e.gxt: Eintrag 3, Schlüssel „A“: Fehler: doppelter Schlüssel, wie Eintrag 1\n"
         "e.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        // "alarm" sits where the search looks first; it is the two keys before it that
        // the game never finds.
        {"misplaced keys are the ones the search misses",
         {"bank1", "bonus", "alarm", "mission", "zz"},
         {"", "", "", "", ""},
         "e.gxt: Eintrag 1, Schlüssel „bank1“: " + kOrderError +
             "\n"
             "e.gxt: Eintrag 2, Schlüssel „bonus“: " +
             kOrderError +
             "\n"
             "e.gxt: 2 Fehler, 0 Warnungen\n",
         1},
        // One key too far up hides every later key from the search.
        {"one high key hides the keys after it",
         {"A", "B", "Z", "C", "D"},
         {"", "", "", "", ""},
         "e.gxt: Eintrag 4, Schlüssel „C“: " + kOrderError +
             "\n"
             "e.gxt: Eintrag 5, Schlüssel „D“: " +
             kOrderError +
             "\n"
             "e.gxt: 2 Fehler, 0 Warnungen\n",
         1},
        {"empty key",
         {"", "A"},
         {"", ""},
         "e.gxt: Eintrag 1, Schlüssel „“: Fehler: leerer Schlüssel\n"
         "e.gxt: 1 Fehler, 0 Warnungen\n",
         1},
        // The game asks for "1001" and "1002", never finding these.
        {"blank-edged keys",
         {" 1002", "1001 ", "a b"},
         {"", "", ""},
         "e.gxt: Eintrag 1, Schlüssel „ 1002“: " + BlankEdged("1002") +
             "\n"
             "e.gxt: Eintrag 2, Schlüssel „1001 “: " +
             BlankEdged("1001") +
             "\n"
             "e.gxt: 2 Fehler, 0 Warnungen\n",
         1},
        {"eight characters",
         {"ABCDEFG", "ABCDEFGH"},
         {"", ""},
         "e.gxt: Eintrag 2, Schlüssel „ABCDEFGH“: Warnung: 8 Zeichen lang, kein Platz für die "
         "abschließende Null\n"
         "e.gxt: 0 Fehler, 1 Warnung\n",
         0},
        {"odd hashes",
         {"A", "B", "C", "D"},
         {"#r", "##", "a#b#c#", "#g#x#y#"},
         "e.gxt: Eintrag 1, Schlüssel „A“: Warnung: ungerade Anzahl von „#“ im Text "
         "(Farbmarkierung nicht geschlossen)\n"
         "e.gxt: Eintrag 3, Schlüssel „C“: Warnung: ungerade Anzahl von „#“ im Text "
         "(Farbmarkierung nicht geschlossen)\n"
         "e.gxt: 0 Fehler, 2 Warnungen\n",
         0},
        // The lobby's texts are drawn by Windows, which has a letter for 0xE1.
        {"bytes the game has no letter for",
         {"A", "B", "netui1"},
         {"We\xB4re", "acci\xA6n", "r\xE1pida"},
         "e.gxt: Eintrag 1, Schlüssel „A“: Warnung: für das Byte 0xB4 im Text haben die "
         "Schriften des Spiels keinen Buchstaben; das Spiel zeichnet hier ein Zeichen einer "
         "anderen Schrift oder Unsinn\n"
         "e.gxt: 0 Fehler, 1 Warnung\n",
         0},
        {"control bytes in keys are written as codes",
         {"A\x7F", "A\n"},
         {"", ""},
         "e.gxt: Eintrag 1, Schlüssel „A\\x7F“: " + NotAscii("0x7F") +
             "\n"
             "e.gxt: Eintrag 2, Schlüssel „A\\x0A“: " +
             kOrderError +
             "\n"
             "e.gxt: Eintrag 2, Schlüssel „A\\x0A“: " +
             NotAscii("0x0A") +
             "\n"
             "e.gxt: 1 Fehler, 2 Warnungen\n",
         1},
        {"everything at once",
         {"B", "A", "A", "", "ABCDEFGH"},
         {"", "#", "", "", ""},
         "e.gxt: Eintrag 1, Schlüssel „B“: " + kOrderError +
             "\n"
             "e.gxt: Eintrag 2, Schlüssel „A“: Warnung: ungerade Anzahl von „#“ im Text "
             "(Farbmarkierung nicht geschlossen)\n"
             "e.gxt: Eintrag 3, Schlüssel „A“: Fehler: doppelter Schlüssel, wie Eintrag 2\n"
             "e.gxt: Eintrag 4, Schlüssel „“: " +
             kOrderError +
             "\n"
             "e.gxt: Eintrag 4, Schlüssel „“: Fehler: leerer Schlüssel\n"
             "e.gxt: Eintrag 5, Schlüssel „ABCDEFGH“: Warnung: 8 Zeichen lang, kein Platz für die "
             "abschließende Null\n"
             "e.gxt: 4 Fehler, 2 Warnungen\n",
         1},
    };
    for (const CheckCase& c : cases) {
        TempDir dir;
        // The name matters: "e.gxt" calls for the language letter E in the head, which SimpleGxt
        // writes when given no other. Under "f.gxt" the same bytes would bring one more finding.
        const std::string path = dir.File("e.gxt");
        WriteBytes(path, SimpleGxt(c.keys, c.texts));
        TToolRun run = RunTool({"check", path});
        std::string expected = c.output;
        // Puts the full path in place of each "e.gxt", 5 characters long. The path itself ends in
        // "e.gxt", so the search goes on behind the inserted text; from the same position it would
        // find the name again and never end.
        for (std::size_t at = 0; (at = expected.find("e.gxt", at)) != std::string::npos;
             at += path.size()) {
            expected.replace(at, 5, path);
        }
        EXPECT_EQ(run.Out, expected) << c.name;
        EXPECT_EQ(run.Err, "") << c.name;
        EXPECT_EQ(run.Code, c.code) << c.name;
    }
}

// The position of the "TDAT" tag in a file of `keys` keys.
std::size_t TextTagAt(std::size_t keys) {
    // The head takes 14 bytes: signature 3, language letter 1, version 2, "TKEY" 4 and the size of
    // the key section 4. Each key adds 12. With one key the tag is at 26 and the stored text size
    // at 30.
    return 14 + 12 * keys;
}

// Works on a copy, so one base file can serve many cases. It overwrites and never lengthens: `at`
// plus the size of `with` must stay within `bytes`.
Bytes Patched(Bytes bytes, std::size_t at, const Bytes& with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

// Changes the stored number and leaves the texts alone, so head and content disagree. `keys` must
// be the file's real number of keys, or other bytes are hit.
Bytes WithStoredTextSize(Bytes bytes, std::size_t keys, int32_t size) {
    Bytes field;
    AppendLong(field, size);
    return Patched(std::move(bytes), TextTagAt(keys) + 4, field);
}

// An empty `output` stands for a file in order. Otherwise it holds a single finding, as the test
// adds a summary with exactly one error or one warning.
struct RuleCase {
    const char* rule;
    std::string fileName;
    Bytes bytes;
    std::string output;  // after the path of the file, which the test puts in front
};

// One file per rule of the game, as bytes; each breaks that rule alone, or keeps
// to it where a case shows what the rule lets pass.
std::vector<RuleCase> RuleCases() {
    // Base of the patched cases. The text "x" takes 4 bytes, 2 for the letter and 2 for the
    // terminator; hence the "4 Bytes" in the messages about the text size.
    const Bytes one = SimpleGxt({"A"}, {"x"});
    // The code letter and "!" share one 16-bit unit, the letter in the low byte and 0x21 in the
    // high byte. In the cases below "l" is on the list and passes, while "A" is not and brings
    // this warning.
    const std::string portrait =
        "Warnung: „A“ vor „!“ am Textanfang ist kein Porträtcode (l, y, z, r, s, k, m, n, p); "
        "das Spiel zeigt das neutrale Gesicht";
    // The version is stored low byte first: E7 03 is 0x03E7, or 999. A file named after a language
    // must carry that letter; the case of the name does not matter, but a small "g" in the head is
    // wrong even for "G.GXT". Under another name, such as "texte.gxt", any language of the game
    // will do. In the case without a terminator, key B starts at offset 4 and its text is the
    // single unit "y", with no zero unit after it. The pair of 639 and 640 characters marks both
    // sides of the limit.
    return {
        {"signature", "e.gxt", Patched(one, 0, {'X', 'Y', 'Z'}),
         "Fehler: die Datei beginnt mit „XYZ“ statt „GBL“"},
        {"signature bytes that are no letters", "e.gxt", Patched(one, 0, {'G', 0, 0xC4}),
         "Fehler: die Datei beginnt mit „G\\x00\\xC4“ statt „GBL“"},
        {"version", "e.gxt", Patched(one, 4, {0xE7, 0x03}), "Fehler: Formatversion 999 statt 100"},
        {"language of the file name", "e.gxt", SimpleGxt({"A"}, {"x"}, {}, 'G'),
         "Fehler: Sprachbuchstabe „G“ im Dateikopf, der Dateiname verlangt „E“"},
        {"language of the file name in upper case", "G.GXT", SimpleGxt({"A"}, {"x"}, {}, 'g'),
         "Fehler: Sprachbuchstabe „g“ im Dateikopf, der Dateiname verlangt „G“"},
        {"each language's file", "r.gxt", SimpleGxt({"A"}, {"x"}, {}, 'R'), ""},
        {"language of another name", "texte.gxt", SimpleGxt({"A"}, {"x"}, {}, 'J'), ""},
        {"unknown language", "texte.gxt", SimpleGxt({"A"}, {"x"}, {}, 'X'),
         "Fehler: Sprachbuchstabe „X“ im Dateikopf ist keine Sprache des Spiels (E, F, G, I, S, "
         "J oder R)"},
        {"key section tag", "e.gxt", Patched(one, 6, {0, 0, 0, 0}),
         "Fehler: Kennung „\\x00\\x00\\x00\\x00“ statt „TKEY“ vor den Schlüsseln"},
        {"text section tag", "e.gxt", Patched(one, TextTagAt(1), {'t', 'd', 'a', 't'}),
         "Fehler: Kennung „tdat“ statt „TDAT“ vor den Texten"},
        {"text size field", "e.gxt", WithStoredTextSize(one, 1, -5),
         "Fehler: Größe des Textteils laut Kopf -5 Bytes, es folgen aber 4 Bytes"},
        {"text size field too large", "e.gxt", WithStoredTextSize(one, 1, 6),
         "Fehler: Größe des Textteils laut Kopf 6 Bytes, es folgen aber 4 Bytes"},
        {"last text without terminator", "e.gxt",
         BuildGxt('E', {{0, KeyField("A")}, {4, KeyField("B")}}, {'x', 0, 0, 0, 'y', 0}),
         "Fehler: der letzte Text endet ohne abschließende Null"},
        {"keys in order", "e.gxt", SimpleGxt({"A", "B"}, {"", ""}), ""},
        {"keys out of order", "e.gxt", SimpleGxt({"B", "A"}, {"", ""}),
         "Eintrag 2, Schlüssel „A“: " + kOrderError},
        {"duplicate key", "e.gxt", SimpleGxt({"A", "A"}, {"", ""}),
         "Eintrag 2, Schlüssel „A“: Fehler: doppelter Schlüssel, wie Eintrag 1"},
        {"empty key", "e.gxt", SimpleGxt({"", "A"}, {"", ""}),
         "Eintrag 1, Schlüssel „“: Fehler: leerer Schlüssel"},
        {"key of 8 characters", "e.gxt", SimpleGxt({"ABCDEFGH"}, {""}),
         "Eintrag 1, Schlüssel „ABCDEFGH“: Warnung: 8 Zeichen lang, kein Platz für die "
         "abschließende Null"},
        {"key of printable ASCII", "e.gxt", SimpleGxt({"! ~"}, {""}), ""},
        {"key with a blank at its edge", "e.gxt", SimpleGxt({" !~"}, {""}),
         "Eintrag 1, Schlüssel „ !~“: " + BlankEdged("!~")},
        {"key with a byte outside printable ASCII", "e.gxt", SimpleGxt({"A\x01"}, {""}),
         "Eintrag 1, Schlüssel „A\\x01“: " + NotAscii("0x01")},
        {"odd number of #", "e.gxt", SimpleGxt({"A"}, {"#a##"}),
         "Eintrag 1, Schlüssel „A“: Warnung: ungerade Anzahl von „#“ im Text (Farbmarkierung "
         "nicht geschlossen)"},
        {"portrait code", "e.gxt", BuildGxt('E', {{0, KeyField("A")}}, {'l', 0x21, 'H', 0, 0, 0}),
         ""},
        {"unknown portrait code", "e.gxt",
         BuildGxt('E', {{0, KeyField("A")}}, {'A', 0x21, 'H', 0, 0, 0}),
         "Eintrag 1, Schlüssel „A“: " + portrait},
        // The game sees "A!" as two characters here, no face at all.
        {"! in a unit of its own", "e.gxt",
         BuildGxt('E', {{0, KeyField("A")}}, {'A', 0, 0x21, 0, 0, 0}), ""},
        {"text of 639 characters", "e.gxt", SimpleGxt({"A"}, {std::string(639, 'a')}), ""},
        {"text of 640 characters", "e.gxt", SimpleGxt({"A"}, {std::string(640, 'a')}),
         "Eintrag 1, Schlüssel „A“: Warnung: Text mit 640 Zeichen, das Spiel fasst höchstens 639"},
        {"same text under two keys", "e.gxt",
         BuildGxt('E', {{0, KeyField("A")}, {0, KeyField("B")}, {4, KeyField("C")}},
                  {'x', 0, 0, 0, 'x', 0, 0, 0}),
         ""},
    };
}

TEST(CheckCommand, ReportsEachRuleOfTheGame) {
    for (const RuleCase& c : RuleCases()) {
        SCOPED_TRACE(c.rule);
        TempDir dir;
        const std::string path = dir.File(c.fileName);
        WriteBytes(path, c.bytes);
        TToolRun run = RunTool({"check", path});
        EXPECT_EQ(run.Err, "");
        // No findings means one line and no summary with counts.
        if (c.output.empty()) {
            EXPECT_EQ(run.Out, path + ": in Ordnung\n");
            EXPECT_EQ(run.Code, 0);
            continue;
        }
        // The finding's own text tells its kind, so a case needs no field for the exit code. The
        // blank after the colon belongs to the pattern.
        const bool error = c.output.find("Fehler: ") != std::string::npos;
        EXPECT_EQ(run.Out, path + ": " + c.output + "\n" + path +
                               (error ? ": 1 Fehler, 0 Warnungen\n" : ": 0 Fehler, 1 Warnung\n"));
        EXPECT_EQ(run.Code, error ? 1 : 0);
    }
}

TEST(CheckCommand, ReportsTheFileBeforeItsEntries) {
    TempDir dir;
    const std::string path = dir.File("f.gxt");
    // Nearly everything is wrong here at once, to fix the order of the report: version, language
    // letter, text size, then the entries. The head says E where "f.gxt" calls for F. The texts
    // take 6 bytes, 4 for "#" with its terminator and 2 for the empty one, against a stored size
    // of 0.
    Bytes bytes = WithStoredTextSize(SimpleGxt({"B", "A"}, {"#", ""}, {}, 'E'), 2, 0);
    // The high byte of the version: 1 * 256 + 100 gives 356.
    bytes[5] = 1;  // version 356
    WriteBytes(path, bytes);
    TToolRun run = RunTool({"check", path});
    EXPECT_EQ(
        run.Out,
        path + ": Fehler: Formatversion 356 statt 100\n" + path +
            ": Fehler: Sprachbuchstabe „E“ im Dateikopf, der Dateiname verlangt „F“\n" + path +
            ": Fehler: Größe des Textteils laut Kopf 0 Bytes, es folgen aber 6 Bytes\n" + path +
            ": Eintrag 1, Schlüssel „B“: Warnung: ungerade Anzahl von „#“ im Text " +
            "(Farbmarkierung nicht geschlossen)\n" + path +
            ": Eintrag 2, Schlüssel „A“: " + kOrderError + "\n" + path + ": 4 Fehler, 1 Warnung\n");
    // The 4 errors are the version, the letter, the size and the key "A" missed by the search; the
    // odd "#" is a warning.
    EXPECT_EQ(run.Code, 1);
}

TEST(CheckCommand, AGameLikeFileIsInOrder) {
    auto table = std::make_unique<TGXTFile>();
    auto order = std::make_unique<TTextOrder>();
    FillGameLikeTable(*table, *order, 2596);
    TempDir dir;
    const std::string path = dir.File("e.gxt");
    // This file comes from the tool's own writer and not from the byte helpers, so the test also
    // shows that what WriteGXTFile produces passes the check. Without a file the rest would mean
    // nothing, hence ASSERT.
    ASSERT_TRUE(WriteGXTFile(path, *table, *order));
    TToolRun run = RunTool({"check", path});
    EXPECT_EQ(run.Out, path + ": in Ordnung\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Code, 0);
}

TEST(CheckCommand, ChecksEveryFileAndFailsWhenOneIsRefused) {
    TempDir dir;
    WriteBytes(dir.File("good.gxt"), SimpleGxt({"A", "B"}, {"", ""}));
    Bytes bad = SimpleGxt({"A"}, {""});
    // One key makes a section of 12 bytes. 13 is no multiple of 12, so the file cannot be split
    // into entries and is refused as a whole, with no findings and no summary.
    bad[10] = 13;  // the key section size
    WriteBytes(dir.File("bad.gxt"), bad);
    // "LONGNAME" has 8 characters and so fills the key field without room for the closing NUL.
    WriteBytes(dir.File("warn.gxt"), SimpleGxt({"LONGNAME"}, {""}));

    // The two unreadable files come first, so the test shows that the check goes on to the files
    // after them.
    TToolRun run = RunTool({"check", dir.File("bad.gxt"), dir.File("missing.gxt"),
                            dir.File("good.gxt"), dir.File("warn.gxt")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, dir.File("bad.gxt") +
                           ": Fehler: Falsches Dateiformat: Größe des Schlüsselteils nicht durch "
                           "12 teilbar!\n" +
                           dir.File("missing.gxt") + ": Fehler: Datei nicht gefunden\n");
    // Just the readable files appear here, in the order of the arguments; the two others are on
    // the error output alone.
    EXPECT_EQ(run.Out, dir.File("good.gxt") + ": in Ordnung\n" + dir.File("warn.gxt") +
                           ": Eintrag 1, Schlüssel „LONGNAME“: Warnung: 8 Zeichen lang, kein "
                           "Platz für die abschließende Null\n" +
                           dir.File("warn.gxt") + ": 0 Fehler, 1 Warnung\n");
}

TEST(CheckCommand, WarningsAloneKeepTheExitCodeZero) {
    TempDir dir;
    // One file has a warning about its text and the other one about its key, so neither kind may
    // raise the exit code.
    WriteBytes(dir.File("a.gxt"), SimpleGxt({"A"}, {"#"}));
    WriteBytes(dir.File("b.gxt"), SimpleGxt({"ABCDEFGH"}, {""}));
    EXPECT_EQ(RunTool({"check", dir.File("a.gxt"), dir.File("b.gxt")}).Code, 0);
}

// A crafted file can neither forge lines nor send the terminal escape sequences.
TEST(CheckCommand, WritesControlBytesOfFileNamesAndKeysAsCodes) {
#ifdef _WIN32
    // Ends the test on Windows before a file with such a name would be created; the code after it
    // is still compiled.
    GTEST_SKIP() << "Windows file names cannot hold control characters";
#endif
    TempDir dir;
    // ESC followed by "[2J" clears a terminal's screen, and the newline before it would start a
    // line of its own in the report. `shown` is the same name with both bytes spelled as codes.
    const std::string path = dir.File("f\n\x1B[2J.gxt");
    const std::string shown = dir.File("f\\x0A\\x1B[2J.gxt");
    // The key has exactly 8 characters: ESC, "[31mA", CR and LF. That brings the warning about its
    // length, and a second one that names 0x1B alone, the first of its three control bytes.
    WriteBytes(path, SimpleGxt({"\x1B[31mA\r\n"}, {"x"}));
    // The second file does not exist, so its name has to come out with codes on the error output
    // too. It is also the reason for exit code 1, as the first file has nothing but warnings.
    TToolRun run = RunTool({"check", path, dir.File("fehlt\x1B.gxt")});
    const std::string entry = shown + ": Eintrag 1, Schlüssel „\\x1B[31mA\\x0D\\x0A“: Warnung: ";
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, entry + "8 Zeichen lang, kein Platz für die abschließende Null\n" + entry +
                           "das Byte 0x1B im Schlüssel ist kein druckbares ASCII-Zeichen\n" +
                           shown + ": 0 Fehler, 2 Warnungen\n");
    EXPECT_EQ(run.Err, dir.File("fehlt\\x1B.gxt") + ": Fehler: Datei nicht gefunden\n");
}

}  // namespace
}  // namespace skrivolt::test
