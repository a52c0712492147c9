#pragma once

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QRegularExpression>
#include <optional>
#include <vector>

#include "gxt/translation.h"

namespace skrivolt {

class TReferenceModel;

// The rows of a TReferenceModel whose key, text or reference text contains the
// search pattern, case ignored, and that are in the chosen state, in the
// table's order or sorted by a column for viewing. Edits do not hide the row
// being edited, nor move it: the rows shown are chosen anew when the pattern or
// the state changes, and when the rows below change their layout or are reset;
// rows added below are placed where their order puts them.
//
// Rows that come or go with a new pattern reach the views as rows inserted or
// removed, a sort as a layout change, as Qt's sorting filter model does. It is
// an item model of its own, following the rows below through typed
// connections: Qt's filter model connects by signal names, which cost the
// start as much as the rest of the models and the list together.
class TGXTFilterModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    explicit TGXTFilterModel(QObject* parent = nullptr);

    // `source` must stay set for as long as this model lives.
    void SetSource(TReferenceModel* source);

    // The reference model's index shown at `shown`, and where the reference
    // model's `sourceIndex` is shown (invalid when it is not).
    QModelIndex mapToSource(const QModelIndex& shown) const;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const;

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

    // Sorts the rows shown by the text of `column`, case and order of the
    // characters as they are; the rows that sort the same keep the table's
    // order. A column of -1 shows the table's order again.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    bool Accepts(int sourceRow) const;
    bool Matches(const QString& text) const;
    // The rows that pass, in the order of the sort, from scratch.
    std::vector<int> ChooseRows() const;
    void Order(std::vector<int>& sourceRows) const;
    // Brings fromSource_ up to date with shown_ where it is stale.
    void IndexRows() const;
    // Takes out the rows shown of `sourceRows`, from the bottom up.
    void RemoveShown(const std::vector<int>& sourceRows);
    // Puts `sourceRows` (ordered as the sort orders them) where they belong.
    void InsertShown(const std::vector<int>& sourceRows);
    int InsertionPoint(int sourceRow) const;
    void FilterChanged();

    void SourceDataChanged(const QModelIndex& first, const QModelIndex& last,
                           const QList<int>& roles);
    void SourceRowsAboutToBeRemoved(int first, int last);
    void SourceRowsRemoved(int first, int last);
    void SourceRowsInserted(int first, int last);
    void SourceLayoutAboutToBeChanged();
    void SourceLayoutChanged();
    void SourceColumnsRemoved(int first, int last);

    TReferenceModel* rows_ = nullptr;
    // The source row of each row shown, and the row shown of each source row (-1: hidden).
    std::vector<int> shown_;
    mutable std::vector<int> fromSource_;
    mutable bool stale_ = true;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    std::optional<TTranslationState> state_;
    QString pattern_;
    QRegularExpression expression_;
    bool useExpression_ = false;
    QString patternError_;
    QPersistentModelIndex kept_;
    // The persistent indexes shown before a layout change of the rows below,
    // with what they stood for there.
    std::vector<std::pair<QModelIndex, QPersistentModelIndex>> remapped_;
};

}  // namespace skrivolt
