/*
 * Presents the rows of a reference model as a flat list, filtered by pattern and state and
 * optionally sorted. shown_ holds the source row at each place; fromSource_ is its inverse,
 * rebuilt by IndexRows, so whatever changes shown_ must also set stale_. Accepts decides whether a
 * row passes, Order and InsertionPoint where it goes, and RemoveShown and InsertShown bring shown_
 * in line while telling the views. The Source methods carry over changes in the rows below.
 * SetSource has to come before KeepShown and the table mappings, which use rows_ unchecked.
 */
#include "ui/models/gxtfilter.h"

#include <algorithm>
#include <numeric>

#include "ui/models/referencemodel.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

// A cell's sort key: its text, or nothing where the cell has no value, which
// sorts after every text, as Qt's sorting does.
struct TSortKey {
    bool valid = false;
    QString text;
};

// Testing a first makes two cells without a value equal, as neither is less than the other; the
// sorts need such a consistent order. Callers swap the arguments to sort descending, which puts
// the cells without a value first.
bool KeyLess(const TSortKey& a, const TSortKey& b) {
    if (!a.valid) return false;
    if (!b.valid) return true;
    return a.text.compare(b.text, Qt::CaseSensitive) < 0;
}

// Takes the display text, so rows sort by what the list shows, whereas Accepts searches the edit
// text.
TSortKey SortKeyOf(const TReferenceModel& rows, int sourceRow, int column) {
    const QVariant value = rows.index(sourceRow, column).data(Qt::DisplayRole);
    return {value.isValid(), value.toString()};
}

}  // namespace

TGXTFilterModel::TGXTFilterModel(QObject* parent) : QAbstractItemModel(parent) {}

void TGXTFilterModel::SetSource(TReferenceModel* source) {
    beginResetModel();
    rows_ = source;
    shown_ = ChooseRows();
    // Sized by the source's rows, not by those shown: IndexRows writes at source row numbers and
    // never resizes.
    fromSource_.assign(static_cast<std::size_t>(rows_->rowCount()), -1);
    stale_ = true;
    endResetModel();

    connect(source, &QAbstractItemModel::dataChanged, this, &TGXTFilterModel::SourceDataChanged);
    connect(source, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal) emit headerDataChanged(orientation, first, last);
            });
    // The reset stays open from here until modelReset, whose handler rebuilds both row vectors
    // before closing it. Views thus never read old row numbers against the new contents.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
            &TGXTFilterModel::beginResetModel);
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        shown_ = ChooseRows();
        fromSource_.assign(static_cast<std::size_t>(rows_->rowCount()), -1);
        stale_ = true;
        endResetModel();
    });
    // A removal is handled in two halves. The shown rows leave while the source still has them,
    // and the remaining row numbers are shifted only once the source has dropped its rows.
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                SourceRowsAboutToBeRemoved(first, last);
            });
    connect(source, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { SourceRowsRemoved(first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { SourceRowsInserted(first, last); });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &TGXTFilterModel::SourceLayoutAboutToBeChanged);
    connect(source, &QAbstractItemModel::layoutChanged, this,
            &TGXTFilterModel::SourceLayoutChanged);
    // The columns are the reference model's, one to one.
    connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                beginInsertColumns({}, first, last);
                // Keeps the sort on the same column: sorted by column 2, one column inserted at 1
                // makes it 3. An unsorted list stays at -1, as first is never negative.
                if (sortColumn_ >= first) sortColumn_ += last - first + 1;
            });
    connect(source, &QAbstractItemModel::columnsInserted, this, &TGXTFilterModel::endInsertColumns);
    connect(
        source, &QAbstractItemModel::columnsAboutToBeRemoved, this,
        [this](const QModelIndex&, int first, int last) { beginRemoveColumns({}, first, last); });
    connect(source, &QAbstractItemModel::columnsRemoved, this,
            [this](const QModelIndex&, int first, int last) { SourceColumnsRemoved(first, last); });
}

QModelIndex TGXTFilterModel::mapToSource(const QModelIndex& shown) const {
    if (!shown.isValid() || !rows_ || shown.row() >= static_cast<int>(shown_.size())) return {};
    return rows_->index(shown_[static_cast<std::size_t>(shown.row())], shown.column());
}

QModelIndex TGXTFilterModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid()) return {};
    // fromSource_ may be out of date after any change to shown_, so it is refreshed on demand here
    // rather than after each change.
    IndexRows();
    const auto at = static_cast<std::size_t>(sourceIndex.row());
    if (at >= fromSource_.size() || fromSource_[at] < 0) return {};
    return index(fromSource_[at], sourceIndex.column());
}

QModelIndex TGXTFilterModel::ToTable(const QModelIndex& shown) const {
    if (!shown.isValid()) return {};
    return rows_->mapToSource(mapToSource(shown.siblingAtColumn(0)));
}

QModelIndex TGXTFilterModel::FromTable(const QModelIndex& tableIndex) const {
    return mapFromSource(rows_->mapFromSource(tableIndex));
}

void TGXTFilterModel::SetState(std::optional<TTranslationState> state) {
    state_ = state;
    // Dropped before filtering, or the row kept for the previous choice would pass the new one as
    // well.
    kept_ = QPersistentModelIndex();
    FilterChanged();
}

void TGXTFilterModel::SetPattern(const QString& pattern, bool regularExpression) {
    pattern_ = pattern;
    useExpression_ = regularExpression && !pattern.isEmpty();
    patternError_.clear();
    kept_ = QPersistentModelIndex();
    if (useExpression_) {
        expression_ = QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
        if (!expression_.isValid()) {
            // Short enough for its place beside the character table's box.
            patternError_ = u"Ungültiger regulärer Ausdruck (Zeichen "_s +
                            QString::number(expression_.patternErrorOffset() + 1) + u')';
        }
    }
    // Runs for an invalid expression too: IsFiltering then disregards the pattern, so rows hidden
    // by an earlier one come back unless a state excludes them.
    FilterChanged();
}

bool TGXTFilterModel::IsFiltering() const {
    return (!pattern_.isEmpty() && patternError_.isEmpty()) || state_.has_value();
}

void TGXTFilterModel::KeepShown(const QModelIndex& sourceRow) {
    KeepShownRow(rows_->mapFromSource(sourceRow));
}

void TGXTFilterModel::KeepShownRow(const QModelIndex& referenceRow) {
    kept_ = referenceRow.siblingAtColumn(0);
    // Filters again only if the row is hidden. kept_ is already set, so Accepts lets the row in,
    // and InsertShown puts it in its place.
    if (IsFiltering() && !mapFromSource(kept_).isValid()) FilterChanged();
}

// The kept row passes ahead of both tests. Otherwise the state must fit first, which spares
// reading the texts of rows it rules out, and then one matching column is enough.
bool TGXTFilterModel::Accepts(int sourceRow) const {
    if (!IsFiltering() || !rows_) return true;
    if (kept_.isValid() && kept_.row() == sourceRow) return true;
    if (state_ && rows_->State(sourceRow) != state_) return false;
    // Reached with only a state in force: the row has passed that test, and there is no usable
    // pattern to apply.
    if (pattern_.isEmpty() || !patternError_.isEmpty()) return true;
    const int columns = rows_->columnCount();
    for (int column = 0; column < columns; ++column) {
        // The whole text: the list shows only the start of a long one.
        if (Matches(rows_->index(sourceRow, column).data(Qt::EditRole).toString())) return true;
    }
    return false;
}

bool TGXTFilterModel::Matches(const QString& text) const {
    if (useExpression_) return expression_.match(text).hasMatch();
    return text.contains(pattern_, Qt::CaseInsensitive);
}

std::vector<int> TGXTFilterModel::ChooseRows() const {
    std::vector<int> chosen;
    const int count = rows_ ? rows_->rowCount() : 0;
    chosen.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        if (Accepts(row)) chosen.push_back(row);
    }
    // Accepted rows were collected by ascending row number, which is what lets the stable sort in
    // Order leave equal rows in the table's order.
    Order(chosen);
    return chosen;
}

void TGXTFilterModel::Order(std::vector<int>& sourceRows) const {
    const bool ascending = sortOrder_ == Qt::AscendingOrder;
    if (sortColumn_ < 0) {
        // Rows chosen anew come in the table's order already.
        if (!ascending) {
            std::sort(sourceRows.begin(), sourceRows.end(), std::greater{});
        } else if (!std::is_sorted(sourceRows.begin(), sourceRows.end())) {
            std::sort(sourceRows.begin(), sourceRows.end());
        }
        return;
    }
    // Each row's key once, rather than once for every comparison.
    std::vector<TSortKey> keys;
    keys.reserve(sourceRows.size());
    for (const int row : sourceRows) keys.push_back(SortKeyOf(*rows_, row, sortColumn_));
    // Positions are sorted instead of the rows, since keys is addressed by position. Rows {4, 7,
    // 9} with the keys b, a, b give the order {1, 0, 2} and so the rows {7, 4, 9}.
    std::vector<std::size_t> order(sourceRows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Descending swaps the arguments instead of reversing the result, so rows with equal keys
        // keep their relative order in both directions.
        return ascending ? KeyLess(keys[a], keys[b]) : KeyLess(keys[b], keys[a]);
    });
    std::vector<int> sorted;
    sorted.reserve(sourceRows.size());
    for (const std::size_t at : order) sorted.push_back(sourceRows[at]);
    sourceRows = std::move(sorted);
}

// Inverts shown_: with four source rows and shown_ {3, 0}, fromSource_ becomes {1, -1, -1, 0}. It
// is const, and its members mutable, because lookups such as mapFromSource trigger it. fromSource_
// must already have one entry for each source row.
void TGXTFilterModel::IndexRows() const {
    if (!stale_) return;
    std::fill(fromSource_.begin(), fromSource_.end(), -1);
    for (std::size_t at = 0; at < shown_.size(); ++at) {
        fromSource_[static_cast<std::size_t>(shown_[at])] = static_cast<int>(at);
    }
    stale_ = false;
}

// Every row passed in must be shown at the moment, as a hidden one would yield the place -1.
// Places {1, 2, 5} are removed as 5 to 5 and then 1 to 2. An empty list sends no signals.
void TGXTFilterModel::RemoveShown(const std::vector<int>& sourceRows) {
    IndexRows();
    std::vector<int> places;
    places.reserve(sourceRows.size());
    for (const int row : sourceRows) places.push_back(fromSource_[static_cast<std::size_t>(row)]);
    std::sort(places.begin(), places.end());
    // Runs of neighbouring rows go at once, the last run first, so that the
    // places before it stay where they were.
    for (auto end = places.end(); end != places.begin();) {
        auto first = end - 1;
        while (first != places.begin() && *(first - 1) == *first - 1) --first;
        const int from = *first;
        const int to = *(end - 1);
        beginRemoveRows({}, from, to);
        shown_.erase(shown_.begin() + from, shown_.begin() + to + 1);
        // Marked before endRemoveRows, whose signal can make a view map indexes at once; it would
        // otherwise get places from before the removal.
        stale_ = true;
        endRemoveRows();
        end = first;
    }
}

// None of the rows may be shown yet. With shown_ {1, 5, 8} in the table's order, the rows {3, 4,
// 9} get the places 1, 1 and 3: 9 goes in at 3, then 3 and 4 together at 1, giving {1, 3, 4, 5, 8,
// 9}.
void TGXTFilterModel::InsertShown(const std::vector<int>& sourceRows) {
    if (sourceRows.empty()) return;
    // Where each new row goes among the rows shown now.
    std::vector<std::pair<int, int>> placed;
    placed.reserve(sourceRows.size());
    for (const int row : sourceRows) placed.emplace_back(InsertionPoint(row), row);
    // Stable, so that rows bound for the same place keep the order the caller gave them.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The rows for one place go in at once, the last place first, so that the
    // places before it stay where they were.
    for (auto end = placed.end(); end != placed.begin();) {
        auto first = end - 1;
        while (first != placed.begin() && (first - 1)->first == first->first) --first;
        const int at = first->first;
        const int count = static_cast<int>(end - first);
        beginInsertRows({}, at, at + count - 1);
        std::vector<int> rows;
        for (auto it = first; it != end; ++it) rows.push_back(it->second);
        shown_.insert(shown_.begin() + at, rows.begin(), rows.end());
        stale_ = true;
        endInsertRows();
        end = first;
    }
}

int TGXTFilterModel::InsertionPoint(int sourceRow) const {
    const bool ascending = sortOrder_ == Qt::AscendingOrder;
    if (sortColumn_ < 0) {
        // Row numbers are unique, so there are no ties to settle here. The comparison has to
        // follow the direction of the sort, as a binary search does.
        const auto at =
            ascending ? std::lower_bound(shown_.begin(), shown_.end(), sourceRow)
                      : std::lower_bound(shown_.begin(), shown_.end(), sourceRow, std::greater{});
        return static_cast<int>(at - shown_.begin());
    }
    const TSortKey key = SortKeyOf(*rows_, sourceRow, sortColumn_);
    // After the rows that sort the same, as a row sorted in with them would be.
    const auto at = std::upper_bound(
        shown_.begin(), shown_.end(), key, [&](const TSortKey& wanted, int shownRow) {
            const TSortKey other = SortKeyOf(*rows_, shownRow, sortColumn_);
            return ascending ? KeyLess(wanted, other) : KeyLess(other, wanted);
        });
    return static_cast<int>(at - shown_.begin());
}

// Applies a new filter as differences, so rows that stay are not removed and reinserted, and
// persistent indexes on them survive. Both lists are drawn up before the first change, while
// shown_ and fromSource_ still describe the old choice.
void TGXTFilterModel::FilterChanged() {
    if (!rows_) return;
    std::vector<int> gone;
    for (const int row : shown_) {
        if (!Accepts(row)) gone.push_back(row);
    }
    IndexRows();
    std::vector<int> come;
    for (std::size_t row = 0; row < fromSource_.size(); ++row) {
        if (fromSource_[row] < 0 && Accepts(static_cast<int>(row)))
            come.push_back(static_cast<int>(row));
    }
    RemoveShown(gone);
    // InsertShown settles only which place a row gets; rows sharing one go in as listed and so
    // must be sorted beforehand.
    Order(come);
    InsertShown(come);
}

void TGXTFilterModel::sort(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> sourceRows;
    sourceRows.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before) {
        // Notes the source row behind each persistent index while shown_ still has the old order.
        // An index on place 0 showing source row 4 moves to place 2 if row 4 ends up there.
        sourceRows.push_back(shown_[static_cast<std::size_t>(index.row())]);
    }
    sortColumn_ = column;
    sortOrder_ = order;
    Order(shown_);
    stale_ = true;
    // The loop below reads fromSource_ directly, without mapFromSource to refresh it.
    IndexRows();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype n = 0; n < before.size(); ++n) {
        after.push_back(
            index(fromSource_[static_cast<std::size_t>(sourceRows[n])], before[n].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Neighbouring source rows may be scattered here, so one span covering them all is reported. If
// source rows 2 to 4 are at place 7, hidden and at place 3, the signal covers 3 to 7, including
// unchanged rows between. The filter and the sort are not run again.
void TGXTFilterModel::SourceDataChanged(const QModelIndex& first, const QModelIndex& last,
                                        const QList<int>& roles) {
    if (!first.isValid() || !last.isValid()) return;
    IndexRows();
    int top = -1;
    int bottom = -1;
    const int end = std::min(last.row(), static_cast<int>(fromSource_.size()) - 1);
    for (int row = first.row(); row <= end; ++row) {
        const int shown = fromSource_[static_cast<std::size_t>(row)];
        if (shown < 0) continue;
        top = top < 0 ? shown : std::min(top, shown);
        bottom = std::max(bottom, shown);
    }
    // None of the changed rows is shown, so the views have nothing to redraw.
    if (top < 0) return;
    emit dataChanged(index(top, first.column()), index(bottom, last.column()), roles);
}

void TGXTFilterModel::SourceRowsAboutToBeRemoved(int first, int last) {
    std::vector<int> gone;
    for (const int row : shown_) {
        if (row >= first && row <= last) gone.push_back(row);
    }
    RemoveShown(gone);
}

// Rows in the removed range have left shown_ already, so only later ones need shifting: after
// removing 3 and 4, shown_ {1, 6} becomes {1, 4}.
void TGXTFilterModel::SourceRowsRemoved(int first, int last) {
    const int count = last - first + 1;
    fromSource_.erase(fromSource_.begin() + first, fromSource_.begin() + last + 1);
    for (int& row : shown_) {
        if (row > last) row -= count;
    }
    stale_ = true;
}

void TGXTFilterModel::SourceRowsInserted(int first, int last) {
    const int count = last - first + 1;
    // Existing rows are renumbered before anything else, as Accepts and InsertionPoint read the
    // source, which has the new rows by now. Two rows inserted at 3 turn shown_ {1, 3, 6} into {1,
    // 5, 8}.
    for (int& row : shown_) {
        if (row >= first) row += count;
    }
    fromSource_.insert(fromSource_.begin() + first, static_cast<std::size_t>(count), -1);
    stale_ = true;
    std::vector<int> come;
    for (int row = first; row <= last; ++row) {
        if (Accepts(row)) come.push_back(row);
    }
    Order(come);
    InsertShown(come);
}

void TGXTFilterModel::SourceLayoutAboutToBeChanged() {
    emit layoutAboutToBeChanged();
    // Taken after the signal, so that the rows below keep them through their change.
    remapped_.clear();
    for (const QModelIndex& index : persistentIndexList()) {
        // The source index is persistent, so it follows its row through the change; the plain
        // index of this model records the old place.
        remapped_.emplace_back(index, QPersistentModelIndex(mapToSource(index)));
    }
}

// Filters and sorts from scratch, so rows edited since the last choice may now move or disappear.
// A persistent index whose row is no longer shown maps to an invalid one.
void TGXTFilterModel::SourceLayoutChanged() {
    shown_ = ChooseRows();
    fromSource_.assign(static_cast<std::size_t>(rows_->rowCount()), -1);
    stale_ = true;
    QModelIndexList before;
    QModelIndexList after;
    for (const auto& [shown, source] : remapped_) {
        before.push_back(shown);
        after.push_back(mapFromSource(source));
    }
    remapped_.clear();
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void TGXTFilterModel::SourceColumnsRemoved(int first, int last) {
    // The rows stay in the order the removed column gave them.
    if (sortColumn_ > last)
        sortColumn_ -= last - first + 1;
    else if (sortColumn_ >= first)
        sortColumn_ = -1;
    // Closed last, so that views reacting to the signal meet a sort column already renumbered.
    endRemoveColumns();
}

QModelIndex TGXTFilterModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    // Row and column alone identify a cell; no pointer is stored, so mapping goes through shown_
    // each time.
    return createIndex(row, column);
}

QModelIndex TGXTFilterModel::parent(const QModelIndex&) const {
    return {};
}

int TGXTFilterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int TGXTFilterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows_ ? 0 : rows_->columnCount();
}

bool TGXTFilterModel::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QVariant TGXTFilterModel::data(const QModelIndex& index, int role) const {
    const QModelIndex source = mapToSource(index);
    return source.isValid() ? rows_->data(source, role) : QVariant();
}

// Emits nothing itself: a change is reported when the source's dataChanged arrives through
// SourceDataChanged.
bool TGXTFilterModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const QModelIndex source = mapToSource(index);
    return source.isValid() && rows_->setData(source, value, role);
}

QVariant TGXTFilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!rows_) return {};
    if (orientation == Qt::Horizontal) return rows_->headerData(section, orientation, role);
    if (section < 0 || section >= rowCount()) return {};
    // A row header is asked for by source row, so a row keeps its own header however the list is
    // filtered or sorted.
    return rows_->headerData(shown_[static_cast<std::size_t>(section)], orientation, role);
}

Qt::ItemFlags TGXTFilterModel::flags(const QModelIndex& index) const {
    // An invalid index has row -1, which turns into a huge number here; the checks below return
    // before it is used.
    const auto at = static_cast<std::size_t>(index.row());
    if (!index.isValid() || at >= shown_.size()) return Qt::NoItemFlags;
    // Asked for every row twice at each layout of the list: no index made for it.
    return rows_->RowFlags(shown_[at], index.column());
}

}  // namespace skrivolt
