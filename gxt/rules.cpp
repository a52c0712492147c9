/*
 * Checks a loaded text table against the game's rules and puts the resulting findings into German
 * sentences. FindProblems looks at the file as a whole first, then goes through the entries in
 * order and tests the key, the place where the text starts and the text itself. What the reader
 * recorded about the stored bytes is optional, and checks that need it are skipped without it. A
 * finding carries its facts as plain integers: bytes are packed lowest first when it is made and
 * unpacked when DescribeFinding words it, so both sides must agree on the meaning for each kind.
 * Other kinds, such as MissingKey and those about credits or a reference, only get their wording
 * here.
 */
#include "gxt/rules.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>

#include "gxt/charset.h"
#include "gxt/format.h"
#include "gxt/keynames.h"
#include "gxt/textplace.h"

namespace skrivolt {

namespace {

using namespace gxtformat;

// The header letters of the game's languages.
constexpr std::string_view kLanguages = "EFGIJRS";
// The low bytes that name a face when the first unit's high byte is "!".
constexpr std::string_view kPortraitCodes = "lyzrskmnp";

// Space (0x20) to tilde (0x7E); control bytes, 0x7F and everything from 0x80 up, umlauts included,
// count as unprintable.
bool IsPrintableAscii(uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

// Changes a to z alone and does not depend on the locale, so bytes above 0x7F pass through as they
// are.
char UpperAscii(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// The language letter a name like "e.gxt" asks for (any case; the game runs where
// names ignore case), 0 for any other name.
uint8_t LanguageOfFileName(std::string_view path) {
    // Either kind of slash ends the folder part: "texts/e.gxt" and "texts\e.gxt" both leave
    // "e.gxt", which gives 'E'. Without a slash the whole path is the name.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    constexpr std::string_view kExtension = ".GXT";
    // The exact length also keeps the indexing below in range. "e.gxt" has 1 + 4 characters and
    // goes on; "ee.gxt" and an empty path end here with 0.
    if (name.size() != 1 + kExtension.size()) return 0;
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        if (UpperAscii(name[1 + i]) != kExtension[i]) return 0;
    }
    const char letter = UpperAscii(name[0]);
    return kLanguages.find(letter) == std::string_view::npos ? 0 : static_cast<uint8_t>(letter);
}

// The first byte lands in the lowest eight bits, so "AB" becomes 0x4241. At most eight bytes fit;
// a ninth would be shifted by 64, which the language leaves undefined.
int64_t PackBytes(std::span<const uint8_t> bytes) {
    int64_t packed = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) packed |= int64_t{bytes[i]} << (8 * i);
    return packed;
}

// Both ends are given to std::equal, so sequences of different length compare as different instead
// of being read past the shorter one. The cast matters for bytes from 0x80 up, where a signed char
// would be negative.
bool SameBytes(std::span<const uint8_t> bytes, std::string_view wanted) {
    return std::equal(bytes.begin(), bytes.end(), wanted.begin(), wanted.end(),
                      [](uint8_t byte, char ch) { return byte == static_cast<uint8_t>(ch); });
}

// Adds at most one finding. With the letter 'G', a file named "e.gxt" gets LanguageNotFileName and
// one named "test.gxt" gets nothing; with 'Q', "test.gxt" gets UnknownLanguage.
void AddLanguageFindings(const TGXTFile& table, std::string_view path,
                         std::vector<TFinding>& findings) {
    const uint8_t wanted = LanguageOfFileName(path);
    // A name that asks for a letter says more than the list of letters would.
    if (wanted != 0 && table.Language != wanted) {
        findings.push_back({0, TFindingKind::LanguageNotFileName, 0, table.Language, wanted});
    } else if (kLanguages.find(static_cast<char>(table.Language)) == std::string_view::npos) {
        findings.push_back({0, TFindingKind::UnknownLanguage, 0, table.Language, 0});
    }
}

// These findings have entry number 0, which is no table entry since entries count from 1. `read`
// is null when nothing is known about the stored bytes; then the language letter and the number of
// keys are still checked.
void AddFileFindings(const TGXTFile& table, std::string_view path, const TReadDetails* read,
                     std::vector<TFinding>& findings) {
    if (read && !SameBytes(read->Signature, kSignature)) {
        findings.push_back({0, TFindingKind::WrongSignature, 0, PackBytes(read->Signature), 0});
    }
    if (read && read->Version != kVersion) {
        findings.push_back({0, TFindingKind::WrongVersion, 0, read->Version, 0});
    }
    AddLanguageFindings(table, path, findings);
    if (table.Count == 0) findings.push_back({0, TFindingKind::NoKeys, 0, 0, 0});
    if (!read) return;
    if (!SameBytes(read->KeyTag, kKeyTag)) {
        findings.push_back({0, TFindingKind::WrongKeyTag, 0, PackBytes(read->KeyTag), 0});
    }
    if (!SameBytes(read->TextTag, kTextTag)) {
        findings.push_back({0, TFindingKind::WrongTextTag, 0, PackBytes(read->TextTag), 0});
    }
    // Detail is the size the header claims and Wanted the bytes really there; the message names
    // them in that order.
    if (read->StoredTextSize != read->TextSectionSize) {
        findings.push_back(
            {0, TFindingKind::TextSizeMismatch, 0, read->StoredTextSize, read->TextSectionSize});
    }
    if (!read->LastTextTerminated) findings.push_back({0, TFindingKind::LastTextOpen, 0, 0, 0});
}

// The codes of the keys of entries 1..Count, at index entry - 1.
using TKeys = std::vector<TKeyCode>;

// The codes are made once, so that the order test, the sorting and the searches compare these
// instead of going back to the table. A negative Count yields an empty list; without the clamp its
// cast would ask reserve for an enormous size.
TKeys KeysOf(const TGXTFile& table) {
    TKeys keys;
    keys.reserve(static_cast<std::size_t>(std::max(table.Count, 0)));
    for (int32_t n = 1; n <= table.Count; ++n) keys.push_back(KeyCodeOf(table.Data[n].Key));
    return keys;
}

// The game's binary search over entries 1..count; `keyAt(n)` is entry n's key,
// of the type of `key` (whose operator< must be KeyBefore's order).
template <typename Key, typename KeyAt>
int32_t SearchEnd(int32_t count, const Key& key, const KeyAt& keyAt) {
    // Bounds are inclusive and entries start at 1, which leaves 0 free to mean "not found", also
    // for a count of 0.
    int32_t low = 1;
    int32_t high = count;
    while (low <= high) {
        // The same middle as the game's search has to be probed, because on an unsorted table the
        // probes decide which keys are found. With the keys B, A and a search for A, entry 1 is
        // probed first, A is smaller, high becomes 0 and the result is 0 although entry 2 holds A.
        const int32_t middle = low + (high - low) / 2;
        const Key probe = keyAt(middle);
        if (probe < key) {
            low = middle + 1;
        } else if (key < probe) {
            high = middle - 1;
        } else {
            return middle;
        }
    }
    return 0;
}

// Looks for a neighbour pair whose left key is greater than or equal to the right one. Equal
// neighbours therefore count as not ascending, so a true result also rules out duplicates. Tables
// with no key or one key are ascending.
bool Ascending(const TKeys& keys) {
    return std::adjacent_find(keys.begin(), keys.end(), std::greater_equal<>()) == keys.end();
}

// For each entry 1..Count, the first entry with the same key, or 0 when it is the first.
std::vector<int32_t> FirstEntriesOfKeys(const TKeys& keys) {
    std::vector<std::pair<TKeyCode, int32_t>> sorted;
    sorted.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        sorted.emplace_back(keys[i], static_cast<int32_t>(i + 1));
    }
    // By key, then by entry: each run of equal keys starts with its lowest entry.
    std::sort(sorted.begin(), sorted.end());
    // Indexed by entry number, so slot 0 stays unused and the list is one longer than the keys.
    std::vector<int32_t> firstOf(keys.size() + 1, 0);
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const auto& [key, entry] = sorted[i];
        const auto& [previousKey, previous] = sorted[i - 1];
        if (key != previousKey) continue;
        // The previous entry of a run already knows the run's first entry, unless it is that entry
        // itself. For the keys A, B, A, A the sorted run of A is 1, 3, 4: entry 3 gets 1 because
        // firstOf[1] is 0, and entry 4 takes the 1 over from entry 3.
        const int32_t first = firstOf[static_cast<std::size_t>(previous)];
        firstOf[static_cast<std::size_t>(entry)] = first != 0 ? first : previous;
    }
    return firstOf;
}

// Tests are independent of one another, so one key can yield several findings. `firstOfKey` is 0
// for a key's first entry, which leaves the duplicate finding to the later ones.
void AddKeyFindings(const TGXTFile& table, const TKeys& keys, int32_t n, bool ascending,
                    int32_t firstOfKey, std::vector<TFinding>& findings) {
    const std::string& key = table.Data[n].Key.str();
    const auto keyAt = [&](int32_t entry) { return keys[static_cast<std::size_t>(entry - 1)]; };
    // The search finds every key of an ascending table. One that ends on another
    // entry with the same key is the duplicate's finding, not a second one for the order.
    if (!ascending && SearchEnd(static_cast<int32_t>(keys.size()), keyAt(n), keyAt) == 0) {
        // Reached when the search ends without meeting this key at all; a hit on another entry
        // with an equal key returns that entry's number, not 0.
        findings.push_back({n, TFindingKind::OutOfOrder});
    }
    if (firstOfKey != 0) findings.push_back({n, TFindingKind::DuplicateKey, firstOfKey});
    if (key.empty()) findings.push_back({n, TFindingKind::EmptyKey});
    if (CheckAskedKey(key).Reason == TUnaskedKey::BlankEdge) {
        const std::string_view meant = WithoutBlankEdges(key);
        // Detail carries the name without its blanks as a suggestion. If nothing remains, it packs
        // to 0 and the message leaves the suggestion out.
        findings.push_back(
            {n, TFindingKind::BlankEdgedKey, 0,
             PackBytes({reinterpret_cast<const uint8_t*>(meant.data()), meant.size()})});
    }
    if (key.size() == TKeyName::kMaxLength) findings.push_back({n, TFindingKind::FullLengthKey});
    const auto unfit = std::find_if(key.begin(), key.end(), [](char ch) {
        return !IsPrintableAscii(static_cast<uint8_t>(ch));
    });
    // One finding per key, for the first such byte, however many there are.
    if (unfit != key.end()) {
        findings.push_back({n, TFindingKind::UnprintableKey, 0, static_cast<uint8_t>(*unfit)});
    }
}

// The key's text starts inside another key's text. `next` walks the reader's
// list, which is in entry order as the entries are visited.
void AddInnerStartFinding(const TGXTFile& table, const TReadDetails& read, int32_t n,
                          std::vector<std::pair<int32_t, int32_t>>::const_iterator& next,
                          std::vector<TFinding>& findings) {
    while (next != read.InnerStarts.end() && next->first < n) ++next;
    // `next` is shared by the calls for all entries and moves forward only, so the calls must come
    // with rising n. Stopping at a pair for a later entry leaves it in place for that entry's
    // call.
    if (next == read.InnerStarts.end() || next->first != n) return;
    const int32_t other = next->second;
    // The number comes from the reader's details, not from the table, so it is checked before it
    // is used as an index.
    if (other < 1 || other > table.Count) return;
    // The other key's name travels inside the finding, so the message can be written later without
    // the table. Eight characters are what the integer can hold.
    int64_t packed = 0;
    const std::string& key = table.Data[other].Key.str();
    for (std::size_t i = 0; i < key.size() && i < 8; ++i) {
        packed |= int64_t{static_cast<uint8_t>(key[i])} << (8 * i);
    }
    findings.push_back({n, TFindingKind::InsideOtherText, other, packed, 0});
}

// Hops from "#" to "#": texts hold few, and memchr passes the rest quickly.
bool HasOddHashes(std::string_view text) {
    // The flag flips at each "#", so two leave it false and three leave it true. After a hit the
    // loop steps one past it; if that was the last byte, the remaining length is 0 and memchr ends
    // the loop.
    bool odd = false;
    const char* end = text.data() + text.size();
    for (const char* at = text.data();
         (at = static_cast<const char*>(
              std::memchr(at, '#', static_cast<std::size_t>(end - at)))) != nullptr;
         ++at) {
        odd = !odd;
    }
    return odd;
}

// Whether `text` holds a byte the game's fonts have no letter for. Eight bytes at
// a time, since the check runs after every edit and texts may be long: a lane
// at or above the bound has its top bit set, and its low seven bits plus
// (0x100 - bound) carry into that bit; no lane overflows into the next.
bool HasByteWithoutLetter(std::string_view text) {
    // Take a bound of 0xC0 as an example, which makes the addend 0x40. Byte 0xC5 gives 0x45 + 0x40
    // = 0x85 and has its own top bit set, so it is a hit. Byte 0x90 gives only 0x50. Byte 0x45
    // also gives 0x85, but its own top bit is clear, and the "& word" drops it.
    constexpr uint64_t kLanes = 0x0101010101010101;
    constexpr uint64_t kTopBits = kLanes * 0x80;
    constexpr uint64_t kLowBits = kLanes * 0x7F;
    constexpr uint64_t kCarry = kLanes * (0x100 - kFirstGameByteWithoutLetter);
    // A bound above 0x80 keeps the addend at 0x7F or less, so a lane reaches at most 0x7F + 0x7F =
    // 0xFE and cannot carry into its neighbour. It also lets the top bit serve as a precondition
    // for a hit.
    static_assert(kFirstGameByteWithoutLetter > 0x80);
    std::size_t at = 0;
    for (; at + sizeof(uint64_t) <= text.size(); at += sizeof(uint64_t)) {
        uint64_t word = 0;
        // Copied rather than read through a cast pointer, since the text may start at any address.
        // Byte order plays no part, because every lane gets the same test.
        std::memcpy(&word, text.data() + at, sizeof word);
        if (((word & kLowBits) + kCarry) & word & kTopBits) return true;
    }
    // The last bytes, seven at most, do not fill a word and are compared singly.
    for (; at < text.size(); ++at) {
        if (static_cast<uint8_t>(text[at]) >= kFirstGameByteWithoutLetter) return true;
    }
    return false;
}

void AddLetterFinding(std::string_view text, int32_t n, std::vector<TFinding>& findings) {
    // The fast scan rules out the usual text; the slower search through HasLetter runs only to
    // name the byte after a hit.
    if (!HasByteWithoutLetter(text)) return;
    const auto missing = std::find_if(text.begin(), text.end(), [](char ch) {
        return !HasLetter(static_cast<uint8_t>(ch), TCharTable::Game);
    });
    // Dereferencing relies on HasLetter and kFirstGameByteWithoutLetter agreeing: a byte at or
    // above the bound must have no letter in the game's table. Change one together with the other,
    // or the search could end at text.end().
    findings.push_back({n, TFindingKind::NoLetter, 0, static_cast<uint8_t>(*missing)});
}

void AddTextFindings(std::string_view text, int32_t n, const TReadDetails* read, bool gameFont,
                     std::vector<TFinding>& findings) {
    if (HasOddHashes(text)) {
        findings.push_back({n, TFindingKind::OddHashes});
    }
    // With the reader's details, the stored high byte decides, so a "!" that is a unit of its own
    // after the first letter does not count as a portrait mark.
    const bool marked = HasPortraitMark(text, n, read);
    const uint8_t face = text.empty() ? 0 : static_cast<uint8_t>(text[0]);
    if (marked && !IsPortraitCode(face)) {
        findings.push_back({n, TFindingKind::UnknownPortrait, 0, face});
    }
    if (gameFont) AddLetterFinding(text, n, findings);
    // The face and its "!" share one unit.
    const auto units = static_cast<int64_t>(text.size()) - (marked ? 1 : 0);
    // Detail is the count of units, not of bytes: a marked "l!Hi" has four bytes and three units.
    // A text of exactly kMaxTextUnits still fits.
    if (units > kMaxTextUnits) findings.push_back({n, TFindingKind::TooLong, 0, units});
}

}  // namespace

// Judges by the characters alone, so "l!Hi" counts as 3 units and "l!" as 1. AddTextFindings may
// count one more for the same text when the reader saw the "!" stored as its own unit.
int64_t TextUnits(std::string_view text) {
    const bool marked = text.size() >= 2 && static_cast<uint8_t>(text[1]) == kHighByteMark;
    return static_cast<int64_t>(text.size()) - (marked ? 1 : 0);
}

namespace {

// A byte in a message: printable ASCII as itself, any other as \xHH.
std::string ShownByte(uint8_t byte) {
    if (IsPrintableAscii(byte)) return std::string(1, static_cast<char>(byte));
    // The longest result, such as "\xC4", takes four characters and the closing zero.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    return escaped;
}

// `count` bytes packed as in TFinding::Detail, in German quotation marks.
std::string QuotedBytes(int64_t packed, int count) {
    // The caller gives the count because the integer does not tell how many bytes were packed.
    // Zero bytes are shown as \x00 rather than ending the output.
    std::string shown = "„";
    for (int i = 0; i < count; ++i) shown += ShownByte(static_cast<uint8_t>(packed >> (8 * i)));
    return shown + "“";
}

// A key packed as in TFinding::Detail, up to its first zero byte.
std::string QuotedKey(int64_t packed) {
    std::string shown = "„";
    for (int i = 0; i < 8; ++i) {
        const auto byte = static_cast<uint8_t>(static_cast<uint64_t>(packed) >> (8 * i));
        // A shorter key leaves the upper bytes 0, so 0x4241 is shown as „AB“. A key of eight
        // characters has no zero and ends with the loop.
        if (byte == 0) break;
        shown += ShownByte(byte);
    }
    return shown + "“";
}

std::string Quoted(std::string_view text) {
    return "„" + std::string(text) + "“";
}

// A face of 0 stands for a text without a portrait, so it is worded as "keines" instead of being
// shown as a byte.
std::string DescribePortrait(int64_t face) {
    return face == 0 ? std::string("keines") : QuotedBytes(face, 1);
}

std::string Hex(int64_t byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(byte & 0xFF));
    return hex;
}

std::string DescribeFileFinding(const TFinding& finding) {
    const std::string found = std::to_string(finding.Detail);
    switch (finding.Kind) {
        // The 3 here, and the 4 for the tags below, must match the number of bytes AddFileFindings
        // packed; a smaller count would cut the shown bytes off.
        case TFindingKind::WrongSignature:
            return "Fehler: die Datei beginnt mit " + QuotedBytes(finding.Detail, 3) + " statt " +
                   Quoted(kSignature);
        case TFindingKind::WrongVersion:
            return "Fehler: Formatversion " + found + " statt " + std::to_string(kVersion);
        case TFindingKind::LanguageNotFileName:
            return "Fehler: Sprachbuchstabe " + QuotedBytes(finding.Detail, 1) +
                   " im Dateikopf, der Dateiname verlangt " + QuotedBytes(finding.Wanted, 1);
        case TFindingKind::UnknownLanguage:
            return "Fehler: Sprachbuchstabe " + QuotedBytes(finding.Detail, 1) +
                   " im Dateikopf ist keine Sprache des Spiels (E, F, G, I, S, J oder R)";
        case TFindingKind::WrongKeyTag:
            return "Fehler: Kennung " + QuotedBytes(finding.Detail, 4) + " statt " +
                   Quoted(kKeyTag) + " vor den Schlüsseln";
        case TFindingKind::WrongTextTag:
            return "Fehler: Kennung " + QuotedBytes(finding.Detail, 4) + " statt " +
                   Quoted(kTextTag) + " vor den Texten";
        case TFindingKind::TextSizeMismatch:
            return "Fehler: Größe des Textteils laut Kopf " + found + " Bytes, es folgen aber " +
                   std::to_string(finding.Wanted) + " Bytes";
        case TFindingKind::LastTextOpen:
            return "Fehler: der letzte Text endet ohne abschließende Null";
        case TFindingKind::NoKeys:
            return "Warnung: die Datei enthält keinen Schlüssel; das Spiel findet keinen Text";
        // Since DescribeFinding sends every kind it does not handle here, a kind added without a
        // message ends up as an empty string.
        default:
            return {};
    }
}

}  // namespace

// `n` counts from 1. The stored high byte has precedence over the text, so `read` must describe
// the table's present texts: after an edit, the old byte would still decide. Entries beyond the
// recorded list are judged by a "!" as second character.
bool HasPortraitMark(std::string_view text, int32_t n, const TReadDetails* read) {
    if (read && static_cast<std::size_t>(n) <= read->FirstHighBytes.size()) {
        return read->FirstHighBytes[static_cast<std::size_t>(n - 1)] == kHighByteMark;
    }
    return text.size() >= 2 && static_cast<uint8_t>(text[1]) == kHighByteMark;
}

// Case matters: 'l' is a code, 'L' is not.
bool IsPortraitCode(uint8_t code) {
    return code != 0 && kPortraitCodes.find(static_cast<char>(code)) != std::string_view::npos;
}

// MissingKey has to stay the last error in the enumeration. The "Fehler" or "Warnung" in each
// message is written out separately, so a kind that moves across this border needs its message
// changed too.
bool IsError(TFindingKind kind) {
    // TFindingKind lists every error before the first warning.
    return kind <= TFindingKind::MissingKey;
}

TKeyCode KeyCodeOf(std::string_view key) {
    return {TKeyName::Packed(key), key.size()};
}

// Takes the code the key already holds. It must equal what the other overload packs from the same
// characters, or a name given as text would not match the table's key.
TKeyCode KeyCodeOf(const TKeyName& key) {
    return {key.code(), key.size()};
}

// A key that is the beginning of another comes first: "AB" is before "ABC". Byte 0xC4 comes after
// 'Z'.
bool KeyBefore(std::string_view a, std::string_view b) {
    // The character traits of char compare as unsigned char.
    return a.compare(b) < 0;
}

// Returns an entry number, or 0 when the search misses. Among equal keys the first one probed
// wins, not the lowest: with three entries of the same key the result is 2.
int32_t GameLookup(const TGXTFile& table, std::string_view key) {
    // std::string_view's operator< compares as KeyBefore does.
    return SearchEnd(table.Count, key, [&](int32_t entry) -> std::string_view {
        // The lambda's return type is spelled out so that the view points at the table's own
        // string. A deduced type would return a copy, and the view kept by the search would
        // outlive it.
        return table.Data[entry].Key.str();
    });
}

// The result lists findings about the file first, then those of entry 1, 2 and so on. `chars`,
// when given, replaces the character table that would be derived from the path and the table.
std::vector<TFinding> FindProblems(const TGXTFile& table, std::string_view path,
                                   const TReadDetails* read, std::optional<TCharTable> chars) {
    std::vector<TFinding> findings;
    AddFileFindings(table, path, read, findings);
    const TKeys keys = KeysOf(table);
    // Keys in ascending order, the usual case, can be neither duplicated nor missed.
    const bool ascending = Ascending(keys);
    // The list of zeros says "no duplicates" in the same shape, one slot per entry number plus
    // slot 0, and saves the sorting.
    const std::vector<int32_t> firstOfKey =
        ascending ? std::vector<int32_t>(keys.size() + 1, 0) : FirstEntriesOfKeys(keys);
    // Only texts the game draws with its fonts are bound to their letters.
    const TCharTable fileTable = chars.value_or(TableForFile(path, table));
    // Without `read` this is an empty iterator that must not be used; the loop passes it on only
    // when `read` is set.
    auto inner = read ? read->InnerStarts.begin()
                      : std::vector<std::pair<int32_t, int32_t>>::const_iterator{};
    for (int32_t n = 1; n <= table.Count; ++n) {
        AddKeyFindings(table, keys, n, ascending, firstOfKey[static_cast<std::size_t>(n)],
                       findings);
        if (read) AddInnerStartFinding(table, *read, n, inner, findings);
        // Asked anew for each key, because the key can select another table than the file's.
        const bool gameFont = TableForKey(fileTable, table.Data[n].Key.str()) == TCharTable::Game;
        AddTextFindings(table.Data[n].Text, n, read, gameFont, findings);
    }
    return findings;
}

// What Detail, Wanted and OtherEntry mean depends on the kind, so each case must read them as the
// maker of that finding filled them.
std::string DescribeFinding(const TFinding& finding) {
    switch (finding.Kind) {
        case TFindingKind::OutOfOrder:
            return "Fehler: die binäre Suche des Spiels findet diesen Schlüssel nicht "
                   "(Schlüssel nicht in aufsteigender Bytefolge)";
        case TFindingKind::DuplicateKey:
            return "Fehler: doppelter Schlüssel, wie Eintrag " + std::to_string(finding.OtherEntry);
        case TFindingKind::EmptyKey:
            return "Fehler: leerer Schlüssel";
        case TFindingKind::BlankEdgedKey:
            return "Fehler: Leerzeichen am Anfang oder Ende des Schlüssels; das Spiel fragt nur "
                   "nach Namen ohne" +
                   (finding.Detail != 0 ? " (etwa " + QuotedKey(finding.Detail) + ")"
                                        : std::string()) +
                   " und findet diesen nie";
        case TFindingKind::FullLengthKey:
            return "Warnung: 8 Zeichen lang, kein Platz für die abschließende Null";
        case TFindingKind::UnprintableKey:
            return "Warnung: das Byte " + Hex(finding.Detail) +
                   " im Schlüssel ist kein druckbares ASCII-Zeichen";
        case TFindingKind::InsideOtherText:
            return "Warnung: der Text beginnt mitten im Text von Eintrag " +
                   std::to_string(finding.OtherEntry) + ", Schlüssel " + QuotedKey(finding.Detail) +
                   "; das Spiel liest dessen Rest, und beim Speichern wird er ein eigener Text";
        case TFindingKind::OddHashes:
            return "Warnung: ungerade Anzahl von „#“ im Text (Farbmarkierung nicht geschlossen)";
        case TFindingKind::UnknownPortrait:
            return "Warnung: " + QuotedBytes(finding.Detail, 1) +
                   " vor „!“ am Textanfang ist kein Porträtcode (l, y, z, r, s, k, m, n, p); "
                   "das Spiel zeigt das neutrale Gesicht";
        case TFindingKind::NoLetter:
            return "Warnung: für das Byte " + Hex(finding.Detail) +
                   " im Text haben die Schriften des Spiels keinen Buchstaben; das Spiel zeichnet "
                   "hier ein Zeichen einer anderen Schrift oder Unsinn";
        case TFindingKind::TooLong:
            return "Warnung: Text mit " + std::to_string(finding.Detail) +
                   " Zeichen, das Spiel fasst höchstens " + std::to_string(kMaxTextUnits);
        case TFindingKind::MissingKey:
            return "Fehler: der Schlüssel " + QuotedKey(finding.Detail) +
                   " fehlt, ein Skript des Spiels verwendet ihn; das Spiel zeigt hier einen "
                   "leeren Text";
        // Wanted holds a TTextPlace as a number here, not a limit; name and limit are looked up
        // from it.
        case TFindingKind::PlaceTooLong: {
            const auto place = static_cast<TTextPlace>(finding.Wanted);
            return "Warnung: Text mit " + std::to_string(finding.Detail) + " Zeichen, als " +
                   std::string(PlaceName(place)) + " fasst das Spiel höchstens " +
                   std::to_string(PlaceLimit(place));
        }
        case TFindingKind::NoGlyph:
            return "Warnung: die Schrift für " +
                   std::string(PlaceName(static_cast<TTextPlace>(finding.Wanted))) +
                   " hat kein Zeichen für das Byte " + Hex(finding.Detail) +
                   "; das Spiel zeichnet dort ein Zeichen einer anderen Schrift oder Unsinn";
        // The limit shown is that of the Menu place, whatever Wanted holds.
        case TFindingKind::OverwritesPage:
            return "Fehler: Text mit " + std::to_string(finding.Detail) +
                   " Zeichen; das Menü kopiert ihn ohne Grenze in ein Feld von " +
                   std::to_string(PlaceLimit(TTextPlace::Menu)) +
                   " Zeichen und überschreibt den Rest seiner Seite";
        case TFindingKind::PercentWithoutArgument:
            return "Fehler: „%“ in einem Text, den das Spiel als Format ohne Werte "
                   "ausgibt; es liest dort einen Wert, den es nicht gibt";
        case TFindingKind::CreditsUnterminated:
            return "Fehler: die letzte Zeile des Abspanns endet nicht mit „*“; das Spiel liest "
                   "über das Ende des Texts hinaus";
        case TFindingKind::LowerCaseInMenu:
            return "Warnung: Kleinbuchstabe " + QuotedBytes(finding.Detail, 1) +
                   " in einem Menütext; die Schriften der Menüs zeigen Kleinbuchstaben nicht";
        case TFindingKind::PortraitInMessage:
            return "Warnung: Porträtcode " + QuotedBytes(finding.Detail, 1) +
                   " in einem Text, den ein Skript als große Meldung zeigt; dort ist er ein "
                   "Zeichen ohne Bild, das Spiel zeichnet ein Zeichen einer anderen Schrift "
                   "oder Unsinn";
        case TFindingKind::MessageTooTall:
            return "Warnung: als große Meldung " + std::to_string(finding.Detail) +
                   " Pixel hoch, der Bildschirm hat 480";
        // Detail is the number of the line and Wanted its stored length, unlike the length kinds
        // above, where Detail is the length.
        case TFindingKind::CreditsLineTooLong:
            return "Warnung: Zeile " + std::to_string(finding.Detail) + " des Abspanns speichert " +
                   std::to_string(finding.Wanted) + " Zeichen, das Spiel fasst höchstens " +
                   std::to_string(kCreditsLineUnits);
        case TFindingKind::CreditsTooManyLines:
            return "Warnung: der Abspann hat " + std::to_string(finding.Detail) +
                   " Zeilen, das Spiel fasst höchstens " + std::to_string(kCreditsLines);
        case TFindingKind::ReferenceHashes:
            return "Warnung: " + std::to_string(finding.Detail) +
                   " „#“ im Text, die Referenz hat " + std::to_string(finding.Wanted);
        case TFindingKind::ReferencePortrait:
            return "Warnung: Porträt " + DescribePortrait(finding.Detail) + ", in der Referenz " +
                   DescribePortrait(finding.Wanted);
        case TFindingKind::ReferenceDirectives:
            return "Warnung: andere „%“-Platzhalter als in der Referenz";
        // Singular for exactly 1; 0 takes the plural as well, "0 Zeilenumbrüche".
        case TFindingKind::ReferenceLineBreaks:
            return "Warnung: " + std::to_string(finding.Detail) +
                   (finding.Detail == 1 ? " Zeilenumbruch" : " Zeilenumbrüche") +
                   " im Text, die Referenz hat " + std::to_string(finding.Wanted);
        default:
            return DescribeFileFinding(finding);
    }
}

}  // namespace skrivolt
