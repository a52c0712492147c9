#pragma once

#include <QLineEdit>
#include <functional>
#include <optional>
#include <string>

#include "gxt/charset.h"
#include "ui/document/letters.h"

namespace skrivolt {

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

    // Asks whether a refused edit is to be taken with the nearest characters
    // the text can hold; "Ja" is true. Without it such an edit is refused.
    using TNearestQuestion = std::function<bool(const QString& question)>;
    void SetNearestQuestion(TNearestQuestion question) { question_ = std::move(question); }

  signals:
    // Once for each refused edit that is not offered with near characters.
    void CharacterRefused(const QString& message);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void EditRejected();
    void OfferNearest();

    TStoredTextValidator* validator_;
    TNearestQuestion question_;
    // A refused edit waiting for its question; asked once the line edit has
    // put its text back, so the answer can change the text.
    std::optional<TNearestOffer> pending_;
    // The validator's count of accepted edits when the offer was made; a
    // later edit makes the offer stale.
    int pendingAfter_ = 0;
};

// Whether `event` asks for undo or redo.
bool IsUndoOrRedoKey(const QKeyEvent& event);

}  // namespace skrivolt
