#pragma once

#include <QLineEdit>
#include <optional>
#include <string>

#include "gxt/charset.h"

namespace skrivolt {

class TStoredTextValidator;

// The text field below the list: shows the selected row's text whole, refuses
// characters its character table cannot hold, where typed, pasted or dropped,
// and leaves undo and redo to the window, whose steps are the ones that count.
class TTextField : public QLineEdit {
    Q_OBJECT
  public:
    explicit TTextField(QWidget* parent = nullptr);

    // Shows `text`, a text in the character table `table`.
    void ShowText(const QString& text, TCharTable table);
    // The field's text in that table's bytes; nothing when it holds a
    // character the table cannot. What was typed last is converted only once.
    std::optional<std::string> StoredText() const;

    // Longer texts are held whole and can be typed into, but not drawn: laying
    // out a line of millions of characters would take minutes and gigabytes.
    // The field says so instead.
    static constexpr int kLongestDrawn = 10000;
    bool TooLongToDraw() const { return echoMode() == QLineEdit::NoEcho; }

  signals:
    void CharacterRefused(const QString& message);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    TStoredTextValidator* validator_;
};

// Whether `event` asks for undo or redo.
bool IsUndoOrRedoKey(const QKeyEvent& event);

}  // namespace skrivolt
