#pragma once

#include <QScrollArea>
#include <QString>
#include <string_view>

#include "gxt/charset.h"

class QLabel;

namespace skrivolt {

// The colour in which the preview shows the runs between two "#".
inline constexpr char16_t kHighlightColour[] = u"#f0c020";

// A text (its stored bytes, read through `table`) as rich text, as the game
// shows it: the face named where the first unit carries "!" in its high byte,
// the runs after an odd "#" in the highlight colour (the "#" themselves not
// drawn), a line break at each unit 0x0A. Every character is escaped. Only the
// first kPreviewBytes are shown, then "…": the game shows far fewer, and laying
// out a text of millions of characters would freeze the window.
QString GamePreviewHtml(std::string_view stored, TCharTable table);

inline constexpr std::size_t kPreviewBytes = 2000;

// A small read-only view of the selected text as GamePreviewHtml gives it,
// scrolled when the text is longer than the view is high.
class TTextPreview : public QScrollArea {
    Q_OBJECT
  public:
    explicit TTextPreview(QWidget* parent = nullptr);

    void Show(std::string_view stored, TCharTable table);
    void Clear();

  private:
    QLabel* label_;
};

}  // namespace skrivolt
