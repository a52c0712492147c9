#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/gxtdata.h"
#include "gxt/rules.h"

namespace skrivolt {

// A file beside a reference file of another language: which keys are
// translated, which are not, and where the two disagree in what the game
// does with a text.

enum class TTranslationState {
    Translated,    // the text differs from the reference's
    Untranslated,  // the text equals the reference's
    OnlyHere,      // the reference has no such key
    MissingHere,   // only the reference has the key
    // The reference's text is no longer the one the translation was made from,
    // as the translator's record of the entry says (exchange/entrystate.h).
    SourceChanged,
};

// One key of either file. Entries count from 1; 0 where the file has none.
struct TTranslationRow {
    TTranslationState State = TTranslationState::Translated;
    int32_t Entry = 0;
    int32_t ReferenceEntry = 0;

    bool operator==(const TTranslationRow&) const = default;
};

struct TTranslation {
    // The file's entries in their order, each with its state; a key the reference
    // lacks is OnlyHere. Where a key occurs more than once, the n-th of the file pairs with the
    // n-th of the reference, or with its last when the reference has fewer.
    std::vector<TTranslationRow> Rows;
    // The reference's keys the file lacks, in the reference's order; each with
    // the entry of the file before which the game's search expects it (Count + 1:
    // after the last), in Entry.
    std::vector<TTranslationRow> Missing;
    int32_t Translated = 0;
    int32_t Untranslated = 0;
    int32_t OnlyHere = 0;
    int32_t SourceChanged = 0;

    // Keys the reference asks for: translated, untranslated, those whose source
    // changed, and missing.
    int32_t Wanted() const {
        return Translated + Untranslated + SourceChanged + static_cast<int32_t>(Missing.size());
    }
};

// A table's keys in their bytes' order, each with its entry; entries with the
// same key in the table's order.
using TKeyIndex = std::vector<std::pair<TKeyCode, int32_t>>;
TKeyIndex IndexKeys(const TGXTFile& table);

// The texts FindReferenceProblems compares: each entry of a file whose key the
// reference has and whose text differs from the reference's, with both texts,
// in entry order, and the buffers they lie in. The buffers are shared with the
// tables, so the pairs can be compared on another thread while the tables change.
struct TTextPair {
    int32_t Entry = 0;
    std::string_view Text;
    std::string_view ReferenceText;
};
struct TPairedTexts {
    std::vector<TTextPair> Pairs;
    // Each buffer once at least: a loaded file's texts all lie in one.
    std::vector<std::shared_ptr<const void>> Owners;
};

// Pairs the keys of `file` with those of `reference`.
TTranslation CompareWithReference(const TGXTFile& file, const TGXTFile& reference);
// The same with the reference's keys indexed already (IndexKeys(reference)):
// a reference is indexed once, where it is read. With `differing`, the pairs
// whose texts differ go there as the comparison meets them.
TTranslation CompareWithReference(const TGXTFile& file, const TGXTFile& reference,
                                  const TKeyIndex& referenceKeys,
                                  TPairedTexts* differing = nullptr);

// After the text of entry `entry` of `file` changed (its key did not): its
// state and the counts as CompareWithReference would give them now.
void UpdateTextState(TTranslation& translation, const TGXTFile& file, const TGXTFile& reference,
                     int32_t entry);

// Gives the row of entry `entry` (a key both files have) the state `state`,
// keeping the counts: what the translator recorded may outrank the texts'
// comparison (a text the same as the reference's on purpose counts as
// Translated, one made from an older source text is SourceChanged).
void SetRowState(TTranslation& translation, int32_t entry, TTranslationState state);

// "1234 von 2596 übersetzt (47 %)": the percentage rounded down, so 100 % means all.
std::string DescribeProgress(const TTranslation& translation);

// Where the text of each key both files have does something else in the game
// than the reference's: the Reference... kinds of TFindingKind, entries of `file`,
// in entry order. DescribeFinding words them.
std::vector<TFinding> FindReferenceProblems(const TGXTFile& file, const TGXTFile& reference,
                                            const TTranslation& translation);

// FindReferenceProblems of the pairs, in their order.
std::vector<TFinding> FindReferenceProblems(const TPairedTexts& texts);

// After the text of entry `entry` changed (its key did not): `problems`, the
// result of FindReferenceProblems before, as FindReferenceProblems gives it now.
void UpdateReferenceProblems(std::vector<TFinding>& problems, const TGXTFile& file,
                             const TGXTFile& reference, const TTranslation& translation,
                             int32_t entry);

// `findings` of the game's rules (file first, then by entry) with the
// reference's among them: each entry's rule findings, then its reference ones.
std::vector<TFinding> WithReferenceProblems(std::vector<TFinding> findings,
                                            const std::vector<TFinding>& referenceProblems);

// The file's entries and the reference's missing keys in one list, each missing
// key before the entry where the game's search expects it (several at one place
// in the game's order among themselves): a value n of 1..file.Count is entry n,
// file.Count + i is translation.Missing[i - 1].
std::vector<int32_t> OrderWithMissing(const TGXTFile& file, const TGXTFile& reference,
                                      const TTranslation& translation);

}  // namespace skrivolt
