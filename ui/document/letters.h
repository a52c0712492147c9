#pragma once

#include <QStringList>
#include <QValidator>
#include <optional>
#include <string>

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

    void SetTable(TCharTable table);
    TCharTable Table() const { return table_; }

    State validate(QString& input, int& pos) const override;
    // `text` in the table's bytes; nothing when it holds a character the table
    // cannot. The text validate() accepted last is not converted again.
    std::optional<std::string> StoredFor(const QString& text) const;

    // The edit validate() refused last, with its cursor, taken once: the line
    // edit validates an edit more than once, and tells of it only once.
    struct TRefusedEdit {
        QString text;
        int cursor = 0;
    };
    std::optional<TRefusedEdit> TakeRefused();
    // Counts the edits validate() accepted, to tell whether one came since.
    int AcceptedCount() const { return acceptedCount_; }

  private:
    TCharTable table_ = TCharTable::Game;
    // What validate() accepted last, and its bytes in table_.
    mutable QString accepted_;
    mutable std::string acceptedBytes_;
    mutable std::optional<TRefusedEdit> refused_;
    mutable int acceptedCount_ = 0;
};

// The offer for a refused edit `text` with the cursor at `cursor`: the text
// with the nearest characters `table` can hold, where its cursor goes, and
// the question that names the replacements. Nothing when a character has no
// near one; then `refusal` is the message that names it.
struct TNearestOffer {
    QString text;
    int cursor = 0;
    QString question;
    // The replacements alone, as "“” → \", … → ...".
    QString replacements;
};
std::optional<TNearestOffer> NearestOffer(const QString& text, int cursor, TCharTable table,
                                          QString* refusal);

}  // namespace skrivolt
