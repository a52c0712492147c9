/*
 * Builds the fixed-size Info dialog in code, with each widget placed by pixel coordinates instead
 * of a layout. The constructor sets up window, icon, text lines and button from top to bottom and
 * centres the dialog last, once its size is fixed. The widgets are children of the dialog, so Qt
 * deletes them with it.
 */
#include "ui/dialogs/UInfo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "skrivolt_size.h"
#include "skrivolt_version.h"
#include "ui/widgets/appearance.h"
#include "ui/widgets/screenfit.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TFInfo* FInfo = nullptr;

namespace {

constexpr int kClientWidth = 268;
constexpr int kClientHeight = 337;

// A label across the whole client width at `top`, with centred text.
QLabel* NewLine(QWidget* parent, int top, int height, const QString& text, const QFont& font) {
    // The label is as wide as the client area, so centring the text in the label centres it in the
    // dialog.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    label->setGeometry(0, top, kClientWidth, height);
    return label;
}

}  // namespace

QString SourceSizeLine() {
    // From five digits on, thousands apart by a space that does not break, as
    // German sets numbers.
    QString number = QString::number(SKRIVOLT_SOURCE_LINES);
    if (number.size() > 4) {
        // Works from the right, so an inserted space does not shift the positions still to come:
        // "12345" gets one at 2 and becomes "12 345"; the next position, -1, ends the loop.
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
    // Centred by hand: (268 - 32) / 2 = 118.
    ImIcon->setGeometry(118, 8, 32, 32);

    const QFont plain = FormFont();
    const QFont bold = FormFont(11, true);
    Label1 = NewLine(this, 48, 22, u"Skrivolt"_s, TitleFont());
    Label2 = NewLine(this, 72, 13, u"Version "_s + QStringLiteral(SKRIVOLT_VERSION), plain);
    Label3 = NewLine(this, 96, 13, u"Von den Skrivolt-Entwicklern, 2026"_s, bold);
    Label4 = NewLine(this, 120, 13, u"Erstellt mit C++20 und Qt 6"_s, plain);
    Label5 = NewLine(this, 144, 13, SourceSizeLine(), plain);
    Label6 = NewLine(this, 176, 13, QString(), bold);
    Label7 = NewLine(this, 200, 13, QString(), plain);
    Label8 = NewLine(this, 216, 13, QString(), plain);
    Label9 = NewLine(this, 232, 13, QString(), plain);

    BtClose = new QPushButton(u"Geht schon klar"_s, this);
    // Centred like the icon: (268 - 121) / 2, rounded down to 73. The lower edge at 329 leaves 8
    // pixels, as much as above the icon.
    BtClose->setGeometry(73, 304, 121, 25);
    BtClose->setDefault(false);
    connect(BtClose, &QPushButton::clicked, this, &QDialog::accept);
    BtClose->setFocus();

    CentreOnScreen(*this);
}

void TFInfo::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject the dialog on Escape, so the key is accepted here and not passed on.
    // Other keys keep their usual effect.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace skrivolt
