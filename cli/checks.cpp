/*
 * Looks for entries in a table that the game's key search or text display would stumble over, and
 * words them in German. FindProblems visits the entries in order and asks GameLookup for each key,
 * which repeats the binary search by KeyBefore on the table as it stands, sorted or not. IsError
 * and DescribeFinding then classify and describe single findings; the two must agree on which
 * kinds are errors.
 */
#include "cli/checks.h"

#include <algorithm>
#include <map>

namespace skrivolt::cli {

namespace {

bool HasOddHashes(const std::string& text) {
    return std::count(text.begin(), text.end(), '#') % 2 != 0;
}

}  // namespace

bool IsError(TFindingKind kind) {
    return kind == TFindingKind::OutOfOrder || kind == TFindingKind::DuplicateKey ||
           kind == TFindingKind::EmptyKey;
}

// Plain char may be signed, which would sort bytes from 0x80 up before the letters; the casts put
// them after. A key that is the start of another comes first.
bool KeyBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// With the keys "A", "C", "B" a search for "B" probes "C", then "A", and ends with 0, while "A"
// and "C" are found. Thus only entries the search really misses are reported. An empty table gives
// 0 at once, which is no valid entry.
int32_t GameLookup(const TGXTFile& table, std::string_view key) {
    int32_t low = 1;
    int32_t high = table.Count;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const std::string& probe = table.Data[middle].Key.str();
        if (KeyBefore(probe, key)) {
            low = middle + 1;
        } else if (KeyBefore(key, probe)) {
            high = middle - 1;
        } else {
            return middle;
        }
    }
    return 0;
}

std::vector<TFinding> FindProblems(const TGXTFile& table) {
    std::vector<TFinding> findings;
    std::map<std::string, int32_t> firstEntryOfKey;
    for (int32_t n = 1; n <= table.Count; ++n) {
        const std::string& key = table.Data[n].Key.str();
        // A search that ends on another entry with the same key is the duplicate's
        // finding, not a second one for the order.
        if (GameLookup(table, key) == 0) findings.push_back({n, TFindingKind::OutOfOrder, 0});
        // emplace leaves an existing key alone, so the map keeps the first entry: if 4, 7 and 9
        // share a key, both 7 and 9 point to 4.
        auto [first, isNew] = firstEntryOfKey.emplace(key, n);
        if (!isNew) findings.push_back({n, TFindingKind::DuplicateKey, first->second});
        if (key.empty()) findings.push_back({n, TFindingKind::EmptyKey, 0});
        if (key.size() == TKeyName::kMaxLength) {
            findings.push_back({n, TFindingKind::FullLengthKey, 0});
        }
        if (HasOddHashes(table.Data[n].Text)) findings.push_back({n, TFindingKind::OddHashes, 0});
    }
    return findings;
}

std::string DescribeFinding(const TFinding& finding) {
    const std::string other = std::to_string(finding.OtherEntry);
    switch (finding.Kind) {
        case TFindingKind::OutOfOrder:
            return "Fehler: die binäre Suche des Spiels findet diesen Schlüssel nicht "
                   "(Schlüssel nicht in aufsteigender Bytefolge)";
        case TFindingKind::DuplicateKey:
            return "Fehler: doppelter Schlüssel, wie Eintrag " + other;
        case TFindingKind::EmptyKey:
            return "Fehler: leerer Schlüssel";
        case TFindingKind::FullLengthKey:
            return "Warnung: 8 Zeichen lang, kein Platz für die abschließende Null";
        case TFindingKind::OddHashes:
            return "Warnung: ungerade Anzahl von „#“ im Text (Farbmarkierung nicht geschlossen)";
    }
    // Reached only by a value outside the enumeration. Without a default branch, compilers can
    // warn when a new kind has no text.
    return {};
}

}  // namespace skrivolt::cli
