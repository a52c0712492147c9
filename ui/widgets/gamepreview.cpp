/*
 * Shows a text as the game draws it at a chosen place, with a note and a frame around the part
 * that does not fit. Show is the way in: it brings the choosers up to date, has the text rendered,
 * and keeps the result in frame_ and the unfit box in mark_. ShowFrame works from these two alone,
 * so a new scale or a resize needs no new rendering. A chosen place or level is only signalled,
 * and the picture follows with the next call of Show.
 */
#include "ui/widgets/gamepreview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include "game/gamefolder.h"
#include "game/render.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

QString PlaceCaption(TTextPlace place) {
    // The length is passed along because a string_view need not end in a null character.
    const std::string_view name = PlaceName(place);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

TGamePreview::TGamePreview(QWidget* parent) : QWidget(parent) {
    places_ = new QComboBox(this);
    places_->setObjectName(u"CbGamePlace"_s);
    places_->setToolTip(u"Ort, an dem das Spiel den Text zeigt"_s);
    places_->setFocusPolicy(Qt::NoFocus);
    scale_ = new QComboBox(this);
    scale_->setObjectName(u"CbGameScale"_s);
    // The order of the items has to agree with ScaleOne, ScaleTwo and ScaleFit, which are compared
    // with the current index.
    scale_->addItems({u"1x"_s, u"2x"_s, u"Einpassen"_s});
    scale_->setCurrentIndex(ScaleFit);
    scale_->setToolTip(u"Größe des Bildschirmbilds (640 x 480)"_s);
    scale_->setFocusPolicy(Qt::NoFocus);
    styles_ = new QComboBox(this);
    styles_->setObjectName(u"CbGameStyle"_s);
    styles_->setToolTip(u"Level, dessen Stildatei die Texte im Spiel zeichnet"_s);
    styles_->setFocusPolicy(Qt::NoFocus);
    styles_->hide();
    note_ = new QLabel(this);
    note_->setObjectName(u"LbGameNote"_s);
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    // Alone in the view, the note stands at its top, where the picture would.
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Made without a parent, since setWidget below hands the label to the scroll area, which then
    // owns it.
    picture_ = new QLabel;
    picture_->setObjectName(u"LbGameFrame"_s);
    picture_->setAlignment(Qt::AlignCenter);
    area_ = new QScrollArea(this);
    area_->setWidget(picture_);
    // The label keeps the size ShowFrame gives it, so a picture larger than the view can be
    // scrolled.
    area_->setWidgetResizable(false);
    area_->setAlignment(Qt::AlignCenter);
    area_->setFocusPolicy(Qt::NoFocus);

    auto* choices = new QHBoxLayout;
    choices->setContentsMargins(0, 0, 0, 0);
    choices->addWidget(places_, 1);
    choices->addWidget(styles_);
    choices->addWidget(scale_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(choices);
    layout->addWidget(note_);
    layout->addWidget(area_, 1);

    // The activated signal comes only from the user's choice, so refilling the boxes or setting
    // their index in Show does not signal back.
    connect(places_, &QComboBox::activated, this, [this] { emit ChoiceChanged(); });
    connect(scale_, &QComboBox::activated, this, [this] { ShowFrame(); });
    connect(styles_, &QComboBox::activated, this,
            [this] { emit LevelStyleChosen(styles_->currentText()); });
}

// Returns true only when a picture was drawn; otherwise a note has taken its place. An unchanged
// list of places leaves the user's choice in the box as it is.
bool TGamePreview::Show(std::string_view stored, bool portrait,
                        const std::vector<TTextPlace>& places, uint8_t language,
                        const TGameFolder& folder, std::string_view key) {
    if (places != offered_) {
        // A new key: its first place, unless it is shown where the last one was.
        const TTextPlace keep = shownPlace_;
        offered_ = places;
        places_->clear();
        for (const TTextPlace place : places)
            places_->addItem(PlaceCaption(place), static_cast<int>(place));
        // findData gives -1 for a place the new list lacks, and the first one is taken then. If
        // the last picture showed the second of three places and the new list has that place
        // first, index 0 is still the same place.
        const int kept = places_->findData(static_cast<int>(keep));
        places_->setCurrentIndex(kept >= 0 ? kept : 0);
    }
    places_->setVisible(places_->count() > 1);
    // The index is -1 only when the list is empty, as setting index 0 on an empty box selects
    // nothing.
    if (places_->currentIndex() < 0) {
        places_->hide();
        ShowNote(u"Dieser Schlüssel hat keinen Ort im Spiel."_s);
        return false;
    }
    const auto place = static_cast<TTextPlace>(places_->currentData().toInt());
    // Done before rendering, so that the level box matches the folder even when the drawing fails.
    OfferLevelStyles(folder, place);
    TPicture picture;
    std::vector<TUnitBox> boxes;
    const TFileResult drawn =
        RenderText(stored, portrait, place, language, folder, picture, &boxes, key);
    if (!drawn) {
        ShowNote(QString::fromStdString(drawn.Message));
        return false;
    }
    // Set only after a successful drawing, so a place that could not be drawn is not the one
    // carried over to the next list.
    shownPlace_ = place;
    QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
    for (int y = 0; y < picture.Height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        // The pixels lie row by row without gaps, so at a width of 640 row 2 starts at pixel 1280.
        // The image is filled through scanLine, one 32-bit value per pixel.
        std::copy_n(picture.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.Width,
                    picture.Width, line);
    }
    frame_ = std::move(image);
    const std::optional<TUnfit> unfit = FindUnfit(stored, portrait, place, boxes);
    // The box is in pixels of the unscaled frame; a null rectangle means that there is nothing to
    // mark.
    mark_ =
        unfit ? QRect(unfit->Box.X, unfit->Box.Y, unfit->Box.Width, unfit->Box.Height) : QRect();
    if (!unfit) {
        note_->clear();
        note_->hide();
    } else if (unfit->Why == TUnfit::Buffer) {
        // Units the place's buffer does not hold never reach the screen.
        const int32_t limit = PlaceLimit(place);
        note_->setText(
            u"Passt nicht: "_s + PlaceCaption(place) + u" hält "_s + QString::number(limit) +
            u" Zeichen; das Spiel zeigt den Text nur bis Zeichen "_s + QString::number(limit) +
            u" von "_s + QString::number(unfit->Count) + u"."_s);
        note_->show();
    } else if (unfit->Why == TUnfit::CreditsLine) {
        note_->setText(u"Passt nicht: eine Zeile des Abspanns hält "_s +
                       QString::number(kCreditsLineUnits) + u" Zeichen, Zeile "_s +
                       QString::number(unfit->Count) + u" hat "_s + QString::number(unfit->Units) +
                       u"."_s);
        note_->show();
    } else {
        note_->setText(u"Passt nicht: der Text reicht über den Rand des Bildschirms hinaus."_s);
        note_->show();
    }
    // An earlier note may have hidden both.
    area_->show();
    scale_->show();
    ShowFrame();
    return true;
}

void TGamePreview::OfferLevelStyles(const TGameFolder& folder, TTextPlace place) {
    QStringList names;
    for (const std::string& name : folder.LevelStyles) names.append(QString::fromStdString(name));
    QStringList offered;
    for (int i = 0; i < styles_->count(); ++i) offered.append(styles_->itemText(i));
    // The box's own items serve as the record of what was offered, so it is refilled only when the
    // folder's list differs.
    if (names != offered) {
        styles_->clear();
        styles_->addItems(names);
    }
    // A level name that is not in the list gives -1, which leaves the box without a selection.
    styles_->setCurrentIndex(styles_->findText(QString::fromStdString(folder.LevelName)));
    // The front end draws its places with its own style, whichever level is chosen.
    styles_->setVisible(!names.isEmpty() && DrawnWithLevelStyle(place));
}

void TGamePreview::ShowNote(const QString& note) {
    // With a null frame ShowFrame returns at once, so a later resize or change of scale cannot
    // bring the old picture back beside the note.
    frame_ = QImage();
    // A note stands for the whole view, the chooser too, unless a place was
    // offered and merely cannot be drawn.
    if (offered_.size() < 2 || note.isEmpty()) places_->hide();
    note_->setText(note);
    note_->show();
    area_->hide();
    scale_->hide();
    mark_ = QRect();
    picture_->clear();
}

void TGamePreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The fixed scales do not depend on the size of the view, so only the fitted picture is made
    // again.
    if (scale_->currentIndex() == ScaleFit) ShowFrame();
}

void TGamePreview::ShowFrame() {
    if (frame_.isNull()) return;
    QImage shown;
    switch (scale_->currentIndex()) {
        case ScaleOne:
            // The copy shares its pixels with frame_ until the painter below writes to it; then it
            // gets its own, and frame_ stays unmarked.
            shown = frame_;
            break;
        case ScaleTwo:
            // The fast transformation repeats pixels instead of blending them, so each becomes a
            // sharp block of 2 by 2.
            shown = frame_.scaled(frame_.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            break;
        default: {
            // Fitting stops at four times the frame, and the lower bound of 64 by 48 keeps the
            // picture from vanishing in a tiny view. A frame of 640 by 480 in a view of 1000 by
            // 600 becomes 800 by 600.
            const QSize room = area_->viewport()->size().boundedTo(frame_.size() * 4);
            shown = frame_.scaled(room.expandedTo(QSize(64, 48)), Qt::KeepAspectRatio,
                                  Qt::SmoothTransformation);
            break;
        }
    }
    if (!mark_.isNull()) {
        // Drawn on the view's copy, so that the line stays 2 pixels at any scale.
        const double scale = static_cast<double>(shown.width()) / frame_.width();
        // At a shown width of 800 for a frame of 640 the factor is 1.25, so a box starting at x
        // 100 is marked from 125.
        const QRectF mark(mark_.x() * scale, mark_.y() * scale, mark_.width() * scale,
                          mark_.height() * scale);
        QPainter painter(&shown);
        painter.setPen(QPen(QColor::fromRgb(kUnfitColour), 2));
        // The pen is centred on the rectangle's edge, so moving each side out by one pixel puts
        // the line around the box and not over its content.
        painter.drawRect(mark.adjusted(-1, -1, 1, 1));
    }
    picture_->setPixmap(QPixmap::fromImage(shown));
    // The scroll area does not size the label, so it has to be fitted to each new picture here.
    picture_->resize(shown.size());
}

}  // namespace skrivolt
