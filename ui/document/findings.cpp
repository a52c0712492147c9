/*
 * Keeps the findings for a table in one flat list with an index of row starts, so that a row's
 * findings come back as a view without a search, and puts findings into German words. The index is
 * right only while the list is ordered by entry, and Set rebuilds it together with the error
 * count. Views handed out by OfRow point into the stored list and end with the next Set. The save
 * question words its errors through FindingLine.
 */
#include "ui/document/findings.h"

#include <QStringList>
#include <algorithm>

#include "ui/document/bytestrings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

// The most errors a save question names one by one.
constexpr int kNamedErrors = 5;

}  // namespace

void TTableFindings::Set(std::vector<TFinding> findings) {
    all_ = std::move(findings);
    errors_ = static_cast<int>(
        std::count_if(all_.begin(), all_.end(), [](const TFinding& f) { return IsError(f.Kind); }));
    // The order makes the last finding's entry the highest. No findings, or none that belongs to
    // an entry, gives 0; the index then has a single element, which AnyRowMarked takes as no
    // marked row.
    const int32_t lastEntry = all_.empty() ? 0 : std::max(all_.back().Entry, 0);
    rowStarts_.assign(static_cast<std::size_t>(lastEntry) + 1, 0);
    // Findings come by entry, so each row's start is where the first of a later entry is.
    std::size_t at = 0;
    // Findings for entries 0, 2, 2, 3 give the starts 1, 1, 3 and the closing 4: row 0 is empty,
    // row 1 has positions 1 and 2, row 2 has position 3. `at` only moves forward, so the list is
    // walked once.
    for (int32_t entry = 1; entry <= lastEntry; ++entry) {
        while (at < all_.size() && all_[at].Entry < entry) ++at;
        rowStarts_[static_cast<std::size_t>(entry - 1)] = static_cast<int>(at);
    }
    // The extra last element ends the last row, so OfRow needs no special case for it.
    rowStarts_.back() = static_cast<int>(all_.size());
}

std::span<const TFinding> TTableFindings::OfRow(int row) const {
    // The index is one longer than the rows it covers. Adding 1 to the row, instead of subtracting
    // from the size, also holds for the empty index before the first Set, where an unsigned size
    // would wrap.
    if (row < 0 || static_cast<std::size_t>(row) + 1 >= rowStarts_.size()) return {};
    const auto first = static_cast<std::size_t>(rowStarts_[static_cast<std::size_t>(row)]);
    const auto last = static_cast<std::size_t>(rowStarts_[static_cast<std::size_t>(row) + 1]);
    return std::span<const TFinding>(all_).subspan(first, last - first);
}

bool TTableFindings::RowHasError(int row) const {
    const std::span<const TFinding> findings = OfRow(row);
    return std::any_of(findings.begin(), findings.end(),
                       [](const TFinding& f) { return IsError(f.Kind); });
}

QString FindingsCount(const TTableFindings& findings) {
    if (findings.All().empty()) return u"Keine Befunde"_s;
    const int warnings = findings.Warnings();
    return QString::number(findings.Errors()) + u" Fehler, "_s + QString::number(warnings) +
           (warnings == 1 ? u" Warnung"_s : u" Warnungen"_s);
}

QString FindingLine(const TFinding& finding, const TGXTFile& table) {
    const QString description = MessageFromUtf8(DescribeFinding(finding));
    // Data is indexed by entry number, so this check also guards the key lookup below.
    if (finding.Entry < 1 || finding.Entry > table.Count) return u"Datei: "_s + description;
    return u"Eintrag "_s + QString::number(finding.Entry) + u", Schlüssel „"_s +
           TextFromCp1252(table.Data[finding.Entry].Key.str()) + u"“: "_s + description;
}

QString FindingsTip(std::span<const TFinding> findings) {
    QStringList lines;
    for (const TFinding& finding : findings) {
        lines.append(MessageFromUtf8(DescribeFinding(finding)));
    }
    return lines.join(u'\n');
}

std::optional<TSaveErrorsQuestion> SaveErrorsQuestion(const std::vector<TFinding>& findings,
                                                      const TGXTFile& table) {
    QStringList named;
    int errors = 0;
    bool outOfOrder = false;
    for (const TFinding& finding : findings) {
        if (!IsError(finding.Kind)) continue;
        // Looked at for each error, also those past the named ones, so sorting is offered even
        // when the key out of order is not in the message.
        outOfOrder = outOfOrder || finding.Kind == TFindingKind::OutOfOrder;
        // Counting goes on after naming stops: 7 errors give five lines and "und 2 weitere".
        if (++errors <= kNamedErrors) named.append(FindingLine(finding, table));
    }
    if (errors == 0) return std::nullopt;
    if (errors > kNamedErrors) {
        named.append(u"und "_s + QString::number(errors - kNamedErrors) + u" weitere"_s);
    }
    QString message =
        u"Die Tabelle hat Fehler, mit denen das Spiel sie nicht richtig lesen kann:\n\n"_s +
        named.join(u'\n') + u"\n\n"_s;
    if (outOfOrder) {
        message +=
            u"Sortieren bringt die Schlüssel in die Reihenfolge, in der das Spiel sie "
            u"sucht. Sortieren und speichern, trotzdem so speichern oder abbrechen?"_s;
    } else {
        message += u"Trotzdem so speichern?"_s;
    }
    return TSaveErrorsQuestion{message, outOfOrder};
}

}  // namespace skrivolt
