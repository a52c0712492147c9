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
#include "platform/errors.h"
#include "platform/utf8path.h"
#include "platform/wholefile.h"

namespace skrivolt::exchange {

namespace {

using TJson = nlohmann::ordered_json;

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

std::string Damaged(const std::string& why) {
    return "die Zustandsdatei ist beschädigt: " + why;
}

std::string AtKey(const std::string& key, const std::string& why) {
    return Damaged("beim Schlüssel " + QuoteForMessage(key) + " " + why);
}

// The record of one key, or why it is none.
std::optional<std::string> ReadEntry(const std::string& key, const TJson& value,
                                     TEntryState& state) {
    if (!value.is_object()) return AtKey(key, "steht kein Objekt");
    for (const auto& [field, content] : value.items()) {
        if (field == "source") {
            if (!content.is_string()) return AtKey(key, "ist „source“ kein Text");
            state.Source = content.get<std::string>();
        } else if (field == "same") {
            if (!content.is_boolean()) return AtKey(key, "ist „same“ nicht true oder false");
            state.SameOnPurpose = content.get<bool>();
        } else if (field == "seen") {
            if (!content.is_array()) return AtKey(key, "ist „seen“ keine Liste");
            for (const TJson& id : content) {
                if (!id.is_string()) return AtKey(key, "steht in „seen“ etwas anderes als Namen");
                state.Seen.insert(id.get<std::string>());
            }
        } else if (field == "comment") {
            if (!content.is_string()) return AtKey(key, "ist „comment“ kein Text");
            state.Comment = content.get<std::string>();
        } else {
            return AtKey(key, "steht das unbekannte Feld " + QuoteForMessage(field));
        }
    }
    return std::nullopt;
}

TStateRead Refused(std::string problem) {
    TStateRead read;
    read.Problem = std::move(problem);
    return read;
}

// What the records' texts are compared with: the reference's text of each key
// (its first entry where it has the key twice), as shown.
std::map<std::string, std::string> ReferenceTexts(const TShownTable& reference) {
    std::map<std::string, std::string> texts;
    for (int32_t n = 1; n <= reference.Table.Count; ++n)
        texts.emplace(StateKey(reference.Table.Data[n].Key.str()), ShownText(reference, n));
    return texts;
}

}  // namespace

std::string StateFilePath(const std::string& gxtPath) {
    return gxtPath + std::string(kStateFileSuffix);
}

std::string StateKey(std::string_view storedKey) {
    return KeyToUtf8(storedKey);
}

std::string StateFileBytes(const TEntryStates& states) {
    TJson entries = TJson::object();
    for (const auto& [key, state] : states) {
        if (state.IsEmpty()) continue;
        TJson entry = TJson::object();
        if (state.Source) entry["source"] = *state.Source;
        if (state.SameOnPurpose) entry["same"] = true;
        if (!state.Seen.empty()) entry["seen"] = state.Seen;
        if (!state.Comment.empty()) entry["comment"] = state.Comment;
        entries[key] = std::move(entry);
    }
    if (entries.empty()) return {};
    TJson file = TJson::object();
    file["format"] = kFormatName;
    file["version"] = kFormatVersion;
    file["entries"] = std::move(entries);
    try {
        return file.dump(2) + "\n";
    } catch (const nlohmann::json::exception&) {
        throw Error("die Zustandsdatei kann nur UTF-8 halten; ein Text oder Schlüssel ist keines");
    }
}

TStateRead ParseStateFile(std::string_view bytes) {
    TJson file;
    try {
        file = TJson::parse(bytes);
    } catch (const nlohmann::json::parse_error& error) {
        return Refused(Damaged("kein gültiges JSON (bei Byte " + std::to_string(error.byte) + ")"));
    } catch (const std::exception&) {
        return Refused(Damaged("kein gültiges JSON"));
    }
    if (!file.is_object()) return Refused(Damaged("kein JSON-Objekt"));
    const auto format = file.find("format");
    if (format == file.end() || *format != kFormatName)
        return Refused(Damaged("„format“ ist nicht „skrivolt-state“"));
    const auto version = file.find("version");
    if (version == file.end() || !version->is_number_integer())
        return Refused(Damaged("„version“ fehlt"));
    if (*version != kFormatVersion) {
        return Refused("die Zustandsdatei hat die Version " + version->dump() +
                       ", diese Ausgabe kennt nur die Version 1");
    }
    const auto entries = file.find("entries");
    if (entries == file.end() || !entries->is_object())
        return Refused(Damaged("„entries“ fehlt oder ist kein Objekt"));
    for (const auto& [field, content] : file.items()) {
        if (field != "format" && field != "version" && field != "entries")
            return Refused(Damaged("unbekanntes Feld " + QuoteForMessage(field)));
    }
    TStateRead read;
    for (const auto& [key, value] : entries->items()) {
        if (!Utf8ToStored(key, TCharTable::Windows1252))
            return Refused(Damaged(QuoteForMessage(key) + " kann kein Schlüssel sein"));
        TEntryState state;
        if (std::optional<std::string> problem = ReadEntry(key, value, state))
            return Refused(std::move(*problem));
        read.States[key] = std::move(state);
    }
    return read;
}

TStateRead ReadStateFile(const std::string& gxtPath) {
    const std::string path = StateFilePath(gxtPath);
    std::error_code missing;
    if (!std::filesystem::exists(PathFromUtf8(path), missing)) return {};
    try {
        return ParseStateFile(ReadWholeFile(path, kLargestStateFile));
    } catch (const std::exception& error) {
        return Refused(ErrorMessage(error));
    }
}

std::string WriteStateFile(const std::string& gxtPath, const TEntryStates& states) {
    const std::string path = StateFilePath(gxtPath);
    try {
        const std::string bytes = StateFileBytes(states);
        if (!bytes.empty()) {
            WriteWholeFile(path, bytes);
            return {};
        }
        std::error_code error;
        std::filesystem::remove(PathFromUtf8(path), error);
        if (error) return "die alte Zustandsdatei lässt sich nicht entfernen";
        return {};
    } catch (const std::exception& error) {
        return ErrorMessage(error);
    }
}

std::string FindingId(TFindingKind kind) {
    for (const auto& [known, id] : kFindingIds) {
        if (known == kind) return id;
    }
    return "Finding" + std::to_string(static_cast<int>(kind));
}

const TEntryState* StateOf(const TEntryStates& states, std::string_view storedKey) {
    const auto found = states.find(StateKey(storedKey));
    return found == states.end() ? nullptr : &found->second;
}

bool IsSeen(const TEntryStates& states, const TGXTFile& table, const TFinding& finding) {
    if (finding.Entry < 1 || finding.Entry > table.Count || IsError(finding.Kind)) return false;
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
    const std::string& key = table.Table.Data[entry].Key.str();
    return StoredToUtf8(table.Table.Data[entry].Text.str(), TableForKey(table.Chars, key));
}

bool SourceChanged(const TEntryState* state, std::string_view currentSource) {
    return state && state->Source && *state->Source != currentSource;
}

void ApplyEntryState(TTranslation& translation, const TShownTable& file,
                     const TShownTable& reference, const TEntryStates& states, int32_t entry) {
    const TTranslationRow& row = translation.Rows[static_cast<std::size_t>(entry - 1)];
    if (row.ReferenceEntry == 0) return;
    const TEntryState* state = StateOf(states, file.Table.Data[entry].Key.str());
    if (!state) return;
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
    const std::map<std::string, std::string> current = ReferenceTexts(reference);
    for (const TTakenRow& row : result.Taken) {
        const auto found = current.find(row.Key);
        if (found == current.end()) continue;
        TEntryState& state = states[row.Key];
        if (row.SourceText && *row.SourceText != found->second) {
            state.Source = *row.SourceText;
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
        if (row.SourceText && row.Text == found->second) state.SameOnPurpose = true;
    }
    return notes;
}

}  // namespace skrivolt::exchange
