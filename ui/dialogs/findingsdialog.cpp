/*
 * Turns findings into display lines and lets the user go to one of them or mark a warning as seen.
 * FindingItems builds the items with errors first; the dialog then keeps items_ and the list
 * widget in step, so that a list row is also an index into items_. Seen lines are therefore
 * hidden, not removed, and neither side may be reordered alone. ToggleSeen changes items_ and
 * tells the caller through markSeen_, after which ShowItems refreshes the list from items_.
 */
#include "ui/dialogs/findingsdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/document/findings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

const QString kSeenSuffix = u" (gesehen)"_s;

}  // namespace

std::vector<TFindingItem> FindingItems(const std::vector<TFinding>& findings, const TGXTFile& table,
                                       const exchange::TEntryStates& states) {
    std::vector<TFindingItem> items;
    items.reserve(findings.size());
    for (const TFinding& finding : findings) {
        std::optional<int> row;
        // Entries count from 1 and rows from 0: with a Count of 5, entry 5 becomes row 4, while
        // entries 0 and 6 leave the row empty.
        if (finding.Entry >= 1 && finding.Entry <= table.Count) row = finding.Entry - 1;
        const bool error = IsError(finding.Kind);
        // An empty id is what later keeps a line from being marked: errors get none, and neither
        // do findings without a row.
        std::string id = row && !error ? exchange::FindingId(finding.Kind) : std::string();
        items.push_back({FindingLine(finding, table), error, row, std::move(id),
                         exchange::IsSeen(states, table, finding)});
    }
    // The errors first, so that a few are not lost among many warnings.
    std::stable_partition(items.begin(), items.end(),
                          [](const TFindingItem& item) { return item.error; });
    return items;
}

TFindingsDialog::TFindingsDialog(QWidget* parent, std::vector<TFindingItem> items,
                                 TMarkSeen markSeen)
    : QDialog(parent), items_(std::move(items)), markSeen_(std::move(markSeen)) {
    setWindowTitle(u"Befunde"_s);
    LbFindings = new QListWidget(this);
    LbFindings->setObjectName(u"LbFindings"_s);
    LbFindings->setIconSize(QSize(16, 16));
    // Long findings wrap rather than run off to the right.
    LbFindings->setWordWrap(true);
    LbFindings->setResizeMode(QListView::Adjust);
    LbFindings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const TFindingItem& item : items_) {
        // Passing the list as parent appends the item and gives the list ownership of it, so item
        // i of the widget shows items_[i].
        new QListWidgetItem(item.error ? errorIcon : warningIcon, item.line, LbFindings);
    }
    CbShowSeen = new QCheckBox(u"Gesehene &zeigen"_s, this);
    CbShowSeen->setObjectName(u"CbShowSeen"_s);
    const bool anySeen =
        std::any_of(items_.begin(), items_.end(), [](const auto& item) { return item.seen; });
    // Without a callback no mark can be added here, so the box is of use only if some item arrives
    // already seen.
    CbShowSeen->setEnabled(anySeen || markSeen_);
    connect(CbShowSeen, &QCheckBox::toggled, this, &TFindingsDialog::ShowItems);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* go = buttons->addButton(u"&Gehe zu"_s, QDialogButtonBox::AcceptRole);
    go->setEnabled(!items_.empty());
    BtSeen = buttons->addButton(u"Als ge&sehen markieren"_s, QDialogButtonBox::ActionRole);
    BtSeen->setObjectName(u"BtSeen"_s);
    BtSeen->setVisible(static_cast<bool>(markSeen_));
    connect(BtSeen, &QPushButton::clicked, this, &TFindingsDialog::ToggleSeen);
    connect(LbFindings, &QListWidget::currentRowChanged, this, &TFindingsDialog::UpdateSeenButton);
    // This reads CbShowSeen and, through UpdateSeenButton, changes BtSeen, so it must come after
    // both have been created.
    ShowItems();
    buttons->addButton(u"Schließen"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFindingsDialog::Choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(LbFindings, &QListWidget::itemActivated, this, &TFindingsDialog::Choose);

    auto* layout = new QVBoxLayout(this);
    if (items_.empty()) layout->addWidget(new QLabel(u"Keine Befunde."_s, this));
    layout->addWidget(LbFindings);
    layout->addWidget(CbShowSeen);
    layout->addWidget(buttons);
    resize(700, 360);
}

// Rebuilds text and visibility of each line from items_. The suffix is added to the untouched
// item.line every time, so repeated calls do not pile it up.
void TFindingsDialog::ShowItems() {
    const bool showSeen = CbShowSeen->isChecked();
    int firstShown = -1;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const TFindingItem& item = items_[i];
        QListWidgetItem* shown = LbFindings->item(static_cast<int>(i));
        shown->setText(item.seen ? item.line + kSeenSuffix : item.line);
        shown->setHidden(item.seen && !showSeen);
        if (!shown->isHidden() && firstShown < 0) firstShown = static_cast<int>(i);
    }
    QListWidgetItem* current = LbFindings->currentItem();
    // A selection that has just been hidden moves to the first visible line. If all lines are
    // hidden, firstShown is still -1, which clears the current row.
    if (!current || current->isHidden()) LbFindings->setCurrentRow(firstShown);
    // The signal for a changed row does not fire when the current row stays put, yet its seen
    // state may have flipped, so the button is refreshed here as well.
    UpdateSeenButton();
}

void TFindingsDialog::UpdateSeenButton() {
    const int current = LbFindings->currentRow();
    const bool valid = current >= 0 && static_cast<std::size_t>(current) < items_.size();
    const TFindingItem* item = valid ? &items_[static_cast<std::size_t>(current)] : nullptr;
    // Only a line with both an id and a row can be marked; with no current line the button is
    // disabled too.
    BtSeen->setEnabled(item && !item->id.empty() && item->row);
    BtSeen->setText(item && item->seen ? u"Nicht mehr als ge&sehen markieren"_s
                                       : u"Als ge&sehen markieren"_s);
}

void TFindingsDialog::ToggleSeen() {
    const int current = LbFindings->currentRow();
    if (current < 0 || static_cast<std::size_t>(current) >= items_.size() || !markSeen_) return;
    TFindingItem& item = items_[static_cast<std::size_t>(current)];
    if (item.id.empty() || !item.row) return;
    // The item is flipped before the callback runs, so markSeen_ receives the new state. The loop
    // below then brings the equal items into line, and one call covers them all.
    item.seen = !item.seen;
    markSeen_(*item.row, item.id, item.seen);
    // Every warning of that kind on that row shares the mark.
    for (TFindingItem& other : items_) {
        if (other.row == item.row && other.id == item.id) other.seen = item.seen;
    }
    ShowItems();
}

void TFindingsDialog::Choose() {
    const int current = LbFindings->currentRow();
    if (current >= 0 && static_cast<std::size_t>(current) < items_.size()) {
        // A finding about the whole file has no row, so chosen_ stays empty although the dialog
        // ends as accepted. The same happens when no line is current.
        chosen_ = items_[static_cast<std::size_t>(current)].row;
    }
    accept();
}

}  // namespace skrivolt
