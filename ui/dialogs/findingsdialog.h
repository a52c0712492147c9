#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/entrystate.h"
#include "gxt/rules.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace skrivolt {

class TTableFindings;
struct TGXTFile;

// One line of the list of findings.
struct TFindingItem {
    QString line;
    bool error = false;
    // The row to go to, none for a finding about the file as a whole.
    std::optional<int> row;
    // A warning of a row may be marked as seen (FindingId names it); it is
    // then listed only on request.
    std::string id;
    bool seen = false;
};

// The lines of the dialog for `findings` of `table`: the errors, then the
// warnings, each in the order found; those `states` mark as seen say so.
std::vector<TFindingItem> FindingItems(const std::vector<TFinding>& findings, const TGXTFile& table,
                                       const exchange::TEntryStates& states = {});

// Marks the warning `id` of row `row` as seen, or no longer.
using TMarkSeen = std::function<void(int row, const std::string& id, bool seen)>;

// The findings of the table, one a line; choosing one (double click, Enter or
// "Gehe zu") closes the dialog, and Chosen() says where to go. Warnings marked
// as seen are listed when "Gesehene zeigen" is ticked; "Als gesehen markieren"
// marks the chosen warning through `markSeen`, or takes the mark back.
class TFindingsDialog : public QDialog {
    Q_OBJECT
  public:
    TFindingsDialog(QWidget* parent, std::vector<TFindingItem> items, TMarkSeen markSeen = {});

    // The row of the finding chosen; none when cancelled or for the file's own findings.
    std::optional<int> Chosen() const { return chosen_; }

    QListWidget* LbFindings;
    QCheckBox* CbShowSeen;
    QPushButton* BtSeen;

  private:
    void Choose();
    void ToggleSeen();
    void ShowItems();
    void UpdateSeenButton();

    std::vector<TFindingItem> items_;
    TMarkSeen markSeen_;
    std::optional<int> chosen_;
};

}  // namespace skrivolt
