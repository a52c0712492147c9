/*
 * Builds a small information window of fixed size from labels placed by hand, and formats the line
 * count shown in it. No layout is involved: NewLine puts each text at a given height across the
 * full client width, so a new or taller line means adjusting the positions below it.
 */
#include "ui/dialogs/infodialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "skrivolt_size.h"
#include "skrivolt_version.h"
#include "ui/dialogs/appearance.h"
#include "ui/dialogs/screenfit.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

constexpr int kClientWidth = 268;
constexpr int kClientHeight = 337;

// A label across the whole client width at `top`, with centred text.
QLabel* NewLine(QWidget* parent, int top, int height, const QString& text, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    label->setGeometry(0, top, kClientWidth, height);
    return label;
}

}  // namespace

QString SourceSizeLine() {
    return SourceSizeLine(SKRIVOLT_SOURCE_LINES);
}

QString SourceSizeLine(int lines) {
    // From five digits on, thousands apart by a space that does not break, as
    // German sets numbers.
    QString number = QString::number(lines);
    if (number.size() > 4) {
        // Inserting from the right keeps the positions still to come valid. For 1234567 the breaks
        // go in at 4 and then at 1, giving 1 234 567; 12345 gets one at 2, and 1234 is left as it
        // is.
        for (qsizetype at = number.size() - 3; at > 0; at -= 3) number.insert(at, QChar(0x00A0));
    }
    return u"Quelltext: rund "_s + number + u" Zeilen C++"_s;
}

TFInfo::TFInfo(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setWindowTitle(u"Info"_s);
    setWindowIcon(ProgramIcon());
    setFont(FormFont());
    setFixedSize(kClientWidth, kClientHeight);
    setSizeGripEnabled(false);

    ImIcon = new QLabel(this);
    ImIcon->setPixmap(ProgramPixmap());
    // 118 pixels on either side of the 32 wide icon make up the client width of 268.
    ImIcon->setGeometry(118, 8, 32, 32);

    const QFont plain = FormFont();
    const QFont bold = FormFont(11, true);
    LbTitle = NewLine(this, 48, 22, u"Skrivolt"_s, TitleFont());
    LbVersion = NewLine(this, 72, 13, u"Version "_s + QStringLiteral(SKRIVOLT_VERSION), plain);
    LbCredits = NewLine(this, 96, 13, u"Von den Skrivolt-Entwicklern, 2026"_s, bold);
    LbToolkit = NewLine(this, 120, 13, u"Erstellt mit C++20 und Qt 6"_s, plain);
    LbSourceSize = NewLine(this, 144, 13, SourceSizeLine(), plain);
    LbFreeware = NewLine(this, 176, 13, QString(), bold);
    LbDisclaimer = {NewLine(this, 200, 13, QString(), plain),
                    NewLine(this, 216, 13, QString(), plain),
                    NewLine(this, 232, 13, QString(), plain)};

    BtClose = new QPushButton(u"Geht schon klar"_s, this);
    BtClose->setGeometry(73, 304, 121, 25);
    BtClose->setDefault(false);
    connect(BtClose, &QPushButton::clicked, this, &QDialog::accept);
    BtClose->setFocus();

    // Centring works from the window's current size, so it has to follow setFixedSize.
    CentreOnScreen(*this);
}

std::vector<QLabel*> TFInfo::Lines() const {
    // The order is kept by hand and must match the heights given in the constructor.
    return {LbTitle,    LbVersion,       LbCredits,       LbToolkit,      LbSourceSize,
            LbFreeware, LbDisclaimer[0], LbDisclaimer[1], LbDisclaimer[2]};
}

// QDialog would reject the dialog on Escape. Accepting the event here without passing it on stops
// that, while other keys keep their usual handling.
void TFInfo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace skrivolt
