#include "exchange/tablepo.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/quote.h"
#include "gxt/charset.h"
#include "gxt/keynames.h"
#include "gxt/rules.h"
#include "gxt/translation.h"

namespace skrivolt::exchange {

namespace {

struct TLanguageCode {
    char Letter;
    const char* Code;
};

// The game's letters whose language is certain.
constexpr TLanguageCode kLanguages[] = {{'E', "en"}, {'F', "fr"}, {'G', "de"},
                                        {'I', "it"}, {'S', "es"}, {'J', "ja"}};

const char* LanguageCode(uint8_t letter) {
    for (const TLanguageCode& language : kLanguages) {
        if (language.Letter == letter) return language.Code;
    }
    return nullptr;
}

// Every field gettext's check asks for; those a translator's tool fills on
// saving (revision date, translator, team) stay empty, so that an export is
// the same each time. Qt Linguist reads the languages from the X- fields.
std::string Header(const std::string& name, uint8_t letter, uint8_t sourceLetter) {
    std::string header = "Project-Id-Version: " + EscapeControls(name) +
                         "\n"
                         "PO-Revision-Date: \n"
                         "Last-Translator: \n"
                         "Language-Team: \n"
                         "MIME-Version: 1.0\n"
                         "Content-Type: text/plain; charset=UTF-8\n"
                         "Content-Transfer-Encoding: 8bit\n";
    const char* language = LanguageCode(letter);
    const char* source = LanguageCode(sourceLetter);
    if (language) header += "Language: " + std::string(language) + "\n";
    if (language) header += "X-Language: " + std::string(language) + "\n";
    if (source) header += "X-Source-Language: " + std::string(source) + "\n";
    header += "X-Generator: skrivolt-gxt\n";
    return header;
}

// The conversions of a printf format in `text`, "%%" left out; "% s" and the
// like are not taken for one, so that "100% sicher" is no format.
std::vector<std::string> FormatConversions(std::string_view text) {
    std::vector<std::string> conversions;
    for (std::size_t at = text.find('%'); at != std::string_view::npos;
         at = text.find('%', at + 1)) {
        std::size_t end = at + 1;
        if (end < text.size() && text[end] == '%') {
            at = end;
            continue;
        }
        while (end < text.size() &&
               std::string_view("-+#0").find(text[end]) != std::string_view::npos)
            ++end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end < text.size() && text[end] == '.') {
            ++end;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        }
        const std::size_t size = end;
        while (end < text.size() &&
               std::string_view("hlLzjt").find(text[end]) != std::string_view::npos)
            ++end;
        if (end < text.size() &&
            std::string_view("diouxXeEfgGcsp").find(text[end]) != std::string_view::npos) {
            // What gettext compares: the length and the conversion, not flags or width.
            conversions.emplace_back(text.substr(size, end + 1 - size));
            at = end;
        }
    }
    return conversions;
}

// The letters a text shown through `table` can hold beyond ASCII.
std::string LettersNote(TCharTable table) {
    if (table == TCharTable::Windows1252) {
        return "Windows zeigt diesen Text: alle Zeichen von Windows-1252";
    }
    std::string letters;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (!HasLetter(static_cast<uint8_t>(byte), table)) continue;
        const char32_t ch = StoredToChar(static_cast<uint8_t>(byte), table);
        if (ch < 0xA0) continue;  // control characters are no letters to offer
        letters += StoredToUtf8(std::string(1, static_cast<char>(byte)), table);
    }
    return "Das Spiel zeigt nur ASCII und " + letters;
}

// The notes for the translator of the text `shown` (the msgid) of `key`.
std::string NotesFor(const std::string& key, const std::string& shown, TCharTable table,
                     const std::string& letters) {
    std::string notes = "Höchstens " + std::to_string(kMaxTextUnits) + " Zeichen";
    if (table == TCharTable::Windows1252 && key.starts_with("netui")) {
        notes += "; ein Text der Netzwerk-Lobby";
    }
    notes += ".\n" + letters + ".";
    if (shown.size() >= 2 && shown[1] == '!' && IsPortraitCode(static_cast<uint8_t>(shown[0]))) {
        notes += "\nBeginnt mit dem Porträtcode „" + shown.substr(0, 2) +
                 "“ (das Gesicht des Sprechers): bitte so stehen lassen.";
    }
    if (shown.find('#') != std::string::npos) {
        notes +=
            "\n„#“ mit dem folgenden Buchstaben schaltet eine Farbe ein und wieder aus: "
            "bitte paarweise übernehmen.";
    }
    return notes;
}

bool EdgeBreaksDiffer(std::string_view id, std::string_view text) {
    return id.starts_with('\n') != text.starts_with('\n') ||
           id.ends_with('\n') != text.ends_with('\n');
}

// Flags, references and notes for every message; a translation gettext's
// check would reject (line breaks at its edges, format conversions other than
// the source's) is marked fuzzy with a note instead: the import takes it once
// the translator clears the mark.
void Annotate(std::vector<TPoMessage>& messages, const std::vector<TCharTable>& tables) {
    std::string letters[3];
    for (std::size_t i = 0; i < messages.size(); ++i) {
        TPoMessage& message = messages[i];
        const TCharTable table = tables[i];
        std::string& shownLetters = letters[static_cast<int>(table)];
        if (shownLetters.empty()) shownLetters = LettersNote(table);
        message.Reference = *message.Context;
        message.Notes = NotesFor(*message.Context, message.Id, table, shownLetters);
        const std::vector<std::string> conversions = FormatConversions(message.Id);
        message.CFormat = !conversions.empty();
        if (message.Text.empty()) continue;
        if (EdgeBreaksDiffer(message.Id, message.Text)) {
            message.Fuzzy = true;
            message.Notes +=
                "\nDer Zeilenumbruch am Anfang oder Ende ist anders als im Ausgangstext; "
                "gettext verlangt ihn gleich, daher „fuzzy“. Ohne die Markierung übernimmt der "
                "Import den Text.";
        }
        if (message.CFormat && FormatConversions(message.Text) != conversions) {
            message.Fuzzy = true;
            message.Notes +=
                "\nDie Formatangaben (wie %d) sind anders als im Ausgangstext, daher „fuzzy“. "
                "Ohne die Markierung übernimmt der Import den Text.";
        }
    }
}

std::string KeyOf(const TShownTable& file, int32_t entry) {
    return KeyToUtf8(file.Table.Data[entry].Key.str());
}

std::string TextOf(const TShownTable& file, int32_t entry) {
    const std::string& key = file.Table.Data[entry].Key.str();
    return StoredToUtf8(file.Table.Data[entry].Text.str(), TableForKey(file.Chars, key));
}

TPoMessage OwnMessage(const TShownTable& file, int32_t entry) {
    TPoMessage message;
    message.Context = KeyOf(file, entry);
    message.Id = TextOf(file, entry);
    message.Text = message.Id;
    return message;
}

std::vector<TPoMessage> MessagesBeside(const TShownTable& file, const TShownTable& reference,
                                       const TEntryStates* states) {
    TTranslation translation = CompareWithReference(file.Table, reference.Table);
    if (states) ApplyEntryStates(translation, file, reference, *states);
    std::vector<TTranslationRow> missing = translation.Missing;
    std::stable_sort(missing.begin(), missing.end(),
                     [](const auto& a, const auto& b) { return a.Entry < b.Entry; });
    auto nextMissing = missing.begin();
    std::vector<TPoMessage> messages;
    auto addMissing = [&](int32_t before) {
        for (; nextMissing != missing.end() && nextMissing->Entry <= before; ++nextMissing) {
            const int32_t entry = nextMissing->ReferenceEntry;
            TPoMessage message;
            message.Context = KeyOf(reference, entry);
            message.Id = TextOf(reference, entry);
            messages.push_back(std::move(message));
        }
    };
    for (const TTranslationRow& row : translation.Rows) {
        addMissing(row.Entry);
        TPoMessage message = OwnMessage(file, row.Entry);
        if (row.ReferenceEntry != 0) message.Id = TextOf(reference, row.ReferenceEntry);
        if (row.State == TTranslationState::Untranslated) message.Text.clear();
        if (row.State == TTranslationState::SourceChanged) {
            message.Fuzzy = true;
            message.PreviousId = StateOf(*states, file.Table.Data[row.Entry].Key.str())->Source;
        }
        messages.push_back(std::move(message));
    }
    addMissing(file.Table.Count + 1);
    return messages;
}

// A PO file holds each pair of msgctxt and msgid once; a key the file has twice
// with the same text would give a file that no tool reads back.
std::string RepeatedEntry(const std::vector<TPoMessage>& messages) {
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const TPoMessage& message : messages) {
        if (seen.emplace(*message.Context, message.Id).second) continue;
        return "der Schlüssel " + QuoteForMessage(*message.Context) +
               " steht mehrfach in der Datei, mit demselben Text " + QuoteForMessage(message.Id) +
               "; eine PO-Datei kann ihn so nur einmal halten. „check“ meldet doppelte Schlüssel";
    }
    return {};
}

// gettext joins msgctxt and msgid with the byte 0x04 and refuses it inside a
// string: a key or text holding it would give a file that no tool reads back.
std::string ContextSeparator(const std::vector<TPoMessage>& messages) {
    for (const TPoMessage& message : messages) {
        const std::string key = QuoteForMessage(*message.Context);
        const std::string why =
            " enthält das Steuerzeichen 0x04, das eine PO-Datei nicht halten kann";
        if (message.Context->find('\x04') != std::string::npos) return "der Schlüssel " + key + why;
        if (message.Id.find('\x04') != std::string::npos ||
            message.Text.find('\x04') != std::string::npos) {
            return "der Text zum Schlüssel " + key + why;
        }
    }
    return {};
}

void Refuse(TTextImport& import, const TPoMessage& message, const std::string& what,
            const std::string& why) {
    const std::string key =
        message.Context ? " für den Schlüssel " + QuoteForMessage(*message.Context) : "";
    import.Report(message.Line, what + key + ": " + why);
}

void Note(TImportResult& result, int line, std::string message) {
    if (result.Notes.size() < kMaxReportedProblems)
        result.Notes.push_back({line, std::move(message)});
}

// Tools that rebuild a PO from a table (translate-toolkit's csv2po without a
// template) drop "msgctxt" but keep the key as the entry's "#:" reference.
const TPoMessage& WithKeyFromReference(const TPoMessage& message, TPoMessage& keyed) {
    if (message.Context || message.Reference.empty()) return message;
    keyed = message;
    keyed.Context = message.Reference;
    return keyed;
}

// What the entry does to the import: the text it sets, if any.
std::optional<std::string> CheckEntry(const TPoMessage& message, TTextImport& import,
                                      TImportResult& result, bool building) {
    // gettext's update step keeps the entries it retired after "#~"; every tool
    // ignores them, and so does the import, saying so.
    if (message.Obsolete) {
        const std::string key =
            message.Context ? " für den Schlüssel " + QuoteForMessage(*message.Context) : "";
        Note(result, message.Line,
             "veralteter Eintrag („#~“)" + key + " wird übergangen, wie gettext es tut");
        return std::nullopt;
    }
    if (message.Plural) {
        Refuse(import, message, "Eintrag mit Mehrzahlformen („msgid_plural“)",
               "ein GXT-Text hat nur eine Form");
        return std::nullopt;
    }
    if (!message.Context) {
        import.Report(message.Line, "Eintrag ohne „msgctxt“: dort steht der Schlüssel");
        return std::nullopt;
    }
    if (building) {
        if (message.Fuzzy && !message.Text.empty()) {
            Note(result, message.Line,
                 "der Text für den Schlüssel " + QuoteForMessage(*message.Context) +
                     " ist als „fuzzy“ (unsicher) markiert; die Datei erhält den Ausgangstext "
                     "(„msgid“)");
        }
        return message.Text.empty() || message.Fuzzy ? message.Id : message.Text;
    }
    if (message.Text.empty()) return std::nullopt;
    if (message.Fuzzy) {
        Note(result, message.Line,
             "der Text für den Schlüssel " + QuoteForMessage(*message.Context) +
                 " ist als „fuzzy“ (unsicher) markiert und wird nicht übernommen");
        ++result.FuzzyKept;
        return std::nullopt;
    }
    return message.Text;
}

// The value of the header field `name` ("Language"), empty when there is none.
std::string_view HeaderField(std::string_view header, std::string_view name) {
    for (std::size_t at = 0; at < header.size();) {
        std::size_t end = header.find('\n', at);
        if (end == std::string_view::npos) end = header.size();
        const std::string_view line = header.substr(at, end - at);
        if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ':') {
            std::string_view value = line.substr(name.size() + 1);
            while (value.starts_with(' ')) value.remove_prefix(1);
            while (value.ends_with(' ')) value.remove_suffix(1);
            return value;
        }
        at = end + 1;
    }
    return {};
}

// Whether the header names a source language other than the translation's:
// then the msgids are the source texts. A file exported without a reference
// names the file's own language (or none), and its msgids are its own texts.
bool IdsAreSource(std::string_view header) {
    const std::string_view source = HeaderField(header, "X-Source-Language");
    return !source.empty() && source != HeaderField(header, "Language");
}

}  // namespace

TPoExport TableToPo(const TShownTable& file, const std::string& name, const TShownTable* reference,
                    const TEntryStates* states) {
    std::vector<TPoMessage> messages;
    if (reference) {
        messages = MessagesBeside(file, *reference, states);
    } else {
        for (int32_t n = 1; n <= file.Table.Count; ++n) messages.push_back(OwnMessage(file, n));
    }
    if (std::string problem = ContextSeparator(messages); !problem.empty()) return {{}, problem};
    if (std::string problem = RepeatedEntry(messages); !problem.empty()) return {{}, problem};
    std::vector<TCharTable> tables;
    tables.reserve(messages.size());
    for (const TPoMessage& message : messages)
        tables.push_back(TableForKey(file.Chars, *message.Context));
    Annotate(messages, tables);
    const uint8_t source = reference ? reference->Table.Language : file.Table.Language;
    return {WritePo(Header(name, file.Table.Language, source), messages), {}};
}

TImportResult ImportPo(const TPoFile& po, const TShownTable& file, TNewKeys newKeys,
                       const TGXTFile* reference) {
    TTextImport import(file, "in der PO-Datei", newKeys, reference);
    for (const TPoProblem& problem : po.Problems) import.Report(problem.Line, problem.Message);
    TImportResult checks;
    const bool building = newKeys == TNewKeys::Any;
    const bool idIsSource = !building && IdsAreSource(po.Header);
    if (po.Problems.empty()) {
        TPoMessage keyed;
        for (const TPoMessage& entry : po.Messages) {
            const TPoMessage& message = WithKeyFromReference(entry, keyed);
            if (std::optional<std::string> text = CheckEntry(message, import, checks, building)) {
                import.Take(message.Line, *message.Context, *text, false,
                            idIsSource ? std::optional(message.Id) : std::nullopt);
            }
        }
    }
    TImportResult result = import.Result();
    if (result.Problems.empty()) {
        result.Notes = std::move(checks.Notes);
        result.FuzzyKept = checks.FuzzyKept;
    }
    return result;
}

}  // namespace skrivolt::exchange
