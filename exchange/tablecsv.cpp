/*
 * Writes a GXT table as CSV and reads such a CSV back as changes to a table. Export converts each
 * stored key and text to UTF-8 and hands the bytes out in pieces, which TableToCsv joins into one
 * string. Import feeds the records one by one to a single TTextImport, whose outcome is asked for
 * only after the whole CSV and its header have proved well formed.
 */
#include "exchange/tablecsv.h"

#include "exchange/csv.h"
#include "gxt/charset.h"
#include "gxt/keynames.h"

namespace skrivolt::exchange {

namespace {

const std::vector<std::string> kHeader = {"key", "text"};

constexpr std::size_t kCsvPiece = std::size_t{64} << 10;

// A row of the wrong width is reported and skipped; the rows after it are still checked.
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
    std::string csv;
    WriteTableCsv(file, byteOrderMark, [&](std::string_view piece) {
        // A first piece below kCsvPiece is also the last, so its own size is enough room.
        if (csv.empty()) csv.reserve(piece.size() < kCsvPiece ? piece.size() : 2 * kCsvPiece);
        csv += piece;
    });
    return csv;
}

void WriteTableCsv(const TShownTable& file, bool byteOrderMark,
                   const std::function<void(std::string_view)>& put) {
    const TGXTFile& table = file.Table;
    // One piece and one text's UTF-8, their room kept throughout.
    std::string piece;
    // A piece is handed on only after the row that brings it to 64 KB, so the extra quarter takes
    // that row's overshoot.
    piece.reserve(kCsvPiece + kCsvPiece / 4);
    std::string utf8;
    if (byteOrderMark) piece = kCsvByteOrderMark;
    AppendCsvRecord(piece, kHeader);
    for (int32_t n = 1; n <= table.Count; ++n) {
        const std::string& key = table.Data[n].Key.str();
        utf8.clear();
        AppendStoredAsUtf8(utf8, key, TCharTable::Windows1252);
        AppendQuotedCsvField(piece, utf8);
        piece += ',';
        utf8.clear();
        AppendStoredAsUtf8(utf8, table.Data[n].Text.str(), TableForKey(file.Chars, key));
        AppendQuotedCsvField(piece, utf8);
        piece += "\r\n";
        if (piece.size() >= kCsvPiece) {
            // `put` must copy what it keeps: the buffer is cleared and refilled after the call.
            put(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) put(piece);
}

TImportResult ImportCsv(std::string_view csv, const TShownTable& file, TNewKeys newKeys,
                        const TGXTFile* reference) {
    TImportResult result;
    // Row by row as they are read, so that a large table's records never stand
    // whole in memory; a malformed file or header still sets nothing.
    TTextImport import(file, "in der Tabelle", newKeys, reference);
    bool header = true;
    // After a wrong header the rows are still parsed but not taken, so a CSV error further down is
    // reported in its place.
    std::optional<int> wrongHeader;
    const std::optional<TCsvError> error = ForEachCsvRecord(csv, [&](const TCsvRecord& row) {
        if (header) {
            header = false;
            if (row.Fields != kHeader) wrongHeader = row.Line;
        } else if (!wrongHeader) {
            TakeRow(row, import);
        }
    });
    if (error) {
        result.Problems.push_back({error->Line, error->Message});
        return result;
    }
    if (header || wrongHeader) {
        result.Problems.push_back(
            {header ? 1 : *wrongHeader, "die Kopfzeile muss „key,text“ lauten"});
        return result;
    }
    return import.Result();
}

}  // namespace skrivolt::exchange
