// The main window and the game's rules: the findings marked in the list and
// counted below it, the list of findings, the question before saving a table
// with errors, and the preview of the selected text.

#include "gxt/rules.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QUndoStack>

#include "exchange/entrystate.h"
#include "gxt/reader.h"
#include "gxt/translation.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/findingsdialog.h"
#include "ui/document/findings.h"
#include "ui/models/gxtfilter.h"
#include "ui/models/gxttablemodel.h"
#include "ui/models/markicons.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/textpreview.h"
#include "ui/window/entrystates.h"
#include "ui/window/gameview.h"
#include "ui/window/mainwindow.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

constexpr int kMarkSize = 11;

}  // namespace

void TFMain::BuildFindingsStrip() {
    PaPreview = new QFrame(this);
    PaPreview->setObjectName(u"PaPreview"_s);
    PaPreview->setFrameStyle(QFrame::Panel | QFrame::Raised);
    BtFindings = new QToolButton(PaPreview);
    BtFindings->setObjectName(u"BtFindings"_s);
    BtFindings->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtFindings->setAutoRaise(true);
    BtFindings->setFocusPolicy(Qt::NoFocus);
    BtFindings->setToolTip(u"Befunde nach den Regeln des Spiels anzeigen (F7)"_s);
    BtFindings->hide();
    PvText = new TTextPreview(PaPreview);
    PvText->setObjectName(u"PvText"_s);
    auto* layout = new QHBoxLayout(PaPreview);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->addWidget(BtFindings, 0, Qt::AlignTop);
    layout->addWidget(PvText, 1);

    AcFindings = NewAction("AcFindings", u"&Befunde anzeigen..."_s, &TFMain::ShowFindings);
    AcFindings->setShortcut(QKeySequence(Qt::Key_F7));
    AcFindings->setEnabled(false);
    connect(BtFindings, &QToolButton::clicked, AcFindings, &QAction::trigger);
    // Marks no higher than the rows.
    LvGXT->setIconSize(QSize(kMarkSize, kMarkSize));
    connect(&document_->UndoStack(), &QUndoStack::indexChanged, this,
            [this] { Guard(&TFMain::UpdateFindings); });
}

void TFMain::UpdateFindings() {
    if (!model_->HasTable()) return;
    // Right after the load, and undone back to it, the table is the one the
    // reader filled, so what it saw of the file counts too.
    const TReadDetails* read = document_->LoadDetails();
    // With a reference open, where a text does something else than the reference's.
    // Warnings marked as seen are listed only in the dialog, on request.
    model_->SetFindings(exchange::WithoutSeen(
        WithReferenceProblems(gameView_->Problems(document_->Table(), document_->FileName(), read),
                              reference_->Problems()),
        document_->States(), document_->Table()));
    const TTableFindings& findings = model_->Findings();
    BtFindings->setText(FindingsCount(findings));
    const TMarkIcon icon = findings.Errors() > 0     ? TMarkIcon::Error
                           : findings.Warnings() > 0 ? TMarkIcon::Warning
                                                     : TMarkIcon::Fine;
    BtFindings->setIcon(MarkIconOf(icon));
    BtFindings->show();
    AcFindings->setEnabled(true);
}

void TFMain::ShowFindings() {
    CommitPendingEdits();
    if (!model_->HasTable()) return;
    const std::vector<TFinding> all = WithReferenceProblems(
        gameView_->Problems(document_->Table(), document_->FileName(), document_->LoadDetails()),
        reference_->Problems());
    TFindingsDialog dialog(this, FindingItems(all, document_->Table(), document_->States()),
                           [this](int row, const std::string& id, bool seen) {
                               Guard([&] { states_->MarkSeen(row, id, seen); });
                           });
    dialogs_.ShowModal(dialog);
    if (const std::optional<int> row = dialog.Chosen()) GoToRow(*row);
}

void TFMain::GoToRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    // A row the filter hides is shown all the same, until the filter changes.
    filter_->KeepShown(model_->index(row, 0));
    SelectRows({row});
    LvGXT->setFocus();
}

bool TFMain::ConfirmSaveFindings(const std::string& path) {
    // What the writer will store, under the name it will have.
    const std::optional<TSaveErrorsQuestion> question = SaveErrorsQuestion(
        gameView_->Problems(document_->Table(), path, nullptr), document_->Table());
    if (!question) return true;
    switch (dialogs_.AskSaveWithErrors(this, question->message, question->offerSort)) {
        case TErrorSaveAnswer::SortAndSave:
            SortKeys();
            return true;
        case TErrorSaveAnswer::SaveAsIs:
            return true;
        case TErrorSaveAnswer::Cancel:
            return false;
    }
    return false;
}

void TFMain::UpdatePreview() {
    const uint8_t language = document_->Table().Language;
    if (!editRow_.isValid()) {
        PvText->Clear();
        gameView_->Show(nullptr, 0, language);
        return;
    }
    const int row = editRow_.row();
    // The game's picture, where it can be drawn, stands in for the rich text.
    PvText->setVisible(!gameView_->Show(&model_->Entry(row), row + 1, language));
    PvText->Show(model_->Entry(row).Text.str(), document_->TextTable(row));
}

}  // namespace skrivolt
