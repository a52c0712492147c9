#include "ui/dialogs/findingsdialog.h"

#include <QApplication>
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

std::vector<TFindingItem> FindingItems(const TTableFindings& findings, const TGXTFile& table) {
    std::vector<TFindingItem> items;
    items.reserve(findings.All().size());
    for (const TFinding& finding : findings.All()) {
        std::optional<int> row;
        if (finding.Entry >= 1 && finding.Entry <= table.Count) row = finding.Entry - 1;
        items.push_back({FindingLine(finding, table), IsError(finding.Kind), row});
    }
    // The errors first, so that a few are not lost among many warnings.
    std::stable_partition(items.begin(), items.end(),
                          [](const TFindingItem& item) { return item.error; });
    return items;
}

TFindingsDialog::TFindingsDialog(QWidget* parent, std::vector<TFindingItem> items)
    : QDialog(parent), items_(std::move(items)) {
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
        new QListWidgetItem(item.error ? errorIcon : warningIcon, item.line, LbFindings);
    }
    if (!items_.empty()) LbFindings->setCurrentRow(0);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* go = buttons->addButton(u"&Gehe zu"_s, QDialogButtonBox::AcceptRole);
    go->setEnabled(!items_.empty());
    buttons->addButton(u"Schließen"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFindingsDialog::Choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(LbFindings, &QListWidget::itemActivated, this, &TFindingsDialog::Choose);

    auto* layout = new QVBoxLayout(this);
    if (items_.empty()) layout->addWidget(new QLabel(u"Keine Befunde."_s, this));
    layout->addWidget(LbFindings);
    layout->addWidget(buttons);
    resize(700, 360);
}

void TFindingsDialog::Choose() {
    const int current = LbFindings->currentRow();
    if (current >= 0 && static_cast<std::size_t>(current) < items_.size()) {
        chosen_ = items_[static_cast<std::size_t>(current)].row;
    }
    accept();
}

}  // namespace skrivolt
