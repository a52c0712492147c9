#include "ui/dialogs/longtextdialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "ui/document/letters.h"
#include "ui/document/longtext.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

// The size the editor asks for, in characters and lines of its font.
constexpr int kColumns = 72;
constexpr int kLines = 20;

}  // namespace

TLongTextDialog::TLongTextDialog(QWidget* parent, const QString& key, const QString& text,
                                 TCharTable table)
    : QDialog(parent), table_(table) {
    setWindowTitle(u"Text von "_s + key);
    setSizeGripEnabled(true);
    EdLongText = new QPlainTextEdit(this);
    EdLongText->setObjectName(u"EdLongText"_s);
    // The text's own breaks are the only ones that count; long lines wrap at
    // the border without becoming breaks.
    EdLongText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    EdLongText->setTabChangesFocus(true);
    EdLongText->setPlainText(text);
    EdLongText->installEventFilter(this);
    LbUnits = new QLabel(this);
    LbUnits->setObjectName(u"LbUnits"_s);
    LbUnits->setTextFormat(Qt::PlainText);
    LbUnits->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    BtTake = buttons->addButton(u"Übernehmen"_s, QDialogButtonBox::AcceptRole);
    BtTake->setObjectName(u"BtTake"_s);
    BtTake->setToolTip(u"Strg+Eingabe übernimmt den Text und geht zur nächsten Zeile."_s);
    BtCancel = buttons->addButton(u"Abbrechen"_s, QDialogButtonBox::RejectRole);
    BtCancel->setObjectName(u"BtCancel"_s);
    BtNearest = buttons->addButton(u"Ähnliche Zeichen einsetzen"_s, QDialogButtonBox::ActionRole);
    BtNearest->setObjectName(u"BtNearest"_s);
    // Enter makes a line break in the text, not a click on a button.
    BtTake->setAutoDefault(false);
    BtCancel->setAutoDefault(false);
    BtNearest->setAutoDefault(false);
    connect(BtNearest, &QPushButton::clicked, this, &TLongTextDialog::PutNearest);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(EdLongText, &QPlainTextEdit::textChanged, this, &TLongTextDialog::Measure);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EdLongText, 1);
    layout->addWidget(LbUnits);
    layout->addWidget(buttons);
    // Room for a long text: as large as most of the window it edits for, at
    // least the lines and columns above.
    const QFontMetrics metrics(EdLongText->font());
    QSize size(kColumns * metrics.averageCharWidth(), kLines * metrics.lineSpacing());
    if (parent) size = size.expandedTo(parent->window()->size() * 2 / 3);
    resize(size);
    Measure();
    EdLongText->setFocus();
}

QString TLongTextDialog::Text() const {
    // toPlainText() would turn non-breaking spaces into spaces; the raw text
    // keeps them and marks the breaks as paragraph separators.
    QString text = EdLongText->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void TLongTextDialog::Measure() {
    const TTextMeasure measure = MeasureText(Text(), table_);
    LbUnits->setText(measure.caption);
    QPalette colours = LbUnits->palette();
    colours.setColor(QPalette::WindowText,
                     measure.warns ? QColor(Qt::darkRed) : palette().color(QPalette::WindowText));
    LbUnits->setPalette(colours);
    BtTake->setEnabled(measure.units.has_value());
    const std::optional<TNearestOffer> offer =
        measure.units ? std::nullopt : NearestOffer(Text(), 0, table_, nullptr);
    BtNearest->setVisible(offer.has_value());
    if (offer) {
        BtNearest->setToolTip(u"Setzt ein: "_s + offer->replacements);
        LbUnits->setText(measure.caption + u" „Ähnliche Zeichen einsetzen“ setzt ein: "_s +
                         offer->replacements);
    }
}

void TLongTextDialog::PutNearest() {
    QTextCursor cursor = EdLongText->textCursor();
    const std::optional<TNearestOffer> offer =
        NearestOffer(Text(), cursor.position(), table_, nullptr);
    if (!offer) return;
    // One edit, so the editor's own undo takes it back whole.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(offer->text);
    cursor.endEditBlock();
    cursor.setPosition(offer->cursor);
    EdLongText->setTextCursor(cursor);
    EdLongText->setFocus();
}

bool TLongTextDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdLongText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && key->modifiers().testFlag(Qt::ControlModifier)) {
            if (BtTake->isEnabled()) {
                next_ = true;
                accept();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace skrivolt
