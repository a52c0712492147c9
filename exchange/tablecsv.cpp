#include "exchange/tablecsv.h"

#include "exchange/csv.h"
#include "gxt/charset.h"
#include "gxt/keynames.h"

namespace skrivolt::exchange {

namespace {

const std::vector<std::string> kHeader = {"key", "text"};

void TakeRow(const TCsvRecord& row, TTextImport& import) {
    if (row.Fields.size() != 2) {
        const std::size_t count = row.Fields.size();
        import.Report(row.Line,
                      std::to_string(count) + (count == 1 ? " Feld" : " Felder") + " statt 2");
        return;
    }
    import.Take(row.Line, row.Fields[0], row.Fields[1], /*refuseMisreadUtf8=*/true);
}

}  // namespace

std::string TableToCsv(const TShownTable& file, bool byteOrderMark) {
    const TGXTFile& table = file.Table;
    std::string csv;
    if (byteOrderMark) csv = kCsvByteOrderMark;
    AppendCsvRecord(csv, kHeader);
    for (int32_t n = 1; n <= table.Count; ++n) {
        const std::string& key = table.Data[n].Key.str();
        csv += QuotedCsvField(KeyToUtf8(key));
        csv += ',';
        csv += QuotedCsvField(StoredToUtf8(table.Data[n].Text.str(), TableForKey(file.Chars, key)));
        csv += "\r\n";
    }
    return csv;
}

TImportResult ImportCsv(std::string_view csv, const TShownTable& file, TNewKeys newKeys,
                        const TGXTFile* reference) {
    TImportResult result;
    TCsvParseResult parsed = ParseCsv(csv);
    if (parsed.Error) {
        result.Problems.push_back({parsed.Error->Line, parsed.Error->Message});
        return result;
    }
    if (parsed.Records.empty() || parsed.Records.front().Fields != kHeader) {
        const int line = parsed.Records.empty() ? 1 : parsed.Records.front().Line;
        result.Problems.push_back({line, "die Kopfzeile muss „key,text“ lauten"});
        return result;
    }
    TTextImport import(file, "in der Tabelle", newKeys, reference);
    for (std::size_t i = 1; i < parsed.Records.size(); ++i) TakeRow(parsed.Records[i], import);
    return import.Result();
}

}  // namespace skrivolt::exchange
