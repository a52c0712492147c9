#include "exchange/tablepo.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/quote.h"
#include "gxt/keynames.h"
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

std::string Header(const std::string& name, uint8_t letter) {
    std::string header = "Project-Id-Version: " + EscapeControls(name) +
                         "\n"
                         "MIME-Version: 1.0\n"
                         "Content-Type: text/plain; charset=UTF-8\n"
                         "Content-Transfer-Encoding: 8bit\n";
    for (const TLanguageCode& language : kLanguages) {
        if (language.Letter == letter) header += "Language: " + std::string(language.Code) + "\n";
    }
    header += "X-Generator: skrivolt-gxt\n";
    return header;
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

std::vector<TPoMessage> MessagesBeside(const TShownTable& file, const TShownTable& reference) {
    const TTranslation translation = CompareWithReference(file.Table, reference.Table);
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

}  // namespace

TPoExport TableToPo(const TShownTable& file, const std::string& name,
                    const TShownTable* reference) {
    std::vector<TPoMessage> messages;
    if (reference) {
        messages = MessagesBeside(file, *reference);
    } else {
        for (int32_t n = 1; n <= file.Table.Count; ++n) messages.push_back(OwnMessage(file, n));
    }
    if (std::string problem = ContextSeparator(messages); !problem.empty()) return {{}, problem};
    if (std::string problem = RepeatedEntry(messages); !problem.empty()) return {{}, problem};
    return {WritePo(Header(name, file.Table.Language), messages), {}};
}

TImportResult ImportPo(const TPoFile& po, const TShownTable& file, TNewKeys newKeys,
                       const TGXTFile* reference) {
    TTextImport import(file, "in der PO-Datei", newKeys, reference);
    for (const TPoProblem& problem : po.Problems) import.Report(problem.Line, problem.Message);
    TImportResult checks;
    if (po.Problems.empty()) {
        for (const TPoMessage& message : po.Messages) {
            if (std::optional<std::string> text =
                    CheckEntry(message, import, checks, newKeys == TNewKeys::Any))
                import.Take(message.Line, *message.Context, *text);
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
