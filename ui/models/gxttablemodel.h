#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>
#include <vector>

#include "core/gxtdata.h"
#include "ui/document/editordocument.h"
#include "ui/document/findings.h"

namespace skrivolt {

// The keys and texts of an editor document as two columns, converted to
// Unicode only for the rows a view asks for. It follows the document's
// signals, so views hear of every edit, undo and load. Rows count from 0 and
// stand for entries 1..Count.
class TGXTTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { KeyColumn = 0, TextColumn = 1 };
    // Beside Qt's roles, in the key column: the row's worst finding.
    enum Role { SeverityRole = Qt::UserRole + 1 };
    enum Severity { NoFinding = 0, WarningFinding = 1, ErrorFinding = 2 };

    // `document` must outlive the model.
    explicit TGXTTableModel(const TEditorDocument& document, QObject* parent = nullptr);

    const TEditorDocument& Document() const { return document_; }
    // The translator's comment on row `row`'s key; empty where there is none.
    QString CommentOf(int row) const;
    bool HasTable() const;
    // The table shown; null when none.
    const TGXTFile* Table() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The flags of every row's `column`: rows are flat, only keys are edited in place.
    static Qt::ItemFlags ColumnFlags(int column) {
        // A flat list: the views need not ask each row for children.
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
        if (column == KeyColumn) flags |= Qt::ItemIsEditable;
        return flags;
    }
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

    // A line added to a row's key tooltip (where the game shows the key); none
    // when unset or when it gives an empty text.
    void SetKeyNote(std::function<QString(int row)> note);

    // The mark of a severity; NoFinding's is blank, room kept beside the key.
    QIcon MarkIcon(Severity severity) const;

  signals:
    // The user typed `name` as the key of `row` in place.
    void RenameRequested(int row, const QString& name);

  private:
    void FollowDocument();

    const TEditorDocument& document_;
    TTableFindings findings_;
    std::function<QString(int row)> keyNote_;
    // The icons of the marks by Severity, made when first shown.
    mutable std::vector<QIcon> marks_;
};

}  // namespace skrivolt
