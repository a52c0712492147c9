/*
 * Finds where a key belongs in the game's order and judges whether a name can be a key. Entries
 * are numbered from 1, and the table is only read here. GamePlace halves the range and so relies
 * on sorted keys, while EntriesInGameOrder sorts entry numbers and takes a table in any order.
 * CheckKeyName turns Unicode characters into key bytes, the form in which CheckAskedKey and
 * WithoutBlankEdges expect a key.
 */
#include "gxt/keynames.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "gxt/charset.h"
#include "gxt/rules.h"
#include "platform/cp1252.h"

namespace skrivolt {

namespace {

// Entry number `i` of the table as if `leftOut` were not in it.
int32_t EntryWithout(int32_t i, int32_t leftOut) {
    // With leftOut 3, places 1, 2, 3, 4 read entries 1, 2, 4, 5.
    return leftOut > 0 && i >= leftOut ? i + 1 : i;
}

}  // namespace

int32_t GamePlace(const TGXTFile& table, std::string_view key, int32_t leftOut) {
    // The numbers kept with the keys order them as their bytes do (KeyBefore).
    const TKeyCode code = KeyCodeOf(key);
    // A leftOut outside 1..Count counts as none, so the range is not shortened for an entry that
    // does not exist.
    const bool skips = leftOut >= 1 && leftOut <= table.Count;
    int32_t low = 1;
    int32_t high = table.Count - (skips ? 1 : 0);
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const TKeyName& probe = table.Data[EntryWithout(middle, skips ? leftOut : 0)].Key;
        if (KeyCodeOf(probe) < code) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // The first place whose key is not below the sought one: an equal key gives its own place, an
    // empty table gives 1.
    return low;
}

int32_t GamePlace(const TGXTFile& table, const TKeyName& key) {
    return GamePlace(table, key.str());
}

std::vector<int32_t> EntriesInGameOrder(const TGXTFile& table) {
    // A negative Count would turn into a huge size without the max.
    std::vector<int32_t> entries(static_cast<std::size_t>(std::max(table.Count, 0)));
    std::iota(entries.begin(), entries.end(), 1);
    std::stable_sort(entries.begin(), entries.end(), [&table](int32_t a, int32_t b) {
        return KeyBefore(table.Data[a].Key.str(), table.Data[b].Key.str());
    });
    return entries;
}

TKeyNameCheck CheckKeyName(std::u32string_view name, const TGXTFile& table, int32_t renamed) {
    TKeyNameCheck check;
    if (name.empty()) {
        check.Problem = TKeyNameProblem::Empty;
        return check;
    }
    for (char32_t ch : name) {
        const std::optional<uint8_t> byte = UnicodeToCp1252(ch);
        if (!byte || *byte == 0) {
            check.Problem = TKeyNameProblem::BadCharacter;
            check.Character = ch;
            check.Key.clear();
            return check;
        }
        check.Key.push_back(static_cast<char>(*byte));
    }
    // Tested after the conversion, so a long name with an unusable character is reported as
    // BadCharacter.
    if (name.size() > TKeyName::kMaxLength) {
        check.Problem = TKeyNameProblem::TooLong;
        check.Length = name.size();
        check.Key.clear();
        return check;
    }
    for (int32_t n = 1; n <= table.Count; ++n) {
        // The renamed entry is passed over, so it may keep its own key.
        if (n != renamed && table.Data[n].Key.str() == check.Key) {
            check.Problem = TKeyNameProblem::Duplicate;
            check.OtherEntry = n;
            check.Key.clear();
            return check;
        }
    }
    check.FillsField = check.Key.size() == TKeyName::kMaxLength;
    return check;
}

TUnaskedKeyCheck CheckAskedKey(std::string_view key) {
    const auto control = std::find_if(key.begin(), key.end(), [](char ch) {
        // Where char is signed, bytes from 0x80 on would be negative and pass for control
        // characters without the cast.
        const auto byte = static_cast<uint8_t>(ch);
        return byte < 0x20 || byte == 0x7F;
    });
    if (control != key.end()) return {TUnaskedKey::ControlByte, static_cast<uint8_t>(*control)};
    if (WithoutBlankEdges(key).size() != key.size()) return {TUnaskedKey::BlankEdge};
    return {};
}

std::string_view WithoutBlankEdges(std::string_view key) {
    // A space, and Windows-1252's no-break space, which looks the same.
    constexpr std::string_view kBlanks = " \xA0";
    const std::size_t first = key.find_first_not_of(kBlanks);
    // A key of blanks alone, or an empty one, gives an empty view.
    if (first == std::string_view::npos) return {};
    return key.substr(first, key.find_last_not_of(kBlanks) - first + 1);
}

std::string KeyToUtf8(std::string_view key) {
    return StoredToUtf8(key, TCharTable::Windows1252);
}

}  // namespace skrivolt
