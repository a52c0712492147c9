#include "exchange/csv.h"

#include <cstdint>
#include <cstring>

namespace skrivolt::exchange {

namespace {

// Whether any of the eight bytes in `word` is a comma, a quote or a line break:
// each comparison turns the byte sought into zero, and a zero byte leaves its
// high bit in (v - 0x01..) & ~v.
bool HasSpecialByte(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    return (hasZero(word ^ (kOnes * ',')) | hasZero(word ^ (kOnes * '"')) |
            hasZero(word ^ (kOnes * '\r')) | hasZero(word ^ (kOnes * '\n'))) != 0;
}

bool IsSpecial(char ch) {
    return ch == ',' || ch == '"' || ch == '\r' || ch == '\n';
}

// One pass over the field, eight bytes at a time.
bool NeedsQuotes(std::string_view value) {
    std::size_t at = 0;
    for (; value.size() - at >= 8; at += 8) {
        uint64_t word;
        std::memcpy(&word, value.data() + at, sizeof word);
        if (HasSpecialByte(word)) return true;
    }
    for (; at < value.size(); ++at) {
        if (IsSpecial(value[at])) return true;
    }
    return false;
}

// Walks the text byte by byte, counting lines the same way inside and outside
// quotes: CRLF, LF and a lone CR each end one line.
class TCsvParser {
  public:
    TCsvParser(std::string_view text, const std::function<void(const TCsvRecord&)>& take)
        : text_(text), take_(take) {
        if (text_.starts_with(kCsvByteOrderMark)) pos_ = kCsvByteOrderMark.size();
    }

    std::optional<TCsvError> Run() {
        while (!AtEnd() && !error_) ParseRecord();
        return std::move(error_);
    }

  private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }
    bool AtLineBreak() const { return !AtEnd() && (Peek() == '\r' || Peek() == '\n'); }

    // Consumes CRLF, LF or CR and returns the bytes consumed.
    std::string_view TakeLineBreak() {
        std::size_t start = pos_;
        if (Peek() == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
        return text_.substr(start, pos_ - start);
    }

    void Fail(int line, std::string message) { error_ = TCsvError{line, std::move(message)}; }

    void ParseRecord() {
        if (AtLineBreak()) {
            TakeLineBreak();
            return;
        }
        TCsvRecord record;
        record.Line = line_;
        for (;;) {
            std::optional<std::string> field = ParseField();
            if (!field) return;
            record.Fields.push_back(std::move(*field));
            if (AtEnd()) break;
            if (AtLineBreak()) {
                TakeLineBreak();
                break;
            }
            ++pos_;  // the comma
        }
        take_(record);
    }

    std::optional<std::string> ParseField() {
        return !AtEnd() && Peek() == '"' ? ParseQuotedField() : ParsePlainField();
    }

    // The bytes from pos_ up to the next comma, quote or line break.
    std::string_view TakeRun() {
        const std::size_t start = pos_;
        // Eight bytes at a time up to the word that holds the next special byte.
        while (text_.size() - pos_ >= 8) {
            uint64_t word;
            std::memcpy(&word, text_.data() + pos_, sizeof word);
            if (HasSpecialByte(word)) break;
            pos_ += 8;
        }
        while (!AtEnd() && !IsSpecial(Peek())) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    std::optional<std::string> ParsePlainField() {
        std::string field(TakeRun());
        if (!AtEnd() && Peek() == '"') {
            Fail(line_, "Anführungszeichen mitten in einem Feld ohne Anführungszeichen");
            return std::nullopt;
        }
        return field;
    }

    std::optional<std::string> ParseQuotedField() {
        const int startLine = line_;
        ++pos_;
        std::string field;
        for (;;) {
            if (AtEnd()) {
                Fail(startLine, "Anführungszeichen wird nicht geschlossen");
                return std::nullopt;
            }
            if (AtLineBreak()) {
                field += TakeLineBreak();
            } else if (Peek() != '"') {
                // A comma inside quotes is part of the field.
                field += TakeRun();
                if (!AtEnd() && Peek() == ',') field.push_back(text_[pos_++]);
            } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                field.push_back('"');
                pos_ += 2;
            } else {
                ++pos_;
                break;
            }
        }
        if (!AtEnd() && Peek() != ',' && !AtLineBreak()) {
            Fail(line_,
                 "nach dem schließenden Anführungszeichen muss ein Komma oder das "
                 "Zeilenende folgen");
            return std::nullopt;
        }
        return field;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    const std::function<void(const TCsvRecord&)>& take_;
    std::optional<TCsvError> error_;
};

}  // namespace

std::string CsvField(std::string_view value) {
    if (!NeedsQuotes(value)) return std::string(value);
    return QuotedCsvField(value);
}

std::string QuotedCsvField(std::string_view value) {
    std::string quoted;
    quoted.reserve(value.size() + 16);
    AppendQuotedCsvField(quoted, value);
    return quoted;
}

void AppendQuotedCsvField(std::string& quoted, std::string_view value) {
    quoted.push_back('"');
    // Runs between quotes go in whole; each quote inside is doubled.
    for (;;) {
        const std::size_t quote = value.find('"');
        quoted.append(value.substr(0, quote));
        if (quote == std::string_view::npos) break;
        quoted.append("\"\"");
        value.remove_prefix(quote + 1);
    }
    quoted.push_back('"');
}

void AppendCsvRecord(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.push_back(',');
        out += CsvField(fields[i]);
    }
    out += "\r\n";
}

std::optional<TCsvError> ForEachCsvRecord(std::string_view text,
                                          const std::function<void(const TCsvRecord&)>& take) {
    return TCsvParser(text, take).Run();
}

}  // namespace skrivolt::exchange
