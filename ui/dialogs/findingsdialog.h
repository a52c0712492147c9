#pragma once

#include <QDialog>
#include <optional>
#include <vector>

class QListWidget;

namespace skrivolt {

class TTableFindings;
struct TGXTFile;

// One line of the list of findings.
struct TFindingItem {
    QString line;
    bool error = false;
    // The row to go to, none for a finding about the file as a whole.
    std::optional<int> row;
};

// The lines of the dialog for `findings` of `table`: the errors, then the
// warnings, each in the order found.
std::vector<TFindingItem> FindingItems(const TTableFindings& findings, const TGXTFile& table);

// The findings of the table, one a line; choosing one (double click, Enter or
// "Gehe zu") closes the dialog, and Chosen() says where to go.
class TFindingsDialog : public QDialog {
    Q_OBJECT
  public:
    TFindingsDialog(QWidget* parent, std::vector<TFindingItem> items);

    // The row of the finding chosen; none when cancelled or for the file's own findings.
    std::optional<int> Chosen() const { return chosen_; }

    QListWidget* LbFindings;

  private:
    void Choose();

    std::vector<TFindingItem> items_;
    std::optional<int> chosen_;
};

}  // namespace skrivolt
