#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/showntable.h"
#include "exchange/textimport.h"
#include "gxt/rules.h"
#include "gxt/translation.h"
#include "platform/fingerprint.h"

// What the translator recorded about the entries of a translation, kept in a
// small JSON file beside it ("DATEI.gxt.skrivolt") so that it goes into version
// control with the file and diffs well there:
//
//   {
//     "format": "skrivolt-state",
//     "version": 1,
//     "entries": {
//       "KEY": {
//         "source": "the reference's text the translation was made from",
//         "same": true,
//         "seen": ["ReferenceHashes"],
//         "comment": "a note of the translator"
//       }
//     }
//   }
//
// Keys stand as UTF-8 (their Windows-1252 bytes), sorted by those bytes; the
// fields in the order above, each only when it says something; 2 spaces of
// indent, a line break at the end. A key the file holds twice shares its record.
namespace skrivolt::exchange {

// The file beside a translation: "<path>.skrivolt", beside the file a link names.
inline constexpr std::string_view kStateFileSuffix = ".skrivolt";
std::string StateFilePath(const std::string& gxtPath);

struct TEntryState {
    // The reference's text, as shown (UTF-8), that the translation was made from.
    std::optional<std::string> Source = std::nullopt;
    // The text is rightly the same as the reference's ("1", "Z-Type").
    bool SameOnPurpose = false;
    // The findings the translator checked and marked as seen (FindingId).
    std::set<std::string> Seen = {};
    std::string Comment = {};

    bool IsEmpty() const { return !Source && !SameOnPurpose && Seen.empty() && Comment.empty(); }
    bool operator==(const TEntryState&) const = default;
};

// Each key's record by the key as UTF-8 (StateKey); entries with nothing to say
// may be present and are left out of the file.
using TEntryStates = std::map<std::string, TEntryState>;

// The name a key has in the records: its bytes as UTF-8.
std::string StateKey(std::string_view storedKey);

// The bytes of a state file for `states`; empty when no entry has anything to say.
// Throws Error with a German message where a text is no UTF-8.
std::string StateFileBytes(const TEntryStates& states);

struct TStateRead {
    TEntryStates States;
    // Why the file was refused, German; empty when it was read (or is absent).
    std::string Problem;
    // The bytes read, to tell later whether another program changed them;
    // none when there was no state file.
    std::optional<TFileFingerprint> Fingerprint = std::nullopt;

    bool Ok() const { return Problem.empty(); }
};

// The records in the bytes of a state file; anything that is not a state file
// this version writes (broken JSON, other fields, a member or key twice, a
// newer version, nesting deeper than its records) is refused whole, so that
// writing it back cannot lose what it held. Takes time in proportion to the records.
TStateRead ParseStateFile(std::string_view bytes);

// The records beside the translation at `gxtPath`: none when there is no state
// file; a file that cannot be read or is refused gives a Problem.
TStateRead ReadStateFile(const std::string& gxtPath);

// The state file beside `gxtPath` as it is now; none when there is none, an
// untaken one when it cannot be read.
std::optional<TFileFingerprint> StateFileFingerprint(const std::string& gxtPath);
// Whether the state file beside `gxtPath` is another than the one `read`
// found (created, changed or removed since).
bool StateFileChanged(const std::string& gxtPath, const std::optional<TFileFingerprint>& read);

// Writes the state file beside `gxtPath` through a temporary file, as the
// translation is written; when no entry has anything to say, removes a state
// file there instead (it would describe a text that is no longer there). A
// state file that is a link to nothing is not followed: nothing is created
// where it points.
// Returns why that failed, German (without the file's name); empty on success.
std::string WriteStateFile(const std::string& gxtPath, const TEntryStates& states);

// Why the state file beside `gxtPath` could not be written, as far as can be
// known before writing it (a folder or file that refuses it, a link to
// nothing); German, empty when nothing speaks against it. Writes nothing.
std::string StateFileWriteProblem(const std::string& gxtPath);

// The name of a finding's kind in the records, stable across versions.
std::string FindingId(TFindingKind kind);

// Whether the translator marked `finding` (of entry `finding.Entry` of `table`) as seen.
bool IsSeen(const TEntryStates& states, const TGXTFile& table, const TFinding& finding);

// `findings` without those marked as seen.
std::vector<TFinding> WithoutSeen(const std::vector<TFinding>& findings, const TEntryStates& states,
                                  const TGXTFile& table);

// The reference's text of `entry` as shown, the form the records keep.
std::string ShownText(const TShownTable& table, int32_t entry);

// Whether the record says the translation was made from another text than the
// reference's `currentSource` (as shown).
bool SourceChanged(const TEntryState* state, std::string_view currentSource);

// The record of `storedKey`, if any.
const TEntryState* StateOf(const TEntryStates& states, std::string_view storedKey);

// The state of entry `entry` of `file` (a row of `translation`, its plain
// state as CompareWithReference gives it) once the records are heard: made from
// another source text than the reference's now, SourceChanged; the same as the
// reference's on purpose, Translated.
void ApplyEntryState(TTranslation& translation, const TShownTable& file,
                     const TShownTable& reference, const TEntryStates& states, int32_t entry);
// The same for every row.
void ApplyEntryStates(TTranslation& translation, const TShownTable& file,
                      const TShownTable& reference, const TEntryStates& states);

// Records what an import set: each taken text was made from the reference's
// current text, or, for a PO entry whose msgid is another text, from that
// msgid; then it stays SourceChanged, and a note (with the imported file's
// line) says so. A PO translation the same as the reference's text is marked
// the same on purpose. `result` was checked against `file` with `reference`.
std::vector<TImportProblem> RecordImport(TEntryStates& states, const TImportResult& result,
                                         const TShownTable& reference);

}  // namespace skrivolt::exchange
