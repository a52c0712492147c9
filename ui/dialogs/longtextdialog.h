#pragma once

#include <QDialog>

#include "gxt/charset.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace skrivolt {

// The editor of long texts: the whole text with its line breaks as breaks,
// and below it the units against the game's limit, live. "Übernehmen" (or
// Strg+Enter, which also asks for the next row) takes it; a character the
// text's table cannot store keeps it from being taken, and where each such
// character has a near one the game can show, "Ähnliche Zeichen einsetzen"
// puts those in.
class TLongTextDialog : public QDialog {
    Q_OBJECT
  public:
    TLongTextDialog(QWidget* parent, const QString& key, const QString& text, TCharTable table);

    QString Text() const;
    // Whether the text was taken with Strg+Enter, to go on with the next row.
    bool GoesToNextRow() const { return next_; }

    // Named for tests: EdLongText, LbUnits, BtTake, BtCancel, BtNearest.
    QPlainTextEdit* EdLongText;
    QLabel* LbUnits;
    QPushButton* BtTake;
    QPushButton* BtCancel;
    QPushButton* BtNearest;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Measure();
    void PutNearest();

    TCharTable table_;
    bool next_ = false;
};

}  // namespace skrivolt
