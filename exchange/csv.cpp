#include "exchange/csv.h"

namespace skrivolt::exchange {

namespace {

bool NeedsQuotes(std::string_view value) {
    return value.find_first_of(",\"\r\n") != std::string_view::npos;
}

// Walks the text byte by byte, counting lines the same way inside and outside
// quotes: CRLF, LF and a lone CR each end one line.
class TCsvParser {
  public:
    explicit TCsvParser(std::string_view text) : text_(text) {
        if (text_.starts_with(kCsvByteOrderMark)) pos_ = kCsvByteOrderMark.size();
    }

    TCsvParseResult Run() {
        while (!AtEnd() && !result_.Error) ParseRecord();
        return std::move(result_);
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

    void Fail(int line, std::string message) {
        result_.Error = TCsvError{line, std::move(message)};
    }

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
        result_.Records.push_back(std::move(record));
    }

    std::optional<std::string> ParseField() {
        return !AtEnd() && Peek() == '"' ? ParseQuotedField() : ParsePlainField();
    }

    std::optional<std::string> ParsePlainField() {
        std::string field;
        while (!AtEnd() && Peek() != ',' && !AtLineBreak()) {
            if (Peek() == '"') {
                Fail(line_, "Anführungszeichen mitten in einem Feld ohne Anführungszeichen");
                return std::nullopt;
            }
            field.push_back(text_[pos_++]);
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
                field.push_back(text_[pos_++]);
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
    TCsvParseResult result_;
};

}  // namespace

std::string CsvField(std::string_view value) {
    if (!NeedsQuotes(value)) return std::string(value);
    return QuotedCsvField(value);
}

std::string QuotedCsvField(std::string_view value) {
    std::string quoted = "\"";
    for (char ch : value) {
        if (ch == '"') quoted.push_back('"');
        quoted.push_back(ch);
    }
    quoted.push_back('"');
    return quoted;
}

void AppendCsvRecord(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.push_back(',');
        out += CsvField(fields[i]);
    }
    out += "\r\n";
}

TCsvParseResult ParseCsv(std::string_view text) {
    return TCsvParser(text).Run();
}

}  // namespace skrivolt::exchange
