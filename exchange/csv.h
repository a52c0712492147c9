#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skrivolt::exchange {

// CSV as RFC 4180 describes it: records end in CRLF, a field that holds a
// comma, a quote or a line break is enclosed in quotes, and a quote inside such
// a field is doubled. Fields are byte strings; the tool fills them with UTF-8.

// Appends one record, its fields quoted where needed, ended by CRLF.
void AppendCsvRecord(std::string& out, const std::vector<std::string>& fields);

// One field as it stands in a record.
std::string CsvField(std::string_view value);

// One field in quotes whatever it holds: spreadsheets that honour the quotes
// then take "007", "1/2" or "=1+1" as text rather than a number, date or formula.
std::string QuotedCsvField(std::string_view value);
// The same appended to `out`.
void AppendQuotedCsvField(std::string& out, std::string_view value);

// The UTF-8 byte-order mark, by which spreadsheets know a CSV file's encoding.
inline constexpr std::string_view kCsvByteOrderMark = "\xEF\xBB\xBF";

struct TCsvRecord {
    int Line = 0;  // the line the record starts on, from 1
    std::vector<std::string> Fields;
};

struct TCsvError {
    int Line = 0;
    std::string Message;  // German
};

// Reads CSV text, each record handed to `take` as soon as it is read. Records
// may end in CRLF, LF or CR; line breaks inside quoted fields are kept as they
// stand. A leading UTF-8 byte-order mark and empty lines are skipped, since
// spreadsheets write them and they can hold no record. Gives the error, where
// the text is no valid CSV, after the records before it.
std::optional<TCsvError> ForEachCsvRecord(std::string_view text,
                                          const std::function<void(const TCsvRecord&)>& take);

}  // namespace skrivolt::exchange
