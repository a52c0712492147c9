#include "ui/window/UMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <array>

#include "core/gxtdata.h"
#include "exchange/entrystate.h"
#include "gxt/reader.h"
#include "gxt/writer.h"
#include "platform/errors.h"
#include "skrivolt_version.h"
#include "ui/dialogs/UInfo.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/guard.h"
#include "ui/document/bytestrings.h"
#include "ui/document/editcommands.h"
#include "ui/document/editmessages.h"
#include "ui/document/letters.h"
#include "ui/document/outsidechange.h"
#include "ui/document/recovery.h"
#include "ui/document/referenceread.h"
#include "ui/models/gxtfilter.h"
#include "ui/models/gxttablemodel.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/appearance.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/screenfit.h"
#include "ui/widgets/textfield.h"
#include "ui/widgets/textpreview.h"
#include "ui/widgets/zoom.h"
#include "ui/window/focusreturn.h"
#include "ui/window/languages.h"
#include "ui/window/settings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

const QString kCaption = u"Skrivolt v"_s + QStringLiteral(SKRIVOLT_VERSION);
const QString kCaptionBeforePath = kCaption + u" - "_s;

// The search field's width, in characters of the window's font.
constexpr int kSearchCharacters = 18;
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

    MbMain = new QMenuBar(this);
    setMenuBar(MbMain);
    Client = new QWidget(this);
    setCentralWidget(Client);
    PaTop = NewPanel(Client);
    BuildTopPanel();
    LvGXT = new TGXTListView(Client);
    reference_ = new TReferenceModel(this);
    reference_->SetTableModel(model_);
    filter_->SetSource(reference_);
    LvGXT->setModel(filter_);
    PaBottom = NewPanel(Client);
    BuildBottomPanel();
    BuildActions();
    BuildFindingsStrip();
    BuildReference();
    BuildStateActions();
    BuildSearch();
    BuildZoom();
    BuildHabits();
    BuildMenus();
    LayOut();
    NameControls();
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
    LbGTADirCaption = NewLabel(PaTop, u"GTA2-Data-Verzeichnis:"_s);
    EdGTADir = new QLineEdit(DefaultDataDirectory(), PaTop);
    BtLoad = NewButton(PaTop, u"Laden..."_s);
    BtSave = NewButton(PaTop, u"Speichern"_s);
    BtSave->setEnabled(false);
    BtSaveAs = NewButton(PaTop, u"Speichern unter..."_s);
    BtSaveAs->setEnabled(false);
    BtExit = NewButton(PaTop, u"Beenden"_s);
    LbLanguageCaption = NewLabel(PaTop, u"Datei laden:"_s);
    CbLanguage = new QComboBox(PaTop);
    CbLanguage->setEditable(false);
    CbLanguage->addItems(LanguageItems());
    CbLanguage->setCurrentIndex(-1);
    BtInfo = NewButton(PaTop, u"Info"_s);
    LbItemsCount = NewLabel(PaTop, QString());
    LbItemsCount->hide();
    LbCharTableCaption = NewLabel(PaTop, u"Zeichen:"_s);
    CbCharTable = new QComboBox(PaTop);
    CbCharTable->setEditable(false);
    CbCharTable->addItems(CharTableItems());
    CbCharTable->setToolTip(CharTableTip());
    CbCharTable->setEnabled(false);
}

void TFMain::BuildBottomPanel() {
    LbKeyName = NewLabel(PaBottom, QString());
    // The key is shown in bold (ShowKeyName). Until there is one the label stays
    // regular, measured with a quarter to spare for the bold strokes: loading
    // the bold face would cost the start more than shaping all its captions.
    LbKeyName->setMinimumWidth(
        LbKeyName->fontMetrics().horizontalAdvance(QString(kKeyCharacters, u'X')) * 5 / 4);
    EdText = new TTextField(PaBottom);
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

    textPreviewHeight_ = kPreviewLines * fontMetrics().lineSpacing() +
                         PaPreview->layout()->contentsMargins().top() +
                         PaPreview->layout()->contentsMargins().bottom() +
                         2 * PaPreview->frameWidth() + 2 * PvText->frameWidth();
    PaPreview->setFixedHeight(textPreviewHeight_);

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
    connect(SpPreview, &QSplitter::splitterMoved, this,
            [this] { previewHeight_ = PaPreview->height(); });
    auto* client = new QVBoxLayout(Client);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    client->addWidget(PaTop);
    client->addWidget(SpPreview, 1);
}

void TFMain::BuildZoom() {
    AcZoomIn = NewAction("AcZoomIn", u"Ver&größern"_s, &TFMain::ZoomIn);
    AcZoomIn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus));
    AcZoomOut = NewAction("AcZoomOut", u"Ver&kleinern"_s, &TFMain::ZoomOut);
    AcZoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    AcZoomReset = NewAction("AcZoomReset", u"&Originalgröße"_s, &TFMain::ResetZoom);
    AcZoomReset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    // Before any zoom: the system's font.
    listFont_ = LvGXT->font();
    fieldFont_ = EdText->font();
}

void TFMain::ZoomIn() {
    ApplyZoom(ZoomedIn(zoom_));
}

void TFMain::ZoomOut() {
    ApplyZoom(ZoomedOut(zoom_));
}

void TFMain::ResetZoom() {
    ApplyZoom(kNoZoom);
}

void TFMain::ApplyZoom(int percent) {
    zoom_ = BoundedZoom(percent);
    LvGXT->setFont(ZoomedFont(listFont_, zoom_));
    EdText->setFont(ZoomedFont(fieldFont_, zoom_));
    AcZoomIn->setEnabled(zoom_ < kLargestZoom);
    AcZoomOut->setEnabled(zoom_ > kSmallestZoom);
}

void TFMain::RestoreWindowSettings(const TWindowSettings& settings) {
    ApplyZoom(settings.zoom);
    levelStyle_ = settings.levelStyle;
    previewHeight_ = settings.previewHeight;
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
    settings.zoom = zoom_;
    settings.levelStyle = levelStyle_;
    settings.previewHeight = previewHeight_;
    return settings;
}

namespace {

// A cross in a circle in the field's text colour, drawn here: Qt's own clear
// button looks its icon up in the desktop's icon theme, which costs the start
// a fifth of its time on a real display.
QIcon ClearIcon(const QWidget* field) {
    const int size = field->fontMetrics().height();
    const qreal ratio = field->devicePixelRatioF();
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor circle = field->palette().color(QPalette::PlaceholderText);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circle);
    const QRectF round(size * 0.15, size * 0.15, size * 0.7, size * 0.7);
    painter.drawEllipse(round);
    painter.setPen(QPen(field->palette().color(QPalette::Base), size / 10.0 + 0.5));
    const qreal inset = size * 0.2;
    const QRectF cross = round.adjusted(inset, inset, -inset, -inset);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    painter.end();
    return QIcon(pixmap);
}

// The field's clear button: shown while the field holds text, empties it.
void AddClearAction(QLineEdit* field) {
    QAction* clear = field->addAction(ClearIcon(field), QLineEdit::TrailingPosition);
    clear->setObjectName(u"AcClearSearch"_s);
    clear->setToolTip(u"Suche leeren"_s);
    clear->setVisible(false);
    QObject::connect(clear, &QAction::triggered, field, &QLineEdit::clear);
    QObject::connect(field, &QLineEdit::textChanged, clear,
                     [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
}

}  // namespace

void TFMain::BuildSearch() {
    auto* search = new QWidget(MbMain);
    auto* layout = new QHBoxLayout(search);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(2);
    EdSearch = new QLineEdit(search);
    EdSearch->setPlaceholderText(u"Suchen (Strg+F)"_s);
    AddClearAction(EdSearch);
    EdSearch->setFixedWidth(kSearchCharacters * EdSearch->fontMetrics().averageCharWidth());
    // Reached by Strg+F or a click; the form's tab order stays as it was.
    EdSearch->setFocusPolicy(Qt::ClickFocus);
    EdSearch->installEventFilter(this);
    BtRegularExpression = new QToolButton(search);
    BtRegularExpression->setDefaultAction(AcRegularExpression);
    BtRegularExpression->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(CbState);
    layout->addWidget(EdSearch);
    layout->addWidget(BtRegularExpression);
    MbMain->setCornerWidget(search, Qt::TopRightCorner);
}

void TFMain::NameControls() {
    const std::pair<QObject*, const char*> controls[] = {
        {Client, "Client"},
        {MbMain, "MbMain"},
        {EdSearch, "EdSearch"},
        {BtRegularExpression, "BtRegularExpression"},
        {PaTop, "PaTop"},
        {EdGTADir, "EdGTADir"},
        {BtLoad, "BtLoad"},
        {BtSave, "BtSave"},
        {BtSaveAs, "BtSaveAs"},
        {BtExit, "BtExit"},
        {LbGTADirCaption, "LbGTADirCaption"},
        {LvGXT, "LvGXT"},
        {PaBottom, "PaBottom"},
        {EdText, "EdText"},
        {CbLanguage, "CbLanguage"},
        {LbItemsCount, "LbItemsCount"},
        {LbKeyName, "LbKeyName"},
        {BtInfo, "BtInfo"},
        {LbLanguageCaption, "LbLanguageCaption"},
        {LbCharTableCaption, "LbCharTableCaption"},
        {CbCharTable, "CbCharTable"},
    };
    for (auto [control, name] : controls) control->setObjectName(QString::fromLatin1(name));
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

void TFMain::ShowFileError(const TFileResult& result) {
    dialogs_.ShowErrorBox(this, u"Fehler: "_s + MessageFromUtf8(result.Message));
}

void TFMain::Guard(void (TFMain::*handler)()) {
    Guard([this, handler] { (this->*handler)(); });
}

void TFMain::Guard(const std::function<void()>& handler) {
    RunGuarded(dialogs_, this, handler);
}

void TFMain::closeEvent(QCloseEvent* event) {
    Guard([this, event] { FormClose(*event); });
}

void TFMain::FormCreate() {
    EdGTADir->setText(ReadDataDirectory(options_.settingsPath));
    UpdateCaption();
    if (OfferRecovery()) return;
    OpenStartFiles();
}

bool TFMain::OfferRecovery() {
    // Only edits of windows that have ended are offered; those of a window
    // still running are its own business.
    bool restored = false;
    for (const TRecoveredEdits& edits : document_->FindRecoveries()) {
        const QString question = RecoveryQuestion(PathFromNative(edits.originalPath));
        switch (dialogs_.AskRecovery(this, question)) {
            case TRecoveryAnswer::Restore:
                restored = ConfirmRestoreOntoFile(edits) && RestoreRecovery(edits);
                break;
            case TRecoveryAnswer::Later:
                break;
            case TRecoveryAnswer::Discard:
                document_->DropRecovery(edits);
                break;
        }
        if (restored) break;
    }
    document_->EndRecoveryOffer();
    return restored;
}

bool TFMain::ConfirmRestoreOntoFile(const TRecoveredEdits& edits) {
    const QString path = PathFromNative(edits.originalPath);
    QString question;
    switch (RecoveredFileState(edits)) {
        case TDiskState::Unchanged:
            return true;
        case TDiskState::Changed:
            question = u"Die Datei "_s + path +
                       u" ist nicht mehr die, an der diese Änderungen gemacht wurden: Ein anderes "
                       u"Programm hat sie inzwischen geändert. Werden die Änderungen "
                       u"wiederhergestellt und gespeichert, ersetzen sie den jetzigen Inhalt der "
                       u"Datei. Trotzdem wiederherstellen?"_s;
            break;
        case TDiskState::Missing:
            question = u"Die Datei "_s + path +
                       u", an der diese Änderungen gemacht wurden, gibt es nicht mehr. Trotzdem "
                       u"wiederherstellen?"_s;
            break;
    }
    // Declined, the edits stay kept for a later start.
    return dialogs_.AskYesNo(this, question);
}

bool TFMain::RestoreRecovery(const TRecoveredEdits& edits) {
    TReferenceRead reference(RememberedReferencePath(edits.originalPath));
    TFileResult referenceFailure;
    const std::string failure = document_->Restore(edits, &reference, &referenceFailure);
    if (!failure.empty()) {
        // The recovery stays where it is, so that nothing of it is lost.
        dialogs_.ShowErrorBox(this, u"Fehler: Die Sicherung "_s + PathFromNative(edits.tablePath) +
                                        u" kann nicht geladen werden: "_s +
                                        MessageFromUtf8(failure));
        return false;
    }
    ShowLoadedFile(reference.Path(), referenceFailure);
    return true;
}

void TFMain::BtLoadClick() {
    const std::optional<QString> chosen = dialogs_.RunOpenDialog(this, DialogStartPath());
    if (!chosen || !ConfirmDiscardEdits()) return;
    LoadGXTFile(NativeFromPath(*chosen));
}

void TFMain::CbLanguageChange() {
    const int chosen = CbLanguage->currentIndex();
    const std::optional<QString> languageFile = LanguageFilePath(EdGTADir->text(), chosen);
    if (!languageFile) return;
    const QString& path = *languageFile;
    // Something else in the file's place (a folder, a pipe) is refused by the
    // reader, which says what it is.
    if (!QFileInfo::exists(path)) {
        // The missing file is reported, and its language stays shown.
        shownLanguage_ = chosen;
        dialogs_.ShowErrorBox(this, u"Fehler: Datei existiert nicht: "_s + path);
        return;
    }
    if (!ConfirmDiscardEdits()) {
        // Called off: nothing changes, the language shown included. This does
        // not fire `activated`, so it loads nothing.
        CbLanguage->setCurrentIndex(shownLanguage_);
        return;
    }
    shownLanguage_ = chosen;

    CbLanguage->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { CbLanguage->setEnabled(true); });
    QCoreApplication::processEvents();
    LoadGXTFile(NativeFromPath(path));
}

bool TFMain::LoadGXTFile(const std::string& path) {
    // The reference remembered for the file is read meanwhile.
    TReferenceRead reference(RememberedReferencePath(path));
    TFileResult referenceFailure;
    // A failed load has left the document as it was, so the window stays as it is.
    const TFileResult result = document_->Load(path, &reference, &referenceFailure);
    if (!result) {
        ShowFileError(result);
        return false;
    }
    ShowLoadedFile(reference.Path(), referenceFailure);
    RememberRecentFile(path);
    return true;
}

void TFMain::ShowLoadedFile(const std::string& referencePath, const TFileResult& referenceFailure) {
    BtSave->setEnabled(true);
    BtSaveAs->setEnabled(true);
    CbCharTable->setCurrentIndex(static_cast<int>(document_->CharTable()));
    CbCharTable->setEnabled(true);
    ShowLoadedTable();
    // Typing and the arrow keys go to the rows now, not to the data directory.
    LvGXT->setFocus();
    ShowReferenceOfLoadedFile(referencePath, referenceFailure);
    ShowStateProblem();
}

void TFMain::ShowLoadedTable() {
    // No stale key or text: the field is empty until a row is selected.
    ClearEditRow();
    UpdateCaption();
    UpdateCommands();
    UpdateCount();
    ReadGameFolder();
    // The findings wait for the reference: ShowReferenceOfLoadedFile finds them
    // once for the table and the reference together.
    LbItemsCount->show();
}

void TFMain::CommitPendingEdits() {
    LvGXT->CommitOpenEdit();
    ApplyPendingRename();
}

bool TFMain::SaveCurrentFile() {
    CommitPendingEdits();
    const std::string& path = document_->FileName();
    if (document_->DiskState(TDiskCheck::Bytes) == TDiskState::Changed) {
        // The focus coming back from this question is no occasion to tell it again.
        document_->MarkOutsideChangeTold();
        const QString question = OutsideChangeBeforeSaveQuestion(PathFromNative(path));
        switch (dialogs_.AskOutsideChange(this, question)) {
            case TOutsideChangeAnswer::Overwrite:
                break;
            case TOutsideChangeAnswer::SaveAs:
                // The edits are safe in the copy; the loaded file stays as the other program left
                // it.
                return SaveCopy();
            case TOutsideChangeAnswer::Cancel:
                return false;
        }
    }
    if (!ConfirmSaveFindings(path)) return false;
    bool overwriteStates = false;
    if (document_->StateFileChangedOnDisk()) {
        const QString statePath = PathFromNative(exchange::StateFilePath(path));
        switch (dialogs_.AskOutsideChange(this, StateFileChangedBeforeSaveQuestion(statePath))) {
            case TOutsideChangeAnswer::Overwrite:
                overwriteStates = true;
                break;
            case TOutsideChangeAnswer::SaveAs:
                return SaveCopy();
            case TOutsideChangeAnswer::Cancel:
                return false;
        }
    }
    const TFileResult result = document_->Save(overwriteStates);
    if (!result) {
        ShowFileError(result);
        return false;
    }
    return true;
}

void TFMain::BtSaveClick() {
    SaveCurrentFile();
}

void TFMain::BtSaveAsClick() {
    SaveCopy();
}

bool TFMain::SaveCopy() {
    const std::optional<QString> chosen = dialogs_.RunSaveDialog(this, DialogStartPath());
    if (!chosen) return false;
    CommitPendingEdits();
    if (!ConfirmSaveFindings(NativeFromPath(*chosen))) return false;
    // A copy: the current file, and whether it has unsaved edits, stay as they are.
    const TFileResult result = document_->SaveCopy(NativeFromPath(*chosen));
    if (!result) ShowFileError(result);
    return static_cast<bool>(result);
}

void TFMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // Once the activation has settled: a box shown from here moves it again.
    QTimer::singleShot(0, this, [this] { Guard(&TFMain::CheckOutsideChange); });
}

void TFMain::CheckOutsideChange() {
    const std::string path = document_->FileName();
    if (path.empty() || checkingOutside_) return;
    const TDiskState state = document_->DiskState();
    if (state == TDiskState::Unchanged) {
        document_->TakeDiskTime();
        return;
    }
    if (!document_->IsNewOutsideChange()) return;
    const QScopedValueRollback checking(checkingOutside_, true);
    const QString shown = PathFromNative(path);
    if (state == TDiskState::Missing) {
        dialogs_.ShowWarning(this, OutsideRemovalNotice(shown));
    } else if (HasUnsavedEdits()) {
        dialogs_.ShowWarning(this, OutsideChangeEditsKeptNotice(shown));
    } else if (dialogs_.AskYesNo(this, OutsideChangeReloadQuestion(shown))) {
        LoadGXTFile(path);
    }
}

bool TFMain::ConfirmDiscardEdits() {
    // A rename still being typed is an edit too; closing the window would drop it.
    CommitPendingEdits();
    if (!document_->isModified()) return true;
    const QString question = u"Die Änderungen an "_s + PathFromNative(document_->FileName()) +
                             u" wurden nicht gespeichert. Jetzt speichern?"_s;
    switch (dialogs_.AskToSave(this, question)) {
        case TSaveAnswer::Save:
            return SaveCurrentFile();
        case TSaveAnswer::Discard:
            return true;
        case TSaveAnswer::Cancel:
            return false;
    }
    return false;
}

void TFMain::BtInfoClick() {
    TFInfo info(this);
    FInfo = &info;
    const auto forget = qScopeGuard([] { FInfo = nullptr; });
    dialogs_.ShowModal(info);
}

void TFMain::BtExitClick() {
    close();
}

void TFMain::LvGXTSelectItem() {
    // The current row is the one clicked last; with several selected it is edited.
    const QModelIndex current = LvGXT->currentIndex();
    const std::vector<int> selected = SelectedTableRows();
    missingRow_ = QPersistentModelIndex();
    if (current.isValid() && LvGXT->selectionModel()->isSelected(current)) {
        editRow_ = filter_->ToTable(current);
        if (!editRow_.isValid()) {
            // A key only the reference has: typing there adds it.
            ShowMissingRow(current);
            UpdateCommands();
            return;
        }
    } else if (!selected.empty()) {
        editRow_ = model_->index(selected.front(), 0);
    } else {
        // Nothing to edit: the field must not take typing that reaches no row.
        ClearEditRow();
        UpdateCommands();
        return;
    }
    ShowEditRow();
    UpdateCommands();
}

void TFMain::ShowEditRow() {
    if (!editRow_.isValid()) return;
    const int row = editRow_.row();
    // While the user types, the field holds the row's text already: it is
    // neither converted back nor compared.
    if (!typing_) {
        const QString text = model_->Text(row);
        if (EdText->text() != text) EdText->ShowText(text, document_->TextTable(row));
    }
    EdText->setReadOnly(false);
    ShowKeyName(model_->Key(editRow_.row()));
    UpdatePreview();
}

void TFMain::ShowKeyName(const QString& key) {
    if (!key.isEmpty() && !LbKeyName->font().bold()) {
        QFont bold = LbKeyName->font();
        bold.setBold(true);
        LbKeyName->setFont(bold);
    }
    LbKeyName->setText(key);
}

void TFMain::ClearEditRow() {
    editRow_ = QPersistentModelIndex();
    missingRow_ = QPersistentModelIndex();
    EdText->ShowText(QString(), document_->CharTable());
    EdText->setReadOnly(true);
    ShowKeyName(QString());
    UpdatePreview();
}

void TFMain::EdTextChange() {
    if (!editRow_.isValid()) {
        if (missingRow_.isValid()) AddTypedKey();
        return;
    }
    const int row = editRow_.row();
    // The field takes only what the row's table holds.
    std::optional<std::string> stored = EdText->StoredText();
    if (!stored) throw Error("Der Text passt nicht zu seiner Zeichentabelle.");
    TText text(std::move(*stored));
    if (text == model_->Entry(row).Text) return;
    const QScopedValueRollback typing(typing_, true);
    document_->UndoStack().push(
        new TEditTextCommand(*document_, RowSelector(), row, std::move(text)));
}

void TFMain::UpdateCount() {
    const int total = model_->rowCount();
    QString count = QString::number(total) + u" Schlüssel insgesamt"_s;
    if (!filter_->PatternError().isEmpty()) {
        count = filter_->PatternError();
    } else if (filter_->IsFiltering()) {
        count = FilterCount(filter_->rowCount(), reference_->rowCount());
    }
    LbItemsCount->setText(count);
    UpdateProgress();
}

TCharTable TFMain::CharTable() const {
    return document_->CharTable();
}

void TFMain::CbCharTableChange() {
    CommitPendingEdits();
    // The bytes stay as they are, so this is no edit.
    document_->SetCharTable(static_cast<TCharTable>(CbCharTable->currentIndex()));
    UpdateFindings();
    ShowEditRow();
}

void TFMain::UpdateCaption() {
    if (!document_->IsLoaded()) {
        setWindowTitle(kCaption);
        return;
    }
    const QString star = document_->isModified() ? u"*"_s : QString();
    setWindowTitle(kCaptionBeforePath + PathFromNative(document_->FileName()) + star);
}

void TFMain::FormClose(QCloseEvent& event) {
    // Kept open until the edits are settled; once they are, a settings file
    // that can't be written is reported but does not hold the window.
    event.ignore();
    if (!ConfirmDiscardEdits()) return;
    event.accept();
    // Saved or dropped: nothing is left to recover.
    document_->DiscardRecovery();
    WriteClosingSettings(
        options_.settingsPath,
        {EdGTADir->text(), CurrentWindowSettings(),
         openedFiles_.isEmpty() ? std::nullopt : std::optional<QStringList>(RecentFiles())});
}

}  // namespace skrivolt
