/*
 * Collects the settings for a replacement and shows at once what they would do. Every change of a
 * field or option leads to UpdateCount, which passes the current Request() to the planner,
 * describes the resulting plan and enables the replace button to match. The dialog itself replaces
 * nothing; after it is accepted, Request() still gives the settings.
 */
#include "ui/dialogs/replacedialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TReplaceDialog::TReplaceDialog(QWidget* parent, TReplacePlanner planner, bool filtering,
                               const QString& initialFind)
    : QDialog(parent), planner_(std::move(planner)) {
    setWindowTitle(u"Ersetzen"_s);
    EdFind = new QLineEdit(initialFind, this);
    EdFind->setObjectName(u"EdFind"_s);
    // What it may hold depends on each text's table; the count says so before replacing.
    EdReplace = new QLineEdit(this);
    EdReplace->setObjectName(u"EdReplace"_s);
    CbRegularExpression = new QCheckBox(u"&Regulärer Ausdruck"_s, this);
    CbMatchCase = new QCheckBox(u"&Groß-/Kleinschreibung beachten"_s, this);
    RbAllRows = new QRadioButton(u"In &allen Texten"_s, this);
    RbShownRows = new QRadioButton(u"Nur in den &gefilterten Zeilen"_s, this);
    // Without a filter this choice is disabled and all texts are preselected; with one, the
    // filtered rows are the default.
    RbShownRows->setEnabled(filtering);
    (filtering ? RbShownRows : RbAllRows)->setChecked(true);
    LbCount = new QLabel(this);
    LbCount->setObjectName(u"LbCount"_s);

    auto* buttons = new QDialogButtonBox(this);
    BtReplace = buttons->addButton(u"&Ersetzen"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"Abbrechen"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* fields = new QFormLayout;
    fields->addRow(u"&Suchen nach:"_s, EdFind);
    fields->addRow(u"Ersetzen &durch:"_s, EdReplace);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    // The list type is spelled out because the widgets are of different classes, from which no
    // common element type could be deduced.
    for (QWidget* option : std::initializer_list<QWidget*>{CbRegularExpression, CbMatchCase,
                                                           RbAllRows, RbShownRows, LbCount}) {
        layout->addWidget(option);
    }
    layout->addWidget(buttons);
    setMinimumWidth(420);

    for (QLineEdit* field : {EdFind, EdReplace}) {
        connect(field, &QLineEdit::textChanged, this, &TReplaceDialog::UpdateCount);
    }
    // The two radio buttons share a parent and so exclude each other. Switching toggles both,
    // which makes the planner run twice.
    for (QAbstractButton* option : std::initializer_list<QAbstractButton*>{
             CbRegularExpression, CbMatchCase, RbAllRows, RbShownRows}) {
        connect(option, &QAbstractButton::toggled, this, &TReplaceDialog::UpdateCount);
    }
    // The initial text and choices were set before the signals were connected, so the first count
    // needs a call of its own. The planner must therefore be callable from the start.
    UpdateCount();
}

TReplaceRequest TReplaceDialog::Request() const {
    // The values are matched by position, and the last three are all bool, so a swapped pair would
    // still compile. RbShownRows alone tells the scope.
    return {EdFind->text(), EdReplace->text(), CbRegularExpression->isChecked(),
            CbMatchCase->isChecked(), RbShownRows->isChecked()};
}

void TReplaceDialog::UpdateCount() {
    const TReplacePlan plan = planner_(Request());
    LbCount->setText(DescribePlan(plan));
    // A search that is valid but finds nothing has no error and no changes, and leaves the button
    // disabled just as a faulty one does.
    BtReplace->setEnabled(plan.error.isEmpty() && !plan.changes.empty());
}

}  // namespace skrivolt
