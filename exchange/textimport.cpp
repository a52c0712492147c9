#include "exchange/textimport.h"

#include "exchange/quote.h"
#include "platform/cp1252.h"

namespace skrivolt::exchange {

namespace {

std::string DescribeUnconvertible(std::string_view utf8, std::size_t offset, TCharTable table) {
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

}  // namespace

void ApplyChanges(const std::vector<TTextChange>& changes, TGXTFile& table) {
    for (const TTextChange& change : changes) table.Data[change.Entry].Text = change.Text;
}

TTextImport::TTextImport(const TShownTable& file, std::string_view source)
    : table_(file.Table),
      entries_(EntriesByKey(file.Table)),
      fileTable_(file.Chars),
      source_(source) {}

void TTextImport::Take(int line, const std::string& keyUtf8, const std::string& textUtf8) {
    // Key names are Windows-1252 whatever the texts use.
    std::optional<std::string> key =
        Convert(line, keyUtf8, TCharTable::Windows1252, "im Schlüssel");
    // A key is matched as it stands, never as far as a NUL.
    if (key && key->find('\0') != std::string::npos) {
        Report(line, "im Schlüssel steht ein Nullzeichen, das eine GXT-Datei nicht speichern kann");
        key.reset();
    }
    std::optional<std::string> text = ConvertText(line, textUtf8, TableForKey(fileTable_, keyUtf8));
    std::optional<int32_t> entry = key ? Match(line, *key, keyUtf8) : std::nullopt;
    if (entry && text) assignments_.emplace_back(*entry, *text);
}

void TTextImport::Report(int line, std::string message) {
    if (problems_.size() < kMaxReportedProblems) {
        problems_.push_back({line, std::move(message)});
    } else {
        ++moreProblems_;
    }
}

TImportResult TTextImport::Result() const {
    TImportResult result;
    if (!problems_.empty()) {
        result.Problems = problems_;
        result.MoreProblems = moreProblems_;
        return result;
    }
    for (const auto& [entry, text] : assignments_) {
        if (table_.Data[entry].Text != text) result.Changes.push_back({entry, text});
        ++result.RowsApplied;
    }
    return result;
}

std::optional<std::string> TTextImport::Convert(int line, const std::string& utf8, TCharTable table,
                                                std::string_view where) {
    std::size_t badOffset = 0;
    std::optional<std::string> bytes = Utf8ToStored(utf8, table, &badOffset);
    if (!bytes) {
        Report(line, std::string(where) + ": " + DescribeUnconvertible(utf8, badOffset, table));
    }
    return bytes;
}

std::optional<std::string> TTextImport::ConvertText(int line, const std::string& utf8,
                                                    TCharTable table) {
    std::optional<std::string> text = Convert(line, utf8, table, "im Text");
    if (text && text->find('\0') != std::string::npos) {
        Report(line, "im Text steht ein Nullzeichen, das eine GXT-Datei nicht speichern kann");
        return std::nullopt;
    }
    return text;
}

std::optional<int32_t> TTextImport::Match(int line, const std::string& key,
                                          const std::string& keyUtf8) {
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        Report(line, "den Schlüssel " + QuoteForMessage(keyUtf8) + " gibt es in der Datei nicht");
        return std::nullopt;
    }
    auto& [used, firstLine] = uses_[key];
    if (used == 0) firstLine = line;
    if (used == found->second.size()) {
        Report(line, "der Schlüssel " + QuoteForMessage(keyUtf8) + " steht mehrfach " + source_ +
                         " (zuerst in Zeile " + std::to_string(firstLine) + ")");
        return std::nullopt;
    }
    return found->second[used++];
}

}  // namespace skrivolt::exchange
