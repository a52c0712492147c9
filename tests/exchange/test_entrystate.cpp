/*
 * Covers the state file kept beside a translation and what its records do to the translation. The
 * StateFile tests turn records into JSON bytes and back, refuse malformed input, and write, link,
 * compare and remove the file on disk. The EntryStates tests lay records over a comparison of a
 * file with its reference, where they change row states, counts, progress and the findings shown,
 * and fill records from an import. Keys tie a record to its entry throughout, while rows and
 * findings are addressed by an entry number that starts at 1. kStates and kStateFile are the same
 * records in memory and as bytes, so a change to one needs the matching change in the other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "exchange/entrystate.h"
#include "gxt/translation.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/tempdir.h"

namespace skrivolt::test {
namespace {

using exchange::TEntryState;
using exchange::TEntryStates;

// The keys stand out of byte order and so do the names in Seen; kStateFile shows both sorted. By
// bytes the order is "A" (41), "b" (62), "Ärger" (C3 84), so the umlaut comes last. The record
// "empty" says nothing and has no place in the file.
const TEntryStates kStates = {
    {"b", {.Source = "Hello \"you\"\n", .SameOnPurpose = false, .Seen = {}, .Comment = ""}},
    {"A", {.Source = std::nullopt, .SameOnPurpose = true, .Seen = {}, .Comment = ""}},
    {"\xC3\x84rger",  // "Ärger"
     {.Source = "Z-Type",
      .SameOnPurpose = true,
      .Seen = {"TooLong", "ReferenceHashes"},
      .Comment = "Name bleibt – wie im Original"}},
    {"empty", {}},
};

// Keys by their UTF-8 bytes, fields in a fixed order, only what says something.
const std::string kStateFile = R"({
  "format": "skrivolt-state",
  "version": 1,
  "entries": {
    "A": {
      "same": true
    },
    "b": {
      "source": "Hello \"you\"\n"
    },
    "Ärger": {
      "source": "Z-Type",
      "same": true,
      "seen": [
        "ReferenceHashes",
        "TooLong"
      ],
      "comment": "Name bleibt – wie im Original"
    }
  }
}
)";

TEST(StateFile, WritesKeysAndFieldsInAFixedOrderWithAFinalLineBreak) {
    EXPECT_EQ(exchange::StateFileBytes(kStates), kStateFile);
}

TEST(StateFile, ReadsBackWhatItWroteAndWritesTheSameBytesAgain) {
    const exchange::TStateRead read = exchange::ParseStateFile(kStateFile);
    ASSERT_TRUE(read.Ok()) << read.Problem;
    TEntryStates expected = kStates;
    // A record that says nothing is not written, so it cannot come back. Everything else has to
    // return equal.
    expected.erase("empty");
    EXPECT_EQ(read.States, expected);
    EXPECT_EQ(exchange::StateFileBytes(read.States), kStateFile);
}

// Records that hold only default values count as nothing, and an explicitly empty comment is such
// a value. The result is no bytes at all, not a JSON object with empty entries.
TEST(StateFile, NothingToSayGivesNoBytes) {
    EXPECT_EQ(exchange::StateFileBytes({}), "");
    EXPECT_EQ(exchange::StateFileBytes({{"A", {}}, {"B", {.Comment = ""}}}), "");
}

// Byte positions count from 1 and may lie one past the end: the 11 bytes of the second case give
// 12. The German texts are compared whole, so rewording a message means changing it here as well.
TEST(StateFile, RefusesWhatItDoesNotUnderstandWithAGermanMessage) {
    // Stops right before the value of "entries"; each case that uses it adds that value and the
    // closing brace. Its 54 bytes also enter the position in the UTF-8 case: the lone C3 is byte
    // 73, and the quote after it, where a continuation byte should be, is byte 74.
    const std::string head = R"({"format": "skrivolt-state", "version": 1, "entries": )";
    const struct {
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"", "die Zustandsdatei ist beschädigt: kein gültiges JSON (bei Byte 1)"},
        {"{\"format\": ", "die Zustandsdatei ist beschädigt: kein gültiges JSON (bei Byte 12)"},
        {"[1, 2]", "die Zustandsdatei ist beschädigt: kein JSON-Objekt"},
        {R"({"format": "other", "version": 1, "entries": {}})",
         "die Zustandsdatei ist beschädigt: „format“ ist nicht „skrivolt-state“"},
        {R"({"format": "skrivolt-state", "entries": {}})",
         "die Zustandsdatei ist beschädigt: „version“ fehlt"},
        {R"({"format": "skrivolt-state", "version": 2, "entries": {}})",
         "die Zustandsdatei hat die Version 2, diese Ausgabe kennt nur die Version 1"},
        {R"({"format": "skrivolt-state", "version": 1})",
         "die Zustandsdatei ist beschädigt: „entries“ fehlt oder ist kein Objekt"},
        {head + R"({}, "extra": 1})", "die Zustandsdatei ist beschädigt: unbekanntes Feld „extra“"},
        {head + R"({"A": []}})",
         "die Zustandsdatei ist beschädigt: beim Schlüssel „A“ steht kein Objekt"},
        {head + R"({"A": {"source": 3}}})",
         "die Zustandsdatei ist beschädigt: beim Schlüssel „A“ ist „source“ kein Text"},
        {head + R"({"A": {"same": "ja"}}})",
         "die Zustandsdatei ist beschädigt: beim Schlüssel „A“ ist „same“ nicht true oder false"},
        {head + R"({"A": {"seen": "TooLong"}}})",
         "die Zustandsdatei ist beschädigt: beim Schlüssel „A“ ist „seen“ keine Liste"},
        {head + R"({"A": {"seen": [1]}}})",
         "die Zustandsdatei ist beschädigt: beim Schlüssel „A“ steht in „seen“ etwas anderes "
         "als Namen"},
        {head + R"({"A": {"comment": null}}})",
         "die Zustandsdatei ist beschädigt: beim Schlüssel „A“ ist „comment“ kein Text"},
        {head + R"({"A": {"note": "x"}}})",
         "die Zustandsdatei ist beschädigt: beim Schlüssel „A“ steht das unbekannte Feld "
         "„note“"},
        {head + R"({"Ωmega": {}}})",
         "die Zustandsdatei ist beschädigt: „Ωmega“ kann kein Schlüssel sein"},
        {head + "{\"A\": {\"source\": \"\xC3\"}}}",
         "die Zustandsdatei ist beschädigt: kein gültiges JSON (bei Byte 74)"},
        // A hand-resolved merge conflict: a member or key twice is never half read.
        {head + R"({"A": {"comment": "x"}, "B": {}, "A": {"same": true}}})",
         "die Zustandsdatei ist beschädigt: der Schlüssel „A“ steht zweimal in „entries“"},
        {head + R"({"A": {"comment": "x"}}, "entries": {"B": {"same": true}}})",
         "die Zustandsdatei ist beschädigt: „entries“ steht zweimal"},
        {R"({"format": "skrivolt-state", "version": 1, "version": 1, "entries": {}})",
         "die Zustandsdatei ist beschädigt: „version“ steht zweimal"},
        {head + R"({"A": {"comment": "x", "comment": "y"}}})",
         "die Zustandsdatei ist beschädigt: beim Schlüssel „A“ steht „comment“ zweimal"},
        {R"({"format": "skrivolt-state", "version": 1.0, "entries": {}})",
         "die Zustandsdatei ist beschädigt: „version“ ist 1.0, keine ganze Zahl"},
        {R"({"format": "skrivolt-state", "version": "1", "entries": {}})",
         "die Zustandsdatei ist beschädigt: „version“ ist keine Zahl"},
        {R"({"format": "skrivolt-state", "version": {"major": 1}, "entries": {}})",
         "die Zustandsdatei ist beschädigt: „version“ ist keine Zahl"},
        {"\"skrivolt-state\"", "die Zustandsdatei ist beschädigt: kein JSON-Objekt"},
        {head + R"({"A": {"source": ["x"]}}})",
         "die Zustandsdatei ist beschädigt: beim Schlüssel „A“ ist „source“ kein Text"},
        {head + R"({"A": {"seen": [["TooLong"]]}}})",
         "die Zustandsdatei ist beschädigt: beim Schlüssel „A“ steht in „seen“ etwas anderes "
         "als Namen"},
    };
    for (const auto& c : cases) {
        const exchange::TStateRead read = exchange::ParseStateFile(c.bytes);
        EXPECT_EQ(read.Problem, c.problem) << c.bytes;
        // A refused file yields no records, not even those read before the fault, such as "A" and
        // "B" ahead of the repeated key. A caller never gets half a file.
        EXPECT_TRUE(read.States.empty()) << c.bytes;
    }
}

// The brackets are balanced and so valid JSON, but the outermost value is an array, which earns
// the message for a non-object rather than the one for nesting. For the open braces only the
// refusal counts, whatever its wording.
TEST(StateFile, SurvivesDeepNestingAndLongInput) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(exchange::ParseStateFile(deep).Problem,
              "die Zustandsdatei ist beschädigt: kein JSON-Objekt");
    const std::string open = std::string(100000, '{');
    EXPECT_FALSE(exchange::ParseStateFile(open).Ok());
}

// Nesting within a valid file, where a tree of the whole file would be built
// (and copied, and freed) by recursion.
TEST(StateFile, RefusesNestingDeeperThanItsRecordsAtOnce) {
    // The deep value sits in turn in a known field, in an unknown field of a record and in an
    // unknown member of the file. The nesting message has to win over "kein Text" and over the
    // unknown field, so depth is judged before the value's meaning.
    const std::string head = R"({"format": "skrivolt-state", "version": 1, "entries": )";
    const int depth = 50000;
    std::string arrays;
    for (int n = 0; n < depth; ++n) arrays += '[';
    arrays += "1";
    for (int n = 0; n < depth; ++n) arrays += ']';
    std::string objects;
    // Every level is an object with the one member "a", so this is valid JSON of the same depth as
    // the arrays.
    for (int n = 0; n < depth; ++n) objects += R"({"a":)";
    objects += "1";
    for (int n = 0; n < depth; ++n) objects += '}';
    const std::string nested[] = {
        head + R"({"A": {"source": )" + arrays + "}}}",
        head + R"({"A": {"note": )" + objects + "}}}",
        R"({"format": "skrivolt-state", "version": 1, "extra": )" + arrays + R"(, "entries": {}})",
    };
    for (const std::string& bytes : nested) {
        EXPECT_EQ(exchange::ParseStateFile(bytes).Problem,
                  "die Zustandsdatei ist beschädigt: mehr als 16 Ebenen ineinander verschachtelt")
            << bytes.substr(0, 80);
    }
}

// Goes all the way round at a size where work that grows with the square of the count would show
// as a very slow test. The second writing must match the first byte for byte.
TEST(StateFile, ReadsAndWritesAHundredThousandRecords) {
    TEntryStates many;
    for (int n = 0; n < 100000; ++n) {
        many["K" + std::to_string(n)] = {.Source = "Text " + std::to_string(n)};
    }
    const std::string bytes = exchange::StateFileBytes(many);
    const exchange::TStateRead read = exchange::ParseStateFile(bytes);
    ASSERT_TRUE(read.Ok()) << read.Problem;
    EXPECT_EQ(read.States, many);
    EXPECT_EQ(exchange::StateFileBytes(read.States), bytes);
}

// The steps build on one another in a single directory: no file, a written file, a removed one,
// then a broken one. g.gxt itself is never created, since the state file's path needs only the
// name.
TEST(StateFile, LivesBesideTheTranslationAndIsWrittenWholeOrRemoved) {
    TempDir dir;
    const std::string gxt = dir.File("g.gxt");
    EXPECT_EQ(exchange::StateFilePath(gxt), gxt + ".skrivolt");

    // A missing state file is the normal start of a translation, not a problem: it reads as no
    // records.
    exchange::TStateRead none = exchange::ReadStateFile(gxt);
    EXPECT_TRUE(none.Ok()) << none.Problem;
    EXPECT_TRUE(none.States.empty());

    // An empty string means success; otherwise the result is the German message to show.
    EXPECT_EQ(exchange::WriteStateFile(gxt, kStates), "");
    const Bytes written = ReadBytes(gxt + ".skrivolt");
    EXPECT_EQ(std::string(written.begin(), written.end()), kStateFile);
    // Only the final file may be there, so anything temporary that writing makes has to be gone by
    // now.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"g.gxt.skrivolt"});
    const exchange::TStateRead back = exchange::ReadStateFile(gxt);
    EXPECT_TRUE(back.Ok()) << back.Problem;
    // Three of the four records in kStates, since "empty" was never written.
    EXPECT_EQ(back.States.size(), 3u);

    // Once nothing is left to say, the file would only tell of texts gone.
    EXPECT_EQ(exchange::WriteStateFile(gxt, {{"A", {}}}), "");
    EXPECT_TRUE(dir.Entries().empty());

    // A single brace breaks off where a member or the closing brace should come, so the position
    // is 2, one past the only byte.
    WriteBytes(gxt + ".skrivolt", Bytes{'{'});
    EXPECT_EQ(exchange::ReadStateFile(gxt).Problem,
              "die Zustandsdatei ist beschädigt: kein gültiges JSON (bei Byte 2)");
}

#ifndef _WIN32
// Two different links are tested: one at the translation, which is followed, and one at the state
// file's own path that leads nowhere. Left out on Windows, where creating symbolic links usually
// needs a special right.
TEST(StateFile, FollowsTheTranslationThroughALinkButNeverALinkToNothing) {
    TempDir dir;
    TempDir elsewhere;
    const std::string real = dir.File("real.gxt");
    WriteBytes(real, Bytes{1});
    std::filesystem::create_symlink(real, dir.File("link.gxt"));
    // The translation is written behind the link, so its records are too.
    EXPECT_EQ(exchange::StateFilePath(dir.File("link.gxt")), real + ".skrivolt");
    EXPECT_EQ(exchange::WriteStateFile(dir.File("link.gxt"), kStates), "");
    // The state file stands beside real.gxt, and no link.gxt.skrivolt appears. Records stay in one
    // place whichever name the translation is opened by.
    EXPECT_EQ(dir.Entries(),
              (std::vector<std::string>{"link.gxt", "real.gxt", "real.gxt.skrivolt"}));

    const std::string gxt = dir.File("g.gxt");
    const std::string target = elsewhere.File("planted");
    // The target does not exist, so this link dangles. Reading treats it like a missing file and
    // succeeds, but writing must refuse instead of creating the target in the other directory.
    std::filesystem::create_symlink(target, gxt + ".skrivolt");
    EXPECT_TRUE(exchange::ReadStateFile(gxt).Ok());
    EXPECT_EQ(exchange::WriteStateFile(gxt, kStates),
              "die Zustandsdatei ist ein symbolischer Verweis auf „" + target +
                  "“, das es nicht gibt; dort wird keine neue Datei angelegt");
    EXPECT_TRUE(elsewhere.Entries().empty());
}
#endif

// The fingerprint taken on reading is compared with the file as it is now. An empty one stands for
// "there was no file", so absent then and absent now is no change, while absent then and present
// now is one.
TEST(StateFile, TellsAStateFileChangedCreatedOrRemovedSinceItWasRead) {
    TempDir dir;
    const std::string gxt = dir.File("g.gxt");
    const exchange::TStateRead none = exchange::ReadStateFile(gxt);
    EXPECT_FALSE(none.Fingerprint);
    EXPECT_FALSE(exchange::StateFileChanged(gxt, none.Fingerprint));

    ASSERT_EQ(exchange::WriteStateFile(gxt, kStates), "");
    EXPECT_TRUE(exchange::StateFileChanged(gxt, none.Fingerprint));
    const exchange::TStateRead read = exchange::ReadStateFile(gxt);
    ASSERT_TRUE(read.Fingerprint);
    // Reading changes nothing: right after it, the file has to match the fingerprint that reading
    // returned.
    EXPECT_FALSE(exchange::StateFileChanged(gxt, read.Fingerprint));
    EXPECT_EQ(exchange::StateFileFingerprint(gxt)->Hash, read.Fingerprint->Hash);

    // The same size, one byte other.
    std::string other = exchange::StateFileBytes(kStates);
    // Replaces one letter in the source of "Ärger". The size stays equal, so a comparison of sizes
    // alone would miss this change.
    other[other.find("Z-Type")] = 'X';
    WriteBytes(exchange::StateFilePath(gxt), Bytes(other.begin(), other.end()));
    EXPECT_TRUE(exchange::StateFileChanged(gxt, read.Fingerprint));

    // A file that was there when read and is gone now counts as changed, just like one with other
    // contents.
    std::filesystem::remove(exchange::StateFilePath(gxt));
    EXPECT_TRUE(exchange::StateFileChanged(gxt, read.Fingerprint));
}

// The byte FF occurs nowhere in valid UTF-8. The refusal has to come before anything reaches the
// disk, so the directory stays empty.
TEST(StateFile, RefusesToWriteATextThatIsNoUtf8) {
    TempDir dir;
    const std::string gxt = dir.File("g.gxt");
    EXPECT_EQ(exchange::WriteStateFile(gxt, {{"A", {.Comment = "\xFF"}}}),
              "die Zustandsdatei kann nur UTF-8 halten; ein Text oder Schlüssel ist keines");
    EXPECT_TRUE(dir.Entries().empty());
}

// These names are stored in the "seen" lists of state files, so renaming one would cut existing
// records off from their findings.
TEST(FindingIds, AreTheKindsNamesAndDistinct) {
    EXPECT_EQ(exchange::FindingId(TFindingKind::ReferenceHashes), "ReferenceHashes");
    EXPECT_EQ(exchange::FindingId(TFindingKind::TooLong), "TooLong");
    std::set<std::string> ids;
    // Walks the kinds by number from 0 to ReferenceLineBreaks. A kind declared after that one is
    // not covered until the bound here and in the check below moves with it.
    for (int kind = 0; kind <= static_cast<int>(TFindingKind::ReferenceLineBreaks); ++kind)
        ids.insert(exchange::FindingId(static_cast<TFindingKind>(kind)));
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(TFindingKind::ReferenceLineBreaks) + 1);
}

// A German table and its English reference with the same keys in the same order, so entry n of one
// belongs to entry n of the other. The tables live as long as the Pair, and File() and Reference()
// pass them on by reference.
struct Pair {
    std::unique_ptr<TGXTFile> file = std::make_unique<TGXTFile>();
    std::unique_ptr<TGXTFile> reference = std::make_unique<TGXTFile>();

    Pair(const std::vector<std::string>& keys, const std::vector<std::string>& texts,
         const std::vector<std::string>& referenceTexts) {
        auto order = std::make_unique<TTextOrder>();
        FillTable(*file, *order, keys, texts);
        file->Language = 'G';
        FillTable(*reference, *order, keys, referenceTexts);
        reference->Language = 'E';
    }
    exchange::TShownTable File() const { return exchange::ShownAsLoaded(*file, "g.gxt"); }
    exchange::TShownTable Reference() const { return exchange::ShownAsLoaded(*reference, "e.gxt"); }
    TTranslation Translation(const TEntryStates& states) const {
        // The comparison comes first and judges by the texts alone; the records are then laid over
        // its rows and counts. The other way round there would be no rows to change.
        TTranslation translation = CompareWithReference(*file, *reference);
        exchange::ApplyEntryStates(translation, File(), Reference(), states);
        return translation;
    }
};

// Without records, a text equal to its reference is untranslated, as with "1" and "Z-Type".
// SameOnPurpose makes such a row translated. A recorded source that differs from the reference
// outranks both: B was made from "One", the reference now says "1", so it is SourceChanged despite
// SameOnPurpose. Only translated rows count as progress, hence 1 of 4, or 25 %, in the third case.
TEST(EntryStates, SourceChangedAndSameOnPurposeDecideTheStateAndTheProgress) {
    const Pair pair({"A", "B", "C", "D"}, {"Hallo", "1", "Z-Type", "Katze"},
                    {"Hello there", "1", "Z-Type", "Cat"});
    const struct {
        const char* name;
        TEntryStates states;
        std::vector<TTranslationState> rows;
        std::string progress;
    } cases[] = {
        {"no records",
         {},
         {TTranslationState::Translated, TTranslationState::Untranslated,
          TTranslationState::Untranslated, TTranslationState::Translated},
         "2 von 4 übersetzt (50 %)"},
        {"same on purpose reaches 100 %",
         {{"B", {.SameOnPurpose = true}}, {"C", {.SameOnPurpose = true}}},
         {TTranslationState::Translated, TTranslationState::Translated,
          TTranslationState::Translated, TTranslationState::Translated},
         "4 von 4 übersetzt (100 %)"},
        {"an older source is not done, whatever the text",
         {{"A", {.Source = "Hello"}},
          {"B", {.Source = "One", .SameOnPurpose = true}},
          {"D", {.Source = "Cat"}}},
         {TTranslationState::SourceChanged, TTranslationState::SourceChanged,
          TTranslationState::Untranslated, TTranslationState::Translated},
         "1 von 4 übersetzt (25 %)"},
        {"the current source is no change",
         {{"A", {.Source = "Hello there"}}, {"C", {.Source = "Z-Type", .SameOnPurpose = true}}},
         {TTranslationState::Translated, TTranslationState::Untranslated,
          TTranslationState::Translated, TTranslationState::Translated},
         "3 von 4 übersetzt (75 %)"},
    };
    for (const auto& c : cases) {
        const TTranslation translation = pair.Translation(c.states);
        std::vector<TTranslationState> rows;
        for (const TTranslationRow& row : translation.Rows) rows.push_back(row.State);
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(DescribeProgress(translation), c.progress) << c.name;
        int changed = 0;
        // Each comparison adds 0 or 1, which counts the rows independently of the translation's
        // own counter.
        for (TTranslationState state : rows) changed += state == TTranslationState::SourceChanged;
        EXPECT_EQ(translation.SourceChanged, changed) << c.name;
        // Every row is in exactly one of the three states, so the counters must add up to the four
        // entries.
        EXPECT_EQ(translation.Translated + translation.Untranslated + translation.SourceChanged, 4)
            << c.name;
    }
}

// After an edit only one entry is worked out again, not the whole table, so the counters have to
// move along with its row. A goes from SourceChanged to Translated: 1 and 1 become 0 and 2.
TEST(EntryStates, AnEditAfterTheRecordChangedKeepsTheCountsRight) {
    Pair pair({"A", "B"}, {"Hallo", "Eins"}, {"Hello there", "One"});
    TEntryStates states = {{"A", {.Source = "Hello"}}};
    TTranslation translation = pair.Translation(states);
    ASSERT_EQ(translation.SourceChanged, 1);
    // The translator takes the new source in: the record follows the reference.
    states["A"].Source = "Hello there";
    // The record is updated first, then the row is judged by its texts, then the record is laid
    // over it. With the old source still in `states`, the last step would mark the row as changed
    // again. The 1 is the entry number, for Rows[0].
    UpdateTextState(translation, *pair.file, *pair.reference, 1);
    exchange::ApplyEntryState(translation, pair.File(), pair.Reference(), states, 1);
    EXPECT_EQ(translation.Rows[0].State, TTranslationState::Translated);
    EXPECT_EQ(translation.SourceChanged, 0);
    EXPECT_EQ(translation.Translated, 2);
    EXPECT_EQ(DescribeProgress(translation), "2 von 2 übersetzt (100 %)");
}

// Only the first finding goes. OddHashes stays because A's record does not name it, DuplicateKey
// stays though B's record does, since it is an error, and NoKeys has entry number 0 and so no key
// to look up. The rest keep their order.
TEST(EntryStates, SeenWarningsAreLeftOutButErrorsNever) {
    Pair pair({"A", "B"}, {"#x", "y"}, {"#x#", "y"});
    const std::vector<TFinding> findings = {
        {1, TFindingKind::ReferenceHashes},
        {1, TFindingKind::OddHashes},
        {2, TFindingKind::DuplicateKey},
        {0, TFindingKind::NoKeys},
    };
    const TEntryStates states = {{"A", {.Seen = {"ReferenceHashes"}}},
                                 {"B", {.Seen = {"DuplicateKey"}}}};
    EXPECT_EQ(exchange::WithoutSeen(findings, states, *pair.file),
              (std::vector<TFinding>{findings[1], findings[2], findings[3]}));
    EXPECT_EQ(exchange::WithoutSeen(findings, {}, *pair.file), findings);
}

// Each imported row shows one rule. A text with a source records that source, and a source other
// than the reference's also gives a note. A row without one, like D, records the current reference
// text "Dog" and keeps its comment. Z is not in the reference and leaves neither a record nor a
// note.
TEST(EntryStates, AnImportRecordsItsSourcesAndNamesThoseFromAnOlderOne) {
    Pair pair({"A", "B", "C", "D"}, {"Hallo", "x", "y", "Katze"},
              {"Hello there", "1", "Cat", "Dog"});
    exchange::TImportResult result;
    result.Taken = {
        {3, "A", "Hallo", std::string("Hello")},        // made from an older English
        {7, "B", "1", std::string("1")},                // the same on purpose
        {9, "C", "Katze", std::string("Cat")},          // the current English
        {12, "D", "Hund", std::nullopt},                // a CSV row
        {14, "Z", "only here", std::string("nowhere")}  // not in the reference
    };
    TEntryStates states = {{"D", {.Comment = "bleibt"}}};
    const std::vector<exchange::TImportProblem> notes =
        exchange::RecordImport(states, result, pair.Reference());
    // One note for A, carrying the line number 3 of the imported row. B, C and D match the current
    // reference or bring no source, so there is nothing to tell.
    EXPECT_EQ(notes, (std::vector<exchange::TImportProblem>{
                         {3,
                          "der Text für den Schlüssel „A“ ist aus einem älteren Ausgangstext "
                          "übersetzt („Hello“, die Referenz hat jetzt „Hello there“); er "
                          "bleibt als „Ausgangstext geändert“ markiert"}}));
    // B is marked as the same on purpose because the imported text "1" equals its source. The
    // table's own text "x" plays no part, as RecordImport is given only the records, the import
    // and the reference.
    EXPECT_EQ(states, (TEntryStates{
                          {"A", {.Source = "Hello"}},
                          {"B", {.Source = "1", .SameOnPurpose = true}},
                          {"C", {.Source = "Cat"}},
                          {"D", {.Source = "Dog", .Comment = "bleibt"}},
                      }));
}

}  // namespace
}  // namespace skrivolt::test
