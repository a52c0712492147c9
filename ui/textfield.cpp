#include "ui/textfield.h"

#include <QKeyEvent>
#include <limits>

#include "ui/letters.h"

namespace skrivolt {

TTextField::TTextField(QWidget* parent)
    : QLineEdit(parent), validator_(new TStoredTextValidator(this)) {
    // A selected text must reach the field whole, however long it is.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(validator_);
    connect(validator_, &TStoredTextValidator::CharacterRefused, this,
            &TTextField::CharacterRefused);
}

void TTextField::ShowText(const QString& text, TCharTable table) {
    validator_->SetTable(table);
    setText(text);
}

bool TTextField::event(QEvent* event) {
    // Not taken here, so the window's undo and redo commands get the keys.
    if (event->type() == QEvent::ShortcutOverride &&
        IsUndoOrRedoKey(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return false;
    }
    return QLineEdit::event(event);
}

void TTextField::keyPressEvent(QKeyEvent* event) {
    if (IsUndoOrRedoKey(*event)) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool IsUndoOrRedoKey(const QKeyEvent& event) {
    const QKeyCombination pressed = event.keyCombination();
    return event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo) ||
           pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
           pressed == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

}  // namespace skrivolt
