// Reading a state file: the JSON is taken event by event (nlohmann's SAX
// interface), so that the records are built as they come, in one pass and
// without a tree of the whole file, a member named twice is seen (a tree keeps
// only one of them), and nesting deeper than a state file can have stops the
// read at once instead of filling the stack.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exchange/entrystate.h"
#include "exchange/quote.h"
#include "gxt/charset.h"

namespace skrivolt::exchange {

namespace {

using TJson = nlohmann::json;

constexpr const char* kFormatName = "skrivolt-state";
constexpr int kFormatVersion = 1;
// A state file nests four deep (the file, "entries", a record, "seen"); a few
// more levels still get the message of the field they stand in.
constexpr std::size_t kMaxDepth = 16;

std::string Damaged(const std::string& why) {
    return "die Zustandsdatei ist beschädigt: " + why;
}

std::string AtKey(const std::string& key, const std::string& why) {
    return Damaged("beim Schlüssel " + QuoteForMessage(key) + " " + why);
}

// What a container of the file stands for.
enum class TLevel {
    File,     // the outermost object
    Entries,  // "entries"
    Entry,    // the record of one key
    Seen,     // a record's "seen"
    Ignored,  // anything else; its content is not looked at
};

// The value of "version" as it stands in the file.
struct TVersion {
    enum class TKind { Missing, Integer, Fraction, Other } Kind = TKind::Missing;
    std::string Text;
};

class TStateFileEvents : public nlohmann::json_sax<TJson> {
  public:
    // The records read, or why the file is refused.
    TStateRead Result() {
        TStateRead read;
        read.Problem = Problem();
        if (read.Ok()) read.States = std::move(states_);
        return read;
    }

    bool null() override { return Scalar("null"); }
    bool boolean(bool value) override {
        if (InEntryField("same")) {
            state_->SameOnPurpose = value;
            return true;
        }
        return Scalar(value ? "true" : "false");
    }
    bool number_integer(number_integer_t value) override { return Integer(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override {
        return Integer(std::to_string(value));
    }
    bool number_float(number_float_t, const string_t& raw) override {
        if (AtFileField("version")) {
            version_ = {TVersion::TKind::Fraction, raw};
            return true;
        }
        return Scalar(raw);
    }
    bool string(string_t& value) override {
        if (AtFileField("format")) {
            formatRight_ = value == kFormatName;
            return true;
        }
        if (InEntryField("source")) {
            state_->Source = std::move(value);
        } else if (InEntryField("comment")) {
            state_->Comment = std::move(value);
        } else if (Top() == TLevel::Seen) {
            state_->Seen.insert(std::move(value));
        } else {
            return Scalar("");
        }
        return true;
    }
    bool binary(binary_t&) override { return Scalar(""); }

    bool start_object(std::size_t) override {
        if (levels_.empty()) return Open(TLevel::File);
        if (AtFileField("entries")) {
            entriesIsObject_ = true;
            return Open(TLevel::Entries);
        }
        if (Top() == TLevel::Entries && !entryProblem_) {
            state_ = &states_[entryKey_];
            return Open(TLevel::Entry);
        }
        Misplaced();
        return Open(TLevel::Ignored);
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (levels_.empty()) return Refuse(Damaged("kein JSON-Objekt"));
        if (InEntryField("seen")) return Open(TLevel::Seen);
        Misplaced();
        return Open(TLevel::Ignored);
    }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        switch (Top()) {
            case TLevel::File:
                if (!fileFields_.insert(name).second && !fileProblem_)
                    fileProblem_ = Damaged(QuoteForMessage(name) + " steht zweimal");
                if (name != "format" && name != "version" && name != "entries" && !unknownField_)
                    unknownField_ = Damaged("unbekanntes Feld " + QuoteForMessage(name));
                break;
            case TLevel::Entries:
                EnterEntry(name);
                break;
            case TLevel::Entry:
                if (!entryFields_.insert(name).second) {
                    NoteEntryProblem(
                        AtKey(entryKey_, "steht " + QuoteForMessage(name) + " zweimal"));
                } else if (name != "source" && name != "same" && name != "seen" &&
                           name != "comment") {
                    NoteEntryProblem(
                        AtKey(entryKey_, "steht das unbekannte Feld " + QuoteForMessage(name)));
                }
                break;
            case TLevel::Seen:
            case TLevel::Ignored:
                break;
        }
        field_ = std::move(name);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        return Refuse(Damaged("kein gültiges JSON (bei Byte " + std::to_string(position) + ")"));
    }

    // Set when the read stopped early: the file is refused whatever follows.
    std::optional<std::string> stopped;

  private:
    TLevel Top() const { return levels_.empty() ? TLevel::Ignored : levels_.back(); }
    bool AtFileField(const char* name) const { return Top() == TLevel::File && field_ == name; }
    bool InEntryField(const char* name) const {
        return Top() == TLevel::Entry && field_ == name && !entryProblem_;
    }

    bool Open(TLevel level) {
        if (levels_.size() >= kMaxDepth) {
            return Refuse(Damaged("mehr als " + std::to_string(kMaxDepth) +
                                  " Ebenen ineinander verschachtelt"));
        }
        levels_.push_back(level);
        return true;
    }
    bool Close() {
        if (Top() == TLevel::Entry) state_ = nullptr;
        levels_.pop_back();
        return true;
    }
    bool Refuse(std::string problem) {
        if (!stopped) stopped = std::move(problem);
        return false;
    }

    bool Integer(const std::string& text) {
        if (AtFileField("version")) {
            version_ = {TVersion::TKind::Integer, text};
            return true;
        }
        return Scalar(text);
    }
    // A value that is no container, where the file has no such value.
    bool Scalar(const std::string& text) {
        if (levels_.empty()) return Refuse(Damaged("kein JSON-Objekt"));
        if (AtFileField("version")) version_ = {TVersion::TKind::Other, text};
        Misplaced();
        return true;
    }

    // A value of the wrong kind: in a record it gets that field's message;
    // at the file's level the checks of the whole file name it.
    void Misplaced() {
        switch (Top()) {
            case TLevel::Entries:
                NoteEntryProblem(AtKey(entryKey_, "steht kein Objekt"));
                break;
            case TLevel::Entry:
                if (field_ == "source") {
                    NoteEntryProblem(AtKey(entryKey_, "ist „source“ kein Text"));
                } else if (field_ == "same") {
                    NoteEntryProblem(AtKey(entryKey_, "ist „same“ nicht true oder false"));
                } else if (field_ == "seen") {
                    NoteEntryProblem(AtKey(entryKey_, "ist „seen“ keine Liste"));
                } else if (field_ == "comment") {
                    NoteEntryProblem(AtKey(entryKey_, "ist „comment“ kein Text"));
                }
                break;
            case TLevel::Seen:
                NoteEntryProblem(AtKey(entryKey_, "steht in „seen“ etwas anderes als Namen"));
                break;
            case TLevel::File:
                if (field_ == "version" && version_.Kind == TVersion::TKind::Missing)
                    version_.Kind = TVersion::TKind::Other;
                break;
            case TLevel::Ignored:
                break;
        }
    }

    void EnterEntry(const std::string& key) {
        entryKey_ = key;
        entryFields_.clear();
        if (entryProblem_) return;
        if (!Utf8ToStored(key, TCharTable::Windows1252)) {
            NoteEntryProblem(Damaged(QuoteForMessage(key) + " kann kein Schlüssel sein"));
        } else if (states_.contains(key)) {
            NoteEntryProblem(
                Damaged("der Schlüssel " + QuoteForMessage(key) + " steht zweimal in „entries“"));
        }
    }

    // The first problem of the records counts; the rest of them is not read.
    void NoteEntryProblem(std::string problem) {
        if (!entryProblem_) entryProblem_ = std::move(problem);
    }

    std::string Problem() const {
        if (stopped) return *stopped;
        if (fileProblem_) return *fileProblem_;
        if (!formatRight_) return Damaged("„format“ ist nicht „skrivolt-state“");
        if (std::optional<std::string> version = VersionProblem()) return *version;
        if (!entriesIsObject_) return Damaged("„entries“ fehlt oder ist kein Objekt");
        if (unknownField_) return *unknownField_;
        return entryProblem_.value_or("");
    }

    std::optional<std::string> VersionProblem() const {
        switch (version_.Kind) {
            case TVersion::TKind::Missing:
                return Damaged("„version“ fehlt");
            case TVersion::TKind::Fraction:
                return Damaged("„version“ ist " + version_.Text + ", keine ganze Zahl");
            case TVersion::TKind::Other:
                return Damaged("„version“ ist keine Zahl");
            case TVersion::TKind::Integer:
                break;
        }
        if (version_.Text == std::to_string(kFormatVersion)) return std::nullopt;
        return "die Zustandsdatei hat die Version " + version_.Text +
               ", diese Ausgabe kennt nur die Version 1";
    }

    std::vector<TLevel> levels_;
    std::string field_;
    std::set<std::string> fileFields_;
    bool formatRight_ = false;
    TVersion version_;
    bool entriesIsObject_ = false;
    std::optional<std::string> fileProblem_;
    std::optional<std::string> unknownField_;
    TEntryStates states_;
    std::string entryKey_;
    std::set<std::string> entryFields_;
    TEntryState* state_ = nullptr;
    std::optional<std::string> entryProblem_;
};

}  // namespace

TStateRead ParseStateFile(std::string_view bytes) {
    TStateFileEvents events;
    const bool parsed = TJson::sax_parse(bytes.begin(), bytes.end(), &events);
    if (!parsed && !events.stopped) events.stopped = Damaged("kein gültiges JSON");
    return events.Result();
}

}  // namespace skrivolt::exchange
