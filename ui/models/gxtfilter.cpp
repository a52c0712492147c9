#include "ui/models/gxtfilter.h"

#include "ui/models/gxttablemodel.h"
#include "ui/models/referencemodel.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TGXTFilterModel::TGXTFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    // A text being typed must not drop out of view while it no longer matches.
    setDynamicSortFilter(false);
}

void TGXTFilterModel::SetSource(TReferenceModel* source) {
    rows_ = source;
    setSourceModel(source);
}

Qt::ItemFlags TGXTFilterModel::flags(const QModelIndex& index) const {
    // The list asks every row's flags twice while it lays itself out; mapping
    // each row to its source costs more than the answer, which then is the
    // column's alone.
    if (index.isValid() && rows_ && !rows_->HasMissingRows())
        return TGXTTableModel::ColumnFlags(index.column());
    return QSortFilterProxyModel::flags(index);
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
    kept_ = QPersistentModelIndex();
    invalidateFilter();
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
    invalidateFilter();
}

bool TGXTFilterModel::IsFiltering() const {
    return (!pattern_.isEmpty() && patternError_.isEmpty()) || state_.has_value();
}

void TGXTFilterModel::KeepShown(const QModelIndex& sourceRow) {
    KeepShownRow(rows_->mapFromSource(sourceRow));
}

void TGXTFilterModel::KeepShownRow(const QModelIndex& referenceRow) {
    kept_ = referenceRow.siblingAtColumn(0);
    if (IsFiltering() && !mapFromSource(kept_).isValid()) invalidateFilter();
}

bool TGXTFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (!IsFiltering() || !rows_) return true;
    if (kept_.isValid() && kept_.row() == sourceRow) return true;
    if (state_ && rows_->State(sourceRow) != state_) return false;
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

}  // namespace skrivolt
