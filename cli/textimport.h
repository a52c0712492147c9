#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/gxtdata.h"
#include "gxt/charset.h"

namespace skrivolt::cli {

struct TImportProblem {
    int Line = 0;         // the line of the imported file the row starts on
    std::string Message;  // German
};

// At most this many problems are kept and reported one by one; the rest are
// only counted, so that a table of millions of bad rows costs no memory for them.
inline constexpr std::size_t kMaxReportedProblems = 100;

struct TImportResult {
    // The first kMaxReportedProblems problems, in the order of the rows.
    std::vector<TImportProblem> Problems;
    // How many more problems there were.
    int64_t MoreProblems = 0;
    int32_t RowsApplied = 0;
    int32_t TextsChanged = 0;
    // Rows left out on purpose, with the reason (the first kMaxReportedProblems).
    std::vector<TImportProblem> Notes;
    // Translations marked as uncertain, which the file's text outranks.
    int32_t FuzzyKept = 0;
};

// Texts for the keys of a GXT table from an imported table (CSV, PO), checked
// row by row before any is set. The n-th row naming a key sets the n-th entry
// with that key, so a file that holds a key twice takes two rows for it. A key
// the table lacks, a key named more often than the table holds it, a character
// that the key's table or a GXT text cannot hold is a problem of its row. Texts
// go through the table that applies to their key in a file read with `fileTable`.
class TTextImport {
  public:
    // `source` names the imported file in a message, e.g. "in der Tabelle".
    TTextImport(const TGXTFile& table, TCharTable fileTable, std::string_view source);

    // One row, key and text in UTF-8.
    void Take(int line, const std::string& keyUtf8, const std::string& textUtf8);
    // A problem the caller found in a row.
    void Report(int line, std::string message);
    // Whether the table has an entry with this key (UTF-8, as in a row).
    bool HasKey(const std::string& keyUtf8) const;

    // Sets every row's text into `table` (the one given above) when no row had a
    // problem; otherwise leaves it untouched and returns the problems.
    TImportResult ApplyTo(TGXTFile& table);

  private:
    std::optional<std::string> Convert(int line, const std::string& utf8, TCharTable table,
                                       std::string_view where);
    std::optional<std::string> ConvertText(int line, const std::string& utf8, TCharTable table);
    std::optional<int32_t> Match(int line, const std::string& key, const std::string& keyUtf8);

    std::map<std::string, std::vector<int32_t>> entries_;
    TCharTable fileTable_;
    std::string source_;
    std::map<std::string, std::pair<std::size_t, int>> uses_;  // rows so far, line of the first
    std::vector<TImportProblem> problems_;
    int64_t moreProblems_ = 0;
    std::vector<std::pair<int32_t, std::string>> assignments_;
};

}  // namespace skrivolt::cli
