/*
 * Turns a key table into CSV and sets its texts from such a CSV. Export writes the header and then
 * the entries from 1 to Count. Import parses the whole CSV, compares the header and hands the
 * remaining records to a TRowMatcher, which looks keys up in an index of entry numbers and
 * collects problems and assignments side by side. The table is written only after the last row has
 * been taken without a problem, so a rejected file changes nothing.
 */
#include "cli/tablecsv.h"

#include <map>
#include <optional>
#include <utility>

#include "cli/csv.h"
#include "cli/quote.h"
#include "gxt/charset.h"
#include "platform/cp1252.h"

namespace skrivolt::cli {

namespace {

const std::vector<std::string> kHeader = {"key", "text"};

std::string DescribeUnconvertible(std::string_view utf8, std::size_t offset, TCharTable table) {
    // DecodeUtf8 moves `end` past the character it reads, so the bytes from `offset` to `end` are
    // the one character the message quotes.
    std::size_t end = offset;
    std::optional<char32_t> ch = DecodeUtf8(utf8, end);
    if (!ch) return "kein gültiges UTF-8";
    return UnstorableReason(*ch, table, QuoteForMessage(utf8.substr(offset, end - offset)));
}

// The entries of each key, in entry order.
std::map<std::string, std::vector<int32_t>> EntriesByKey(const TGXTFile& table) {
    std::map<std::string, std::vector<int32_t>> entries;
    for (int32_t n = 1; n <= table.Count; ++n) entries[table.Data[n].Key.str()].push_back(n);
    return entries;
}

// Checks the rows and matches them to entries, without touching the table.
class TRowMatcher {
  public:
    TRowMatcher(const TGXTFile& table, TCharTable fileTable)
        : entries_(EntriesByKey(table)), fileTable_(fileTable) {}

    void Take(const TCsvRecord& row) {
        if (row.Fields.size() != 2) {
            const std::size_t count = row.Fields.size();
            Report(row.Line,
                   std::to_string(count) + (count == 1 ? " Feld" : " Felder") + " statt 2");
            return;
        }
        const std::string& keyUtf8 = row.Fields[0];
        // Key names are Windows-1252 whatever the texts use.
        std::optional<std::string> key =
            Convert(row.Line, keyUtf8, TCharTable::Windows1252, "im Schlüssel");
        // Converted even when the key failed, so one row can report a problem in its key and
        // another in its text.
        std::optional<std::string> text =
            ConvertText(row.Line, row.Fields[1], TableForKey(fileTable_, keyUtf8));
        // A row with a bad text still uses up its entry, so later rows with the same key are
        // counted as if it had been good.
        std::optional<int32_t> entry = key ? Match(row.Line, *key, keyUtf8) : std::nullopt;
        if (entry && text) assignments_.emplace_back(*entry, *text);
    }

    std::vector<TImportProblem>& Problems() { return problems_; }
    int64_t MoreProblems() const { return moreProblems_; }
    const std::vector<std::pair<int32_t, std::string>>& Assignments() const { return assignments_; }

  private:
    void Report(int line, std::string message) {
        // Past the limit problems are only counted, which bounds the memory a large bad file can
        // take.
        if (problems_.size() < kMaxReportedProblems) {
            problems_.push_back({line, std::move(message)});
        } else {
            ++moreProblems_;
        }
    }

    std::optional<std::string> Convert(int line, const std::string& utf8, TCharTable table,
                                       std::string_view where) {
        std::size_t badOffset = 0;
        std::optional<std::string> bytes = Utf8ToStored(utf8, table, &badOffset);
        if (!bytes) {
            Report(line, std::string(where) + ": " + DescribeUnconvertible(utf8, badOffset, table));
        }
        return bytes;
    }

    std::optional<std::string> ConvertText(int line, const std::string& utf8, TCharTable table) {
        std::optional<std::string> text = Convert(line, utf8, table, "im Text");
        if (text && text->find('\0') != std::string::npos) {
            Report(line, "im Text steht ein Nullzeichen, das eine GXT-Datei nicht speichern kann");
            return std::nullopt;
        }
        return text;
    }

    std::optional<int32_t> Match(int line, const std::string& key, const std::string& keyUtf8) {
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            Report(line,
                   "den Schlüssel " + QuoteForMessage(keyUtf8) + " gibt es in der Datei nicht");
            return std::nullopt;
        }
        // A key seen for the first time gets a count of 0 here, which is what makes this row's
        // line the first one.
        auto& [used, firstLine] = uses_[key];
        if (used == 0) firstLine = line;
        // With entries 4 and 9 under one key, the first row gets 4, the second 9, and a third is
        // reported with the line of the first. No entry is given out twice.
        if (used == found->second.size()) {
            Report(line, "der Schlüssel " + QuoteForMessage(keyUtf8) +
                             " steht mehrfach in der Tabelle (zuerst in Zeile " +
                             std::to_string(firstLine) + ")");
            return std::nullopt;
        }
        return found->second[used++];
    }

    std::map<std::string, std::vector<int32_t>> entries_;
    TCharTable fileTable_;
    std::map<std::string, std::pair<std::size_t, int>> uses_;  // rows so far, line of the first
    std::vector<TImportProblem> problems_;
    int64_t moreProblems_ = 0;
    std::vector<std::pair<int32_t, std::string>> assignments_;
};

}  // namespace

std::string TableToCsv(const TGXTFile& table, TCharTable fileTable) {
    std::string csv;
    AppendCsvRecord(csv, kHeader);
    for (int32_t n = 1; n <= table.Count; ++n) {
        const std::string& key = table.Data[n].Key.str();
        AppendCsvRecord(csv, {StoredToUtf8(key, TCharTable::Windows1252),
                              StoredToUtf8(table.Data[n].Text.str(), TableForKey(fileTable, key))});
    }
    return csv;
}

TImportResult ApplyCsv(std::string_view csv, TGXTFile& table, TCharTable fileTable) {
    TImportResult result;
    TCsvParseResult parsed = ParseCsv(csv);
    if (parsed.Error) {
        result.Problems.push_back({parsed.Error->Line, parsed.Error->Message});
        return result;
    }
    if (parsed.Records.empty() || parsed.Records.front().Fields != kHeader) {
        const int line = parsed.Records.empty() ? 1 : parsed.Records.front().Line;
        result.Problems.push_back({line, "die Kopfzeile muss „key,text“ lauten"});
        return result;
    }
    TRowMatcher matcher(table, fileTable);
    for (std::size_t i = 1; i < parsed.Records.size(); ++i) matcher.Take(parsed.Records[i]);
    // Checking the kept problems is enough: the counter of further ones starts only when that list
    // is full.
    if (!matcher.Problems().empty()) {
        result.Problems = std::move(matcher.Problems());
        result.MoreProblems = matcher.MoreProblems();
        return result;
    }
    for (const auto& [entry, text] : matcher.Assignments()) {
        TText& current = table.Data[entry].Text;
        // Compared before the assignment, so a row that repeats the current text counts as applied
        // but not as changed.
        if (current != text) ++result.TextsChanged;
        current = text;
        ++result.RowsApplied;
    }
    return result;
}

}  // namespace skrivolt::cli
