#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "gxt/charset.h"

namespace skrivolt {

// What the editor of long texts tells below the text while it is typed.
struct TTextMeasure {
    // The units the game would store; none while a character is refused.
    std::optional<int64_t> units;
    // The line under the text: the units against the game's limit, or why a
    // character cannot be stored in `table`. German.
    QString caption;
    // Whether the caption warns: a refused character or more units than the limit.
    bool warns = false;
};

// Measures `text` as a text whose characters are stored through `table`.
TTextMeasure MeasureText(const QString& text, TCharTable table);

}  // namespace skrivolt
