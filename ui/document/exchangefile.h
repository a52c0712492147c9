#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "gxt/result.h"

namespace skrivolt {

class TEditorDocument;

// The document's table written to `path` as a CSV table or, for a name ending
// in ".po", a PO file, with the document's reference (if one is open) giving a
// PO file its source texts. The same rules and messages as the command-line
// tool's "export"; a failure comes back with its German message.
TFileResult ExportDocument(const TEditorDocument& document, const std::string& path);

// What an import did, in the words the command-line tool uses.
struct TImportOutcome {
    // The file could not be read at all; its German message. Nothing changed.
    QString failure;
    // The rows that refused the import, one line each. Nothing changed.
    QStringList problems;
    // Rows left out on purpose (uncertain translations).
    QStringList notes;
    // "2 Texte aus neu.csv übernommen, davon 1 geändert", when it was taken.
    QString summary;

    bool Taken() const { return failure.isEmpty() && problems.isEmpty(); }
};

// Reads the CSV or PO file at `path` (by its name, as for the export) and sets
// the texts it names as one undo step on `document`; a file with any problem
// changes nothing.
TImportOutcome ImportIntoDocument(TEditorDocument& document, const std::string& path);

}  // namespace skrivolt
