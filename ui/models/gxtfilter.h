#pragma once

#include <QPersistentModelIndex>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <optional>

#include "gxt/translation.h"

namespace skrivolt {

class TReferenceModel;

// The rows of a TReferenceModel whose key, text or reference text contains the
// search pattern, case ignored, and that are in the chosen state, in the
// table's order. Edits do not hide the row being edited: the rows shown are
// chosen anew only when the pattern or the state changes.
class TGXTFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit TGXTFilterModel(QObject* parent = nullptr);

    // `source` must stay set for as long as this model lives.
    void SetSource(TReferenceModel* source);

    // The row of the table model shown at `shown` (column 0); invalid for a key
    // that only the reference has.
    QModelIndex ToTable(const QModelIndex& shown) const;
    // Where the table model's `tableIndex` is shown; invalid when it is not.
    QModelIndex FromTable(const QModelIndex& tableIndex) const;

    // Filters by `pattern`, as plain characters or as a regular expression. An
    // empty pattern, or an invalid expression, filters nothing.
    void SetPattern(const QString& pattern, bool regularExpression);
    // Shows only the rows in `state`; nothing shows every row.
    void SetState(std::optional<TTranslationState> state);
    // Whether rows are being left out by a pattern or a state.
    bool IsFiltering() const;
    // Why the regular expression is invalid, in German; empty when it is not.
    QString PatternError() const { return patternError_; }

    // Shows the source row `row` whether it matches or not, until the pattern
    // changes: a key just added stays in view. `sourceRow` is of the table model.
    void KeepShown(const QModelIndex& sourceRow);
    // The same for a row of the reference model.
    void KeepShownRow(const QModelIndex& referenceRow);

    Qt::ItemFlags flags(const QModelIndex& index) const override;

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    bool Matches(const QString& text) const;

    TReferenceModel* rows_ = nullptr;
    std::optional<TTranslationState> state_;
    QString pattern_;
    QRegularExpression expression_;
    bool useExpression_ = false;
    QString patternError_;
    QPersistentModelIndex kept_;
};

}  // namespace skrivolt
