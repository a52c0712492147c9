#include "ui/models/gxttablemodel.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

#include "gxt/reader.h"
#include "gxt/tableedits.h"
#include "platform/errors.h"
#include "ui/document/bytestrings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TGXTTableModel::TGXTTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TGXTTableModel::SetTable(TGXTFile* table, TTextOrder* order) {
    beginResetModel();
    table_ = table;
    order_ = order;
    endResetModel();
}

void TGXTTableModel::SetCharTable(TCharTable table) {
    if (table == charTable_) return;
    charTable_ = table;
    if (rowCount() > 0) emit dataChanged(index(0, TextColumn), index(rowCount() - 1, TextColumn));
}

TCharTable TGXTTableModel::TextTable(int row) const {
    return TableForKey(charTable_, Entry(row).Key.str());
}

int TGXTTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !table_ ? 0 : table_->Count;
}

int TGXTTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

namespace {

bool SameFindings(std::span<const TFinding> a, std::span<const TFinding> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

QVariant TGXTTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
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
            return findings_.AnyRowMarked() ? MarkIcon(severity) : QVariant();
        case Qt::ToolTipRole:
            return findings.empty() ? QVariant() : FindingsTip(findings);
        default:
            return {};
    }
}

QIcon TGXTTableModel::MarkIcon(Severity severity) const {
    if (marks_.empty()) {
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        marks_ = {QIcon(blank), QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning),
                  QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical)};
    }
    return marks_[static_cast<std::size_t>(severity)];
}

void TGXTTableModel::SetFindings(std::vector<TFinding> findings) {
    TTableFindings before = std::move(findings_);
    findings_.Set(std::move(findings));
    if (before.AnyRowMarked() != findings_.AnyRowMarked() && rowCount() > 0) {
        // Every row gains or loses the room for a mark.
        emit dataChanged(index(0, KeyColumn), index(rowCount() - 1, KeyColumn),
                         {Qt::DecorationRole, Qt::ToolTipRole, SeverityRole});
        return;
    }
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
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == KeyColumn) flags |= Qt::ItemIsEditable;
    return flags;
}

bool TGXTTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != KeyColumn || role != Qt::EditRole) return false;
    emit RenameRequested(index.row(), value.toString());
    return false;
}

const TGXTDataEntry& TGXTTableModel::Entry(int row) const {
    if (!table_ || row < 0 || row >= table_->Count) throw RangeError();
    return table_->Data[row + 1];
}

QString TGXTTableModel::Key(int row) const {
    return TextFromCp1252(Entry(row).Key.str());
}

QString TGXTTableModel::Text(int row) const {
    return TextFromStored(Entry(row).Text.str(), TextTable(row));
}

QString TGXTTableModel::ShownText(int row) const {
    // One character per stored byte, so the bytes can be cut before converting.
    const std::string_view bytes = Entry(row).Text.str();
    if (bytes.size() <= static_cast<std::size_t>(kShownCharacters)) return Text(row);
    return TextFromStored(bytes.substr(0, kShownCharacters), TextTable(row)) + u'…';
}

void TGXTTableModel::SetText(int row, TText text) {
    Entry(row);
    table_->Data[row + 1].Text = std::move(text);
    emit dataChanged(index(row, TextColumn), index(row, TextColumn));
}

void TGXTTableModel::SetKey(int row, TKeyName key) {
    Entry(row);
    table_->Data[row + 1].Key = std::move(key);
    // A key may call for another table ("netui..."), so its text shows anew too.
    emit dataChanged(index(row, KeyColumn), index(row, TextColumn));
}

void TGXTTableModel::InsertEntries(int row, std::vector<TGXTDataEntry> entries) {
    if (!table_ || row < 0 || row > table_->Count) throw RangeError();
    if (entries.empty()) return;
    if (static_cast<int32_t>(entries.size()) > kMaxEntries - table_->Count) {
        throw Error(TooManyEntriesMessage());
    }
    beginInsertRows({}, row, row + static_cast<int>(entries.size()) - 1);
    skrivolt::InsertEntries(*table_, *order_, row + 1, std::move(entries));
    endInsertRows();
}

std::vector<TGXTDataEntry> TGXTTableModel::RemoveEntries(int row, int count) {
    if (!table_ || row < 0 || count < 0 || count > table_->Count - row) throw RangeError();
    if (count == 0) return {};
    beginRemoveRows({}, row, row + count - 1);
    std::vector<TGXTDataEntry> removed = skrivolt::RemoveEntries(*table_, *order_, row + 1, count);
    endRemoveRows();
    return removed;
}

void TGXTTableModel::Reorder(const std::vector<int32_t>& entries) {
    if (!table_ || static_cast<int32_t>(entries.size()) != table_->Count) throw RangeError();
    // Checked before the views hear of a change: newRow[entry - 1] = its row afterwards.
    std::vector<int> newRow(entries.size(), -1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int32_t entry = entries[i];
        if (entry < 1 || entry > table_->Count || newRow[entry - 1] >= 0) throw RangeError();
        newRow[entry - 1] = static_cast<int>(i);
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    skrivolt::ReorderEntries(*table_, *order_, entries);
    // Selections and current rows move with their entries.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) after.append(index(newRow[old.row()], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::vector<int32_t> TGXTTableModel::UsedTextOrder() const {
    if (!table_) return {};
    return skrivolt::UsedTextOrder(*table_, *order_);
}

void TGXTTableModel::RestoreTextOrder(const std::vector<int32_t>& used) {
    if (!table_) throw RangeError();
    skrivolt::RestoreTextOrder(*order_, used);
}

}  // namespace skrivolt
