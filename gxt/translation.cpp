#include "gxt/translation.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "gxt/format.h"
#include "gxt/keynames.h"

namespace skrivolt {
namespace {

// Past the entries of the key at `at`.
TKeyIndex::const_iterator NextKey(TKeyIndex::const_iterator at, TKeyIndex::const_iterator end) {
    const TKeyCode key = at->first;
    while (at != end && at->first == key) ++at;
    return at;
}

TTranslationState StateOf(const TText& text, const TText& referenceText) {
    return text == referenceText ? TTranslationState::Untranslated : TTranslationState::Translated;
}

void Count(TTranslation& translation, TTranslationState state) {
    switch (state) {
        case TTranslationState::Translated:
            ++translation.Translated;
            break;
        case TTranslationState::Untranslated:
            ++translation.Untranslated;
            break;
        case TTranslationState::OnlyHere:
            ++translation.OnlyHere;
            break;
        case TTranslationState::SourceChanged:
            ++translation.SourceChanged;
            break;
        case TTranslationState::MissingHere:
            break;
    }
}

void Uncount(TTranslation& translation, TTranslationState state) {
    switch (state) {
        case TTranslationState::Translated:
            --translation.Translated;
            break;
        case TTranslationState::Untranslated:
            --translation.Untranslated;
            break;
        case TTranslationState::OnlyHere:
            --translation.OnlyHere;
            break;
        case TTranslationState::SourceChanged:
            --translation.SourceChanged;
            break;
        case TTranslationState::MissingHere:
            break;
    }
}

// The portrait byte of a text whose first unit carries the mark, else 0.
uint8_t PortraitOf(std::string_view text) {
    const bool marked =
        text.size() >= 2 && static_cast<uint8_t>(text[1]) == gxtformat::kHighByteMark;
    return marked ? static_cast<uint8_t>(text[0]) : 0;
}

// Each "%" with the byte after it, sorted, so the same directives in another
// order compare equal: a translation may reorder the sentence.
std::vector<std::string_view> DirectivesOf(std::string_view text) {
    std::vector<std::string_view> directives;
    const std::string_view all(text);
    for (std::size_t at = all.find('%'); at != std::string_view::npos; at = all.find('%', at)) {
        directives.push_back(all.substr(at, 2));
        at += 2;
    }
    std::sort(directives.begin(), directives.end());
    return directives;
}

// What a text's comparison with its reference counts, found in one pass.
struct TTextMarks {
    std::ptrdiff_t Hashes = 0;
    std::ptrdiff_t Breaks = 0;
    bool Directives = false;
};

// Whether one of the eight bytes in `word` is "#", a line break or "%": each
// comparison turns the byte sought into zero, and a zero byte leaves its high
// bit in (v - 0x01..) & ~v.
bool HasMarkByte(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    return (hasZero(word ^ (kOnes * '#')) | hasZero(word ^ (kOnes * '\n')) |
            hasZero(word ^ (kOnes * '%'))) != 0;
}

void CountMarks(std::string_view bytes, TTextMarks& marks) {
    for (const char ch : bytes) {
        marks.Hashes += ch == '#';
        marks.Breaks += ch == '\n';
        marks.Directives |= ch == '%';
    }
}

// Most texts hold none of these bytes: eight at a time, counted where one is.
TTextMarks MarksOf(std::string_view text) {
    TTextMarks marks;
    std::size_t at = 0;
    for (; text.size() - at >= 8; at += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        if (HasMarkByte(word)) CountMarks(text.substr(at, 8), marks);
    }
    CountMarks(text.substr(at), marks);
    return marks;
}

void CompareTexts(int32_t entry, std::string_view text, std::string_view referenceText,
                  std::vector<TFinding>& findings) {
    // The same text, as every untranslated one is, differs in nothing.
    if (text == referenceText) return;
    const TTextMarks marks = MarksOf(text);
    const TTextMarks referenceMarks = MarksOf(referenceText);
    if (marks.Hashes != referenceMarks.Hashes) {
        findings.push_back(
            {entry, TFindingKind::ReferenceHashes, 0, marks.Hashes, referenceMarks.Hashes});
    }
    const uint8_t face = PortraitOf(text);
    const uint8_t referenceFace = PortraitOf(referenceText);
    if (face != referenceFace) {
        findings.push_back({entry, TFindingKind::ReferencePortrait, 0, face, referenceFace});
    }
    if ((marks.Directives || referenceMarks.Directives) &&
        DirectivesOf(text) != DirectivesOf(referenceText)) {
        findings.push_back({entry, TFindingKind::ReferenceDirectives});
    }
    if (marks.Breaks != referenceMarks.Breaks) {
        findings.push_back(
            {entry, TFindingKind::ReferenceLineBreaks, 0, marks.Breaks, referenceMarks.Breaks});
    }
}

}  // namespace

TKeyIndex IndexKeys(const TGXTFile& table) {
    TKeyIndex index(static_cast<std::size_t>(std::max(table.Count, 0)));
    // Game files are sorted already, which makes this one pass.
    bool sorted = true;
    for (int32_t n = 1; n <= table.Count; ++n) {
        const TKeyName& key = table.Data[n].Key;
        auto& slot = index[static_cast<std::size_t>(n - 1)];
        // KeyCodeOf, from the number kept with the key.
        slot = {TKeyCode{key.code(), key.size()}, n};
        if (n > 1 && slot.first < index[static_cast<std::size_t>(n - 2)].first) sorted = false;
    }
    // Entries of one key keep their order, so the first of them comes first.
    if (!sorted) {
        std::stable_sort(index.begin(), index.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    return index;
}

TTranslation CompareWithReference(const TGXTFile& file, const TGXTFile& reference) {
    return CompareWithReference(file, reference, IndexKeys(reference));
}

TTranslation CompareWithReference(const TGXTFile& file, const TGXTFile& reference,
                                  const TKeyIndex& referenceKeys, TPairedTexts* differing) {
    TTranslation translation;
    if (differing) {
        differing->Pairs.reserve(static_cast<std::size_t>(std::min(file.Count, reference.Count)));
    }
    // The buffer kept last of either table: most texts lie in the one their file was read into.
    const void* fileOwner = nullptr;
    const void* referenceOwner = nullptr;
    const auto keep = [differing](const TText& text, const void*& last) {
        const std::shared_ptr<const void>& owner = text.Owner();
        if (owner.get() == last || !owner) return;
        differing->Owners.push_back(owner);
        last = owner.get();
    };
    translation.Rows.resize(static_cast<std::size_t>(std::max(file.Count, 0)));
    for (int32_t n = 1; n <= file.Count; ++n) {
        translation.Rows[static_cast<std::size_t>(n - 1)] = {TTranslationState::OnlyHere, n, 0};
    }
    // Both key lists in byte order, walked side by side; entries of a key that
    // either file holds more than once pair in their order (the rules report them).
    const TKeyIndex fileKeys = IndexKeys(file);
    std::vector<int32_t> missing;
    auto here = fileKeys.begin();
    auto there = referenceKeys.begin();
    while (there != referenceKeys.end()) {
        if (here == fileKeys.end() || there->first < here->first) {
            missing.push_back(there->second);
            there = NextKey(there, referenceKeys.end());
        } else if (here->first < there->first) {
            here = NextKey(here, fileKeys.end());
        } else {
            // The n-th entry of a key pairs with the reference's n-th; one beyond
            // the reference's last of that key pairs with that last.
            const auto hereEnd = NextKey(here, fileKeys.end());
            const auto thereEnd = NextKey(there, referenceKeys.end());
            for (auto paired = there; here != hereEnd; ++here) {
                TTranslationRow& row = translation.Rows[static_cast<std::size_t>(here->second - 1)];
                row.ReferenceEntry = paired->second;
                const TText& text = file.Data[here->second].Text;
                const TText& referenceText = reference.Data[paired->second].Text;
                row.State = StateOf(text, referenceText);
                Count(translation, row.State);
                if (differing && row.State == TTranslationState::Translated) {
                    keep(text, fileOwner);
                    keep(referenceText, referenceOwner);
                    differing->Pairs.push_back({here->second, text.str(), referenceText.str()});
                }
                if (std::next(paired) != thereEnd) ++paired;
            }
            there = thereEnd;
        }
    }
    // The rows no key of the reference paired with.
    translation.OnlyHere = static_cast<int32_t>(translation.Rows.size()) - translation.Translated -
                           translation.Untranslated;
    if (differing) {
        // In key order so far; the same as entry order in a sorted file.
        const auto byEntry = [](const TTextPair& a, const TTextPair& b) {
            return a.Entry < b.Entry;
        };
        if (!std::is_sorted(differing->Pairs.begin(), differing->Pairs.end(), byEntry)) {
            std::sort(differing->Pairs.begin(), differing->Pairs.end(), byEntry);
        }
    }
    // In the reference's order.
    std::sort(missing.begin(), missing.end());
    translation.Missing.reserve(missing.size());
    for (int32_t n : missing) {
        translation.Missing.push_back(
            {TTranslationState::MissingHere, GamePlace(file, reference.Data[n].Key), n});
    }
    return translation;
}

std::string DescribeProgress(const TTranslation& translation) {
    const int64_t wanted = translation.Wanted();
    const int64_t percent = wanted == 0 ? 100 : translation.Translated * int64_t{100} / wanted;
    return std::to_string(translation.Translated) + " von " + std::to_string(wanted) +
           " übersetzt (" + std::to_string(percent) + " %)";
}

void UpdateTextState(TTranslation& translation, const TGXTFile& file, const TGXTFile& reference,
                     int32_t entry) {
    TTranslationRow& row = translation.Rows[static_cast<std::size_t>(entry - 1)];
    // A key the reference lacks stays OnlyHere whatever its text.
    if (row.ReferenceEntry == 0) return;
    const TTranslationState state =
        StateOf(file.Data[entry].Text, reference.Data[row.ReferenceEntry].Text);
    SetRowState(translation, entry, state);
}

void SetRowState(TTranslation& translation, int32_t entry, TTranslationState state) {
    TTranslationRow& row = translation.Rows[static_cast<std::size_t>(entry - 1)];
    if (state == row.State) return;
    Uncount(translation, row.State);
    row.State = state;
    Count(translation, state);
}

std::vector<TFinding> FindReferenceProblems(const TGXTFile& file, const TGXTFile& reference,
                                            const TTranslation& translation) {
    std::vector<TFinding> findings;
    for (const TTranslationRow& row : translation.Rows) {
        if (row.ReferenceEntry == 0) continue;
        CompareTexts(row.Entry, file.Data[row.Entry].Text, reference.Data[row.ReferenceEntry].Text,
                     findings);
    }
    return findings;
}

std::vector<TFinding> FindReferenceProblems(const TPairedTexts& texts) {
    std::vector<TFinding> findings;
    for (const TTextPair& pair : texts.Pairs) {
        CompareTexts(pair.Entry, pair.Text, pair.ReferenceText, findings);
    }
    return findings;
}

void UpdateReferenceProblems(std::vector<TFinding>& problems, const TGXTFile& file,
                             const TGXTFile& reference, const TTranslation& translation,
                             int32_t entry) {
    const auto ofEntry =
        std::equal_range(problems.begin(), problems.end(), TFinding{entry},
                         [](const TFinding& a, const TFinding& b) { return a.Entry < b.Entry; });
    std::vector<TFinding> now;
    const TTranslationRow& row = translation.Rows[static_cast<std::size_t>(entry - 1)];
    if (row.ReferenceEntry != 0) {
        CompareTexts(entry, file.Data[entry].Text, reference.Data[row.ReferenceEntry].Text, now);
    }
    const auto at = problems.erase(ofEntry.first, ofEntry.second);
    problems.insert(at, now.begin(), now.end());
}

std::vector<TFinding> WithReferenceProblems(std::vector<TFinding> findings,
                                            const std::vector<TFinding>& referenceProblems) {
    findings.insert(findings.end(), referenceProblems.begin(), referenceProblems.end());
    std::stable_sort(findings.begin(), findings.end(),
                     [](const TFinding& a, const TFinding& b) { return a.Entry < b.Entry; });
    return findings;
}

std::vector<int32_t> OrderWithMissing(const TGXTFile& file, const TGXTFile& reference,
                                      const TTranslation& translation) {
    // Missing keys by place, then by key: their positions among translation.Missing.
    std::vector<int32_t> missing(translation.Missing.size());
    for (std::size_t i = 0; i < missing.size(); ++i) missing[i] = static_cast<int32_t>(i);
    const auto before = [&](int32_t a, int32_t b) {
        const TTranslationRow& left = translation.Missing[static_cast<std::size_t>(a)];
        const TTranslationRow& right = translation.Missing[static_cast<std::size_t>(b)];
        if (left.Entry != right.Entry) return left.Entry < right.Entry;
        return KeyBefore(reference.Data[left.ReferenceEntry].Key.str(),
                         reference.Data[right.ReferenceEntry].Key.str());
    };
    std::stable_sort(missing.begin(), missing.end(), before);
    // Each missing key after the entries before its place, in runs.
    std::vector<int32_t> order(static_cast<std::size_t>(file.Count) + missing.size());
    auto out = order.begin();
    int32_t entry = 1;
    for (const int32_t next : missing) {
        const int32_t place =
            std::min(translation.Missing[static_cast<std::size_t>(next)].Entry, file.Count + 1);
        for (; entry < place; ++entry) *out++ = entry;
        *out++ = file.Count + next + 1;
    }
    for (; entry <= file.Count; ++entry) *out++ = entry;
    return order;
}

}  // namespace skrivolt
