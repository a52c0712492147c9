#pragma once

#include <QFont>
#include <QObject>

class QAction;
class QWidget;

namespace skrivolt {

// The zoom of the list and the text field (the Ansicht menu): larger, smaller
// and the original size, in steps from the system's font.
class TZoomCommands : public QObject {
    Q_OBJECT
  public:
    // The commands act on `list` and `field` and are `window`'s, so that their
    // keys work anywhere in it. All three must outlive this.
    TZoomCommands(QWidget& window, QWidget& list, QWidget& field);

    QAction* ZoomIn() const { return zoomIn_; }
    QAction* ZoomOut() const { return zoomOut_; }
    QAction* Reset() const { return reset_; }

    // The zoom in percent of the system's font size.
    int Percent() const { return percent_; }
    // Sets the zoom to `percent`, held within the smallest and the largest.
    void Apply(int percent);

  private:
    QWidget& list_;
    QWidget& field_;
    // Before any zoom: the system's font.
    const QFont listFont_;
    const QFont fieldFont_;
    QAction* zoomIn_;
    QAction* zoomOut_;
    QAction* reset_;
    int percent_ = 100;
};

}  // namespace skrivolt
