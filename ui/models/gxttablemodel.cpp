/*
 * Presents an editor document as a two-column Qt table. The constructor ties the document's
 * signals to the matching model calls, so that the begin and end halves of a reset, insertion,
 * removal or reordering reach the views in the document's own order. Cells are converted from the
 * stored bytes when data() is asked for them; only the findings, the note callback and the mark
 * icons are held here. An edit does not write: setData() emits a request, and a change shows once
 * the document signals it.
 */
#include "ui/models/gxttablemodel.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

#include "gxt/reader.h"
#include "platform/errors.h"
#include "ui/document/bytestrings.h"
#include "ui/models/markicons.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TGXTTableModel::TGXTTableModel(const TEditorDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    FollowDocument();
}

void TGXTTableModel::FollowDocument() {
    const TEditorDocument* document = &document_;
    connect(document, &TEditorDocument::TableAboutToBeReset, this, [this] {
        beginResetModel();
        // Marks of the old table mean nothing for the new one.
        findings_.Set({});
    });
    connect(document, &TEditorDocument::TableReset, this, [this] { endResetModel(); });
    // Of an entry's state this model shows only the comment, in the key's tooltip, so no other
    // role is announced. The rowCount() check keeps an empty table from announcing a range that
    // ends at row -1.
    connect(document, &TEditorDocument::EntryStatesChanged, this, [this] {
        if (rowCount() > 0)
            emit dataChanged(index(0, KeyColumn), index(rowCount() - 1, KeyColumn),
                             {Qt::ToolTipRole});
    });
    connect(document, &TEditorDocument::TextChanged, this,
            [this](int row) { emit dataChanged(index(row, TextColumn), index(row, TextColumn)); });
    // The range runs on to the text column, so a renamed row has its text read again too.
    connect(document, &TEditorDocument::KeyChanged, this,
            [this](int row) { emit dataChanged(index(row, KeyColumn), index(row, TextColumn)); });
    connect(document, &TEditorDocument::RowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(document, &TEditorDocument::RowsInserted, this, [this] { endInsertRows(); });
    connect(document, &TEditorDocument::RowsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(document, &TEditorDocument::RowsRemoved, this, [this] { endRemoveRows(); });
    connect(document, &TEditorDocument::RowsAboutToBeReordered, this,
            [this] { emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint); });
    // newRow is indexed by the old row and gives the new one: with {2, 0, 1}, an index on row 0
    // moves to row 2 and one on row 1 to row 0.
    connect(document, &TEditorDocument::RowsReordered, this,
            [this](const std::vector<int>& newRow) {
                // Selections and current rows move with their entries.
                const QModelIndexList before = persistentIndexList();
                QModelIndexList after;
                after.reserve(before.size());
                for (const QModelIndex& old : before) {
                    after.append(index(newRow[static_cast<std::size_t>(old.row())], old.column()));
                }
                // Qt pairs the two lists by position, so `after` must keep the length and order of
                // `before`.
                changePersistentIndexList(before, after);
                emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
            });
    // Keys are converted from CP1252 whatever the character table, so only the texts can look
    // different now.
    connect(document, &TEditorDocument::CharTableChanged, this, [this] {
        if (rowCount() > 0) {
            emit dataChanged(index(0, TextColumn), index(rowCount() - 1, TextColumn));
        }
    });
}

bool TGXTTableModel::HasTable() const {
    return document_.IsLoaded();
}

const TGXTFile* TGXTTableModel::Table() const {
    return HasTable() ? &document_.Table() : nullptr;
}

// Rows have no children, so a valid parent has to give 0, as Qt expects of a table.
int TGXTTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : document_.RowCount();
}

int TGXTTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

namespace {

// With both ends given, lists of different length compare unequal instead of one being read past
// its end.
bool SameFindings(std::span<const TFinding> a, std::span<const TFinding> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

QVariant TGXTTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The display text may be cut, the edit role gives the whole one. Both columns answer these
    // two roles; everything below is for the key column alone.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (index.column() == KeyColumn) return Key(index.row());
        return role == Qt::DisplayRole ? ShownText(index.row()) : Text(index.row());
    }
    if (index.column() != KeyColumn) return {};
    const std::span<const TFinding> findings = findings_.OfRow(index.row());
    const Severity severity = findings.empty()                     ? NoFinding
                              : findings_.RowHasError(index.row()) ? ErrorFinding
                                                                   : WarningFinding;
    switch (role) {
        case SeverityRole:
            return severity;
        case Qt::DecorationRole:
            // While some row is marked, NoFinding gives a blank icon rather than no value, which
            // is what keeps the keys aligned.
            return findings_.AnyRowMarked() ? MarkIcon(severity) : QVariant();
        case Qt::ToolTipRole: {
            QString tip = findings.empty() ? QString() : FindingsTip(findings);
            const QString note = keyNote_ ? keyNote_(index.row()) : QString();
            // The note goes in front and the comment is appended below, so a full tip reads note,
            // findings, comment, parted by line breaks.
            if (!note.isEmpty()) tip = tip.isEmpty() ? note : note + u'\n' + tip;
            const QString comment = CommentOf(index.row());
            if (!comment.isEmpty()) {
                tip = (tip.isEmpty() ? QString() : tip + u'\n') + u"Kommentar: "_s + comment;
            }
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        default:
            return {};
    }
}

QString TGXTTableModel::CommentOf(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    return QString::fromStdString(document_.RowState(row).Comment);
}

// An empty function takes the note away again. The tooltip is the only place it shows, so no other
// role is announced.
void TGXTTableModel::SetKeyNote(std::function<QString(int row)> note) {
    keyNote_ = std::move(note);
    if (rowCount() > 0)
        emit dataChanged(index(0, KeyColumn), index(rowCount() - 1, KeyColumn), {Qt::ToolTipRole});
}

QIcon TGXTTableModel::MarkIcon(Severity severity) const {
    if (marks_.empty()) {
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        // Severity is used directly as the position: 0 blank, 1 warning, 2 error. A change to the
        // enum has to be made here as well.
        marks_ = {QIcon(blank), MarkIconOf(TMarkIcon::Warning), MarkIconOf(TMarkIcon::Error)};
    }
    return marks_[static_cast<std::size_t>(severity)];
}

void TGXTTableModel::SetFindings(std::vector<TFinding> findings) {
    // The old findings are set aside for the comparison, and the new ones are in place before any
    // signal, since views read them while handling it.
    TTableFindings before = std::move(findings_);
    findings_.Set(std::move(findings));
    if (before.AnyRowMarked() != findings_.AnyRowMarked() && rowCount() > 0) {
        // Every row gains or loses the room for a mark.
        emit dataChanged(index(0, KeyColumn), index(rowCount() - 1, KeyColumn),
                         {Qt::DecorationRole, Qt::ToolTipRole, SeverityRole});
        return;
    }
    // One signal spans the first to the last changed row: if rows 3 and 7 differ, 3 to 7 is
    // announced, with the unchanged rows between them. If none differs, first stays -1 and nothing
    // is sent.
    int first = -1;
    int last = -1;
    for (int row = 0; row < rowCount(); ++row) {
        if (SameFindings(before.OfRow(row), findings_.OfRow(row))) continue;
        if (first < 0) first = row;
        last = row;
    }
    if (first < 0) return;
    emit dataChanged(index(first, KeyColumn), index(last, KeyColumn),
                     {Qt::DecorationRole, Qt::ToolTipRole, SeverityRole});
}

QVariant TGXTTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == KeyColumn ? u"Schlüssel"_s : u"Text"_s;
}

Qt::ItemFlags TGXTTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? ColumnFlags(index.column()) : Qt::NoItemFlags;
}

// Returns false even after the request: nothing has been stored here, and true would tell Qt that
// the value was taken.
bool TGXTTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != KeyColumn || role != Qt::EditRole) return false;
    emit RenameRequested(index.row(), value.toString());
    return false;
}

const TGXTDataEntry& TGXTTableModel::Entry(int row) const {
    return document_.Entry(row);
}

QString TGXTTableModel::Key(int row) const {
    return TextFromCp1252(Entry(row).Key.str());
}

// The character table is asked for by row, as it need not be the same for all of them.
QString TGXTTableModel::Text(int row) const {
    return TextFromStored(Entry(row).Text.str(), document_.TextTable(row));
}

QString TGXTTableModel::ShownText(int row) const {
    // One character per stored byte, so the bytes can be cut before converting.
    const std::string_view bytes = Entry(row).Text.str();
    // A text of 1000 bytes is shown whole; one of 1001 gives its first 1000 and the ellipsis.
    if (bytes.size() <= static_cast<std::size_t>(kShownCharacters)) return Text(row);
    return TextFromStored(bytes.substr(0, kShownCharacters), document_.TextTable(row)) + u'…';
}

}  // namespace skrivolt
