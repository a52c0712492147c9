#include "cli/checks.h"

#include <algorithm>
#include <map>

#include "platform/cp1252.h"

namespace skrivolt::cli {

namespace {

std::string Quoted(const TKeyName& key) {
    return "„" + Cp1252ToUtf8(key.str()) + "“";
}

bool HasOddHashes(const std::string& text) {
    return std::count(text.begin(), text.end(), '#') % 2 != 0;
}

}  // namespace

bool IsError(TFindingKind kind) {
    return kind == TFindingKind::OutOfOrder || kind == TFindingKind::DuplicateKey ||
           kind == TFindingKind::EmptyKey;
}

bool KeyBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

std::vector<TFinding> FindProblems(const TGXTFile& table) {
    std::vector<TFinding> findings;
    std::map<std::string, int32_t> firstEntryOfKey;
    for (int32_t n = 1; n <= table.Count; ++n) {
        const std::string& key = table.Data[n].Key.str();
        // An equal neighbour is reported as a duplicate, not a second time as out of order.
        if (n > 1 && KeyBefore(key, table.Data[n - 1].Key.str())) {
            findings.push_back({n, TFindingKind::OutOfOrder, n - 1});
        }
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

std::string DescribeFinding(const TGXTFile& table, const TFinding& finding) {
    const std::string other = std::to_string(finding.OtherEntry);
    switch (finding.Kind) {
        case TFindingKind::OutOfOrder:
            return "Fehler: nicht in aufsteigender Bytefolge nach Eintrag " + other + " (" +
                   Quoted(table.Data[finding.OtherEntry].Key) +
                   "); das Spiel sucht binär und findet den Schlüssel nicht";
        case TFindingKind::DuplicateKey:
            return "Fehler: doppelter Schlüssel, wie Eintrag " + other;
        case TFindingKind::EmptyKey:
            return "Fehler: leerer Schlüssel";
        case TFindingKind::FullLengthKey:
            return "Warnung: 8 Zeichen lang, kein Platz für die abschließende Null";
        case TFindingKind::OddHashes:
            return "Warnung: ungerade Anzahl von „#“ im Text (Farbmarkierung nicht geschlossen)";
    }
    return {};
}

}  // namespace skrivolt::cli
