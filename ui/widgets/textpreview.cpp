#include "ui/widgets/textpreview.h"

#include <QLabel>

#include "gxt/format.h"
#include "gxt/rules.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

constexpr uint8_t kLineBreak = 0x0A;
constexpr char kHighlightSwitch = '#';

// Where the face goes and which one, for a text whose first unit carries the
// mark in its high byte (stored as the second byte); empty without the mark.
QString FaceHtml(std::string_view stored) {
    if (stored.size() < 2 || static_cast<uint8_t>(stored[1]) != gxtformat::kHighByteMark) {
        return {};
    }
    const auto code = static_cast<uint8_t>(stored[0]);
    // The game falls back to the neutral face for a code it does not know.
    const QString face = IsPortraitCode(code)
                             ? u"Porträt „"_s + QChar(static_cast<char16_t>(code)) + u"“"_s
                             : u"neutrales Porträt"_s;
    return u"<i>["_s + face + u"]</i> "_s;
}

QString HighlightStart() {
    return u"<span style=\"color:"_s + QString::fromUtf16(kHighlightColour) + u"\">"_s;
}

}  // namespace

QString GamePreviewHtml(std::string_view stored, TCharTable table) {
    QString html = FaceHtml(stored);
    if (!html.isEmpty()) stored.remove_prefix(2);
    const bool cut = stored.size() > kPreviewBytes;
    if (cut) stored = stored.substr(0, kPreviewBytes);
    const std::span<const char32_t, 256> chars = StoredChars(table);
    bool highlighted = false;
    QString run;
    const auto flush = [&] {
        html += run.toHtmlEscaped();
        run.clear();
    };
    for (const char ch : stored) {
        const auto byte = static_cast<uint8_t>(ch);
        if (ch == kHighlightSwitch) {
            flush();
            html += highlighted ? u"</span>"_s : HighlightStart();
            highlighted = !highlighted;
        } else if (byte == kLineBreak) {
            flush();
            html += u"<br>"_s;
        } else {
            const char32_t shown = chars[byte];
            run += QString::fromUcs4(&shown, 1);
        }
    }
    if (cut) run += u'…';
    flush();
    if (highlighted) html += u"</span>"_s;
    // Spaces count as the game draws them; only the view's own width wraps lines.
    return u"<div style=\"white-space:pre-wrap\">"_s + html + u"</div>"_s;
}

TTextPreview::TTextPreview(QWidget* parent) : QScrollArea(parent), label_(new QLabel) {
    label_->setObjectName(u"LbPreview"_s);
    label_->setTextFormat(Qt::RichText);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setMargin(2);
    // Light letters on dark ground, as in the game.
    QPalette colours = label_->palette();
    colours.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    colours.setColor(QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
    label_->setPalette(colours);
    label_->setAutoFillBackground(true);
    setWidget(label_);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(u"Vorschau: der Text, wie das Spiel ihn zeigt"_s);
}

void TTextPreview::Show(std::string_view stored, TCharTable table) {
    label_->setText(GamePreviewHtml(stored, table));
}

void TTextPreview::Clear() {
    label_->clear();
}

}  // namespace skrivolt
