#pragma once

#include <QDialog>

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

    QLabel* ImIcon;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QPushButton* BtClose;

  protected:
    // The dialog has no cancel button, so Escape does not close it.
    void keyPressEvent(QKeyEvent* event) override;
};

// The line that tells the program's size: the lines of its C++ sources as the
// build counted them, rounded to hundreds.
QString SourceSizeLine();

// The dialog while it is shown, else null.
extern TFInfo* FInfo;

}  // namespace skrivolt
