/*
 * Turns table rows into clipboard text and back, one line per row with key, tab and text, and
 * plans what a paste would change. Parsing is strict: one malformed line rejects the whole
 * clipboard. Planning is lenient: unknown keys and texts the row's character table can't hold are
 * collected for the question put to the user, while the other rows still go ahead.
 */
#include "ui/document/rowclipboard.h"

#include <QHash>

#include "ui/document/bytestrings.h"
#include "ui/document/editordocument.h"
#include "ui/document/letters.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

QString QuotedField(const QString& text) {
    // A leading quote forces quoting because ReadField would take it for an opening one; a quote
    // further in, as in a"b, is left alone. The text "a" with its quotes becomes """a""".
    if (!text.contains(u'\t') && !text.contains(u'\n') && !text.contains(u'\r') &&
        !text.startsWith(u'"')) {
        return text;
    }
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

// Reads one field starting at `at`, up to a tab or the line's end; false when
// a quoted field never closes.
bool ReadField(const QString& text, qsizetype& at, QString& field) {
    field.clear();
    if (at < text.size() && text[at] == u'"') {
        ++at;
        while (at < text.size()) {
            if (text[at] == u'"') {
                // Two quotes in a row stand for one in the text; a single one closes the field.
                if (at + 1 < text.size() && text[at + 1] == u'"') {
                    field += u'"';
                    at += 2;
                    continue;
                }
                ++at;
                // What follows the closing quote is not looked at here: the caller demands a tab
                // after the key and a line end after the text.
                return true;
            }
            field += text[at++];
        }
        return false;
    }
    while (at < text.size() && text[at] != u'\t' && text[at] != u'\n' && text[at] != u'\r') {
        field += text[at++];
    }
    return true;
}

// Past the line's end ("\n" or "\r\n"); false when something else follows.
bool EndLine(const QString& text, qsizetype& at) {
    // The last line may lack its line break.
    if (at >= text.size()) return true;
    if (text[at] == u'\r') ++at;
    if (at < text.size() && text[at] == u'\n') {
        ++at;
        return true;
    }
    // A lone "\r" passes only as the very last character.
    return at >= text.size();
}

}  // namespace

QString ClipboardFromRows(const std::vector<TClipRow>& rows) {
    QString text;
    for (const auto& [key, value] : rows) text += key + u'\t' + QuotedField(value) + u'\n';
    return text;
}

std::vector<TClipRow> RowsFromClipboard(const QString& clipboard) {
    std::vector<TClipRow> rows;
    qsizetype at = 0;
    while (at < clipboard.size()) {
        QString key;
        QString value;
        // A blank line gives an empty key and so also rejects everything, as does text copied from
        // elsewhere that has no tab.
        if (!ReadField(clipboard, at, key) || key.isEmpty()) return {};
        if (at >= clipboard.size() || clipboard[at] != u'\t') return {};
        ++at;
        if (!ReadField(clipboard, at, value) || !EndLine(clipboard, at)) return {};
        rows.emplace_back(key, value);
    }
    return rows;
}

TPastePlan PlanPaste(const TEditorDocument& document, const std::vector<TClipRow>& rows) {
    TPastePlan plan;
    QHash<QString, int> rowOf;
    const int count = document.Table().Count;
    // The game finds the first entry of a key; so does a paste.
    for (int row = count - 1; row >= 0; --row) {
        // Inserting overwrites, so walking backwards leaves the lowest row for a key that occurs
        // more than once.
        rowOf.insert(TextFromCp1252(document.Entry(row).Key.str()), row);
    }
    // Maps a row to its index in plan.changes. The indexes hold because the loop only appends;
    // entries are erased after it.
    QHash<int, std::size_t> planned;
    for (const auto& [key, text] : rows) {
        const auto found = rowOf.constFind(key);
        if (found == rowOf.constEnd()) {
            plan.unknownKeys.append(key);
            continue;
        }
        const int row = found.value();
        char32_t refused = 0;
        std::optional<std::string> stored = StoredFromText(text, document.TextTable(row), &refused);
        if (!stored) {
            plan.refusals.append(key + u": "_s + TextCharRefusal(refused, document.TextTable(row)));
            // A refused text leaves an earlier accepted one for the same key in the plan.
            continue;
        }
        const TText& before = document.Entry(row).Text;
        // A key pasted twice takes its last text.
        if (const auto earlier = planned.constFind(row); earlier != planned.constEnd()) {
            // Only `after` is replaced; `before` stays the document's text. With "x" stored,
            // pasting "y" and then "x" leaves a change from "x" to "x", which the erase below
            // drops.
            plan.changes[earlier.value()].after = TText(std::move(*stored));
            continue;
        }
        if (before.str() == *stored) continue;
        planned.insert(row, plan.changes.size());
        plan.changes.push_back({row, before, TText(std::move(*stored))});
    }
    // A text pasted back to what it was is no change.
    std::erase_if(plan.changes,
                  [](const TTextChange& change) { return change.before == change.after; });
    return plan;
}

QString PasteQuestion(const TPastePlan& plan) {
    QString message;
    // Notes on unknown keys and refused texts are appended in either case, so a paste that changes
    // nothing still says why.
    if (plan.changes.empty()) {
        message = u"Die Zeilen in der Zwischenablage ändern keinen Text."_s;
    } else {
        message = plan.changes.size() == 1
                      ? u"Den Text eines Schlüssels aus der Zwischenablage übernehmen?"_s
                      : u"Die Texte von "_s + QString::number(plan.changes.size()) +
                            u" Schlüsseln aus der Zwischenablage übernehmen?"_s;
    }
    if (!plan.unknownKeys.isEmpty()) {
        message += u"\n\nDiese Schlüssel gibt es in der Datei nicht und bleiben aus: "_s +
                   plan.unknownKeys.join(u", "_s);
    }
    if (!plan.refusals.isEmpty()) {
        message += u"\n\nDiese Texte bleiben aus:\n"_s + plan.refusals.join(u'\n');
    }
    return message;
}

}  // namespace skrivolt
