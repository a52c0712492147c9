#include "ui/widgets/gxtlistview.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

#include "ui/widgets/columnwidths.h"

namespace skrivolt {

namespace {

// Key, text and, while a reference is open, the reference's text.
const std::vector<TColumnBounds> kColumnBounds = {{70, 100}, {100, 0}, {100, 0}};

}  // namespace

TGXTListView::TGXTListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    // The selection stays as visible as it is while the list has the focus.
    QPalette colours = palette();
    colours.setBrush(QPalette::Inactive, QPalette::Highlight,
                     colours.brush(QPalette::Active, QPalette::Highlight));
    colours.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     colours.brush(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    // A vertical scroll bar that comes or goes changes the client width.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TGXTListView::FitColumns);
}

void TGXTListView::FitColumns() {
    const std::size_t columns =
        model() ? std::min(kColumnBounds.size(), static_cast<std::size_t>(model()->columnCount()))
                : 2;
    const std::vector<TColumnBounds> bounds(kColumnBounds.begin(),
                                            kColumnBounds.begin() + static_cast<long>(columns));
    const std::vector<int> widths = AutoColumnWidths(viewport()->width(), bounds);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        setColumnWidth(static_cast<int>(i), widths[i]);
    }
}

void TGXTListView::CommitOpenEdit() {
    // Keys are only ever edited in the current row's first column.
    QWidget* editor = indexWidget(currentIndex().siblingAtColumn(0));
    if (!editor) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

std::vector<int> TGXTListView::SelectedRows() const {
    std::vector<int> rows;
    if (!selectionModel()) return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TGXTListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Only the key is edited in place, from whichever cell of its row.
    return QTreeView::edit(index.siblingAtColumn(0), trigger, event);
}

void TGXTListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    FitColumns();
}

}  // namespace skrivolt
