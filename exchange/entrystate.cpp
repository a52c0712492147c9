/*
 * Keeps what a translator recorded about each key, from memory to a JSON file beside the
 * translation and back, and lets those records change which findings and row states are shown. The
 * records are one map whose keys are UTF-8; lookups by a table's stored key go through StateOf,
 * while an import adds to the map directly. Reading yields the records with a fingerprint of the
 * bytes, against which StateFileChanged can later hold the file on disk. Reading and writing the
 * file report exceptions as German text, whereas StateFileBytes itself throws.
 */
#include "exchange/entrystate.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "exchange/quote.h"
#include "exchange/sizelimits.h"
#include "gxt/charset.h"
#include "gxt/keynames.h"
#include "platform/bytefile.h"
#include "platform/errors.h"
#include "platform/fingerprint.h"
#include "platform/utf8path.h"
#include "platform/wholefile.h"

namespace skrivolt::exchange {

namespace {

// ParseStateFile compares against its own copies of this name and the version below; changing one
// side alone makes it refuse the files written here.
constexpr const char* kFormatName = "skrivolt-state";
constexpr int kFormatVersion = 1;

// The names of the finding kinds in the records; new kinds get new names, and a
// name once written never changes.
constexpr std::pair<TFindingKind, const char*> kFindingIds[] = {
    {TFindingKind::WrongSignature, "WrongSignature"},
    {TFindingKind::WrongVersion, "WrongVersion"},
    {TFindingKind::LanguageNotFileName, "LanguageNotFileName"},
    {TFindingKind::UnknownLanguage, "UnknownLanguage"},
    {TFindingKind::WrongKeyTag, "WrongKeyTag"},
    {TFindingKind::WrongTextTag, "WrongTextTag"},
    {TFindingKind::TextSizeMismatch, "TextSizeMismatch"},
    {TFindingKind::LastTextOpen, "LastTextOpen"},
    {TFindingKind::OutOfOrder, "OutOfOrder"},
    {TFindingKind::DuplicateKey, "DuplicateKey"},
    {TFindingKind::EmptyKey, "EmptyKey"},
    {TFindingKind::BlankEdgedKey, "BlankEdgedKey"},
    {TFindingKind::OverwritesPage, "OverwritesPage"},
    {TFindingKind::PercentWithoutArgument, "PercentWithoutArgument"},
    {TFindingKind::CreditsUnterminated, "CreditsUnterminated"},
    {TFindingKind::MissingKey, "MissingKey"},
    {TFindingKind::NoKeys, "NoKeys"},
    {TFindingKind::FullLengthKey, "FullLengthKey"},
    {TFindingKind::UnprintableKey, "UnprintableKey"},
    {TFindingKind::InsideOtherText, "InsideOtherText"},
    {TFindingKind::OddHashes, "OddHashes"},
    {TFindingKind::UnknownPortrait, "UnknownPortrait"},
    {TFindingKind::NoLetter, "NoLetter"},
    {TFindingKind::TooLong, "TooLong"},
    {TFindingKind::PlaceTooLong, "PlaceTooLong"},
    {TFindingKind::NoGlyph, "NoGlyph"},
    {TFindingKind::LowerCaseInMenu, "LowerCaseInMenu"},
    {TFindingKind::PortraitInMessage, "PortraitInMessage"},
    {TFindingKind::MessageTooTall, "MessageTooTall"},
    {TFindingKind::CreditsLineTooLong, "CreditsLineTooLong"},
    {TFindingKind::CreditsTooManyLines, "CreditsTooManyLines"},
    {TFindingKind::ReferenceHashes, "ReferenceHashes"},
    {TFindingKind::ReferencePortrait, "ReferencePortrait"},
    {TFindingKind::ReferenceDirectives, "ReferenceDirectives"},
    {TFindingKind::ReferenceLineBreaks, "ReferenceLineBreaks"},
};

// `text` as a JSON string; throws the library's exception where it is no UTF-8.
std::string JsonString(const std::string& text) {
    // dump() adds the surrounding quotes and escapes quotes, backslashes and control characters,
    // so no caller escapes anything itself.
    return nlohmann::json(text).dump();
}

// One record as the file holds it, indented to its place in "entries".
void AppendEntry(std::string& out, const std::string& key, const TEntryState& state) {
    // The fields are gathered first because each one is optional: only then is it known which
    // comes first and goes without a comma. Their order here is their order in the file, so
    // changing it would alter every record with several fields.
    std::vector<std::string> fields;
    if (state.Source) fields.push_back("\"source\": " + JsonString(*state.Source));
    if (state.SameOnPurpose) fields.emplace_back("\"same\": true");
    if (!state.Seen.empty()) {
        std::string seen = "\"seen\": [";
        for (const std::string& id : state.Seen) {
            // The ids come from a set, so only the first one can equal *begin(); that comparison
            // decides between opening the list and adding a comma. The set's sorting also keeps
            // the list the same from one write to the next.
            seen += (id == *state.Seen.begin() ? "\n        " : ",\n        ") + JsonString(id);
        }
        fields.push_back(seen + "\n      ]");
    }
    if (!state.Comment.empty()) fields.push_back("\"comment\": " + JsonString(state.Comment));
    out += "    " + JsonString(key) + ": {";
    for (std::size_t n = 0; n < fields.size(); ++n) {
        out += (n == 0 ? "\n      " : ",\n      ") + fields[n];
    }
    out += "\n    }";
}

// Size and hash come from the same bytes in memory, so they describe one content even if the file
// changes meanwhile. The time is only carried along; StateFileChanged does not compare it.
TFileFingerprint FingerprintOf(std::string_view bytes, int64_t modifiedNs) {
    TFnvHasher hasher;
    hasher.Add(bytes.data(), bytes.size());
    return {.Taken = true,
            .Size = static_cast<int64_t>(bytes.size()),
            .ModifiedNs = modifiedNs,
            .Hash = hasher.Value()};
}

// A state file that is a link naming nothing would be created wherever the
// link points, outside the translation's folder as likely as not.
std::optional<std::string> DanglingLinkProblem(const std::string& path) {
    std::error_code error;
    const std::filesystem::path native = PathFromUtf8(path);
    // symlink_status looks at the link itself and exists at what it points to, so only a link
    // without a target gets past this test. An ordinary file, or no file at all, is no problem
    // here.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(native, error)) ||
        std::filesystem::exists(native, error)) {
        return std::nullopt;
    }
    return "die Zustandsdatei ist ein symbolischer Verweis auf " +
           QuoteForMessage(Utf8FromPath(std::filesystem::read_symlink(native, error))) +
           ", das es nicht gibt; dort wird keine neue Datei angelegt";
}

// Leaves the records empty and the fingerprint unset, just as for an absent file; only Problem
// tells the two apart.
TStateRead Refused(std::string problem) {
    TStateRead read;
    read.Problem = std::move(problem);
    return read;
}

// What the records' texts are compared with: the reference's text of each key
// (its first entry where it has the key twice), as shown.
std::map<std::string, std::string> ReferenceTexts(const TShownTable& reference) {
    std::map<std::string, std::string> texts;
    // Table entries count from 1 to Count, and emplace leaves a key's earlier text in place when
    // the key comes again.
    for (int32_t n = 1; n <= reference.Table.Count; ++n)
        texts.emplace(StateKey(reference.Table.Data[n].Key.str()), ShownText(reference, n));
    return texts;
}

}  // namespace

std::string StateFilePath(const std::string& gxtPath) {
    // The translation is written to the file a link names, so its records go
    // beside that file; any other path stays as the user spelled it.
    std::error_code unknown;
    const bool link = std::filesystem::is_symlink(
        std::filesystem::symlink_status(PathFromUtf8(gxtPath), unknown));
    // "a.gxt" gives "a.gxt.skrivolt": the suffix is added to the whole name and replaces no
    // extension.
    return (link ? ResolveSymlinks(gxtPath) : gxtPath) + std::string(kStateFileSuffix);
}

// StateOf and ReferenceTexts both convert through here, so keys from either table match the map's
// keys. The argument has to be the stored bytes, not a key already turned into UTF-8.
std::string StateKey(std::string_view storedKey) {
    return KeyToUtf8(storedKey);
}

std::string StateFileBytes(const TEntryStates& states) {
    // Written by hand rather than through a JSON tree: the library's ordered
    // objects look up every member they insert, which grows with the square
    // of the records.
    std::string entries;
    try {
        for (const auto& [key, state] : states) {
            // Skipped before the separator is chosen, so an empty `entries` means that no record
            // has been written yet, and after the loop that there is nothing to say at all.
            if (state.IsEmpty()) continue;
            entries += entries.empty() ? "\n" : ",\n";
            AppendEntry(entries, key, state);
        }
    } catch (const nlohmann::json::exception&) {
        throw Error("die Zustandsdatei kann nur UTF-8 halten; ein Text oder Schlüssel ist keines");
    }
    // WriteStateFile takes the empty result as the order to remove the file, so no skeleton with
    // empty "entries" may be returned here.
    if (entries.empty()) return {};
    return std::string("{\n  \"format\": ") + JsonString(kFormatName) +
           ",\n  \"version\": " + std::to_string(kFormatVersion) + ",\n  \"entries\": {" + entries +
           "\n  }\n}\n";
}

TStateRead ReadStateFile(const std::string& gxtPath) {
    const std::string path = StateFilePath(gxtPath);
    std::error_code missing;
    // No file is the normal case of a translation without records: the default result is Ok() and
    // has neither records nor fingerprint.
    if (!std::filesystem::exists(PathFromUtf8(path), missing)) return {};
    try {
        // Taken before the bytes: if another program writes in between, the time kept is older
        // than the content, never newer.
        const int64_t modified = ModificationTimeNs(path);
        const std::string bytes = ReadWholeFile(path, kLargestStateFile);
        TStateRead read = ParseStateFile(bytes);
        // Set even when ParseStateFile refused the bytes, so a damaged file can still be compared
        // later; a read that throws leaves no fingerprint.
        read.Fingerprint = FingerprintOf(bytes, modified);
        return read;
    } catch (const std::exception& error) {
        return Refused(ErrorMessage(error));
    }
}

// Three outcomes that callers must keep apart: nullopt for no file, a taken fingerprint for a
// readable one, and an untaken one for a file that is there but cannot be read.
std::optional<TFileFingerprint> StateFileFingerprint(const std::string& gxtPath) {
    const std::string path = StateFilePath(gxtPath);
    std::error_code missing;
    if (!std::filesystem::exists(PathFromUtf8(path), missing)) return std::nullopt;
    try {
        const int64_t modified = ModificationTimeNs(path);
        return FingerprintOf(ReadWholeFile(path), modified);
    } catch (const std::exception&) {
        // Unreadable counts as changed: an empty fingerprint matches no file.
        return TFileFingerprint{};
    }
}

bool StateFileChanged(const std::string& gxtPath, const std::optional<TFileFingerprint>& read) {
    const std::optional<TFileFingerprint> now = StateFileFingerprint(gxtPath);
    // With one side absent, the file was created or removed since; with both absent, nothing
    // changed.
    if (!read || !now) return read.has_value() != now.has_value();
    // The modification time is left out on purpose of the result: a file saved again with the same
    // bytes counts as unchanged. One that cannot be read now counts as changed.
    return !now->Taken || now->Size != read->Size || now->Hash != read->Hash;
}

std::string WriteStateFile(const std::string& gxtPath, const TEntryStates& states) {
    const std::string path = StateFilePath(gxtPath);
    try {
        // Built before anything on disk is touched, so a text that is no UTF-8 leaves the old
        // state file as it was.
        const std::string bytes = StateFileBytes(states);
        if (!bytes.empty()) {
            if (std::optional<std::string> dangling = DanglingLinkProblem(path)) return *dangling;
            WriteWholeFile(path, bytes);
            return {};
        }
        std::error_code error;
        // Removing a file that is not there sets no error and so counts as success. If the path is
        // a link, the link goes and its target stays.
        std::filesystem::remove(PathFromUtf8(path), error);
        if (error) return "die alte Zustandsdatei lässt sich nicht entfernen";
        return {};
    } catch (const std::exception& error) {
        return ErrorMessage(error);
    }
}

std::string StateFileWriteProblem(const std::string& gxtPath) {
    const std::string path = StateFilePath(gxtPath);
    // The same test as in WriteStateFile, made first because the probe below does not report a
    // link to nothing in these words. The records are not looked at, so a text that is no UTF-8
    // still fails only at the write.
    if (std::optional<std::string> dangling = DanglingLinkProblem(path)) return *dangling;
    try {
        // Opened as the write would open it, and given up: its temporary file goes.
        const ReplacementFile probe(path);
        return {};
    } catch (const std::exception& error) {
        return ErrorMessage(error);
    }
}

std::string FindingId(TFindingKind kind) {
    for (const auto& [known, id] : kFindingIds) {
        if (known == kind) return id;
    }
    // A kind without a row in kFindingIds gets its number, 40 giving "Finding40". Such a name
    // moves with the enum's numbering, so marks saved under it would no longer match; a new kind
    // needs its row in the table.
    return "Finding" + std::to_string(static_cast<int>(kind));
}

// The pointer leads into `states` and is valid only while that record stays in the map.
const TEntryState* StateOf(const TEntryStates& states, std::string_view storedKey) {
    const auto found = states.find(StateKey(storedKey));
    return found == states.end() ? nullptr : &found->second;
}

bool IsSeen(const TEntryStates& states, const TGXTFile& table, const TFinding& finding) {
    // A finding without a valid entry has no key to look up, and an error is never hidden, even if
    // its id stands in the record's "seen".
    if (finding.Entry < 1 || finding.Entry > table.Count || IsError(finding.Kind)) return false;
    // The mark belongs to the key, not the entry: where a key stands twice, marking the finding
    // for one entry covers the same kind at the other.
    const TEntryState* state = StateOf(states, table.Data[finding.Entry].Key.str());
    return state && state->Seen.contains(FindingId(finding.Kind));
}

std::vector<TFinding> WithoutSeen(const std::vector<TFinding>& findings, const TEntryStates& states,
                                  const TGXTFile& table) {
    std::vector<TFinding> kept;
    kept.reserve(findings.size());
    for (const TFinding& finding : findings) {
        if (!IsSeen(states, table, finding)) kept.push_back(finding);
    }
    return kept;
}

std::string ShownText(const TShownTable& table, int32_t entry) {
    // `entry` counts from 1 and is not checked here. The key is needed because it selects the
    // character table, so equal bytes under two keys may be shown as different texts.
    const std::string& key = table.Table.Data[entry].Key.str();
    return StoredToUtf8(table.Table.Data[entry].Text.str(), TableForKey(table.Chars, key));
}

bool SourceChanged(const TEntryState* state, std::string_view currentSource) {
    // Without a record or a recorded source nothing is known, and that counts as unchanged. With
    // "Door" recorded and "Gate" in the reference now, the answer is true.
    return state && state->Source && *state->Source != currentSource;
}

void ApplyEntryState(TTranslation& translation, const TShownTable& file,
                     const TShownTable& reference, const TEntryStates& states, int32_t entry) {
    // Entries count from 1 and rows from 0, so entry 1 is row 0. The state is only ever changed
    // away from the plain one, never reset to it, so the row must hold its plain state beforehand.
    const TTranslationRow& row = translation.Rows[static_cast<std::size_t>(entry - 1)];
    // 0 stands for no entry in the reference, so there is no text to compare the record with.
    if (row.ReferenceEntry == 0) return;
    const TEntryState* state = StateOf(states, file.Table.Data[entry].Key.str());
    if (!state) return;
    // Comes first, so a changed source wins over "same on purpose": that judgement was made about
    // the old text.
    if (SourceChanged(state, ShownText(reference, row.ReferenceEntry))) {
        SetRowState(translation, entry, TTranslationState::SourceChanged);
    } else if (row.State == TTranslationState::Untranslated && state->SameOnPurpose) {
        SetRowState(translation, entry, TTranslationState::Translated);
    }
}

void ApplyEntryStates(TTranslation& translation, const TShownTable& file,
                      const TShownTable& reference, const TEntryStates& states) {
    if (states.empty()) return;
    for (int32_t entry = 1; entry <= file.Table.Count; ++entry)
        ApplyEntryState(translation, file, reference, states, entry);
}

std::vector<TImportProblem> RecordImport(TEntryStates& states, const TImportResult& result,
                                         const TShownTable& reference) {
    std::vector<TImportProblem> notes;
    // Built once for the whole import, so each taken row costs one lookup instead of a search
    // through the reference.
    const std::map<std::string, std::string> current = ReferenceTexts(reference);
    for (const TTakenRow& row : result.Taken) {
        const auto found = current.find(row.Key);
        if (found == current.end()) continue;
        // Creates the record if there is none; in an existing one the seen marks and the comment
        // stay.
        TEntryState& state = states[row.Key];
        if (row.SourceText && *row.SourceText != found->second) {
            // Keeping the older text is what makes SourceChanged answer true for this entry
            // afterwards.
            state.Source = *row.SourceText;
            // The limit holds for the notes alone; the record above is set for every such row.
            if (notes.size() < kMaxReportedProblems) {
                notes.push_back(
                    {row.Line, "der Text für den Schlüssel " + QuoteForMessage(row.Key) +
                                   " ist aus einem älteren Ausgangstext übersetzt (" +
                                   QuoteForMessage(*row.SourceText) + ", die Referenz hat jetzt " +
                                   QuoteForMessage(found->second) +
                                   "); er bleibt als „Ausgangstext geändert“ markiert"});
            }
            continue;
        }
        state.Source = found->second;
        // Needs a source text in the import: a row with source "1" and translation "1" is marked
        // when the reference says "1", while a row without a source text proves no intent.
        if (row.SourceText && row.Text == found->second) state.SameOnPurpose = true;
    }
    return notes;
}

}  // namespace skrivolt::exchange
