#include "ui/widgets/textfield.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <limits>

#include "ui/document/bytestrings.h"
#include "ui/document/letters.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TTextField::TTextField(QWidget* parent)
    : QLineEdit(parent), validator_(new TStoredTextValidator(this)) {
    // A selected text must reach the field whole, however long it is.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(validator_);
    // Told once for each edit, though the validator may see it more often.
    connect(this, &QLineEdit::inputRejected, this, &TTextField::EditRejected);
}

void TTextField::EditRejected() {
    const std::optional<TStoredTextValidator::TRefusedEdit> refused = validator_->TakeRefused();
    if (!refused) return;
    QString refusal;
    std::optional<TNearestOffer> offer =
        NearestOffer(refused->text, refused->cursor, validator_->Table(), &refusal);
    if (offer && !question_) {
        // Nobody to ask: refused as it came, naming its first such character.
        char32_t ch = 0;
        StoredFromText(refused->text, validator_->Table(), &ch);
        refusal = TextCharRefusal(ch, validator_->Table());
        offer.reset();
    }
    if (!offer) {
        emit CharacterRefused(refusal);
        return;
    }
    const bool queued = pending_.has_value();
    pending_ = std::move(offer);
    pendingAfter_ = validator_->AcceptedCount();
    // Asked right after the user's own edits (below); for any other way in,
    // once the line edit is done.
    if (!queued) QMetaObject::invokeMethod(this, &TTextField::OfferNearest, Qt::QueuedConnection);
}

void TTextField::OfferNearest() {
    if (!pending_ || isReadOnly() || validator_->AcceptedCount() != pendingAfter_) {
        pending_.reset();
        return;
    }
    const TNearestOffer offer = std::move(*pending_);
    pending_.reset();
    if (!question_(offer.question)) return;
    // One change of the text, so one step to undo.
    setText(offer.text);
    setCursorPosition(offer.cursor);
}

void TTextField::ShowText(const QString& text, TCharTable table) {
    // An offer made for another text no longer applies.
    pending_.reset();
    validator_->SetTable(table);
    // A long text is never laid out: not drawn before it arrives, drawn again
    // only once it has gone.
    const bool tooLong = text.size() > kLongestDrawn;
    if (tooLong) setEchoMode(QLineEdit::NoEcho);
    {
        // A shown text is the row's own, nothing typed: it needs no check and
        // tells nobody of a change (each costs a pass over millions of characters).
        const QSignalBlocker quiet(this);
        setValidator(nullptr);
        setText(text);
        setValidator(validator_);
    }
    if (!tooLong) setEchoMode(QLineEdit::Normal);
}

void TTextField::paintEvent(QPaintEvent* event) {
    // QLineEdit's own painting measures the whole text, even when it shows none.
    if (!TooLongToDraw()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QString note = u"Text mit "_s + QLocale().toString(text().size()) +
                         u" Zeichen, zu lang zum Anzeigen; Getipptes kommt ans Ende."_s;
    const QRect area =
        style()->subElementRect(QStyle::SE_LineEditContents, &frame, this).adjusted(2, 0, -2, 0);
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(note, Qt::ElideRight, area.width()));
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
    // An unseen cursor would put typing anywhere; the note promises the end.
    if (TooLongToDraw() && !hasSelectedText()) end(false);
    QLineEdit::keyPressEvent(event);
    OfferNearest();
}

void TTextField::inputMethodEvent(QInputMethodEvent* event) {
    QLineEdit::inputMethodEvent(event);
    OfferNearest();
}

void TTextField::dropEvent(QDropEvent* event) {
    QLineEdit::dropEvent(event);
    OfferNearest();
}

void TTextField::contextMenuEvent(QContextMenuEvent* event) {
    QLineEdit::contextMenuEvent(event);
    OfferNearest();
}

std::optional<std::string> TTextField::StoredText() const {
    return validator_->StoredFor(text());
}

bool IsUndoOrRedoKey(const QKeyEvent& event) {
    const QKeyCombination pressed = event.keyCombination();
    return event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo) ||
           pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
           pressed == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

}  // namespace skrivolt
