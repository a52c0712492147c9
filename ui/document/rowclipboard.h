#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "ui/document/editcommands.h"

namespace skrivolt {

class TEditorDocument;

// Rows on the clipboard as spreadsheets take them: one line a row, the key, a
// tab, the text. A text holding a tab, a line break or a leading quote is
// quoted, its quotes doubled, so that it comes back whole.

// One row, key first.
using TClipRow = std::pair<QString, QString>;

QString ClipboardFromRows(const std::vector<TClipRow>& rows);

// The rows of `clipboard`; empty when any line is not a key, a tab and a text,
// so that other clipboard text is never taken for rows.
std::vector<TClipRow> RowsFromClipboard(const QString& clipboard);

// What pasting rows would change in a document.
struct TPastePlan {
    // The texts that differ, for the document's first entry of each key.
    std::vector<TTextChange> changes;
    // Keys the document does not have, in the clipboard's order.
    QStringList unknownKeys;
    // Keys whose text holds a character their table cannot store, and why.
    QStringList refusals;
};

TPastePlan PlanPaste(const TEditorDocument& document, const std::vector<TClipRow>& rows);

// The question before the texts are taken, or the notice that nothing would
// change; German.
QString PasteQuestion(const TPastePlan& plan);

}  // namespace skrivolt
