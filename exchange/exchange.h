#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/entrystate.h"
#include "exchange/showntable.h"
#include "exchange/textimport.h"

// What a front end calls to move a table out to CSV or PO and back: the
// command-line tool and the editor share these rules, checks and messages.
namespace skrivolt::exchange {

enum class TExchangeFormat { Csv, Po };

// The name of the file at `path` without its folder, as a PO file's header
// and the messages name it.
std::string FileNameOf(const std::string& path);

// The format a file's name says: ".po" in any case is PO, everything else CSV.
TExchangeFormat FormatForName(std::string_view path);

struct TExportResult {
    // The bytes of the CSV or PO file; empty when there is a Problem.
    std::string Bytes;
    // Why there are no bytes, German; empty when there are.
    std::string Problem;
    // Whether the Problem lies in the table (a key it holds twice with one text,
    // which a PO file cannot hold) rather than in this program or the system
    // (a build without the PO library, no temporary file for it).
    bool ProblemInTable = false;

    bool Ok() const { return Problem.empty(); }
};

// `file` as a CSV or PO file. `name`, the file's name without its folder, goes
// into a PO file's header. `reference`, where there is one, gives a PO file its
// msgid texts and the keys only it has (see TableToPo); a CSV file holds the
// file's own texts alone and takes no reference.
// A CSV file starts with a UTF-8 byte-order mark unless `byteOrderMark` is false.
// `states`, the translator's records, mark a PO file's entries whose source text
// changed (see TableToPo).
TExportResult ExportTable(TExchangeFormat format, const TShownTable& file, const std::string& name,
                          const TShownTable* reference = nullptr, bool byteOrderMark = true,
                          const TEntryStates* states = nullptr);

// Checks the bytes of a CSV or PO file against `file` and says what an import
// sets: either problems and no change, or the changed texts and added keys with
// the notes and counts. `file.Table` itself is left as it is; ApplyImport sets
// the changes. A key the file lacks is added when `reference` has it, and is a
// problem without a reference. A PO file's msgid is not read.
TImportResult ImportTable(TExchangeFormat format, std::string_view bytes, const TShownTable& file,
                          const TGXTFile* reference = nullptr);

// The same for a new file: every row adds its key to `empty` (a table without
// entries, whose character table `empty.Chars` the texts go through) when the
// key can be one. A PO entry without a translation, or with one marked fuzzy,
// gives its msgid.
TImportResult BuildTable(TExchangeFormat format, std::string_view bytes, const TShownTable& empty);

// The lines that tell of a refused import: each problem as
// "<source>, Zeile 3: <message>" (without a line "<source>: <message>"), then,
// when more were found than kept, how many more. `source` names the imported
// file as it is shown.
std::vector<std::string> ProblemLines(const TImportResult& result, std::string_view source);

// The lines that tell of rows an import left out on purpose, as ProblemLines
// but with "Hinweis: " before each message.
std::vector<std::string> NoteLines(const TImportResult& result, std::string_view source);

// What an import took: "2 Texte aus <source> übernommen, davon 1 geändert",
// followed by the keys it added and the fuzzy translations it left out, where
// there were any.
std::string ImportSummary(const TImportResult& result, std::string_view source);

}  // namespace skrivolt::exchange
