#pragma once

#include <QString>
#include <optional>
#include <span>
#include <vector>

#include "core/gxtdata.h"
#include "gxt/rules.h"

namespace skrivolt {

// The findings of the game's rules for the table the window shows, by row.
// Rows count from 0 and stand for entries 1..Count, as in the list's model.
class TTableFindings {
  public:
    // `findings` as FindProblems gives them: the file's own first, then by entry.
    void Set(std::vector<TFinding> findings);

    const std::vector<TFinding>& All() const { return all_; }
    // Those of one row; none for a row the last Set did not know.
    std::span<const TFinding> OfRow(int row) const;
    bool RowHasError(int row) const;
    // Whether any row has a finding (the file's own do not count).
    bool AnyRowMarked() const { return rowStarts_.size() > 1; }
    int Errors() const { return errors_; }
    int Warnings() const { return static_cast<int>(all_.size()) - errors_; }

  private:
    std::vector<TFinding> all_;
    // Row r's findings are all_[rowStarts_[r] .. rowStarts_[r + 1]).
    std::vector<int> rowStarts_;
    int errors_ = 0;
};

// "2 Fehler, 5 Warnungen", or "Keine Befunde".
QString FindingsCount(const TTableFindings& findings);

// One finding as the list of findings shows it: "Eintrag 3, Schlüssel „B“: Fehler: ..."
// or, for the file as a whole, "Datei: Fehler: ...".
QString FindingLine(const TFinding& finding, const TGXTFile& table);

// The tooltip of a row: its findings, one a line.
QString FindingsTip(std::span<const TFinding> findings);

// What to ask before a save of a table with errors.
struct TSaveErrorsQuestion {
    QString message;
    // Keys out of order, which sorting mends.
    bool offerSort = false;
};

// Nothing when the findings hold no error: warnings alone ask nothing. The
// message names the first errors (at most five), then how many more there are.
std::optional<TSaveErrorsQuestion> SaveErrorsQuestion(const std::vector<TFinding>& findings,
                                                      const TGXTFile& table);

}  // namespace skrivolt
