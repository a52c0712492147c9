// The row the text field edits: the selection it follows, the key above the
// field, each keystroke as an undo step, and the count of keys.

#include <QComboBox>
#include <QLabel>
#include <QScopedValueRollback>

#include "core/gxtdata.h"
#include "platform/errors.h"
#include "ui/document/editcommands.h"
#include "ui/document/editmessages.h"
#include "ui/models/gxtfilter.h"
#include "ui/models/gxttablemodel.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/textfield.h"
#include "ui/window/mainwindow.h"

using namespace Qt::Literals::StringLiterals;
namespace skrivolt {

void TFMain::CommitPendingEdits() {
    LvGXT->CommitOpenEdit();
    ApplyPendingRename();
}

void TFMain::LvGXTSelectItem() {
    // The current row is the one clicked last; with several selected it is edited.
    const QModelIndex current = LvGXT->currentIndex();
    const std::vector<int> selected = SelectedTableRows();
    missingRow_ = QPersistentModelIndex();
    if (current.isValid() && LvGXT->selectionModel()->isSelected(current)) {
        editRow_ = filter_->ToTable(current);
        if (!editRow_.isValid()) {
            // A key only the reference has: typing there adds it.
            ShowMissingRow(current);
            UpdateCommands();
            return;
        }
    } else if (!selected.empty()) {
        editRow_ = model_->index(selected.front(), 0);
    } else {
        // Nothing to edit: the field must not take typing that reaches no row.
        ClearEditRow();
        UpdateCommands();
        return;
    }
    ShowEditRow();
    UpdateCommands();
}

void TFMain::ShowEditRow() {
    if (!editRow_.isValid()) return;
    const int row = editRow_.row();
    // While the user types, the field holds the row's text already: it is
    // neither converted back nor compared.
    if (!typing_) {
        const QString text = model_->Text(row);
        if (EdText->text() != text) EdText->ShowText(text, document_->TextTable(row));
    }
    EdText->setReadOnly(false);
    ShowKeyName(model_->Key(editRow_.row()));
    UpdatePreview();
}

void TFMain::ShowKeyName(const QString& key) {
    if (!key.isEmpty() && !LbKeyName->font().bold()) {
        QFont bold = LbKeyName->font();
        bold.setBold(true);
        LbKeyName->setFont(bold);
    }
    LbKeyName->setText(key);
}

void TFMain::ClearEditRow() {
    editRow_ = QPersistentModelIndex();
    missingRow_ = QPersistentModelIndex();
    EdText->ShowText(QString(), document_->CharTable());
    EdText->setReadOnly(true);
    ShowKeyName(QString());
    UpdatePreview();
}

void TFMain::EdTextChange() {
    if (!editRow_.isValid()) {
        if (missingRow_.isValid()) AddTypedKey();
        return;
    }
    const int row = editRow_.row();
    // The field takes only what the row's table holds.
    std::optional<std::string> stored = EdText->StoredText();
    if (!stored) throw Error("Der Text passt nicht zu seiner Zeichentabelle.");
    TText text(std::move(*stored));
    if (text == model_->Entry(row).Text) return;
    const QScopedValueRollback typing(typing_, true);
    document_->UndoStack().push(
        new TEditTextCommand(*document_, RowSelector(), row, std::move(text)));
}

void TFMain::UpdateCount() {
    const int total = model_->rowCount();
    QString count = QString::number(total) + u" Schlüssel insgesamt"_s;
    if (!filter_->PatternError().isEmpty()) {
        count = filter_->PatternError();
    } else if (filter_->IsFiltering()) {
        count = FilterCount(filter_->rowCount(), reference_->rowCount());
    }
    LbItemsCount->setText(count);
    UpdateProgress();
}

TCharTable TFMain::CharTable() const {
    return document_->CharTable();
}

void TFMain::CbCharTableChange() {
    CommitPendingEdits();
    // The bytes stay as they are, so this is no edit.
    document_->SetCharTable(static_cast<TCharTable>(CbCharTable->currentIndex()));
    UpdateFindings();
    ShowEditRow();
}

}  // namespace skrivolt
