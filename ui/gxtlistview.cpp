#include "ui/gxtlistview.h"

#include <QHeaderView>
#include <QScrollBar>

#include "ui/columnwidths.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

const std::vector<TColumnBounds> kColumnBounds = {{70, 100}, {100, 0}};

}  // namespace

TGXTListView::TGXTListView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setHeaderLabels({u"Schlüssel"_s, u"Text"_s});
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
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

QTreeWidgetItem* TGXTListView::NewRow(const QString& key, const QString& text) {
    auto* row = new QTreeWidgetItem({key, text});
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    return row;
}

void TGXTListView::FitColumns() {
    const std::vector<int> widths = AutoColumnWidths(viewport()->width(), kColumnBounds);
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

bool TGXTListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Only the key is edited in place, from whichever cell of its row.
    return QTreeWidget::edit(index.siblingAtColumn(0), trigger, event);
}

void TGXTListView::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    FitColumns();
}

}  // namespace skrivolt
