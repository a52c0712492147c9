#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/gxtdata.h"
#include "exchange/showntable.h"
#include "gxt/charset.h"

namespace skrivolt::exchange {

struct TImportProblem {
    int Line = 0;         // the line of the imported file the row starts on
    std::string Message;  // German

    bool operator==(const TImportProblem&) const = default;
};

// At most this many problems are kept and reported one by one; the rest are
// only counted, so that a table of millions of bad rows costs no memory for them.
inline constexpr std::size_t kMaxReportedProblems = 100;

// One text an import sets: entry `Entry` (1..Count of the table it was checked
// against) gets the stored bytes `Text`.
struct TTextChange {
    int32_t Entry = 0;
    std::string Text;

    bool operator==(const TTextChange&) const = default;
};

// One entry an import adds: a key the file lacked, with its text, both as stored.
struct TNewEntry {
    std::string Key;
    std::string Text;

    bool operator==(const TNewEntry&) const = default;
};

// A row that set a text (changed or not, or added its key).
struct TTakenRow {
    int Line = 0;
    std::string Key;   // UTF-8
    std::string Text;  // UTF-8
    // The text it was translated from, where the imported file says (a PO
    // entry's msgid).
    std::optional<std::string> SourceText;

    bool operator==(const TTakenRow&) const = default;
};

struct TImportResult {
    // The first kMaxReportedProblems problems, in the order of the rows. When
    // there is one, nothing may be set: Changes is then empty.
    std::vector<TImportProblem> Problems;
    // How many more problems there were.
    int64_t MoreProblems = 0;
    // How many rows had a text to set, changed or not.
    int32_t RowsApplied = 0;
    // The texts that differ from the table's, in the order of the rows; each
    // entry at most once.
    std::vector<TTextChange> Changes;
    // The keys the table lacked that the import adds, in the order of the rows;
    // each key once.
    std::vector<TNewEntry> Additions;
    // Rows left out on purpose, with the reason (the first kMaxReportedProblems).
    std::vector<TImportProblem> Notes;
    // Translations marked as uncertain, which the file's text outranks.
    int32_t FuzzyKept = 0;
    // The rows that set a text, in their order; empty when there are Problems.
    std::vector<TTakenRow> Taken;
};

// Sets the texts of `changes` into `table`, the table they were checked against.
void ApplyChanges(const std::vector<TTextChange>& changes, TGXTFile& table);

// Sets the changes of `result` into `table`, the table they were checked
// against, and adds its new entries where the game's search expects their keys;
// their texts go after all others in the file.
void ApplyImport(const TImportResult& result, TGXTFile& table, TTextOrder& order);

// Which keys the table lacks an import may add.
enum class TNewKeys {
    // None: a key the table lacks is a problem of its row.
    Refused,
    // Those the reference has.
    FromReference,
    // Every key that can be one (building a file from a table).
    Any,
};

// Texts for the keys of a GXT table from an imported table (CSV, PO), checked
// row by row before any is set. The n-th row naming a key sets the n-th entry
// with that key, so a file that holds a key twice takes two rows for it. A key
// the table lacks, a key named more often than the table holds it, a character
// that the key's table or a GXT text cannot hold is a problem of its row. Texts
// go through the table that applies to their key in a file read with `file.Chars`.
class TTextImport {
  public:
    // `source` names the imported file in a message, e.g. "in der Tabelle".
    // `file.Table` (and `reference`) must outlive this object and stay as they
    // are meanwhile. `reference` is needed for TNewKeys::FromReference only.
    TTextImport(const TShownTable& file, std::string_view source,
                TNewKeys newKeys = TNewKeys::Refused, const TGXTFile* reference = nullptr);

    // One row, key and text in UTF-8. With `refuseMisreadUtf8`, a text that
    // would change and is plainly UTF-8 read as Windows-1252 ("Ã¡") is a problem;
    // a text as the table holds it always passes, so every file round-trips.
    // `sourceText`, where given, is the text the row was translated from.
    void Take(int line, const std::string& keyUtf8, const std::string& textUtf8,
              bool refuseMisreadUtf8 = false,
              const std::optional<std::string>& sourceText = std::nullopt);
    // A problem the caller found in a row.
    void Report(int line, std::string message);

    // The changes of every row when no row had a problem; otherwise the problems
    // and no change.
    TImportResult Result() const;

  private:
    std::optional<std::string> Convert(int line, const std::string& utf8, TCharTable table,
                                       std::string_view where);
    std::optional<std::string> ConvertText(int line, const std::string& utf8, TCharTable table);
    std::optional<int32_t> Match(int line, const std::string& key, const std::string& keyUtf8);
    bool MayAdd(int line, const std::string& key, const std::string& keyUtf8);

    const TGXTFile& table_;
    std::map<std::string, std::vector<int32_t>> entries_;
    TCharTable fileTable_;
    std::string source_;
    std::map<std::string, std::pair<std::size_t, int>> uses_;  // rows so far, line of the first
    std::vector<TImportProblem> problems_;
    int64_t moreProblems_ = 0;
    // The rows with a text for an entry so far, and those whose text differs.
    int32_t assigned_ = 0;
    std::vector<TTextChange> changes_;
    TNewKeys newKeys_;
    std::set<std::string> referenceKeys_;  // the reference's keys, for FromReference
    std::vector<TNewEntry> additions_;
    std::vector<TTakenRow> taken_;
};

}  // namespace skrivolt::exchange
