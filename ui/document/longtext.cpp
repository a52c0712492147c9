/*
 * Measures a text in two steps: it is converted to the table's bytes, then the units of those
 * bytes are held against the limit. A character the table cannot store ends this early, with the
 * refusal as caption and no units.
 */
#include "ui/document/longtext.h"

#include <QLocale>

#include "gxt/rules.h"
#include "ui/document/bytestrings.h"
#include "ui/document/letters.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TTextMeasure MeasureText(const QString& text, TCharTable table) {
    TTextMeasure measure;
    char32_t refused = 0;
    const std::optional<std::string> stored = StoredFromText(text, table, &refused);
    if (!stored) {
        measure.caption = TextCharRefusal(refused, table);
        measure.warns = true;
        return measure;
    }
    const QLocale locale;
    measure.units = TextUnits(*stored);
    measure.caption = locale.toString(*measure.units) + u" von höchstens "_s +
                      locale.toString(kMaxTextUnits) + u" Einheiten"_s;
    // Exactly kMaxTextUnits still fits without a warning.
    if (*measure.units > kMaxTextUnits) {
        measure.caption += u" – zu lang für das Spiel"_s;
        measure.warns = true;
    }
    return measure;
}

}  // namespace skrivolt
