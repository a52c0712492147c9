#pragma once

#include <QTreeView>
#include <vector>

namespace skrivolt {

// The list of keys and texts (and a reference's texts beside them): rows selected singly or several
// at once, no sorting by the headers, which ignore clicks, column widths that follow the list's
// width, and in-place editing of the key column only (F2, or a click on the selected row, wherever
// in the row it lands).
class TGXTListView : public QTreeView {
    Q_OBJECT
  public:
    explicit TGXTListView(QWidget* parent = nullptr);

    using QTreeView::edit;

    // Sizes the columns for the current client width.
    void FitColumns();

    // Takes a key name still open in its in-place editor into the model and
    // closes the editor, so that the row holds what the user sees.
    void CommitOpenEdit();

    // The selected rows of the model shown, top first.
    std::vector<int> SelectedRows() const;

  protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace skrivolt
