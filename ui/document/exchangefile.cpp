/*
 * Carries a document's table out to a CSV or PO file and back in. The export builds all its bytes
 * in memory and writes them only when that succeeded; the import reads and checks the whole file
 * before it touches the document. What an import changes then reaches the document through a
 * single command on its undo stack, made of changed rows and added entries. Standard exceptions
 * from reading or writing the file become messages in the returned result.
 */
#include "ui/document/exchangefile.h"

#include <exception>
#include <filesystem>

#include "exchange/exchange.h"
#include "exchange/sizelimits.h"
#include "platform/errors.h"
#include "platform/wholefile.h"
#include "ui/document/bytestrings.h"
#include "ui/document/editcommands.h"
#include "ui/document/editordocument.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

exchange::TShownTable ShownTable(const TEditorDocument& document) {
    // The table the user chose for the file, as the list shows its texts.
    return {document.Table(), document.CharTable()};
}

QStringList ToLines(const std::vector<std::string>& lines) {
    QStringList shown;
    for (const std::string& line : lines) shown << MessageFromUtf8(line);
    return shown;
}

}  // namespace

TFileResult ExportDocument(const TEditorDocument& document, const std::string& path) {
    const TGXTDocument* reference = document.Reference();
    // With no reference open, the document's own table merely fills this slot: the call below then
    // passes null, so the export does not see it.
    const exchange::TShownTable referenceShown{reference ? reference->GXTFile : document.Table(),
                                               document.ReferenceCharTable()};
    const exchange::TExportResult exported = exchange::ExportTable(
        exchange::FormatForName(path), ShownTable(document),
        exchange::FileNameOf(document.FileName()), reference ? &referenceShown : nullptr,
        /*byteOrderMark=*/true, &document.States());
    // Leaving before the write keeps a file already at `path` as it was when the table cannot be
    // exported.
    if (!exported.Ok()) return TFileResult::Failed(exported.Problem);
    try {
        WriteWholeFile(path, exported.Bytes);
    } catch (const std::exception& error) {
        return TFileResult::Failed(ErrorMessage(error));
    }
    return {};
}

TImportOutcome ImportIntoDocument(TEditorDocument& document, const std::string& path) {
    TImportOutcome outcome;
    std::string bytes;
    try {
        bytes = ReadWholeFile(path, exchange::kLargestTableFile);
    } catch (const std::exception& error) {
        outcome.failure = MessageFromUtf8(ErrorMessage(error));
        return outcome;
    }
    const std::string source = exchange::FileNameOf(path);
    // With a reference open, keys only it has may come in, as for the tool's "--reference".
    const TGXTDocument* reference = document.Reference();
    const exchange::TImportResult result =
        exchange::ImportTable(exchange::FormatForName(path), bytes, ShownTable(document),
                              reference ? &reference->GXTFile : nullptr);
    outcome.problems = ToLines(exchange::ProblemLines(result, source));
    // A refused import returns here with notes and summary still empty, ahead of the push that
    // would change the document.
    if (!outcome.problems.isEmpty()) return outcome;
    outcome.notes = ToLines(exchange::NoteLines(result, source));
    outcome.summary = MessageFromUtf8(exchange::ImportSummary(result, source));
    // A file that changes and adds nothing still counts as taken, with its notes and summary, but
    // pushes no command, so the undo stack gains no empty step.
    if (result.Changes.empty() && result.Additions.empty()) return outcome;
    std::vector<TTextChange> changes;
    changes.reserve(result.Changes.size());
    for (const exchange::TTextChange& change : result.Changes) {
        // The import counts entries from 1, the document's rows count from 0: entry 3 is row 2.
        // The current text is read now, before the push replaces it, so that the command holds
        // both the old and the new one.
        const int row = change.Entry - 1;
        changes.push_back({row, document.Entry(row).Text, TText(change.Text)});
    }
    std::vector<TGXTDataEntry> added;
    added.reserve(result.Additions.size());
    for (const exchange::TNewEntry& addition : result.Additions) {
        TGXTDataEntry entry;
        entry.Key = TKeyName(addition.Key);
        entry.Text = TText(addition.Text);
        added.push_back(std::move(entry));
    }
    // The undo stack takes ownership of the command and runs its redo at once, so this is where
    // the document changes. Both vectors are moved from and must not be read afterwards.
    document.UndoStack().push(
        new TImportCommand(document, {}, std::move(changes), std::move(added)));
    return outcome;
}

}  // namespace skrivolt
