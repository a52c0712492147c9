/*
 * Edits the entries of a key table, numbered 1..Count, together with the separate order in which
 * their texts are written. Inserting, removing and reordering first check their arguments, then
 * rewrite the text order, and only then move entries and set Count, because the text order is
 * worked out from the table's old numbering. The other functions change no table: they save and
 * restore the text order, test an entry against its neighbours, or build lists of old entry
 * numbers in their new sequence, the form that reordering takes.
 */
#include "gxt/tableedits.h"

#include <algorithm>
#include <utility>

#include "gxt/reader.h"
#include "gxt/rules.h"
#include "gxt/writer.h"
#include "platform/errors.h"

namespace skrivolt {

namespace {

void CheckRange(bool inside) {
    if (!inside) throw RangeError();
}

// The writer's order of the texts, each entry once, changed by `renumber`
// (entry -> new entry, or 0 for an entry that goes), then stored as elements
// 1..n of `order`.
template <typename Renumber>
void RenumberTextOrder(const TGXTFile& table, TTextOrder& order, Renumber renumber,
                       const std::vector<int32_t>& appended = {}) {
    std::vector<int32_t> texts = TextWriteOrder(table, order);
    std::vector<int32_t> renumbered;
    renumbered.reserve(texts.size() + appended.size());
    // Walks the old text order, so the surviving texts keep their sequence relative to each other;
    // only their numbers change.
    for (int32_t entry : texts) {
        if (const int32_t now = renumber(entry); now != 0) renumbered.push_back(now);
    }
    renumbered.insert(renumbered.end(), appended.begin(), appended.end());
    RestoreTextOrder(order, renumbered);
}

}  // namespace

// The new texts go last in the text order, wherever the entries land. With 3 entries in text order
// 3, 1, 2, inserting two at 2 gives 5, 1, 4, 2, 3.
void InsertEntries(TGXTFile& table, TTextOrder& order, int32_t at,
                   std::vector<TGXTDataEntry> entries) {
    const auto added = static_cast<int32_t>(entries.size());
    CheckRange(at >= 1 && at <= table.Count + 1);
    // Subtracting from the limit instead of adding to Count keeps a large `added` from
    // overflowing.
    if (added > kMaxEntries - table.Count) throw Error(TooManyEntriesMessage());
    std::vector<int32_t> newTexts;
    for (int32_t i = 0; i < added; ++i) newTexts.push_back(at + i);
    RenumberTextOrder(
        table, order, [&](int32_t entry) { return entry >= at ? entry + added : entry; }, newTexts);
    // From the last entry down: going up would overwrite entries that have yet to move.
    for (int32_t n = table.Count; n >= at; --n) table.Data[n + added] = std::move(table.Data[n]);
    for (int32_t i = 0; i < added; ++i) table.Data[at + i] = std::move(entries[i]);
    table.Count += added;
}

std::vector<TGXTDataEntry> RemoveEntries(TGXTFile& table, TTextOrder& order, int32_t first,
                                         int32_t count) {
    CheckRange(first >= 1 && count >= 0 && count <= table.Count - first + 1);
    const int32_t last = first + count - 1;
    // Removing 2 and 3 of five entries keeps 1, turns 4 into 2 and 5 into 3, and drops the two
    // from the text order.
    RenumberTextOrder(table, order, [&](int32_t entry) {
        if (entry < first) return entry;
        return entry > last ? entry - count : 0;
    });
    std::vector<TGXTDataEntry> removed;
    removed.reserve(static_cast<std::size_t>(count));
    for (int32_t n = first; n <= last; ++n) removed.push_back(std::move(table.Data[n]));
    for (int32_t n = last + 1; n <= table.Count; ++n)
        table.Data[n - count] = std::move(table.Data[n]);
    // Nothing of the removed entries stays behind the last one in use.
    for (int32_t n = table.Count - count + 1; n <= table.Count; ++n) table.Data[n] = {};
    table.Count -= count;
    return removed;
}

void ReorderEntries(TGXTFile& table, TTextOrder& order, const std::vector<int32_t>& entries) {
    CheckRange(static_cast<int32_t>(entries.size()) == table.Count);
    // newNumber[old entry] = its number afterwards.
    std::vector<int32_t> newNumber(entries.size() + 1, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int32_t entry = entries[i];
        // With the size equal to Count, being in range and not seen before makes `entries` a
        // permutation. A bad list throws here, before anything has changed.
        CheckRange(entry >= 1 && entry <= table.Count && newNumber[entry] == 0);
        newNumber[entry] = static_cast<int32_t>(i) + 1;
    }
    RenumberTextOrder(table, order, [&](int32_t entry) { return newNumber[entry]; });
    // Goes through a second vector, since moving in place would overwrite entries still needed.
    std::vector<TGXTDataEntry> moved;
    moved.reserve(entries.size());
    for (int32_t entry : entries) moved.push_back(std::move(table.Data[entry]));
    for (std::size_t i = 0; i < moved.size(); ++i) {
        table.Data[static_cast<int32_t>(i) + 1] = std::move(moved[i]);
    }
}

// Copies only elements 1..Count; RestoreTextOrder puts such a copy back and leaves the elements
// behind it as they are.
std::vector<int32_t> UsedTextOrder(const TGXTFile& table, const TTextOrder& order) {
    std::vector<int32_t> used;
    used.reserve(static_cast<std::size_t>(std::max(table.Count, 0)));
    for (int32_t k = 1; k <= table.Count; ++k) used.push_back(order[k]);
    return used;
}

void RestoreTextOrder(TTextOrder& order, const std::vector<int32_t>& used) {
    for (std::size_t k = 0; k < used.size(); ++k) order[static_cast<int32_t>(k) + 1] = used[k];
}

// Looks only at the direct neighbours. The comparison is strict, so an equal key next to it also
// gives false.
bool InGameOrder(const TGXTFile& table, int32_t entry) {
    const std::string& key = table.Data[entry].Key.str();
    if (entry > 1 && !KeyBefore(table.Data[entry - 1].Key.str(), key)) return false;
    return entry == table.Count || KeyBefore(key, table.Data[entry + 1].Key.str());
}

std::vector<int32_t> OrderWithAppended(const TGXTFile& table, int32_t added) {
    CheckRange(added >= 0 && added <= table.Count);
    const int32_t kept = table.Count - added;
    // The place in the kept entries alone, as GamePlace finds it in a table of those.
    auto placeOf = [&](int32_t entry) {
        const std::string& key = table.Data[entry].Key.str();
        int32_t low = 1;
        // Leaves out the appended entries, which may be in any order. The result is the first kept
        // entry not before the key, or kept + 1 if there is none; an equal key thus goes in front.
        int32_t high = kept;
        while (low <= high) {
            const int32_t middle = low + (high - low) / 2;
            if (KeyBefore(table.Data[middle].Key.str(), key)) {
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        return low;
    };
    std::vector<std::pair<int32_t, int32_t>> appended;  // place, entry
    appended.reserve(static_cast<std::size_t>(added));
    for (int32_t entry = kept + 1; entry <= table.Count; ++entry)
        appended.emplace_back(placeOf(entry), entry);
    // Entries bound for the same place are sorted by key; equal keys stay in the order they were
    // appended.
    std::stable_sort(appended.begin(), appended.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return KeyBefore(table.Data[a.second].Key.str(), table.Data[b.second].Key.str());
    });
    std::vector<int32_t> entries;
    entries.reserve(static_cast<std::size_t>(table.Count));
    auto next = appended.begin();
    // Kept keys A, C, E with B, D appended get places 2 and 3, giving 1, 4, 2, 5, 3. The extra
    // round at kept + 1 takes keys that belong after all kept ones.
    for (int32_t entry = 1; entry <= kept + 1; ++entry) {
        for (; next != appended.end() && next->first <= entry; ++next)
            entries.push_back(next->second);
        if (entry <= kept) entries.push_back(entry);
    }
    return entries;
}

// `place` counts in the finished list and must lie in 1..count: moving 2 to place 4 of four gives
// 1, 3, 4, 2.
std::vector<int32_t> MovedEntry(int32_t count, int32_t entry, int32_t place) {
    std::vector<int32_t> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int32_t n = 1; n <= count; ++n) {
        if (n != entry) entries.push_back(n);
    }
    entries.insert(entries.begin() + (place - 1), entry);
    return entries;
}

}  // namespace skrivolt
