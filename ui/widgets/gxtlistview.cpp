#include "ui/widgets/gxtlistview.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <algorithm>
#include <numeric>

namespace skrivolt {

namespace {

// Key, text and, while a reference is open, the reference's text, for a font
// whose lines are kBoundsLineHeight pixels high.
const std::vector<TColumnBounds> kColumnBounds = {{70, 100}, {100, 0}, {100, 0}};
constexpr int kBoundsLineHeight = 13;

// Measures its sections in the font it draws them in. Qt's header measures
// them in bold, in case a section is drawn highlighted, which this list's
// never are; the bold face would be loaded at the start for that alone.
class TListHeader : public QHeaderView {
  public:
    explicit TListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setHighlightSections(false);
        // As the tree view's own header.
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

  protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        ensurePolished();
        QStyleOptionHeader option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        option.fontMetrics = fontMetrics();
        QSize size = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
        if (isSortIndicatorShown())
            size.rwidth() +=
                size.height() + style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this);
        return size;
    }
};

}  // namespace

TGXTListView::TGXTListView(QWidget* parent) : QTreeView(parent) {
    setHeader(new TListHeader(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    // Sorted only on a click: the list opens in the file's order.
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::DoubleClicked);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header(), &QHeaderView::sectionClicked, this, &TGXTListView::SortByClickOn);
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
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (!fitting_) TakeUserWidths();
    });
}

std::vector<TColumnBounds> TGXTListView::ColumnBounds() const {
    const std::size_t columns =
        model() ? std::min(kColumnBounds.size(), static_cast<std::size_t>(model()->columnCount()))
                : 2;
    const double scale = static_cast<double>(fontMetrics().height()) / kBoundsLineHeight;
    std::vector<TColumnBounds> bounds;
    for (std::size_t i = 0; i < columns; ++i) {
        bounds.push_back({static_cast<int>(kColumnBounds[i].min * scale),
                          static_cast<int>(kColumnBounds[i].max * scale)});
    }
    return bounds;
}

void TGXTListView::FitColumns() {
    const QScopedValueRollback fitting(fitting_, true);
    const std::vector<TColumnBounds> bounds = ColumnBounds();
    if (bounds.empty()) return;
    // The user's widths for all columns but the last; those left share the rest.
    const std::size_t fixed = std::min(userWidths_.size(), bounds.size() - 1);
    std::vector<int> widths(userWidths_.begin(), userWidths_.begin() + static_cast<long>(fixed));
    const int used = std::accumulate(widths.begin(), widths.end(), 0);
    const std::vector<int> shared =
        AutoColumnWidths(std::max(0, viewport()->width() - used),
                         {bounds.begin() + static_cast<long>(fixed), bounds.end()});
    widths.insert(widths.end(), shared.begin(), shared.end());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        setColumnWidth(static_cast<int>(i), widths[i]);
    }
}

void TGXTListView::SetUserColumnWidths(std::vector<int> widths) {
    userWidths_ = std::move(widths);
    FitColumns();
}

void TGXTListView::TakeUserWidths() {
    const int columns = model() ? model()->columnCount() : 0;
    // Widths of columns not shown now stay as the user left them.
    if (userWidths_.size() < static_cast<std::size_t>(std::max(0, columns - 1))) {
        userWidths_.resize(static_cast<std::size_t>(columns - 1), 0);
    }
    for (int i = 0; i + 1 < columns; ++i) {
        userWidths_[static_cast<std::size_t>(i)] = columnWidth(i);
    }
    // The last column follows at once, so that the columns fill the list again.
    FitColumns();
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
    // Only the key is edited in place; a click on a text means that text, which
    // has its own field with its character checks and its long-text editor.
    const bool onText = index.isValid() && index.column() != 0 &&
                        (trigger == SelectedClicked || trigger == DoubleClicked);
    if (onText) {
        emit TextEditRequested(index);
        return false;
    }
    return QTreeView::edit(index.siblingAtColumn(0), trigger, event);
}

void TGXTListView::SortByClickOn(int column) {
    if (!model()) return;
    // The header may have turned its mark already; the order kept here decides.
    if (sortColumn_ == column && sortOrder_ == Qt::DescendingOrder) {
        ShowModelOrder();
        return;
    }
    sortOrder_ = sortColumn_ == column ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, sortOrder_);
    model()->sort(column, sortOrder_);
    if (currentIndex().isValid()) scrollTo(currentIndex());
}

void TGXTListView::ShowModelOrder() {
    sortColumn_ = -1;
    sortOrder_ = Qt::AscendingOrder;
    header()->setSortIndicatorShown(false);
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    if (model()) model()->sort(-1);
    if (currentIndex().isValid()) scrollTo(currentIndex());
}

void TGXTListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    FitColumns();
}

void TGXTListView::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    // The automatic widths follow the font's size.
    if (event->type() == QEvent::FontChange) FitColumns();
}

}  // namespace skrivolt
