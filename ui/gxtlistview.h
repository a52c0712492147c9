#pragma once

#include <QTreeWidget>

namespace skrivolt {

// The two-column list of keys and texts: one selectable row at a time, no
// sorting, headers that ignore clicks, column widths that follow the list's
// width, and in-place editing of the key column only (F2, or a click on the
// selected row, wherever in the row it lands).
class TGXTListView : public QTreeWidget {
    Q_OBJECT
  public:
    explicit TGXTListView(QWidget* parent = nullptr);

    // A new row showing `key` and `text`, ready to be appended.
    static QTreeWidgetItem* NewRow(const QString& key, const QString& text);

    // Sizes the columns for the current client width.
    void FitColumns();

    // Takes a key name still open in its in-place editor into its row and
    // closes the editor, so that the row holds what the user sees.
    void CommitOpenEdit();

  protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace skrivolt
