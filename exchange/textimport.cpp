/*
 * Checks the rows of an imported text table against a GXT table and gathers what they would set,
 * leaving the table untouched until ApplyImport or ApplyChanges is called. Take converts a row's
 * key and text to stored bytes, lets Match pick the entry, and queues a change or an addition. A
 * single problem passed to Report makes Result give out no change at all. Queued changes name
 * entries by number, so they must be applied before the table's entries move.
 */
#include "exchange/textimport.h"

#include <cstdio>

#include "exchange/misread.h"
#include "exchange/quote.h"
#include "gxt/keynames.h"
#include "gxt/tableedits.h"
#include "platform/cp1252.h"

namespace skrivolt::exchange {

namespace {

// The decoder moves `end` past the character at `offset`, so the message quotes just that
// character's bytes.
std::string DescribeUnconvertible(std::string_view utf8, std::size_t offset, TCharTable table) {
    std::size_t end = offset;
    std::optional<char32_t> ch = DecodeUtf8(utf8, end);
    if (!ch) return "kein gültiges UTF-8";
    return UnstorableReason(*ch, table, QuoteForMessage(utf8.substr(offset, end - offset)));
}

// The entries of each key, in entry order.
std::map<std::string, std::vector<int32_t>> EntriesByKey(const TGXTFile& table) {
    std::map<std::string, std::vector<int32_t>> entries;
    // Entries are numbered from 1, which leaves 0 free for Match to mean a new key.
    for (int32_t n = 1; n <= table.Count; ++n) entries[table.Data[n].Key.str()].push_back(n);
    return entries;
}

// A control character for a message: 0x09 (Tabulator).
std::string ControlName(uint8_t byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    std::string name = hex;
    if (byte == '\t') name += " (Tabulator)";
    if (byte == '\n' || byte == '\r') name += " (Zeilenumbruch)";
    return name;
}

}  // namespace

void ApplyChanges(const std::vector<TTextChange>& changes, TGXTFile& table) {
    for (const TTextChange& change : changes) table.Data[change.Entry].Text = change.Text;
}

void ApplyImport(const TImportResult& result, TGXTFile& table, TTextOrder& order) {
    // Changes go first: their entry numbers hold for the table as it was checked, and the
    // reordering below may give entries other numbers.
    ApplyChanges(result.Changes, table);
    if (result.Additions.empty()) return;
    std::vector<TGXTDataEntry> entries;
    entries.reserve(result.Additions.size());
    for (const TNewEntry& addition : result.Additions) {
        TGXTDataEntry entry;
        entry.Key = TKeyName(addition.Key);
        entry.Text = TText(addition.Text);
        entries.push_back(std::move(entry));
    }
    const auto added = static_cast<int32_t>(entries.size());
    InsertEntries(table, order, table.Count + 1, std::move(entries));
    ReorderEntries(table, order, OrderWithAppended(table, added));
}

TTextImport::TTextImport(const TShownTable& file, std::string_view source, TNewKeys newKeys,
                         const TGXTFile* reference)
    : table_(file.Table),
      entries_(EntriesByKey(file.Table)),
      fileTable_(file.Chars),
      source_(source),
      newKeys_(newKeys) {
    // With FromReference, a null `reference` leaves the set empty, so MayAdd refuses each key the
    // table lacks.
    if (newKeys_ == TNewKeys::FromReference && reference) {
        for (int32_t n = 1; n <= reference->Count; ++n)
            referenceKeys_.insert(reference->Data[n].Key.str());
    }
}

// Key and text are both converted before the row is given up, so a row with a bad key and a bad
// text reports both. A refused row returns before anything is queued.
void TTextImport::Take(int line, const std::string& keyUtf8, const std::string& textUtf8,
                       bool refuseMisreadUtf8, const std::optional<std::string>& sourceText) {
    // Key names are Windows-1252 whatever the texts use.
    std::optional<std::string> key =
        Convert(line, keyUtf8, TCharTable::Windows1252, "im Schlüssel");
    // A key is matched as it stands, never as far as a NUL.
    if (key && key->find('\0') != std::string::npos) {
        Report(line, "im Schlüssel steht ein Nullzeichen, das eine GXT-Datei nicht speichern kann");
        key.reset();
    }
    std::optional<std::string> text = ConvertText(line, textUtf8, TableForKey(fileTable_, keyUtf8));
    // Match runs even when the text was refused, so the row still uses up its entry: if a key has
    // two entries and its first row has a bad text, the second row still goes to the second entry.
    std::optional<int32_t> entry = key ? Match(line, *key, keyUtf8) : std::nullopt;
    if (!entry || !text) return;
    // Entry 0 has no stored text to compare, so it is tested first.
    if (refuseMisreadUtf8 && (*entry == 0 || table_.Data[*entry].Text != *text)) {
        if (std::optional<TMisreadUtf8> misread = FindMisreadUtf8(textUtf8)) {
            Report(line, "im Text steht " + QuoteForMessage(misread->Shown) +
                             ": das ist UTF-8, als Windows-1252 gelesen (gemeint ist wohl " +
                             QuoteForMessage(misread->Meant) +
                             "); die Tabelle bitte als UTF-8 öffnen und speichern");
            return;
        }
    }
    if (*entry == 0) {
        // Additions queued so far count too: with the table one short of kMaxEntries, the first
        // new key passes and the second is refused. The sum is formed in 64 bits so that it cannot
        // overflow.
        if (table_.Count + static_cast<int64_t>(additions_.size()) >= kMaxEntries) {
            Report(line, "mit dem Schlüssel " + QuoteForMessage(keyUtf8) +
                             " hätte die Datei mehr als " + std::to_string(kMaxEntries) +
                             " Schlüssel, mehr hält eine GXT-Datei nicht");
            return;
        }
        additions_.push_back({*key, *text});
    } else {
        ++assigned_;
        // Compared now, while the table is as it was: only a changed text is kept.
        if (table_.Data[*entry].Text != *text) changes_.push_back({*entry, std::move(*text)});
    }
    taken_.push_back({line, keyUtf8, textUtf8, sourceText});
}

void TTextImport::Report(int line, std::string message) {
    // With 250 problems, 100 are kept with their message and moreProblems_ ends at 150.
    if (problems_.size() < kMaxReportedProblems) {
        problems_.push_back({line, std::move(message)});
    } else {
        ++moreProblems_;
    }
}

TImportResult TTextImport::Result() const {
    TImportResult result;
    // Testing problems_ is enough, because moreProblems_ grows only once problems_ is full.
    // RowsApplied stays 0 on this path.
    if (!problems_.empty()) {
        result.Problems = problems_;
        result.MoreProblems = moreProblems_;
        return result;
    }
    result.Changes = changes_;
    result.RowsApplied = assigned_;
    result.Additions = additions_;
    result.RowsApplied += static_cast<int32_t>(additions_.size());
    result.Taken = taken_;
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

// Returns the entry number for the row, 0 for a key to be added, or nothing once a problem has
// been reported. For a key held by entries 4 and 9, the first row gets 4, the second 9, and a
// third is reported with the line of the first.
std::optional<int32_t> TTextImport::Match(int line, const std::string& key,
                                          const std::string& keyUtf8) {
    auto found = entries_.find(key);
    // Asked before uses_ is touched, so a key that may not be added is reported as such on each of
    // its rows, not as a repeat.
    if (found == entries_.end() && !MayAdd(line, key, keyUtf8)) return std::nullopt;
    // A new key is held once.
    const std::size_t held = found == entries_.end() ? 1 : found->second.size();
    auto& [used, firstLine] = uses_[key];
    if (used == 0) firstLine = line;
    if (used == held) {
        Report(line, "der Schlüssel " + QuoteForMessage(keyUtf8) + " steht mehrfach " + source_ +
                         " (zuerst in Zeile " + std::to_string(firstLine) + ")");
        return std::nullopt;
    }
    if (found == entries_.end()) {
        ++used;
        return 0;
    }
    // The count before the increment is the index: zero uses so far picks the first entry.
    return found->second[used++];
}

// Called only for keys the table lacks; each false comes with a reported problem. Only
// TNewKeys::Any goes on to the checks on the name itself, so a key the reference holds is accepted
// as it stands.
bool TTextImport::MayAdd(int line, const std::string& key, const std::string& keyUtf8) {
    const std::string quoted = QuoteForMessage(keyUtf8);
    switch (newKeys_) {
        case TNewKeys::Refused:
            Report(line, "den Schlüssel " + quoted + " gibt es in der Datei nicht");
            return false;
        case TNewKeys::FromReference:
            if (!referenceKeys_.contains(key)) {
                Report(line, "den Schlüssel " + quoted +
                                 " gibt es weder in der Datei noch in der Referenz");
                return false;
            }
            return true;
        case TNewKeys::Any:
            break;
    }
    // The game finds its texts by name: a key must have one that fits the field.
    if (key.empty()) {
        Report(line, "der Schlüssel ist leer; das Spiel findet seine Texte über die Namen");
        return false;
    }
    // Key bytes are Windows-1252: one byte, one character.
    if (key.size() > TKeyName::kMaxLength) {
        Report(line, "der Schlüssel " + quoted + " hat " + std::to_string(key.size()) +
                         " Zeichen; ein Schlüssel hat höchstens 8, und gekürzt wird nicht");
        return false;
    }
    const TUnaskedKeyCheck asked = CheckAskedKey(key);
    switch (asked.Reason) {
        case TUnaskedKey::None:
            return true;
        case TUnaskedKey::BlankEdge: {
            // A key of blanks only has nothing left once they are cut, and the message then gives
            // no suggestion.
            const std::string_view meant = WithoutBlankEdges(key);
            Report(line, "der Schlüssel " + quoted +
                             " beginnt oder endet mit einem Leerzeichen; das Spiel fragt nur nach "
                             "Namen ohne" +
                             (meant.empty() ? std::string()
                                            : " (etwa " + QuoteForMessage(KeyToUtf8(meant)) + ")") +
                             " und fände ihn nie");
            return false;
        }
        case TUnaskedKey::ControlByte:
            Report(line, "im Schlüssel " + quoted + " steht das Steuerzeichen " +
                             ControlName(asked.Byte) +
                             "; das Spiel fragt nie nach einem solchen Namen");
            return false;
    }
    return true;
}

}  // namespace skrivolt::exchange
