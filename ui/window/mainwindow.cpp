// The main window: its controls built and laid out, the size, columns and
// zoom it opens with, and the connections between its parts.

#include "ui/window/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>
#include <array>

#include "core/gxtdata.h"
#include "ui/dialogs/appearance.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/guard.h"
#include "ui/dialogs/screenfit.h"
#include "ui/document/bytestrings.h"
#include "ui/document/letters.h"
#include "ui/document/recovery.h"
#include "ui/models/gxtfilter.h"
#include "ui/models/gxttablemodel.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/textfield.h"
#include "ui/widgets/textpreview.h"
#include "ui/window/entrystates.h"
#include "ui/window/focusreturn.h"
#include "ui/window/gameview.h"
#include "ui/window/languages.h"
#include "ui/window/settings.h"
#include "ui/window/zoomcommands.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

constexpr int kMinSpacing = 6;
// The gap between the groups of controls in a row, as a multiple of the layout's spacing.
constexpr int kGroupGapFactor = 2;
// The key label is as wide as a key of this many characters, so that the text
// field beside it does not move from key to key.
constexpr int kKeyCharacters = 8;
// Lines of the preview shown without scrolling.
constexpr int kPreviewLines = 3;

QFrame* NewPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

QLabel* NewLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// `object`, carrying `name` as its objectName, by which tests and styles find it.
template <typename T>
T* Named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QPushButton* NewButton(QWidget* parent, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The list outlives this part of the window during destruction; an editor it
// commits then must not reach the window's members any more.
TFMain::~TFMain() {
    LvGXT->disconnect(this);
    LvGXT->selectionModel()->disconnect(this);
    model_->disconnect(this);
    reference_->disconnect(this);
    document_->disconnect(this);
    document_->UndoStack().disconnect(this);
    // The document goes before the list, which must no longer ask it for rows.
    // Deleting the list is cheaper than detaching it, which lays it out anew.
    delete LvGXT;
    LvGXT = nullptr;
}

TFMain::TFMain(TDialogs& dialogs, TStartOptions options, QWidget* parent)
    : QMainWindow(parent),
      focusReturn_(
          std::make_unique<TFocusReturningDialogs>(dialogs, [this] { ReturnFocusToList(); })),
      dialogs_(*focusReturn_),
      options_(std::move(options)),
      document_(std::make_unique<TEditorDocument>()),
      model_(new TGXTTableModel(*document_, this)),
      filter_(new TGXTFilterModel(this)) {
    setWindowTitle(u"Skrivolt"_s);
    // The program's icon, which the start gives the application, is every
    // window's; reading the picture again would cost the start as much.
    if (QApplication::windowIcon().isNull()) setWindowIcon(ProgramIcon());

    MbMain = Named(new QMenuBar(this), "MbMain");
    setMenuBar(MbMain);
    Client = Named(new QWidget(this), "Client");
    setCentralWidget(Client);
    PaTop = Named(NewPanel(Client), "PaTop");
    BuildTopPanel();
    LvGXT = Named(new TGXTListView(Client), "LvGXT");
    reference_ = new TReferenceModel(this);
    reference_->SetTableModel(model_);
    filter_->SetSource(reference_);
    LvGXT->setModel(filter_);
    PaBottom = Named(NewPanel(Client), "PaBottom");
    BuildBottomPanel();
    BuildActions();
    BuildFindingsStrip();
    BuildReference();
    states_ =
        new TEntryStateCommands(*document_, dialogs_, *this,
                                {[this] { CommitPendingEdits(); },
                                 [this]() -> std::optional<int> {
                                     const std::vector<int> rows = SelectedTableRows();
                                     if (rows.size() != 1 || !document_->IsLoaded())
                                         return std::nullopt;
                                     return rows.front();
                                 },
                                 RowSelector(), [this] { return reference_->HasReference(); }});
    BuildSearch();
    zoom_ = new TZoomCommands(*this, *LvGXT, *EdText);
    BuildHabits();
    BuildMenus();
    LayOut();
    SetTabOrder();
    ConnectEvents();
    ConnectEditing();
    FollowDocument();
    UpdateCommands();

    RestoreWindowSettings(ReadWindowSettings(options_.settingsPath));
    EdGTADir->setFocus();
    Guard(&TFMain::FormCreate);
}

void TFMain::BuildTopPanel() {
    LbGTADirCaption = Named(NewLabel(PaTop, u"GTA2-Data-Verzeichnis:"_s), "LbGTADirCaption");
    EdGTADir = Named(new QLineEdit(DefaultDataDirectory(), PaTop), "EdGTADir");
    BtLoad = Named(NewButton(PaTop, u"Laden..."_s), "BtLoad");
    BtSave = Named(NewButton(PaTop, u"Speichern"_s), "BtSave");
    BtSave->setEnabled(false);
    BtSaveAs = Named(NewButton(PaTop, u"Speichern unter..."_s), "BtSaveAs");
    BtSaveAs->setEnabled(false);
    BtExit = Named(NewButton(PaTop, u"Beenden"_s), "BtExit");
    LbLanguageCaption = Named(NewLabel(PaTop, u"Datei laden:"_s), "LbLanguageCaption");
    CbLanguage = Named(new QComboBox(PaTop), "CbLanguage");
    CbLanguage->setEditable(false);
    CbLanguage->addItems(LanguageItems());
    CbLanguage->setCurrentIndex(-1);
    BtInfo = Named(NewButton(PaTop, u"Info"_s), "BtInfo");
    LbItemsCount = Named(NewLabel(PaTop, QString()), "LbItemsCount");
    LbItemsCount->hide();
    LbCharTableCaption = Named(NewLabel(PaTop, u"Zeichen:"_s), "LbCharTableCaption");
    CbCharTable = Named(new QComboBox(PaTop), "CbCharTable");
    CbCharTable->setEditable(false);
    CbCharTable->addItems(CharTableItems());
    CbCharTable->setToolTip(CharTableTip());
    CbCharTable->setEnabled(false);
}

void TFMain::BuildBottomPanel() {
    LbKeyName = Named(NewLabel(PaBottom, QString()), "LbKeyName");
    // The key is shown in bold (ShowKeyName). Until there is one the label stays
    // regular, measured with a quarter to spare for the bold strokes: loading
    // the bold face would cost the start more than shaping all its captions.
    LbKeyName->setMinimumWidth(
        LbKeyName->fontMetrics().horizontalAdvance(QString(kKeyCharacters, u'X')) * 5 / 4);
    EdText = Named(new TTextField(PaBottom), "EdText");
    // Until a row is selected there is nothing to type into.
    EdText->setReadOnly(true);
}

void TFMain::LayOut() {
    // The top panel: the data directory and the language beside it, the row
    // of buttons, then the count and the character table; the captions and
    // lists on the right line up in columns of their own.
    // Some styles leave the spacing to the layout and tell -1 here.
    const int spacing =
        std::max(kMinSpacing, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    const int gap = kGroupGapFactor * spacing;
    auto* top = new QGridLayout(PaTop);
    top->setHorizontalSpacing(spacing);
    top->addWidget(LbGTADirCaption, 0, 0);
    top->addWidget(EdGTADir, 0, 1);
    top->addWidget(LbLanguageCaption, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(CbLanguage, 0, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BtLoad, BtSave, BtSaveAs, BtExit, BtInfo}) {
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    top->addLayout(buttons, 1, 0, 1, 4);
    auto* counts = new QHBoxLayout;
    counts->addWidget(LbItemsCount);
    counts->addSpacing(gap);
    counts->addWidget(LbProgress);
    counts->addStretch(1);
    top->addLayout(counts, 2, 0, 1, 2);
    top->addWidget(LbCharTableCaption, 2, 2, Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(CbCharTable, 2, 3);
    top->setColumnStretch(1, 1);
    // Room between the data directory or the count and the captions on the
    // right, which stand beside their lists.
    top->setColumnMinimumWidth(
        2, std::max(LbLanguageCaption->sizeHint().width(), LbCharTableCaption->sizeHint().width()) +
               gap);
    PaTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* bottom = new QHBoxLayout(PaBottom);
    bottom->addWidget(LbKeyName);
    bottom->addWidget(EdText, 1);
    PaBottom->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    const int textPreviewHeight = kPreviewLines * fontMetrics().lineSpacing() +
                                  PaPreview->layout()->contentsMargins().top() +
                                  PaPreview->layout()->contentsMargins().bottom() +
                                  2 * PaPreview->frameWidth() + 2 * PvText->frameWidth();
    PaPreview->setFixedHeight(textPreviewHeight);

    // The panels docked to the top and the bottom; the list fills the rest.
    // The preview stands below a splitter, which the game's picture, larger
    // than the rich text's lines, lets the user move.
    auto* editing = new QWidget(Client);
    editing->setObjectName(u"PaEditing"_s);
    auto* edit = new QVBoxLayout(editing);
    edit->setContentsMargins(0, 0, 0, 0);
    edit->setSpacing(0);
    edit->addWidget(LvGXT, 1);
    edit->addWidget(PaBottom);
    SpPreview = new QSplitter(Qt::Vertical, Client);
    SpPreview->setObjectName(u"SpPreview"_s);
    SpPreview->setChildrenCollapsible(false);
    SpPreview->addWidget(editing);
    SpPreview->addWidget(PaPreview);
    // A taller or shorter window gives or takes the list's room, not the preview's.
    SpPreview->setStretchFactor(0, 1);
    SpPreview->setStretchFactor(1, 0);
    auto* client = new QVBoxLayout(Client);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    client->addWidget(PaTop);
    client->addWidget(SpPreview, 1);
    gameView_ = new TGameView(*PaPreview, *SpPreview, textPreviewHeight, this);
}

int TFMain::Zoom() const {
    return zoom_->Percent();
}

void TFMain::RestoreWindowSettings(const TWindowSettings& settings) {
    zoom_->Apply(settings.zoom);
    gameView_->Restore(settings.levelStyle, settings.previewHeight);
    LvGXT->SetUserColumnWidths(settings.columnWidths);
    if (settings.geometry && FitsOnAScreen(*settings.geometry)) {
        setGeometry(*settings.geometry);
    } else {
        const QScreen* shownOn = screen();
        if (shownOn) resize(FirstWindowSize(minimumSizeHint(), shownOn->availableGeometry()));
        CentreOnScreen(*this);
    }
    if (settings.maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

TWindowSettings TFMain::CurrentWindowSettings() const {
    TWindowSettings settings;
    // Maximized, the window opens next at the size it will return to.
    const QRect normal = normalGeometry();
    if (normal.isValid()) settings.geometry = normal;
    settings.maximized = isMaximized();
    settings.columnWidths = LvGXT->UserColumnWidths();
    settings.zoom = zoom_->Percent();
    settings.levelStyle = gameView_->LevelStyle();
    settings.previewHeight = gameView_->PreviewHeight();
    return settings;
}

void TFMain::SetTabOrder() {
    const std::array<QWidget*, 10> order = {EdGTADir,   BtLoad, BtSave,      BtSaveAs, BtExit,
                                            CbLanguage, BtInfo, CbCharTable, LvGXT,    EdText};
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TFMain::ConnectEvents() {
    connect(BtLoad, &QPushButton::clicked, this, [this] { Guard(&TFMain::BtLoadClick); });
    connect(BtSave, &QPushButton::clicked, this, [this] { Guard(&TFMain::BtSaveClick); });
    connect(BtSaveAs, &QPushButton::clicked, this, [this] { Guard(&TFMain::BtSaveAsClick); });
    connect(BtExit, &QPushButton::clicked, this, [this] { Guard(&TFMain::BtExitClick); });
    connect(BtInfo, &QPushButton::clicked, this, [this] { Guard(&TFMain::BtInfoClick); });
    // Only the user's choice loads a file, not a change of the index by the program.
    connect(CbLanguage, &QComboBox::activated, this, [this] { Guard(&TFMain::CbLanguageChange); });
    connect(CbCharTable, &QComboBox::activated, this,
            [this] { Guard(&TFMain::CbCharTableChange); });
    connect(EdText, &QLineEdit::textChanged, this, [this] { Guard(&TFMain::EdTextChange); });
    connect(LvGXT->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!rebuildingList_) Guard(&TFMain::LvGXTSelectItem);
    });
    connect(gameView_, &TGameView::PlaceChosen, this, [this] { Guard(&TFMain::UpdatePreview); });
    connect(gameView_, &TGameView::LevelStyleChanged, this, [this] {
        Guard(&TFMain::UpdateFindings);
        Guard(&TFMain::UpdatePreview);
    });
    model_->SetKeyNote(
        [this](int row) { return gameView_->PlacesNote(model_->Entry(row).Key.str()); });
}

void TFMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    gameView_->WindowShown();
}

void TFMain::FollowDocument() {
    TEditorDocument* document = document_.get();
    // The old rows leave the selection without being shown once more.
    connect(document, &TEditorDocument::TableAboutToBeReset, this, [this] {
        rebuildingList_ = true;
        pendingRename_.reset();
    });
    connect(document, &TEditorDocument::TableReset, this, [this] { rebuildingList_ = false; });
    connect(document, &TEditorDocument::ModifiedChanged, this, [this] { UpdateCaption(); });
    connect(document, &TEditorDocument::RecoveryFailed, this,
            [this](const QString& message) { dialogs_.ShowWarning(this, message); });
    connect(document, &TEditorDocument::ReferenceChanged, this,
            [this] { Guard(&TFMain::ReferenceChanged); });
    if (!options_.recoveryFolder.isEmpty()) {
        document_->KeepRecoveryIn(NativeFromPath(options_.recoveryFolder),
                                  options_.recoveryDelayMs);
    }
}

void TFMain::Guard(void (TFMain::*handler)()) {
    Guard([this, handler] { (this->*handler)(); });
}

void TFMain::Guard(const std::function<void()>& handler) {
    RunGuarded(dialogs_, this, handler);
}

}  // namespace skrivolt
