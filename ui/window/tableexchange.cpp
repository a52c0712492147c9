// The main window and CSV tables and PO files: "Exportieren..." and
// "Importieren...", with the command-line tool's rules and messages.

#include <QLineEdit>
#include <QStringList>

#include "ui/dialogs/dialogs.h"
#include "ui/document/bytestrings.h"
#include "ui/document/exchangefile.h"
#include "ui/window/mainwindow.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

void TFMain::ExportClick() {
    // Puts an open list edit and a pending rename into the document first; otherwise the export
    // would miss what the user typed last.
    CommitPendingEdits();
    if (!document_->IsLoaded()) return;
    const std::optional<QString> chosen = dialogs_.RunExportDialog(this, DialogStartFolder());
    // Without a chosen path the click ends here and nothing is written.
    if (!chosen) return;
    const TFileResult result = ExportDocument(*document_, NativeFromPath(*chosen));
    if (!result) ShowFileError(result);
}

void TFMain::ImportClick() {
    CommitPendingEdits();
    if (!document_->IsLoaded()) return;
    const std::optional<QString> chosen = dialogs_.RunImportDialog(this, DialogStartFolder());
    if (!chosen) return;
    const TImportOutcome outcome = ImportIntoDocument(*document_, NativeFromPath(*chosen));
    // The checks run in order of weight, so each import ends in a single box: a failure hides
    // problems and notes, and problems hide notes.
    if (!outcome.failure.isEmpty()) {
        dialogs_.ShowErrorBox(this, u"Fehler: "_s + outcome.failure);
    } else if (!outcome.problems.isEmpty()) {
        dialogs_.ShowErrorBox(
            this, u"Fehler: "_s + outcome.problems.join(u'\n') + u"\nNichts übernommen."_s);
    } else {
        // Notes do not count as errors: two notes and the summary make three lines, the summary
        // last.
        QStringList lines = outcome.notes;
        lines << outcome.summary;
        dialogs_.ShowInformation(this, lines.join(u'\n'));
    }
}

}  // namespace skrivolt
