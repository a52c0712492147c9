#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "gxt/textplace.h"

class QComboBox;
class QLabel;
class QScrollArea;

namespace skrivolt {

struct TGameFolder;

// The selected text as the game draws it: a 640 x 480 frame drawn with the
// fonts of the game folder, shown at 1x, 2x or fitted to the view, with a
// chooser for the place where the key is shown in more than one. Where the
// game cannot draw the text (no folder, no font for the place), one line says
// why instead.
class TGamePreview : public QWidget {
    Q_OBJECT
  public:
    enum Scale { ScaleOne, ScaleTwo, ScaleFit };

    explicit TGamePreview(QWidget* parent = nullptr);

    // Draws `stored` (the text's bytes; `portrait` when its first unit names a
    // face) in the place chosen among `places`, for a file of `language`; a
    // front-end text stands where the front end draws `key`. Returns false,
    // showing `note`, when nothing could be drawn.
    bool Show(std::string_view stored, bool portrait, const std::vector<TTextPlace>& places,
              uint8_t language, const TGameFolder& folder, std::string_view key = {});
    // Shows only the line `note`, no picture.
    void ShowNote(const QString& note);

    // The frame last drawn (null when none); for tests and screenshots.
    const QImage& Frame() const { return frame_; }
    // The place the last frame was drawn for.
    TTextPlace ShownPlace() const { return shownPlace_; }
    // Where in the last frame the text stops fitting (null when it fits): the
    // view outlines it in kUnfitColour; the frame itself stays as the game draws it.
    QRect UnfitMark() const { return mark_; }
    // A colour the game's fonts do not draw (a choice, not a fact): magenta.
    static constexpr QRgb kUnfitColour = 0xFFFF00FF;

  signals:
    // The user chose another place or scale: the caller draws again.
    void ChoiceChanged();
    // The user chose the level (wil, ste, bil) whose style draws in-game places.
    void LevelStyleChosen(const QString& level);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShowFrame();
    void OfferLevelStyles(const TGameFolder& folder, TTextPlace place);

    QComboBox* places_;
    QComboBox* scale_;
    QComboBox* styles_;
    QLabel* note_;
    QScrollArea* area_;
    QLabel* picture_;
    QImage frame_;
    QRect mark_;
    TTextPlace shownPlace_ = TTextPlace::Brief;
    std::vector<TTextPlace> offered_;
};

// The place's German name, as the chooser and the notes show it.
QString PlaceCaption(TTextPlace place);

}  // namespace skrivolt
