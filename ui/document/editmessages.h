#pragma once

#include <QString>

#include "gxt/keynames.h"

namespace skrivolt {

// The German texts of the editing commands' refusals, warnings and questions.

// „x“ (U+XXXX): a character as the messages name it.
QString NameCharacter(char32_t ch);

// Why `typed` cannot be a key, by `check`; empty when it can.
QString KeyNameRefusal(const TKeyNameCheck& check, const QString& typed);

// The question whether a key of 8 characters is to be used all the same.
QString FullKeyQuestion(const QString& key);

// The offer to move a renamed key to where the game's search looks for it.
QString MoveKeyQuestion(const QString& key);

// The count of keys shown while filtering.
QString FilterCount(int shown, int total);

}  // namespace skrivolt
