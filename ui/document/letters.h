#pragma once

#include <QStringList>
#include <QValidator>

#include "gxt/charset.h"

namespace skrivolt {

// The window's side of the character tables: the box that shows and changes a
// file's table, and the refusal of characters a text's table cannot hold.

// The choices of the box, in the order of TCharTable.
QStringList CharTableItems();

// The box's tooltip: what each table is for.
QString CharTableTip();

// Why `ch` cannot go into a text whose table is `table`; German.
QString TextCharRefusal(char32_t ch, TCharTable table);

// Refuses an edit of the text field that leaves a character the selected
// text's table cannot hold, so the field never shows what would be saved
// differently. Typing, pasting and dropping all pass through here.
class TStoredTextValidator : public QValidator {
    Q_OBJECT
  public:
    explicit TStoredTextValidator(QObject* parent = nullptr);

    void SetTable(TCharTable table) { table_ = table; }
    TCharTable Table() const { return table_; }

    State validate(QString& input, int& pos) const override;

  signals:
    // An edit was refused; `message` names the character and says why.
    void CharacterRefused(const QString& message) const;

  private:
    TCharTable table_ = TCharTable::Game;
};

}  // namespace skrivolt
