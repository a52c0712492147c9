/*
 * Narrows a table to the rows whose key or text matches a search, leaving the row mapping to
 * QSortFilterProxyModel. SetPattern stores the search and invalidates the filter, which makes Qt
 * put the rows to filterAcceptsRow again. With an empty pattern or an invalid expression,
 * IsFiltering is false and every row passes. KeepShown exempts one row until the next SetPattern.
 */
#include "ui/gxtfilter.h"

#include "ui/gxttablemodel.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TGXTFilterModel::TGXTFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    // A text being typed must not drop out of view while it no longer matches.
    setDynamicSortFilter(false);
}

void TGXTFilterModel::SetSource(TGXTTableModel* source) {
    // Set before the base class gets the model, because filterAcceptsRow reads rows through
    // table_.
    table_ = source;
    setSourceModel(source);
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
    return !pattern_.isEmpty() && patternError_.isEmpty();
}

void TGXTFilterModel::KeepShown(const QModelIndex& sourceRow) {
    kept_ = sourceRow.siblingAtColumn(0);
    // kept_ must be set by now: the new filter run lets the row in only by finding it there.
    if (IsFiltering() && !mapFromSource(kept_).isValid()) invalidateFilter();
}

bool TGXTFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (!IsFiltering() || !table_) return true;
    if (kept_.isValid() && kept_.row() == sourceRow) return true;
    return Matches(table_->Key(sourceRow)) || Matches(table_->Text(sourceRow));
}

bool TGXTFilterModel::Matches(const QString& text) const {
    if (useExpression_) return expression_.match(text).hasMatch();
    return text.contains(pattern_, Qt::CaseInsensitive);
}

}  // namespace skrivolt
