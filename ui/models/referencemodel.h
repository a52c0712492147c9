#pragma once

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <cstdint>
#include <future>
#include <optional>
#include <vector>

#include "core/gxtdata.h"
#include "exchange/showntable.h"
#include "gxt/charset.h"
#include "gxt/translation.h"
#include "ui/models/gxttablemodel.h"

namespace skrivolt {

// The rows of a TGXTTableModel beside a reference file: while a reference is
// open, a third column with the reference's text, each row's state, and the
// reference's keys the file lacks as rows of their own at the place where the
// game's search expects them. Those rows are not in the table: they map to no
// row of it, cannot be renamed, and their text is the reference's. Without a
// reference the rows are the table's, one to one.
//
// The states are computed anew after every change of the table. A change that
// adds or takes away rows of either kind reaches the views as a layout change,
// and a selected row that is missing here stays selected once its key is added.
// Without a reference, rows inserted or removed reach the views as such.
//
// It maps its rows to the table model's as a proxy would, but follows the
// table model through typed connections: Qt's proxy base connects by signal
// names, which costs the start more than everything this model does.
class TReferenceModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    enum Column { KeyColumn = 0, TextColumn = 1, ReferenceColumn = 2 };
    // A row's TTranslationState as int; nothing without a reference.
    // Above the table model's own roles, which pass through.
    static constexpr int StateRole = Qt::UserRole + 100;

    explicit TReferenceModel(QObject* parent = nullptr);

    // `table` must stay set for as long as this model lives. The reference
    // is its document's: opened, closed or replaced with a new table there.
    void SetTableModel(TGXTTableModel* table);
    bool HasReference() const { return reference_ != nullptr; }
    const TGXTFile* Reference() const { return reference_; }

    const TTranslation& Translation() const { return translation_; }
    // The Reference... findings of the table's entries. After the rows are
    // paired anew they are found on a worker, from the texts as they were then
    // (their buffers shared), while the list is laid out; a change of the
    // texts before they are asked for makes that result stale, and they are
    // found again here.
    const std::vector<TFinding>& Problems() const;
    // The row's state; nothing without a reference.
    std::optional<TTranslationState> State(int row) const;
    // The reference's entry of row `row`; 0 where the reference lacks its key.
    int32_t ReferenceEntry(int row) const;
    // The flags of row `row` in `column`, without an index made for them: the
    // list asks every row's twice at each layout.
    Qt::ItemFlags RowFlags(int row, int column) const {
        const auto at = static_cast<std::size_t>(row);
        if (row < 0 || at >= rows_.size()) return Qt::NoItemFlags;
        Qt::ItemFlags flags = TGXTTableModel::ColumnFlags(column);
        // A key only the reference has is not the file's to rename.
        if (rows_[at].missing >= 0) flags &= ~Qt::ItemIsEditable;
        return flags;
    }
    // The reference's key and text (as its table shows it) of its entry `entry`.
    QString ReferenceKey(int32_t entry) const;
    QString ReferenceText(int32_t entry) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    // The table model's index of `proxyIndex`; invalid for a missing key and
    // for the reference's column.
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A key renamed in place goes to the table model.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  signals:
    // The states or the progress may have changed.
    void TranslationChanged();

  private:
    // A row: an entry of the table (its row there), or a missing key (its
    // position in translation_.Missing).
    struct TRow {
        int tableRow = -1;
        int missing = -1;
    };
    // What a persistent index stood for before a layout change.
    struct TIdentity {
        QPersistentModelIndex tableIndex;
        int32_t referenceEntry = 0;
        int column = 0;
    };

    // Shows the document's reference beside the table; none closes it.
    void FollowReference();
    // The translator's records changed: the states follow.
    void FollowStates();
    exchange::TShownTable Shown() const;
    // The comparison with the reference; the document's index of its keys
    // where it is the one shown.
    TTranslation Compare(TPairedTexts* differing = nullptr) const;
    void Recompute();
    // A text or the pairing changed: findings started before are stale.
    void TextsChanged() { ++textGeneration_; }
    void BeginRemap();
    void EndRemap();
    void SourceDataChanged(const QModelIndex& first, const QModelIndex& last,
                           const QList<int>& roles);
    QVariant MissingData(const TRow& row, int column, int role) const;
    QVariant ReferenceData(int tableRow, int role) const;
    QString RowTip(int tableRow) const;

    TGXTTableModel* table_ = nullptr;
    const TGXTFile* reference_ = nullptr;
    TCharTable referenceTable_ = TCharTable::Game;
    bool showColumn_ = false;
    // The table's rows are being inserted or removed one to one, no reference open.
    bool passThrough_ = false;
    TTranslation translation_;
    mutable std::optional<std::vector<TFinding>> problems_;
    // The findings being found on the worker, for the texts as they were at
    // change number `comingGeneration_` of textGeneration_.
    mutable std::future<std::vector<TFinding>> comingProblems_;
    uint64_t comingGeneration_ = 0;
    uint64_t textGeneration_ = 0;
    std::vector<TRow> rows_;
    // The model's row of each table row and of each reference entry.
    std::vector<int> fromTable_;
    std::vector<int> fromReference_;
    QModelIndexList remapped_;
    std::vector<TIdentity> identities_;
};

// The state as the list names it: "Übersetzt", "Unübersetzt", "Nur hier", "Fehlt hier".
QString StateName(TTranslationState state);

}  // namespace skrivolt
