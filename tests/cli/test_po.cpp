/*
 * Tests the way of translations between GXT files and PO files: export, import and build are run
 * as commands, and their messages and resulting bytes are compared exactly. Files and
 * ChangedSource put a reference and a translation into a fresh folder; the tests then export,
 * sometimes alter the PO file or pass it through gettext or translate-toolkit, and import it
 * again. Comparing with the original bytes covers the order of the stored texts as well as their
 * content. Tests that need outside programs skip themselves where those cannot run.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gxt/reader.h"
#include "platform/utf8path.h"
#include "tests/cli/runtool.h"
#include "tests/exchange/golden.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

using namespace std::string_literals;

// The translation and its reference (texts as stored: 0x83 is the game's "Ä",
// 0xB4 has no letter and shows as U+E0B4), from the golden files of the
// exchange formats, as are the PO files export must write of them.
const TGoldenTable& Translation() {
    // A local static is read from the golden file on the first call and shared by all later ones,
    // so the returned reference stays valid and the tests must not expect a fresh copy.
    static const TGoldenTable table = ReadGoldenTable("translation.gxt.txt");
    return table;
}
const TGoldenTable& TranslationReference() {
    static const TGoldenTable table = ReadGoldenTable("translation.reference.txt");
    return table;
}

// A PO file as a hand-written one may look: no notes, no references.
const std::string kHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Project-Id-Version: g.gxt\\n\"\n"
    "\"MIME-Version: 1.0\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Content-Transfer-Encoding: 8bit\\n\"\n"
    "\"Language: de\\n\"\n"
    "\"X-Generator: skrivolt-gxt\\n\"\n";

const std::string kPlainPoBesideReference = kHeader +
                                            "\n"
                                            "msgctxt \"A\"\n"
                                            "msgid \"Hello\"\n"
                                            "msgstr \"Hallo\"\n"
                                            "\n"
                                            "msgctxt \"B\"\n"
                                            "msgid \"Say \\\"Hi\\\"\"\n"
                                            "msgstr \"\"\n"
                                            "\n"
                                            "msgctxt \"C\"\n"
                                            "msgid \"\"\n"
                                            "\"Two\\n\"\n"
                                            "\"lines\"\n"
                                            "msgstr \"\"\n"
                                            "\"Zwei\\n\"\n"
                                            "\"Zeilen Ä\"\n"
                                            "\n"
                                            "msgctxt \"D\"\n"
                                            "msgid \"Gone\"\n"
                                            "msgstr \"\"\n"
                                            "\n"
                                            "msgctxt \"E\"\n"
                                            "msgid \"%d apples\"\n"
                                            "msgstr \"%d Äpfel\\t\\\\\"\n"
                                            "\n"
                                            "msgctxt \"Z\"\n"
                                            "msgid \"nur \uE0B4\"\n"
                                            "msgstr \"nur \uE0B4\"\n";

// What export writes: every header field gettext's check asks for, and for each
// entry the notes for the translator, the key as "#:" and the format flag.
std::string ExportHeader(const char* source) {
    return "msgid \"\"\n"
           "msgstr \"\"\n"
           "\"Project-Id-Version: g.gxt\\n\"\n"
           "\"PO-Revision-Date: \\n\"\n"
           "\"Last-Translator: \\n\"\n"
           "\"Language-Team: \\n\"\n"
           "\"MIME-Version: 1.0\\n\"\n"
           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Content-Transfer-Encoding: 8bit\\n\"\n"
           "\"Language: de\\n\"\n"
           "\"X-Language: de\\n\"\n"
           "\"X-Source-Language: " +
           std::string(source) +
           "\\n\"\n"
           "\"X-Generator: skrivolt-gxt\\n\"\n";
}

// `body` carries the msgid and msgstr lines ready made. With empty `flags` the "#," line is left
// out altogether. The key goes in as it is, without escaping, so it must not hold a quote or a
// backslash.
std::string Exported(const std::string& key, const std::string& flags, const std::string& body) {
    return "\n#. Höchstens 639 Zeichen.\n"
           "#. Das Spiel zeigt nur ASCII und "
           "ÀÁÂÄÆÇÈÉÊËÌÍÎÏÒÓÔÖÙÚÛÜßàáâäæçèéêëìíîïòóôöùúûüÑñ¿¡.\n"
           "#: " +
           key + "\n" + (flags.empty() ? "" : "#, " + flags + "\n") + "msgctxt \"" + key + "\"\n" +
           body;
}

// The exit code of a command run by std::system().
int ExitCode(int status) {
#ifdef _WIN32
    return status;
#else
    // On POSIX systems std::system() returns a wait status, not the exit code: on Linux an exit
    // with 1 arrives as 256. WEXITSTATUS has a meaning only after a normal exit, so a command
    // ended by a signal gives -1, which no expected code equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// What GNU gettext's own checker says of `path`: its exit code and messages.
std::pair<int, std::string> RunMsgfmtCheck(const TempDir& dir, const std::string& path) {
    // The messages land in the test's own folder, so a test that lists the folder's entries
    // afterwards would find msgfmt.txt too.
    const std::string messages = dir.File("msgfmt.txt");
    // The compiled catalogue is thrown away, as only the verdict counts. Single quotes let the
    // paths hold spaces, but the paths must not contain a single quote themselves.
    const std::string command = "msgfmt --check -o /dev/null '" + path + "' 2>'" + messages + "'";
    const int status = std::system(command.c_str());
    return {ExitCode(status), AsString(ReadBytes(messages))};
}

// Why the tests with gettext's program `name` cannot run here; empty when they can.
std::string WithoutGettextTool([[maybe_unused]] const std::string& name) {
#ifdef _WIN32
    return "gettext's programs are run through a POSIX shell, which Windows lacks";
#else
    // Asking for the version is enough to learn whether the shell finds the program; its output is
    // discarded to keep the test log readable. `name` goes unquoted into the shell command, so
    // callers pass plain program names.
    if (std::system((name + " --version >/dev/null 2>&1").c_str()) == 0) return {};
    return name + " (Debian package gettext) is not installed";
#endif
}

// The two files of the fixture in a folder; the file's texts lie out of key order.
struct Files {
    // Members are initialised in the order of their declaration, and the paths are made from
    // `dir`, so it has to stay first.
    TempDir dir;
    std::string reference = dir.File("e.gxt");
    std::string file = dir.File("g.gxt");
    // The list names which key's text is stored first, second and so on: with the keys A, B, C, E,
    // Z, the order {3, 0, 4, 2, 1} stores the texts of E, A, Z, C, B. An import that sorted the
    // texts by key would therefore give other bytes than `original`, even with every text right.
    Bytes original = SimpleGxt(Translation().Keys, Translation().Texts, {3, 0, 4, 2, 1}, 'G');

    Files() {
        WriteBytes(reference, SimpleGxt(TranslationReference().Keys, TranslationReference().Texts));
        WriteBytes(file, original);
    }
};

TEST(PoExport, WritesEachKeyWithTheReferencesTextAndTheTranslation) {
    const struct {
        const char* name;
        bool withReference;
        std::string po;
    } cases[] = {{"beside the reference", true, ReadGolden("translation.po")},
                 {"alone", false, ReadGolden("translation-alone.po")}};
    for (const auto& c : cases) {
        Files files;
        std::vector<std::string> args = {"export", "--format", "po", files.file};
        // The options go right behind the command name, before the GXT file. Without "-o" the PO
        // text goes to the tool's output, where it can be compared directly.
        if (c.withReference) args.insert(args.begin() + 1, {"--reference", files.reference});
        TToolRun run = RunTool(args);
        EXPECT_EQ(run.Code, 0) << c.name;
        EXPECT_EQ(run.Err, "") << c.name;
        EXPECT_EQ(run.Out, c.po) << c.name;
    }
}

TEST(PoExport, PassesGettextsCheckAndImportsBackToTheSameBytes) {
    if (const std::string why = WithoutGettextTool("msgfmt"); !why.empty()) GTEST_SKIP() << why;
    for (bool withReference : {true, false}) {
        Files files;
        const std::string po = files.dir.File("g.po");
        std::vector<std::string> args = {"export", "--format", "po", files.file, "-o", po};
        if (withReference) args.insert(args.begin() + 1, {"--reference", files.reference});
        ASSERT_EQ(RunTool(args).Code, 0);

        const auto [code, messages] = RunMsgfmtCheck(files.dir, po);
        EXPECT_EQ(code, 0) << messages;
        // Warnings from msgfmt are let through here; the test after this one demands that it says
        // nothing at all.
        EXPECT_EQ(messages.find("error"), std::string::npos) << messages;

        const std::string back = files.dir.File("back.gxt");
        TToolRun run = RunTool({"import", files.file, po, "-o", back});
        EXPECT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        // The import takes files.file as its base and writes elsewhere. Equal bytes show that the
        // texts survived escaping and the change of character set, and that the language byte and
        // the shuffled text order were kept.
        EXPECT_EQ(ReadBytes(back), files.original) << "reference: " << withReference;
    }
}

TEST(PoExport, EveryExportPassesGettextsCheckWithoutAWarning) {
    if (const std::string why = WithoutGettextTool("msgfmt"); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    // Line breaks at the edges and format conversions that differ from the reference's,
    // a portrait code, colour marks, and a lobby text.
    WriteBytes(dir.File("e.gxt"),
               SimpleGxt({"A", "B", "C", "D", "netuiL"},
                         {"l!Hello #ryou#r", "%d apples", "Line", "\nTwo %s", "Lobby"}));
    // These pairs are picked to provoke msgfmt. "Line" has no line break at its end while
    // "Zeile\n" has one, and "\nTwo %s" starts with one while "Zwei %d" does not; the check
    // reports such pairs. %s against %d would also be an error if the entry were flagged as a C
    // format. Export must write these texts so that the check stays silent and the import still
    // restores them exactly.
    WriteBytes(
        dir.File("g.gxt"),
        SimpleGxt({"A", "B", "C", "D", "netuiL"},
                  {"l!Hallo #rDu#r", "%d \x83pfel", "Zeile\n", "Zwei %d", "Sal\xF3n"}, {}, 'G'));
    // Both passes share one folder, so the second replaces g.po and back.gxt of the first. The
    // base g.gxt must stay untouched, since it is what the result is compared with.
    for (bool withReference : {true, false}) {
        const std::string po = dir.File("g.po");
        std::vector<std::string> args = {"export", "--format", "po", dir.File("g.gxt"), "-o", po};
        if (withReference) args.insert(args.begin() + 1, {"--reference", dir.File("e.gxt")});
        ASSERT_EQ(RunTool(args).Code, 0);
        const auto [code, messages] = RunMsgfmtCheck(dir, po);
        EXPECT_EQ(code, 0) << messages;
        EXPECT_EQ(messages, "") << "reference: " << withReference;
        const std::string back = dir.File("back.gxt");
        TToolRun run = RunTool({"import", dir.File("g.gxt"), po, "-o", back});
        EXPECT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(ReadBytes(back), ReadBytes(dir.File("g.gxt")));
    }
}

TEST(PoExport, RefusesAReferenceThatCannotBeLoadedAndAnOutputThatIsAnInput) {
    Files files;
    // Three bytes that are no GXT file make the reference unreadable.
    WriteBytes(files.reference, AsBytes("GBX"));
    const std::string po = files.dir.File("g.po");
    TToolRun run =
        RunTool({"export", "--format", "po", "--reference", files.reference, files.file, "-o", po});
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(run.Err.starts_with(files.reference + ": Fehler: ")) << run.Err;
    // Neither g.po nor a temporary file may be left behind after a refusal.
    EXPECT_EQ(files.dir.Entries(), (std::vector<std::string>{"e.gxt", "g.gxt"}));

    // The reference still holds the unreadable "GBX" here, yet the expected message is the one
    // about the output path. The clash between input and output thus has to be reported ahead of
    // the failed load.
    run = RunTool({"export", "--format", "po", "--reference", files.reference, files.file, "-o",
                   files.reference});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, files.reference +
                           ": Fehler: die Ausgabedatei ist zugleich eine Eingabedatei; nichts "
                           "geschrieben\n");
}

// gettext joins context and msgid with the byte 0x04 in its compiled catalogues, so neither may
// contain it. Both places are tried, the key and the text, and the message names the one
// concerned. The byte in the key is shown as \x04.
TEST(PoExport, RefusesAKeyOrTextHoldingGettextsContextSeparator) {
    const struct {
        std::vector<std::string> keys, texts;
        std::string problem;
    } cases[] = {
        {{"A\x04"}, {"x"}, "der Schlüssel „A\\x04“"},
        {{"A"}, {"x\x04y"}, "der Text zum Schlüssel „A“"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteBytes(dir.File("e.gxt"), SimpleGxt(c.keys, c.texts));
        TToolRun run = RunTool({"export", "--format", "po", dir.File("e.gxt")});
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, dir.File("e.gxt") + ": Fehler: " + c.problem +
                               " enthält das Steuerzeichen 0x04, das eine PO-Datei nicht halten "
                               "kann\n");
    }
}

// Even when both entries say the same, writing one of them would lose an entry without a word, so
// export refuses. The result must not depend on whether a reference is given, hence the two
// passes.
TEST(PoExport, RefusesAKeyTwiceWithTheSameText) {
    for (bool withReference : {false, true}) {
        TempDir dir;
        const std::string reference = dir.File("e.gxt");
        const std::string file = dir.File("dup.gxt");
        WriteBytes(reference, SimpleGxt({"A", "B"}, {"x", "y"}));
        WriteBytes(file, SimpleGxt({"A", "A", "B"}, {"x", "x", "z"}));
        std::vector<std::string> args = {"export", "--format", "po", file, "-o", dir.File("d.po")};
        if (withReference) args.insert(args.begin() + 1, {"--reference", reference});
        TToolRun run = RunTool(args);
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err, file +
                               ": Fehler: der Schlüssel „A“ steht mehrfach in der Datei, mit "
                               "demselben Text „x“; eine PO-Datei kann ihn so nur einmal halten. "
                               "„check“ meldet doppelte Schlüssel\n");
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"dup.gxt", "e.gxt"}));
    }
}

// The line numbers in kErrorCases count from here: a line added to this header would shift those
// of the cases that start with it.
const std::string kShortHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\n";  // entries start on line 5

// Imports without "-o", so the result replaces the GXT file itself. A fuzzy entry is no failure:
// the exit code stays 0, the entry is counted apart in the summary, and a note names its line.
TEST(PoImport, TakesTheTranslationsAndKeepsTheFilesTextWhereThereIsNone) {
    Files files;
    const std::string po = files.dir.File("g.po");
    WriteBytes(po, AsBytes(ReadGolden("translation-import.import.po")));
    TToolRun run = RunTool({"import", files.file, po});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, files.file + ": 2 Texte aus " + po +
                           " übernommen, davon 2 geändert, 1 unsichere Übersetzung (fuzzy) nicht "
                           "übernommen\n");
    EXPECT_EQ(run.Err, po + ", Zeile 10: Hinweis: der Text für den Schlüssel „B“ ist als „fuzzy“ "
                            "(unsicher) markiert und wird nicht übernommen\n");
    TGXTFile imported;
    TTextOrder order;
    ASSERT_TRUE(ReadGXTFile(files.file, imported, order));
    const TGoldenTable expected = ReadGoldenTable("translation-import.imported.txt");
    ASSERT_EQ(imported.Count, static_cast<int32_t>(expected.Keys.size()));
    // Entries of a TGXTFile count from 1, the golden table's vectors from 0, hence n against n -
    // 1.
    for (int32_t n = 1; n <= imported.Count; ++n) {
        EXPECT_EQ(imported.Data[n].Key.str(), expected.Keys[n - 1]);
        EXPECT_EQ(imported.Data[n].Text.str(), expected.Texts[n - 1]);
    }
}

// `problems` stands in the order in which the tool must print the messages, which need not be the
// order of the lines. `name` appears only when an expectation fails.
struct PoErrorCase {
    const char* name;
    std::string po;
    std::vector<std::string> problems;  // "Zeile N: ..." after the PO file's path
};

const PoErrorCase kErrorCases[] = {
    {"plural entry",
     kShortHeader + "msgctxt \"E\"\nmsgid \"%d apple\"\nmsgid_plural \"%d apples\"\n"
                    "msgstr[0] \"%d Apfel\"\nmsgstr[1] \"%d Äpfel\"\n",
     {"Zeile 5: Eintrag mit Mehrzahlformen („msgid_plural“) für den Schlüssel „E“: ein "
      "GXT-Text hat nur eine Form"}},
    {"unclosed string",
     kShortHeader + "msgctxt \"A\"\nmsgid \"Hello\nmsgstr \"Hallo\"\n",
     {"Zeile 6: Zeilenende mitten in einer Zeichenkette (fehlt ein „\"“?)"}},
    {"unknown keyword",
     kShortHeader + "msgctxt \"A\"\nmsgid \"Hello\"\nmsgtext \"Hallo\"\n",
     {"Zeile 7: unbekanntes Schlüsselwort „msgtext“", "Zeile 6: es fehlt „msgstr“",
      "Zeile 7: Syntaxfehler"}},
    {"malformed UTF-8",
     kShortHeader + "msgctxt \"A\"\nmsgid \"Hello\"\nmsgstr \"\xFF\"\n",
     {"Zeile 7: kein gültiges UTF-8"}},
    // The library tells each bad byte and escape; a line gets each message once.
    {"several malformed bytes on one line",
     kShortHeader + "msgctxt \"A\"\nmsgid \"Hello\xFF\"\nmsgstr \"a\xFF\xFE"
                    "b\xFE\"\n",
     {"Zeile 6: kein gültiges UTF-8", "Zeile 7: kein gültiges UTF-8"}},
    {"two bad escapes on one line",
     kShortHeader + "msgctxt \"A\"\nmsgid \"Hello\"\nmsgstr \"\\q\\q\"\n",
     {"Zeile 7: ungültige Folge nach „\\“ in einer Zeichenkette"}},
    {"malformed UTF-8 without a header, told on its line",
     "msgctxt \"A\"\nmsgid \"Hello\"\nmsgstr \"\xC3\"\n",
     {"Zeile 3: kein gültiges UTF-8"}},
    {"malformed UTF-8 in a continued text",
     "msgctxt \"A\"\nmsgid \"Hello\"\nmsgstr \"\"\n\"gut \"\n\"schlecht \xFF\"\n\n"
     "msgctxt \"B\"\nmsgid \"x\"\nmsgstr \"\xE2\x82\"\n",
     {"Zeile 5: kein gültiges UTF-8", "Zeile 9: kein gültiges UTF-8"}},
    {"entry without key",
     kShortHeader + "msgid \"Hello\"\nmsgstr \"Hallo\"\n",
     {"Zeile 5: Eintrag ohne „msgctxt“: dort steht der Schlüssel"}},
    {"key the file lacks",
     kShortHeader + "msgctxt \"A\"\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n\n"
                    "msgctxt \"Q\"\nmsgid \"Q\"\nmsgstr \"Frage\"\n",
     {"Zeile 9: den Schlüssel „Q“ gibt es in der Datei nicht"}},
    {"key named twice",
     kShortHeader + "msgctxt \"A\"\nmsgid \"1\"\nmsgstr \"x\"\n\n"
                    "msgctxt \"A\"\nmsgid \"2\"\nmsgstr \"y\"\n",
     {"Zeile 9: der Schlüssel „A“ steht mehrfach in der PO-Datei (zuerst in Zeile 5)"}},
    {"character the game cannot draw",
     kShortHeader + "msgctxt \"A\"\nmsgid \"Hello\"\nmsgstr \"5 €\"\n",
     {"Zeile 5: im Text: das Spiel kann „€“ nicht darstellen (U+20AC)"}},
    {"another character set",
     "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
     "msgctxt \"A\"\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n",
     {"Zeile 1: die PO-Datei ist im Zeichensatz „ISO-8859-1“ geschrieben; gelesen wird nur "
      "UTF-8"}},
    {"a second domain",
     kShortHeader + "msgctxt \"A\"\nmsgid \"a\"\nmsgstr \"b\"\n\ndomain \"other\"\n"
                    "msgctxt \"B\"\nmsgid \"x\"\nmsgstr \"y\"\n",
     {"Zeile 9: die PO-Datei teilt ihre Einträge mit „domain“ in mehrere Bereiche; eine "
      "GXT-Datei hat nur einen"}},
    {"a NUL escaped in a text",
     kShortHeader + "msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"Keep this\\0 and lose this\"\n",
     {"Zeile 7: hier steht ein Nullzeichen, das eine GXT-Datei nicht speichern kann"}},
    {"a NUL escaped in a key, in octal and hex, and as a byte",
     kShortHeader +
         "msgctxt \"A\\000\"\nmsgid \"x\"\nmsgstr \"y\"\n\n"
         "msgctxt \"B\"\nmsgid \"x\"\nmsgstr \"\"\n\"y\\x00\"\n\n" +
         std::string("msgctxt \"C\"\nmsgid \"x\0\"\nmsgstr \"y\"\n"s),
     {"Zeile 5: hier steht ein Nullzeichen, das eine GXT-Datei nicht speichern kann",
      "Zeile 12: hier steht ein Nullzeichen, das eine GXT-Datei nicht speichern kann",
      "Zeile 15: hier steht ein Nullzeichen, das eine GXT-Datei nicht speichern kann"}},
    {"every problem of every entry",
     kShortHeader + "#~ msgctxt \"A\"\n#~ msgid \"x\"\n#~ msgstr \"y\"\n\n"
                    "msgctxt \"Q\"\nmsgid \"Q\"\nmsgstr \"Frage\"\n\n"
                    "msgctxt \"B\"\nmsgid \"x\"\nmsgstr \"x中\"\n",
     {"Zeile 9: den Schlüssel „Q“ gibt es in der Datei nicht",
      "Zeile 13: im Text: das Spiel kann „中“ nicht darstellen (U+4E2D)"}},
};

// Runs a shell command of gettext's tools; its exit code.
int RunShell(const std::string& command) {
    return ExitCode(std::system(command.c_str()));
}

// Follows the update a translator makes when the source text changes: export the old state, make a
// template from the new English file, and let msgmerge join the two. The import then has to cope
// with what gettext wrote.
TEST(PoImport, TakesAFileUpdatedByMsgmergeAndPassesOverItsObsoleteEntries) {
    if (const std::string why = WithoutGettextTool("msgmerge"); !why.empty()) GTEST_SKIP() << why;
    Files files;
    const std::string old = files.dir.File("old.po");
    ASSERT_EQ(
        RunTool({"export", "--format", "po", "--reference", files.reference, files.file, "-o", old})
            .Code,
        0);
    // The English file lost "A" and "Z" is no longer wanted: gettext's update step
    // keeps their translations as obsolete entries.
    const std::string english = files.dir.File("e2.gxt");
    WriteBytes(english,
               SimpleGxt({"B", "C", "D", "E"}, {"Say \"Hi\"", "Two\nlines", "Gone", "%d apples"}));
    const std::string pot = files.dir.File("new.pot");
    // Exported alone, the English file gives a PO file whose msgids are its own texts. msgmerge
    // needs it only as the list of entries that are still wanted.
    ASSERT_EQ(RunTool({"export", "--format", "po", english, "-o", pot}).Code, 0);
    const std::string merged = files.dir.File("merged.po");
    ASSERT_EQ(RunShell("msgmerge --quiet -o '" + merged + "' '" + old + "' '" + pot + "'"), 0);
    const std::string mergedText = AsString(ReadBytes(merged));
    // Makes sure that msgmerge really turned "A" and "Z" into obsolete entries. Otherwise the
    // expectations on the notes below would fail for a reason that has nothing to do with the
    // import.
    ASSERT_NE(mergedText.find("#~ msgctxt \"A\""), std::string::npos) << mergedText;
    ASSERT_NE(mergedText.find("#~ msgctxt \"Z\""), std::string::npos) << mergedText;

    const std::string back = files.dir.File("back.gxt");
    TToolRun run = RunTool({"import", files.file, merged, "-o", back});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // The notes are searched for in pieces, without their line numbers, because the layout of the
    // merged file is up to msgmerge.
    EXPECT_NE(run.Err.find(merged + ", Zeile "), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(": Hinweis: veralteter Eintrag („#~“) für den Schlüssel „A“ wird "
                           "übergangen, wie gettext es tut\n"),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find(": Hinweis: veralteter Eintrag („#~“) für den Schlüssel „Z“ wird "
                           "übergangen, wie gettext es tut\n"),
              std::string::npos)
        << run.Err;
    // Nothing the merge kept changes a text: the file comes back as it was.
    EXPECT_EQ(ReadBytes(back), files.original);
}

// Compares the whole error text, so a message too many fails as well as one too few. The import
// would write in place, which makes the unchanged bytes of files.file the proof that nothing was
// written.
TEST(PoImport, RefusesEveryFaultyFileWithItsLineAndWritesNothing) {
    for (const PoErrorCase& c : kErrorCases) {
        Files files;
        const std::string po = files.dir.File("g.po");
        WriteBytes(po, AsBytes(c.po));
        TToolRun run = RunTool({"import", files.file, po});
        std::string expected;
        for (const std::string& problem : c.problems) expected += po + ", " + problem + "\n";
        EXPECT_EQ(run.Code, 1) << c.name;
        EXPECT_EQ(run.Out, "") << c.name;
        EXPECT_EQ(run.Err, expected + files.file + ": nichts geschrieben\n") << c.name;
        EXPECT_EQ(ReadBytes(files.file), files.original) << c.name;
    }
}

// 0xFF can occur in no UTF-8 text. Inside a msgstr it is an error in kErrorCases; here it stands
// in a translator's comment, which never reaches the GXT file, so the import must pass without
// even a note.
TEST(PoImport, AByteThatIsNoUtf8InACommentIsNoText) {
    Files files;
    const std::string po = files.dir.File("g.po");
    WriteBytes(po,
               AsBytes("# Kommentar \xFF\nmsgctxt \"A\"\nmsgid \"Hello\"\nmsgstr \"Servus\"\n"));
    TToolRun run = RunTool({"import", files.file, po});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
}

TEST(PoImport, EscapesThatAreNoNulPass) {
    // An escaped backslash before a 0, an octal escape that is not 0, and a "\\0"
    // in a comment are no NUL.
    Files files;
    const std::string po = files.dir.File("g.po");
    // After C++ has taken its own escapes, the PO line reads "a\\0b\101". The first two
    // backslashes form one escaped backslash, so the 0 after them is a plain digit; octal 101 is
    // 65, the letter A. The stored text is therefore a, backslash, 0, b, A. Looking for a
    // backslash followed by 0 without pairing the backslashes would wrongly find a NUL.
    WriteBytes(po, AsBytes(kShortHeader + "# kein \\0 hier\nmsgctxt \"" + Translation().Keys[0] +
                           "\"\nmsgid \"x\"\nmsgstr \"a\\\\0b\\101\"\n"));
    TToolRun run = RunTool({"import", files.file, po, "-o", files.dir.File("n.gxt")});
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Code, 0);
    TGXTFile table;
    TTextOrder order{};
    ASSERT_TRUE(ReadGXTFile(files.dir.File("n.gxt"), table, order));
    // The entry uses the first key, which is entry 1 in the table.
    EXPECT_EQ(table.Data[1].Text, "a\\0bA");
}

TEST(PoImport, FollowsTheFormatOptionBeforeTheFilesEnding) {
    Files files;
    const std::string txt = files.dir.File("g.txt");
    WriteBytes(txt, AsBytes(kShortHeader + "msgctxt \"A\"\nmsgid \"Hello\"\nmsgstr \"Hi\"\n"));
    TToolRun run = RunTool({"import", "--format", "po", files.file, txt});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, files.file + ": 1 Text aus " + txt + " übernommen, davon 1 geändert\n");

    // CSV content under a PO ending: with "--format csv" it is read as a table, and without the
    // option the ending decides and the first line is refused. The capitals in ".PO" also show
    // that the case of the ending does not matter.
    const std::string po = files.dir.File("g.PO");
    WriteBytes(po, AsBytes("key,text\r\nA,Hey\r\n"));
    run = RunTool({"import", "--format", "csv", files.file, po});
    EXPECT_EQ(run.Code, 0) << run.Err;
    run = RunTool({"import", files.file, po});
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(run.Err.starts_with(po + ", Zeile 1: ")) << run.Err;
}

// File and folder names in any alphabet: on Windows they are no names of the system's
// code page, in which gettext's library opens its files.
TEST(PoFiles, AreWrittenAndReadUnderNamesInAnyAlphabet) {
    Files files;
    // The name goes through PathFromUtf8 because a std::filesystem::path made from a plain string
    // is read in the system's code page on Windows.
    const std::filesystem::path folder = PathFromUtf8(files.dir.File("Жёлтый ωμέγα"));
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string po = Utf8FromPath(folder / PathFromUtf8("Перевод.PO"));
    TToolRun run =
        RunTool({"export", "--format", "po", "--reference", files.reference, files.file, "-o", po});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // The content must equal the golden file used for plain names: the folder's name must not leak
    // into the PO file. The import below has no format option and so has to recognise the Cyrillic
    // name by its ending as well.
    EXPECT_EQ(AsString(ReadBytes(po)), ReadGolden("translation.po"));

    const std::string back = Utf8FromPath(folder / PathFromUtf8("Назад.gxt"));
    run = RunTool({"import", files.file, po, "-o", back});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(ReadBytes(back), files.original);
}

TEST(PoImport, AddsAKeyOnlyTheReferenceHasAtItsPlaceWithTheReference) {
    Files files;
    std::string po = kPlainPoBesideReference;
    const std::string gone = "msgctxt \"D\"\nmsgid \"Gone\"\nmsgstr \"\"\n";
    // If the text is not found, find() gives npos and replace() would throw; the assertion stops
    // the test with a clear failure first.
    ASSERT_NE(po.find(gone), std::string::npos);
    po.replace(po.find(gone), gone.size(), "msgctxt \"D\"\nmsgid \"Gone\"\nmsgstr \"Weg\"\n");
    const std::string poPath = files.dir.File("g.po");
    WriteBytes(poPath, AsBytes(po));

    // Without the reference the key is unknown, as before.
    TToolRun refused = RunTool({"import", files.file, poPath});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_EQ(refused.Err, poPath + ", Zeile 26: den Schlüssel „D“ gibt es in der Datei nicht\n" +
                               files.file + ": nichts geschrieben\n");
    EXPECT_EQ(ReadBytes(files.file), files.original);

    const std::string back = files.dir.File("back.gxt");
    TToolRun run =
        RunTool({"import", "--reference", files.reference, files.file, poPath, "-o", back});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // Five texts are A, C, D, E and Z; "B" has an empty msgstr, is not counted and keeps the
    // file's text. The four existing ones equal what is stored, so none counts as changed, and "D"
    // is reported as an added key instead.
    EXPECT_EQ(run.Out, back + ": 5 Texte aus " + poPath +
                           " übernommen, davon 0 geändert, 1 Schlüssel hinzugefügt\n");
    // "D" goes between "C" and "E"; its text after all the file's own.
    EXPECT_EQ(ReadBytes(back), SimpleGxt({"A", "B", "C", "D", "E", "Z"},
                                         {"Hallo", "Say \"Hi\"", "Zwei\nZeilen \x83", "Weg",
                                          "%d \x83pfel\t\\", "nur \xB4"},
                                         {4, 0, 5, 2, 1, 3}, 'G'));
    TToolRun check = RunTool({"check", back});
    EXPECT_EQ(check.Code, 0) << check.Out;
}

TEST(BuildCommand, MakesAFileFromATableThatExportGivesBack) {
    for (const char* format : {"csv", "po"}) {
        SCOPED_TRACE(format);
        Files files;
        const std::string table = files.dir.File(std::string("g.") + format);
        ASSERT_EQ(RunTool({"export", "--format", format, files.file, "-o", table}).Code, 0);
        // Beside the table under the same name, as a PO file's header names it.
        std::filesystem::create_directory(files.dir.File("built"));
        // The PO header carries the GXT file's name as Project-Id-Version. Under another name the
        // second export would differ from the first in that line, and the byte comparison at the
        // end would fail.
        const std::string built = files.dir.File("built/g.gxt");
        TToolRun run = RunTool({"build", "--language", "G", table, "-o", built});
        EXPECT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.Out, built + ": 5 Schlüssel aus " + table + " geschrieben\n");
        // The keys in the game's order, the texts in the table's.
        EXPECT_EQ(ReadBytes(built), SimpleGxt(Translation().Keys, Translation().Texts, {}, 'G'));
        const std::string again = files.dir.File(std::string("again.") + format);
        ASSERT_EQ(RunTool({"export", "--format", format, built, "-o", again}).Code, 0);
        EXPECT_EQ(ReadBytes(again), ReadBytes(table));
    }
}

// Build has no base file to fall back on, unlike import. An entry with an empty msgstr therefore
// gets its msgid as text: "D" becomes "Gone" from the reference.
TEST(BuildCommand, PutsTheKeysInTheGamesOrderAndTakesTheSourceOfUntranslatedEntries) {
    Files files;
    const std::string po = files.dir.File("g.po");
    ASSERT_EQ(
        RunTool({"export", "--format", "po", "--reference", files.reference, files.file, "-o", po})
            .Code,
        0);
    const std::string built = files.dir.File("neu.gxt");
    TToolRun run = RunTool({"build", "--language", "G", po, "-o", built});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(ReadBytes(built), SimpleGxt({"A", "B", "C", "D", "E", "Z"},
                                          {"Hallo", "Say \"Hi\"", "Zwei\nZeilen \x83", "Gone",
                                           "%d \x83pfel\t\\", "nur \xB4"},
                                          {}, 'G'));
    WriteBytes(files.dir.File("t.csv"), AsBytes("key,text\r\nb,2\r\nA,1\r\nB,3\r\n"));
    run = RunTool({"build", "--language", "E", files.dir.File("t.csv"), "-o", built});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // Upper case before lower case, as the game compares bytes; texts in the table's order.
    EXPECT_EQ(ReadBytes(built), SimpleGxt({"A", "B", "b"}, {"1", "3", "2"}, {2, 0, 1}, 'E'));
    EXPECT_EQ(RunTool({"check", built}).Code, 0);
}

// Exit code 2 means a faulty call, 1 a faulty input. The table names "A" twice in all four calls,
// yet the first three must complain about the call, so the options are judged before the table's
// content.
TEST(BuildCommand, RefusesACallWithoutLanguageOrOutputAndAFaultyTable) {
    Files files;
    const std::string csv = files.dir.File("t.csv");
    WriteBytes(csv, AsBytes("key,text\r\nA,1\r\nA,2\r\n"));
    const struct {
        std::vector<std::string> args;
        int code;
        std::string firstErrLine;
    } cases[] = {
        {{"build", csv, "-o", files.dir.File("n.gxt")},
         2,
         "skrivolt-gxt build: es fehlt „--language“"},
        {{"build", "--language", "G", csv},
         2,
         "skrivolt-gxt build: es fehlt „-o“ mit der Zieldatei"},
        {{"build", "--language", "X", csv, "-o", files.dir.File("n.gxt")},
         2,
         "skrivolt-gxt build: unbekannte Sprache „X“, möglich: E|F|G|I|S|J|R"},
        {{"build", "--language", "G", csv, "-o", files.dir.File("n.gxt")},
         1,
         csv + ", Zeile 3: der Schlüssel „A“ steht mehrfach in der Tabelle (zuerst in Zeile 2)"},
    };
    for (const auto& c : cases) {
        TToolRun run = RunTool(c.args);
        EXPECT_EQ(run.Code, c.code) << c.firstErrLine;
        // Only the first line is compared, so lines after it may change without touching this
        // test.
        EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')), c.firstErrLine);
        EXPECT_EQ(run.Out, "");
    }
    // n.gxt must not appear in the folder, whichever way the call was refused.
    EXPECT_EQ(files.dir.Entries(), (std::vector<std::string>{"e.gxt", "g.gxt", "t.csv"}));
}

// Why the tests with translate-toolkit's po2csv and csv2po cannot run here;
// empty when they can.
std::string WithoutTranslateToolkit() {
#ifdef _WIN32
    return "translate-toolkit's programs are run through a POSIX shell, which Windows lacks";
#else
    // The && makes the check fail when either of the two programs cannot be run, since the tests
    // use both.
    if (std::system("po2csv --version >/dev/null 2>&1 && csv2po --version >/dev/null 2>&1") == 0)
        return {};
    return "po2csv/csv2po (Debian package translate-toolkit) are not installed";
#endif
}

// Twenty-five keys with one English text, as the game's files have: only the
// key tells the entries apart once a tool has dropped the context.
struct EqualTexts {
    TempDir dir;
    std::vector<std::string> keys;
    std::string reference = dir.File("e.gxt");
    std::string file = dir.File("g.gxt");

    EqualTexts() {
        // The zero in K01 to K09 keeps the order by number and the order by bytes the same; "K2"
        // would sort behind "K10".
        for (int i = 1; i <= 25; ++i)
            keys.push_back("K" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        WriteBytes(reference, SimpleGxt(keys, std::vector<std::string>(keys.size(), "Press fire")));
        // The vector's constructor repeats the text once per key, so the keys must have been
        // filled in before both files are written.
        WriteBytes(file, SimpleGxt(keys, std::vector<std::string>(keys.size(), "Feuer druecken"),
                                   {}, 'G'));
    }

    std::vector<std::string> Texts(const std::string& path) const {
        TGXTFile table;
        TTextOrder order{};
        // gtest's ASSERT macros return without a value and so cannot be used in a function that
        // returns one. EXPECT records the failure and the function goes on.
        EXPECT_TRUE(ReadGXTFile(path, table, order));
        std::vector<std::string> texts;
        // Entry 1 of the GXT table becomes element 0, which lines the result up with `keys`.
        for (int i = 1; i <= table.Count; ++i) texts.emplace_back(table.Data[i].Text.str());
        return texts;
    }
};

// All 25 entries share msgid and translation, so an import that matched by text could put the edit
// on the wrong key. Only K13 may change, and the other 24 texts must stay as they were.
TEST(PoImport, TakesTheOneEditOfAFileRoundTrippedThroughPo2csvAndCsv2po) {
    if (const std::string why = WithoutTranslateToolkit(); !why.empty()) GTEST_SKIP() << why;
    EqualTexts files;
    const std::string po = files.dir.File("g.po");
    ASSERT_EQ(
        RunTool({"export", "--format", "po", "--reference", files.reference, files.file, "-o", po})
            .Code,
        0);
    const std::string csv = files.dir.File("g.csv");
    ASSERT_EQ(RunShell("po2csv --progress=none '" + po + "' '" + csv + "'"), 0);
    // The translator changes the thirteenth of the equal texts in the spreadsheet.
    std::string table = AsString(ReadBytes(csv));
    const std::string row = "\"K13\",\"Press fire\",\"Feuer druecken\"";
    const std::size_t at = table.find(row);
    ASSERT_NE(at, std::string::npos) << table;
    table.replace(at, row.size(), "\"K13\",\"Press fire\",\"Feuer!\"");
    WriteBytes(csv, AsBytes(table));
    const std::string back = files.dir.File("back.po");
    // "-t" gives csv2po the exported PO file as template, from which it takes the rest of each
    // entry. The next test leaves the template out.
    ASSERT_EQ(RunShell("csv2po --progress=none -t '" + po + "' '" + csv + "' '" + back + "'"), 0);

    const std::string gxt = files.dir.File("back.gxt");
    TToolRun run = RunTool({"import", files.file, back, "-o", gxt});
    ASSERT_EQ(run.Code, 0) << run.Err;
    std::vector<std::string> expected(files.keys.size(), "Feuer druecken");
    // Index 12 is the thirteenth key, K13.
    expected[12] = "Feuer!";
    EXPECT_EQ(files.Texts(gxt), expected);
}

TEST(PoImport, TakesTheKeyFromTheReferenceWhereATableToolDroppedTheContext) {
    if (const std::string why = WithoutTranslateToolkit(); !why.empty()) GTEST_SKIP() << why;
    Files files;
    const std::string po = files.dir.File("g.po");
    ASSERT_EQ(RunTool({"export", "--format", "po", files.file, "-o", po}).Code, 0);
    const std::string csv = files.dir.File("g.csv");
    ASSERT_EQ(RunShell("po2csv --progress=none '" + po + "' '" + csv + "'"), 0);
    std::string table = AsString(ReadBytes(csv));
    // Exported without a reference, the entry's msgid is the file's own text, so "Hallo" fills
    // both the source and the translation column.
    const std::string row = "\"A\",\"Hallo\",\"Hallo\"";
    const std::size_t at = table.find(row);
    ASSERT_NE(at, std::string::npos) << table;
    table.replace(at, row.size(), "\"A\",\"Hallo\",\"Servus\"");
    WriteBytes(csv, AsBytes(table));
    // Without the exported file as template, csv2po writes each key as "#:" only.
    const std::string back = files.dir.File("back.po");
    ASSERT_EQ(RunShell("csv2po --progress=none '" + csv + "' '" + back + "'"), 0);
    // Proves that the contexts are really gone. With them present the import could use msgctxt,
    // and the fallback to the "#:" reference would go untested. An entry that has neither is
    // refused, as "entry without key" in kErrorCases shows.
    ASSERT_EQ(AsString(ReadBytes(back)).find("msgctxt"), std::string::npos);

    const std::string gxt = files.dir.File("back.gxt");
    TToolRun run = RunTool({"import", files.file, back, "-o", gxt});
    ASSERT_EQ(run.Code, 0) << run.Err;
    TGXTFile result;
    TTextOrder order{};
    ASSERT_TRUE(ReadGXTFile(gxt, result, order));
    ASSERT_EQ(result.Count, 5);
    EXPECT_EQ(result.Data[1].Text.str(), "Servus");
    // Entry 3 holds a line break and a letter outside ASCII; it was not edited and must come
    // through the table unharmed.
    EXPECT_EQ(std::string(result.Data[3].Text.str()), Translation().Texts[2]);
}

TEST(PoImport, TakesAFileRewrappedAndClearedOfFuzzyMarksAsPoEditorsSaveIt) {
    if (const std::string why = WithoutGettextTool("msgcat"); !why.empty()) GTEST_SKIP() << why;
    Files files;
    const std::string po = files.dir.File("g.po");
    ASSERT_EQ(
        RunTool({"export", "--format", "po", "--reference", files.reference, files.file, "-o", po})
            .Code,
        0);
    // An editor saves with its own line width, sorted by the English text and
    // with the translator's fuzzy marks cleared.
    const std::string saved = files.dir.File("saved.po");
    // The narrow width breaks long strings into several quoted pieces, and the sorting moves the
    // entries away from key order. The shell reports only the exit code of the last program in a
    // pipe, here msgattrib.
    ASSERT_EQ(RunShell("msgcat --width=10 --sort-output '" + po +
                       "' | msgattrib --clear-fuzzy -o '" + saved + "'"),
              0);
    // If the programs had left the file as it was, the import below would prove nothing new.
    ASSERT_NE(AsString(ReadBytes(saved)), AsString(ReadBytes(po)));
    const std::string back = files.dir.File("back.gxt");
    TToolRun run = RunTool({"import", files.file, saved, "-o", back});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // Neither the order of the entries nor their wrapping may influence the GXT file, down to the
    // order of its stored texts.
    EXPECT_EQ(ReadBytes(back), files.original);
}

// The reference's "Hello" became "Hello there" after the translation; "1"
// stays the same in the translation on purpose.
struct ChangedSource {
    TempDir dir;
    std::string reference = dir.File("e.gxt");
    std::string file = dir.File("g.gxt");
    std::string po = dir.File("g.po");

    ChangedSource() {
        WriteBytes(reference, SimpleGxt({"A", "B", "C"}, {"Hello there", "1", "Cat"}));
        WriteBytes(file, SimpleGxt({"A", "B", "C"}, {"Hallo", "1", "Katze"}, {}, 'G'));
        // The state file records the source each translation was made from. "Hello" no longer
        // matches the reference's "Hello there", so "A" counts as changed; "C" still matches. "B"
        // carries only the mark that its sameness is wanted.
        WriteBytes(file + ".skrivolt",
                   AsBytes("{\"format\": \"skrivolt-state\", \"version\": 1, \"entries\": {"
                           "\"A\": {\"source\": \"Hello\"}, \"B\": {\"same\": true}, "
                           "\"C\": {\"source\": \"Cat\"}}}"));
    }
};

TEST(PoExportWithState, MarksAChangedSourceFuzzyWithTheOldTextAsMsgmergeDoes) {
    ChangedSource files;
    const TToolRun run =
        RunTool({"export", "--format", "po", "--reference", files.reference, files.file});
    EXPECT_EQ(run.Code, 0) << run.Err;
    std::string changed = Exported("A", "fuzzy", "msgid \"Hello there\"\nmsgstr \"Hallo\"\n");
    // In a PO entry the old msgid, marked "#|", stands after the flags and before msgctxt.
    // Exported cannot write it, so it is inserted in front of the first "msgctxt".
    changed.insert(changed.find("msgctxt"), "#| msgid \"Hello\"\n");
    EXPECT_EQ(run.Out, ExportHeader("en") + changed +
                           Exported("B", "", "msgid \"1\"\nmsgstr \"1\"\n") +
                           Exported("C", "", "msgid \"Cat\"\nmsgstr \"Katze\"\n"));
    // Returns instead of skipping: the comparison above needs no gettext, and a skip would hide
    // that it ran.
    if (!WithoutGettextTool("msgfmt").empty()) return;
    WriteBytes(files.po, AsBytes(run.Out));
    const auto [code, messages] = RunMsgfmtCheck(files.dir, files.po);
    EXPECT_EQ(code, 0) << messages;
    EXPECT_EQ(messages, "");
}

TEST(PoImportWithState, AnOlderMsgidIsNamedAndKeepsTheEntrySourceChanged) {
    ChangedSource files;
    // Without a state file, the import can learn the source of each translation only from the
    // msgids and the reference.
    std::filesystem::remove(files.file + ".skrivolt");
    // Translated from the reference before its change: msgid "Hello".
    WriteBytes(files.po, AsBytes(ExportHeader("en") +
                                 Exported("A", "", "msgid \"Hello\"\nmsgstr \"Hallo!\"\n") +
                                 Exported("B", "", "msgid \"1\"\nmsgstr \"1\"\n") +
                                 Exported("C", "", "msgid \"Cat\"\nmsgstr \"Kater\"\n")));
    TToolRun run = RunTool({"import", "--reference", files.reference, files.file, files.po});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Err, files.po +
                           ", Zeile 18: Hinweis: der Text für den Schlüssel „A“ ist aus einem "
                           "älteren Ausgangstext übersetzt („Hello“, die Referenz hat jetzt "
                           "„Hello there“); er bleibt als „Ausgangstext geändert“ markiert\n");
    // "A" keeps the old "Hello" as its source, which is what lets compare find it changed later.
    // "B" equals its msgid in a PO file made beside the reference, so it is recorded as the same
    // on purpose. "C" gets the current source with its new text.
    EXPECT_EQ(AsString(ReadBytes(files.file + ".skrivolt")),
              "{\n  \"format\": \"skrivolt-state\",\n  \"version\": 1,\n  \"entries\": {\n"
              "    \"A\": {\n      \"source\": \"Hello\"\n    },\n"
              "    \"B\": {\n      \"source\": \"1\",\n      \"same\": true\n    },\n"
              "    \"C\": {\n      \"source\": \"Cat\"\n    }\n  }\n}\n");
    // Two of three is 66.67 percent, which is cut to 66 and not rounded up. "A" is the one with a
    // changed source.
    run = RunTool({"compare", files.reference, files.file});
    EXPECT_NE(run.Out.find(": 2 von 3 übersetzt (66 %), 0 nicht übersetzt, 1 Ausgangstext "
                           "geändert,"),
              std::string::npos)
        << run.Out;
}

TEST(PoImportWithState, MsgidsOfAFileWithoutReferenceAreNoSource) {
    ChangedSource files;
    std::filesystem::remove(files.file + ".skrivolt");
    // Exported without a reference, the msgids are the German texts themselves. Taken for sources,
    // "Hallo" would differ from the reference's "Hello there" and mark "A" as translated from an
    // older text.
    ASSERT_EQ(RunTool({"export", "--format", "po", files.file, "-o", files.po}).Code, 0);
    const TToolRun run = RunTool({"import", "--reference", files.reference, files.file, files.po});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // The sources recorded are therefore the reference's present texts. "B" gets no "same" mark
    // here: its msgid and msgstr are equal only because both come from the same file, which says
    // nothing about intent.
    EXPECT_EQ(AsString(ReadBytes(files.file + ".skrivolt")),
              "{\n  \"format\": \"skrivolt-state\",\n  \"version\": 1,\n  \"entries\": {\n"
              "    \"A\": {\n      \"source\": \"Hello there\"\n    },\n"
              "    \"B\": {\n      \"source\": \"1\"\n    },\n"
              "    \"C\": {\n      \"source\": \"Cat\"\n    }\n  }\n}\n");
}

}  // namespace
}  // namespace skrivolt::test
