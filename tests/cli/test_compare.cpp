/*
 * Checks the compare command, which sets a file against a reference and reports key by key what
 * still needs translating. The table-driven test builds both files from lists of keys and texts,
 * runs the tool through RunTool and compares the exit code and both output streams word for word;
 * the other tests cover files that do not load, duplicate keys and a wrong number of arguments.
 * Findings belong on standard output, load and usage errors on standard error. Exit code 0 means
 * no text needs work, 1 open work or a failed load, 2 a wrong call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

// Keys and texts pair up by index, so each key list needs a text list of the same length. An entry
// number in the messages is the index plus 1: „c“ at index 2 of the reference is „Eintrag 3“.
struct CompareCase {
    const char* name;
    std::vector<std::string> referenceKeys;
    std::vector<std::string> referenceTexts;
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    std::string output;  // each line after the file's path, which the test puts in front
    // 1 in the cases with untranslated and missing texts, 0 where the only findings are keys the
    // reference lacks.
    int code;
};

// The percentage is taken of the reference's keys, not of the file's entries. In the first case
// „a“ is untranslated and „c“ missing, which leaves b, d and e: 3 of 5, or 60 %. A warning does
// not take a text out of that count, and the extra „z“ is not part of it.
const CompareCase kCases[] = {
    {"every kind of finding, in key order",
     {"a", "b", "c", "d", "e"},
     {"Same", "Hello #x#", "Only ref", "You got %d", "Ref line"},
     {"a", "b", "d", "e", "z"},
     {"Same", "Hallo #x", "Du hast %s", "Nur\nhier", "extra"},
     ": Eintrag 1, Schlüssel „a“: nicht übersetzt, derselbe Text wie in der Referenz: „Same“\n"
     ": Eintrag 2, Schlüssel „b“: Warnung: 1 „#“ im Text, die Referenz hat 2\n"
     ": Schlüssel „c“: fehlt, in der Referenz Eintrag 3: „Only ref“\n"
     ": Eintrag 3, Schlüssel „d“: Warnung: andere „%“-Platzhalter als in der Referenz\n"
     ": Eintrag 4, Schlüssel „e“: Warnung: 1 Zeilenumbruch im Text, die Referenz hat 0\n"
     ": Eintrag 5, Schlüssel „z“: nur hier, nicht in der Referenz\n"
     ": 3 von 5 übersetzt (60 %), 1 nicht übersetzt, 0 Ausgangstexte geändert, 1 fehlt, 1 nur "
     "hier, 3 Warnungen\n",
     1},
    {"all translated",
     {"A", "B"},
     {"Hi %d", "#Go#"},
     {"A", "B"},
     {"Hallo %d", "#Los#"},
     ": 2 von 2 übersetzt (100 %), 0 nicht übersetzt, 0 Ausgangstexte geändert, 0 fehlen, 0 nur "
     "hier, 0 Warnungen\n",
     0},
    {"missing before the first and after the last key",
     {"A", "B", "C", "D"},
     {"1", "2", "3", "4"},
     {"B", "C"},
     {"zwei", "3"},
     ": Schlüssel „A“: fehlt, in der Referenz Eintrag 1: „1“\n"
     ": Eintrag 2, Schlüssel „C“: nicht übersetzt, derselbe Text wie in der Referenz: „3“\n"
     ": Schlüssel „D“: fehlt, in der Referenz Eintrag 4: „4“\n"
     ": 1 von 4 übersetzt (25 %), 1 nicht übersetzt, 0 Ausgangstexte geändert, 2 fehlen, 0 nur "
     "hier, 0 Warnungen\n",
     1},
    {"keys only here miss nothing",
     {"A"},
     {"x"},
     {"A", "B", "C"},
     {"y", "", "z"},
     ": Eintrag 2, Schlüssel „B“: nur hier, nicht in der Referenz\n"
     ": Eintrag 3, Schlüssel „C“: nur hier, nicht in der Referenz\n"
     ": 1 von 1 übersetzt (100 %), 0 nicht übersetzt, 0 Ausgangstexte geändert, 0 fehlen, 2 nur "
     "hier, 0 Warnungen\n",
     0},
    {"texts with control characters stay on their line",
     {"A", "B"},
     {"a\tb", "line\x1b"},
     {"A"},
     {"a\tb"},
     ": Eintrag 1, Schlüssel „A“: nicht übersetzt, derselbe Text wie in der Referenz: "
     "„a\\x09b“\n"
     ": Schlüssel „B“: fehlt, in der Referenz Eintrag 2: „line\\x1B“\n"
     ": 0 von 2 übersetzt (0 %), 1 nicht übersetzt, 0 Ausgangstexte geändert, 1 fehlt, 0 nur hier, "
     "0 Warnungen\n",
     1},
};

// Each line of `output` with the path in front.
std::string WithPath(const std::string& path, const std::string& output) {
    std::string result;
    for (std::size_t start = 0; start < output.size();) {
        // The + 1 keeps the '\n' in the piece, so "a\nb\n" becomes the path and "a\n", then the
        // path and "b\n". Every line needs its '\n': without one, find returns npos, the sum wraps
        // to 0 and the loop would not end.
        const std::size_t end = output.find('\n', start) + 1;
        result += path + output.substr(start, end - start);
        start = end;
    }
    return result;
}

TEST(CompareCommand, ReportsEveryKeyThatNeedsWorkAndTheProgress) {
    for (const CompareCase& c : kCases) {
        TempDir dir;
        const std::string reference = dir.File("e.gxt");
        const std::string file = dir.File("g.gxt");
        WriteBytes(reference, SimpleGxt(c.referenceKeys, c.referenceTexts));
        WriteBytes(file, SimpleGxt(c.keys, c.texts, {}, 'G'));
        TToolRun run = RunTool({"compare", reference, file});
        EXPECT_EQ(run.Code, c.code) << c.name;
        EXPECT_EQ(run.Out, WithPath(file, c.output)) << c.name;
        // Findings are results, not errors: even the cases that exit with 1 leave standard error
        // empty.
        EXPECT_EQ(run.Err, "") << c.name;
    }
}

// Both paths must turn up in the errors, so a reference that fails to load may not keep the second
// file from being tried.
TEST(CompareCommand, ReportsEachFileThatCannotBeLoaded) {
    TempDir dir;
    WriteBytes(dir.File("bad.gxt"), AsBytes("GBX"));
    TToolRun run = RunTool({"compare", dir.File("missing.gxt"), dir.File("bad.gxt")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find(dir.File("missing.gxt") + ": Fehler: "), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(dir.File("bad.gxt") + ": Fehler: "), std::string::npos) << run.Err;
}

TEST(CompareCommand, NamesTheReferenceThatCannotBeLoaded) {
    TempDir dir;
    WriteBytes(dir.File("bad.gxt"), AsBytes("GBL"));
    WriteBytes(dir.File("g.gxt"), SimpleGxt({"A"}, {"x"}, {}, 'G'));
    TToolRun run = RunTool({"compare", dir.File("bad.gxt"), dir.File("g.gxt")});
    EXPECT_EQ(run.Code, 1);
    // The exact match also shows that g.gxt, which is well formed, adds no line of its own.
    EXPECT_EQ(run.Err, dir.File("bad.gxt") +
                           ": Fehler: die Referenz lässt sich nicht laden: Lesen über "
                           "Dateiende!\n");
    // A failed --reference of the export command has to read exactly like a failed reference here,
    // so a change of wording must reach both commands.
    run = RunTool(
        {"export", "--format", "po", "--reference", dir.File("bad.gxt"), dir.File("g.gxt")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, dir.File("bad.gxt") +
                           ": Fehler: die Referenz lässt sich nicht laden: Lesen über "
                           "Dateiende!\n");
}

TEST(CompareCommand, AFileWithADuplicateKeyAgainstItselfIsUntranslatedThroughout) {
    TempDir dir;
    // Entry 2 has to meet the second „A“ of the reference. Matched with the first, „y“ would be
    // compared with „x“ and count as translated, leaving 2 untranslated texts instead of 3.
    WriteBytes(dir.File("e.gxt"), SimpleGxt({"A", "A", "B"}, {"x", "y", "z"}));
    TToolRun run = RunTool({"compare", dir.File("e.gxt"), dir.File("e.gxt")});
    EXPECT_EQ(run.Err, "");
    // The colon limits the search to finding lines; the summary contains „0 nur hier“, which must
    // not match.
    EXPECT_EQ(run.Out.find(": nur hier"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("3 nicht übersetzt, 0 Ausgangstexte geändert, 0 fehlen, 0 nur hier"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find(dir.File("e.gxt") + ": Eintrag 2, Schlüssel „A“: nicht übersetzt, "
                                               "derselbe Text wie in der Referenz: „y“\n"),
              std::string::npos)
        << run.Out;
}

// One file is too few, three are too many. The test creates none of them: the expected 2 is for
// the call itself, while a file that cannot be loaded would give 1.
TEST(CompareCommand, TakesExactlyTwoFiles) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"compare", "e.gxt"},
          std::vector<std::string>{"compare", "e.gxt", "g.gxt", "f.gxt"}}) {
        TToolRun run = RunTool(args);
        EXPECT_EQ(run.Code, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.starts_with("skrivolt-gxt compare: ")) << run.Err;
    }
}

}  // namespace
}  // namespace skrivolt::test
