#pragma once

#include <QDialog>

#include "ui/document/replace.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace skrivolt {

// "Ersetzen": what to find, what to put in its place, how to search and where,
// and, before anything is replaced, how many replacements that makes.
class TReplaceDialog : public QDialog {
    Q_OBJECT
  public:
    // `planner` counts for the count line; `filtering` offers the filtered rows.
    TReplaceDialog(QWidget* parent, TReplacePlanner planner, bool filtering,
                   const QString& initialFind);

    TReplaceRequest Request() const;

    QLineEdit* EdFind;
    QLineEdit* EdReplace;
    QCheckBox* CbRegularExpression;
    QCheckBox* CbMatchCase;
    QRadioButton* RbAllRows;
    QRadioButton* RbShownRows;
    QLabel* LbCount;
    QPushButton* BtReplace;

  private:
    void UpdateCount();

    TReplacePlanner planner_;
};

}  // namespace skrivolt
