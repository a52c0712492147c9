#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

#include "core/gxtdata.h"
#include "gxt/charset.h"
#include "ui/document/findings.h"

namespace skrivolt {

// The keys and texts of a table as two columns, converted to Unicode only for
// the rows a view asks for. Every change goes through the edit functions below,
// which the undo commands call, so the views always hear of it. Rows count from
// 0 and stand for entries 1..Count.
class TGXTTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { KeyColumn = 0, TextColumn = 1 };
    // Beside Qt's roles, in the key column: the row's worst finding.
    enum Role { SeverityRole = Qt::UserRole + 1 };
    enum Severity { NoFinding = 0, WarningFinding = 1, ErrorFinding = 2 };

    explicit TGXTTableModel(QObject* parent = nullptr);

    // Shows `table`, whose texts lie in the file in `order`; null shows nothing.
    // Both stay the caller's and must live while shown.
    void SetTable(TGXTFile* table, TTextOrder* order);
    bool HasTable() const { return table_ != nullptr; }
    // The table shown; null when none.
    const TGXTFile* Table() const { return table_; }

    // The file's character table; each text is shown through the table its key
    // calls for (TableForKey). A change shows every text anew, bytes unchanged.
    void SetCharTable(TCharTable table);
    TCharTable CharTable() const { return charTable_; }
    TCharTable TextTable(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A name typed into the key column is only passed on by RenameRequested: a
    // rename has rules and an undo step, which the window sees to.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    const TGXTDataEntry& Entry(int row) const;
    QString Key(int row) const;
    // The text as its table shows it.
    QString Text(int row) const;
    // What the list shows of the text: at most kShownCharacters of it, cut
    // with "…", so that a text of millions of characters costs the list no
    // more than a screenful does. The whole text is in Text().
    QString ShownText(int row) const;
    static constexpr int kShownCharacters = 1000;

    // The findings of the game's rules, shown in the key column (an icon, the
    // findings as tooltip, SeverityRole); while any row has one, the other rows
    // leave room for it too, so the keys stay aligned. Only the rows whose
    // marks change are announced.
    void SetFindings(std::vector<TFinding> findings);
    const TTableFindings& Findings() const { return findings_; }

    // The edits, each announced to the views.
    void SetText(int row, TText text);
    void SetKey(int row, TKeyName key);
    void InsertEntries(int row, std::vector<TGXTDataEntry> entries);
    std::vector<TGXTDataEntry> RemoveEntries(int row, int count);
    // Entry entries[i] becomes row i (entries are numbers 1..Count, each once).
    void Reorder(const std::vector<int32_t>& entries);
    std::vector<int32_t> UsedTextOrder() const;
    void RestoreTextOrder(const std::vector<int32_t>& used);

    // The mark of a severity; NoFinding's is blank, room kept beside the key.
    QIcon MarkIcon(Severity severity) const;

  signals:
    // The user typed `name` as the key of `row` in place.
    void RenameRequested(int row, const QString& name);

  private:
    TGXTFile* table_ = nullptr;
    TTextOrder* order_ = nullptr;
    TCharTable charTable_ = TCharTable::Game;
    TTableFindings findings_;
    // The icons of the marks by Severity, made when first shown.
    mutable std::vector<QIcon> marks_;
};

}  // namespace skrivolt
