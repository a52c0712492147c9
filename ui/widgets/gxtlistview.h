#pragma once

#include <QTreeView>
#include <vector>

#include "ui/widgets/columnwidths.h"

namespace skrivolt {

// The list of keys and texts (and a reference's texts beside them): rows selected singly or several
// at once, column widths that follow the list's width until the user drags a column's border, and
// in-place editing of the key column only (F2, or a click or double click on the key). A click on
// a selected row's text, or a double click on it, asks for the text to be edited instead. A click
// on a header sorts the rows shown by that column, a second click the other way round, a third
// brings back the file's order; the model behind stays as it is.
class TGXTListView : public QTreeView {
    Q_OBJECT
  public:
    explicit TGXTListView(QWidget* parent = nullptr);

    using QTreeView::edit;

    // Sizes the columns for the current client width: the widths the user gave
    // them, and the last column shown takes what is left.
    void FitColumns();

    // The bounds of the automatic widths, in proportion to the list's font.
    std::vector<TColumnBounds> ColumnBounds() const;

    // The widths the user gave the columns before the last one shown, key
    // first; empty while they follow the list's width alone.
    const std::vector<int>& UserColumnWidths() const { return userWidths_; }
    void SetUserColumnWidths(std::vector<int> widths);

    // Takes a key name still open in its in-place editor into the model and
    // closes the editor, so that the row holds what the user sees.
    void CommitOpenEdit();

    // The selected rows of the model shown, top first.
    std::vector<int> SelectedRows() const;

    // Shows the rows in the model's own order again, without a sort mark.
    void ShowModelOrder();

  signals:
    // The text of the row at `index` is to be edited.
    void TextEditRequested(const QModelIndex& index);

  protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // A column's border was dragged: its width becomes the user's.
    void TakeUserWidths();
    // A header was clicked: ascending, descending, then the model's order.
    void SortByClickOn(int column);

    std::vector<int> userWidths_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    // While FitColumns sets the widths, they are not the user's.
    bool fitting_ = false;
};

}  // namespace skrivolt
