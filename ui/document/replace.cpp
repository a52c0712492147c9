/*
 * Works out a search and replace over chosen rows without touching the document. Each text is
 * decoded with its row's character table, counted, replaced and encoded again, and rows that
 * really differ become changes carrying the text before and after. One text that can't be encoded
 * fails the whole plan, and the summary line then shows its error in place of the counts.
 */
#include "ui/document/replace.h"

#include <QRegularExpression>

#include "ui/document/bytestrings.h"
#include "ui/document/editordocument.h"
#include "ui/document/letters.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

// Occurrences of `find` that a replacement would take, none overlapping.
int CountPlain(const QString& text, const QString& find, Qt::CaseSensitivity cs) {
    int count = 0;
    // Continuing behind the whole match finds "aa" twice in "aaaa", not three times. An empty
    // `find` would never advance, which is why PlanReplace turns it down first.
    for (qsizetype at = text.indexOf(find, 0, cs); at >= 0;
         at = text.indexOf(find, at + find.size(), cs)) {
        ++count;
    }
    return count;
}

int CountMatches(const QString& text, const QRegularExpression& expression) {
    int count = 0;
    for (auto matches = expression.globalMatch(text); matches.hasNext(); matches.next()) ++count;
    return count;
}

}  // namespace

TReplacePlan PlanReplace(const TEditorDocument& document, const std::vector<int>& rows,
                         const TReplaceRequest& request) {
    TReplacePlan plan;
    if (request.find.isEmpty()) {
        plan.error = u"Kein Suchtext"_s;
        return plan;
    }
    const Qt::CaseSensitivity cs = request.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QRegularExpression expression;
    if (request.regularExpression) {
        expression.setPattern(request.find);
        if (!request.matchCase)
            expression.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
        if (!expression.isValid()) {
            // The offset counts from 0, the message from 1.
            plan.error = u"Ungültiger regulärer Ausdruck (Fehler bei Zeichen "_s +
                         QString::number(expression.patternErrorOffset() + 1) + u')';
            return plan;
        }
    }
    for (int row : rows) {
        QString text = TextFromStored(document.Entry(row).Text.str(), document.TextTable(row));
        const int found = request.regularExpression ? CountMatches(text, expression)
                                                    : CountPlain(text, request.find, cs);
        if (found == 0) continue;
        if (request.regularExpression) {
            // Here the replacement may refer to captured groups, such as \1; in the plain branch
            // it is taken literally.
            text.replace(expression, request.replaceWith);
        } else {
            text.replace(request.find, request.replaceWith, cs);
        }
        plan.matches += found;
        // Only what the text's table holds goes in, as the text field takes it.
        char32_t refused = 0;
        std::optional<std::string> stored = StoredFromText(text, document.TextTable(row), &refused);
        if (!stored) {
            plan.error = TextCharRefusal(refused, document.TextTable(row));
            // All or nothing: changes planned for earlier rows go too. `matches` keeps its count,
            // so callers must look at `error` first.
            plan.changes.clear();
            return plan;
        }
        TText after(std::move(*stored));
        const TText& before = document.Entry(row).Text;
        // Replacing "a" with "a" counts as a match but yields no change, so `matches` can be above
        // zero with `changes` empty.
        if (after != before) plan.changes.push_back({row, before, std::move(after)});
    }
    return plan;
}

QString DescribePlan(const TReplacePlan& plan) {
    if (!plan.error.isEmpty()) return plan.error;
    if (plan.matches == 0) return u"Keine Treffer"_s;
    const auto texts = static_cast<int>(plan.changes.size());
    return QString::number(plan.matches) +
           (plan.matches == 1 ? u" Ersetzung in "_s : u" Ersetzungen in "_s) +
           QString::number(texts) + (texts == 1 ? u" Text"_s : u" Texten"_s);
}

}  // namespace skrivolt
