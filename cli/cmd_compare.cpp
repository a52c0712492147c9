/*
 * Compares a translated GXT file with its reference and prints the differences in key order,
 * followed by a summary. RunCompare loads both tables and the recorded entry states, builds a
 * TTranslation, adjusts it with those states, and only then derives the warnings from it.
 * TComparePrinter merges the file's rows, the missing keys and the warnings into one sequence of
 * lines. The printer and TShownFile merely refer to the loaded tables and states, so these have to
 * outlive them. The exit code depends on loading and on missing keys, not on warnings or
 * untranslated texts.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/files.h"
#include "exchange/entrystate.h"
#include "exchange/quote.h"
#include "gxt/charset.h"
#include "gxt/keynames.h"
#include "gxt/rules.h"
#include "gxt/translation.h"

namespace skrivolt::cli {

namespace {

// One loaded file with what its texts need to be shown.
struct TShownFile {
    // Borrowed from the loaded file, which must stay alive as long as this struct is used.
    const TGXTFile& Table;
    TCharTable Chars;
};

// The key is converted to UTF-8 first and quoted afterwards, so the quoting works on the text as
// it will be shown. The entry must be a valid index into this table: a reference entry belongs
// with the reference table.
std::string KeyOf(const TGXTFile& table, int32_t entry) {
    return exchange::QuoteForMessage(KeyToUtf8(table.Data[entry].Key.str()));
}

// The character table depends on the key as well as on the file, so TableForKey picks it from the
// file's table for each entry before the stored bytes are converted.
std::string TextOf(const TShownFile& file, int32_t entry) {
    const std::string& key = file.Table.Data[entry].Key.str();
    return exchange::QuoteForMessage(
        StoredToUtf8(file.Table.Data[entry].Text.str(), TableForKey(file.Chars, key)));
}

// Prints the file's findings in key order: each missing key before the entry the
// game's search expects it at, each entry's state before its warnings.
class TComparePrinter {
  public:
    // The path is escaped once and kept as a string of its own; the other arguments are kept by
    // reference and must outlive the printer.
    TComparePrinter(const std::string& path, const TShownFile& file, const TShownFile& reference,
                    const exchange::TEntryStates& states, std::ostream& out)
        : shownPath_(exchange::EscapeControls(path)),
          file_(file),
          reference_(reference),
          states_(states),
          out_(out) {}

    // Walks three sequences side by side with cursors that never step back. The findings therefore
    // have to come in the order of translation.Rows: one that matches no row at its turn would
    // hold up those behind it. With rows 1, 2, 3, a missing key at 2 and a finding for 3, the
    // order is row 1, missing key, row 2, row 3, finding.
    void Print(const TTranslation& translation, const std::vector<TFinding>& findings) {
        // A copy, because the translation is const and the list has to be sorted by position.
        std::vector<TTranslationRow> missing = translation.Missing;
        // Several missing keys can share one position, for instance neighbours absent from the
        // same gap. The stable sort keeps those in the order in which translation.Missing lists
        // them.
        std::stable_sort(missing.begin(), missing.end(),
                         [](const auto& a, const auto& b) { return a.Entry < b.Entry; });
        auto nextMissing = missing.begin();
        auto nextFinding = findings.begin();
        for (const TTranslationRow& row : translation.Rows) {
            // The comparison includes equality: a missing key with Entry 2 belongs in front of the
            // file's present entry 2, not behind it.
            for (; nextMissing != missing.end() && nextMissing->Entry <= row.Entry; ++nextMissing)
                PrintMissing(*nextMissing);
            PrintState(row);
            for (; nextFinding != findings.end() && nextFinding->Entry == row.Entry; ++nextFinding)
                PrintEntryLine(row.Entry, DescribeFinding(*nextFinding));
        }
        // What remains belongs behind the last row. For a file without rows, that is the whole
        // list.
        for (; nextMissing != missing.end(); ++nextMissing) PrintMissing(*nextMissing);
    }

  private:
    // In a missing row, Entry is just the place in the file where the key would go, so key and
    // text are both read from the reference through ReferenceEntry.
    void PrintMissing(const TTranslationRow& row) {
        out_ << shownPath_ << ": Schlüssel " << KeyOf(reference_.Table, row.ReferenceEntry)
             << ": fehlt, in der Referenz Eintrag " << row.ReferenceEntry << ": "
             << TextOf(reference_, row.ReferenceEntry) << '\n';
    }

    // Rows in a state not named here print nothing, so an ordinary translated text shows up only
    // if it has a warning.
    void PrintState(const TTranslationRow& row) {
        if (row.State == TTranslationState::OnlyHere) {
            PrintEntryLine(row.Entry, "nur hier, nicht in der Referenz");
        } else if (row.State == TTranslationState::Untranslated) {
            PrintEntryLine(row.Entry, "nicht übersetzt, derselbe Text wie in der Referenz: " +
                                          TextOf(file_, row.Entry));
        } else if (row.State == TTranslationState::SourceChanged) {
            // A row may carry SourceChanged only where states_ holds a record with a Source for
            // its key, since both are dereferenced below. That is why the printer must get the
            // same states that were given to ApplyEntryStates.
            const exchange::TEntryState* state =
                exchange::StateOf(states_, file_.Table.Data[row.Entry].Key.str());
            PrintEntryLine(row.Entry, "Ausgangstext geändert: übersetzt aus " +
                                          exchange::QuoteForMessage(*state->Source) +
                                          ", die Referenz hat jetzt " +
                                          TextOf(reference_, row.ReferenceEntry));
        }
    }

    void PrintEntryLine(int32_t entry, const std::string& what) {
        out_ << shownPath_ << ": Eintrag " << entry << ", Schlüssel " << KeyOf(file_.Table, entry)
             << ": " << what << '\n';
    }

    std::string shownPath_;
    const TShownFile& file_;
    const TShownFile& reference_;
    const exchange::TEntryStates& states_;
    std::ostream& out_;
};

// Only exactly 1 takes the singular: 0 gives "0 fehlen", 1 gives "1 fehlt", 2 gives "2 fehlen".
std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// The warnings counted are those printed; seen holds the ones left out and is mentioned only above
// zero. Five findings with two marked as seen end in "3 Warnungen (2 weitere als gesehen
// markiert)".
std::string Summary(const TTranslation& translation, std::size_t warnings, std::size_t seen) {
    std::string summary =
        DescribeProgress(translation) + ", " +
        Counted(translation.Untranslated, "nicht übersetzt", "nicht übersetzt") + ", " +
        Counted(translation.SourceChanged, "Ausgangstext geändert", "Ausgangstexte geändert") +
        ", " + Counted(translation.Missing.size(), "fehlt", "fehlen") + ", " +
        Counted(translation.OnlyHere, "nur hier", "nur hier") + ", " +
        Counted(warnings, "Warnung", "Warnungen");
    if (seen > 0) summary += " (" + Counted(seen, "weitere", "weitere") + " als gesehen markiert)";
    return summary;
}

int RunCompare(const TCommandLine& line, std::ostream& out, std::ostream& err) {
    const std::string& referencePath = line.Files[0];
    const std::string& path = line.Files[1];
    TLoadedGxt reference;
    TLoadedGxt loaded;
    // Both are loaded first, so that each refusal is reported.
    const bool referenceLoaded = LoadReference(referencePath, reference, err, line.StandardInput);
    const bool fileLoaded = LoadGxt(path, loaded, err, line.StandardInput);
    exchange::TEntryStates states;
    // Read before the results are tested, so a damaged state file is reported in the same run as a
    // table that would not load.
    const bool statesLoaded = LoadStates(path, states, err);
    if (!fileLoaded || !referenceLoaded || !statesLoaded) return kExitRefused;

    // Each side gets the character table chosen by its own path and content, so the two files may
    // use different ones.
    const TShownFile file{*loaded.Table, TableForFile(path, *loaded.Table)};
    const TShownFile shownReference{*reference.Table,
                                    TableForFile(referencePath, *reference.Table)};
    TTranslation translation = CompareWithReference(file.Table, shownReference.Table);
    // Changes the translation in place, so it has to run before the warnings are derived and
    // before anything is printed or counted.
    exchange::ApplyEntryStates(translation, {file.Table, file.Chars},
                               {shownReference.Table, shownReference.Chars}, states);
    const std::vector<TFinding> all =
        FindReferenceProblems(file.Table, shownReference.Table, translation);
    // The full list is kept beside the filtered one, because the difference of their sizes is the
    // number of seen warnings in the summary.
    const std::vector<TFinding> findings = exchange::WithoutSeen(all, states, file.Table);
    TComparePrinter(path, file, shownReference, states, out).Print(translation, findings);
    out << exchange::EscapeControls(path) << ": "
        << Summary(translation, findings.size(), all.size() - findings.size()) << '\n';
    // Missing keys alone decide here; untranslated texts, changed sources and warnings still give
    // kExitOk.
    return translation.Missing.empty() ? kExitOk : kExitRefused;
}

}  // namespace

// Exactly two files are demanded because RunCompare reads Files[0] and Files[1] without looking at
// the count; the first is the reference.
const TCommand kCompareCommand = {
    .Name = "compare",
    .Synopsis = "compare REFERENZ.gxt DATEI.gxt",
    .Summary = "vergleicht eine Übersetzung mit der Datei, aus der sie übersetzt wird",
    .Description =
        "Vergleicht DATEI.gxt Schlüssel für Schlüssel mit REFERENZ.gxt, meist der\n"
        "englischen Datei, aus der übersetzt wird, und meldet in der Reihenfolge der\n"
        "Schlüssel je Befund eine Zeile:\n"
        "  - Schlüssel, die in DATEI.gxt fehlen (das Spiel zeigt dort einen leeren Text),\n"
        "    mit dem Text der Referenz\n"
        "  - Schlüssel, die nur DATEI.gxt hat („nur hier“)\n"
        "  - nicht übersetzte Texte: derselbe Text wie in der Referenz\n"
        "  - Texte, deren Ausgangstext sich geändert hat: die Referenz hat nicht mehr\n"
        "    den Text, aus dem übersetzt wurde\n"
        "  - Texte, die im Spiel anders wirken als der der Referenz: eine andere Zahl\n"
        "    von „#“, ein anderer Porträtcode, andere „%“-Platzhalter (das Spiel setzt\n"
        "    dort Zahlen ein), eine andere Zahl von Zeilenumbrüchen\n"
        "Am Ende steht eine Zusammenfassung mit dem Fortschritt, z. B.\n"
        "„1234 von 2596 übersetzt (47 %)“: übersetzt ist ein Text, der sich von dem\n"
        "der Referenz unterscheidet oder ihm mit Absicht gleicht; gezählt werden die\n"
        "Schlüssel der Referenz. Ein Text, dessen Ausgangstext sich geändert hat, zählt\n"
        "nicht als übersetzt.\n"
        "\n"
        "Was der Übersetzer zu den Einträgen festgehalten hat, steht in der\n"
        "Zustandsdatei DATEI.gxt.skrivolt neben der Datei (JSON; der Editor und\n"
        "„import“ schreiben sie): der Text der Referenz, aus dem übersetzt wurde,\n"
        "„mit Absicht gleich“, als gesehen markierte Warnungen und ein Kommentar.\n"
        "Gesehene Warnungen werden nicht gemeldet, nur in der Zusammenfassung gezählt.\n"
        "Eine beschädigte Zustandsdatei wird mit ihrem Fehler gemeldet (Rückgabewert 1).\n"
        "\n"
        "Rückgabewert 1, wenn DATEI.gxt Schlüssel der Referenz fehlen oder sich eine\n"
        "Datei nicht laden lässt, sonst 0.\n",
    .MinFiles = 2,
    .MaxFiles = 2,
    .Run = RunCompare,
};

}  // namespace skrivolt::cli
