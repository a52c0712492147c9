#pragma once

#include <QPersistentModelIndex>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

namespace skrivolt {

class TGXTTableModel;

// The rows of a TGXTTableModel whose key or text contains the search pattern,
// case ignored, in the table's order. Edits do not hide the row being edited:
// the rows shown are chosen anew only when the pattern changes.
class TGXTFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit TGXTFilterModel(QObject* parent = nullptr);

    // `source` must stay set for as long as this model lives.
    void SetSource(TGXTTableModel* source);

    // Filters by `pattern`, as plain characters or as a regular expression. An
    // empty pattern, or an invalid expression, filters nothing.
    void SetPattern(const QString& pattern, bool regularExpression);
    // Whether rows are being left out by a pattern.
    bool IsFiltering() const;
    // Why the regular expression is invalid, in German; empty when it is not.
    QString PatternError() const { return patternError_; }

    // Shows the source row `row` whether it matches or not, until the pattern
    // changes: a key just added stays in view.
    void KeepShown(const QModelIndex& sourceRow);

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    bool Matches(const QString& text) const;

    TGXTTableModel* table_ = nullptr;
    QString pattern_;
    QRegularExpression expression_;
    bool useExpression_ = false;
    QString patternError_;
    QPersistentModelIndex kept_;
};

}  // namespace skrivolt
