#pragma once

#include <QDialog>
#include <array>
#include <vector>

class QLabel;
class QPushButton;

namespace skrivolt {

// The modal Info dialog: the program's name, version and origin. It has no
// logic of its own; "Geht schon klar" closes it with the result Accepted.
class TFInfo : public QDialog {
    Q_OBJECT
  public:
    // A new dialog owned by `owner`, centred on the screen (not on the owner).
    explicit TFInfo(QWidget* owner = nullptr);

    // The lines from top to bottom: the program's name, its version, the
    // credits, the development tool, the size of the sources, a freeware note
    // and a disclaimer of three lines (the last two empty).
    QLabel* ImIcon;
    QLabel* LbTitle;
    QLabel* LbVersion;
    QLabel* LbCredits;
    QLabel* LbToolkit;
    QLabel* LbSourceSize;
    QLabel* LbFreeware;
    std::array<QLabel*, 3> LbDisclaimer;
    QPushButton* BtClose;

    // Every line of text, top first.
    std::vector<QLabel*> Lines() const;

  protected:
    // The dialog has no cancel button, so Escape does not close it.
    void keyPressEvent(QKeyEvent* event) override;
};

// The line that tells the program's size: the lines of its C++ sources as the
// build counted them, rounded to hundreds.
QString SourceSizeLine();
// The same line for `lines`, set as German sets numbers.
QString SourceSizeLine(int lines);

}  // namespace skrivolt
