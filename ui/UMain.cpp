#include "ui/UMain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <array>

#include "core/gxtdata.h"
#include "gxt/reader.h"
#include "gxt/writer.h"
#include "platform/errors.h"
#include "skrivolt_version.h"
#include "ui/UInfo.h"
#include "ui/appearance.h"
#include "ui/bytestrings.h"
#include "ui/dialogs.h"
#include "ui/editcommands.h"
#include "ui/editmessages.h"
#include "ui/guard.h"
#include "ui/gxtfilter.h"
#include "ui/gxtlistview.h"
#include "ui/gxttablemodel.h"
#include "ui/languages.h"
#include "ui/letters.h"
#include "ui/outsidechange.h"
#include "ui/recovery.h"
#include "ui/referencemodel.h"
#include "ui/referenceread.h"
#include "ui/settings.h"
#include "ui/textfield.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

TFMain* FMain = nullptr;

namespace {

const QString kCaption = u"Skrivolt v"_s + QStringLiteral(SKRIVOLT_VERSION);
const QString kCaptionBeforePath = kCaption + u" - "_s;

// The client size that gives the designed outer size of 640 x 460.
constexpr int kClientWidth = 632;
constexpr int kClientHeight = 433;
constexpr int kTopHeight = 97;
constexpr int kBottomHeight = 35;
constexpr int kEdTextLeft = 88;
constexpr int kEdTextRightGap = 8;
constexpr int kLanguageItemHeight = 13;
// Below this the buttons of the top panel would be cut off.
constexpr int kMinClientWidth = kClientWidth;
constexpr int kMinListHeight = 80;
constexpr int kSearchWidth = 180;

QFrame* NewPanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// A label that sizes itself to its text, as the form's labels do.
QLabel* NewLabel(QWidget* parent, int left, int top, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* NewButton(QWidget* parent, const QRect& geometry, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

// Draws list items at a fixed height. Some styles' own drop-down delegates
// ignore an item's size hint, so the height is set here.
class TFixedHeightDelegate : public QStyledItemDelegate {
  public:
    TFixedHeightDelegate(int height, QObject* parent)
        : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

  private:
    int height_;
};

void SetLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

}  // namespace

// The list outlives this part of the window during destruction; an editor it
// commits then must not reach the window's members any more.
TFMain::~TFMain() {
    LvGXT->disconnect(this);
    LvGXT->selectionModel()->disconnect(this);
    model_->disconnect(this);
    undoStack_->disconnect(this);
    // A window ended without closing leaves its kept edits for the next start;
    // the stack, cleared as it goes, must not remove them.
    if (recovery_) undoStack_->disconnect(recovery_);
    // It may still be writing from the store, which goes before the children do.
    delete recovery_;
    recovery_ = nullptr;
    reference_->disconnect(this);
    // The document and the reference go before the list, which may still ask for rows.
    reference_->SetReference(nullptr, TCharTable::Game);
    model_->SetTable(nullptr, nullptr);
}

TFMain::TFMain(TDialogs& dialogs, TStartOptions options, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      options_(std::move(options)),
      document_(std::make_unique<TGXTDocument>()),
      model_(new TGXTTableModel(this)),
      filter_(new TGXTFilterModel(this)),
      undoStack_(new QUndoStack(this)) {
    setWindowTitle(u"Skrivolt"_s);
    setWindowIcon(ProgramIcon());
    setFont(FormFont());
    setAutoFillBackground(true);

    MbMain = new QMenuBar(this);
    Client = new QWidget(this);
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
    BuildSearch();
    BuildMenus();
    NameControls();
    SetTabOrder();
    ConnectEvents();
    ConnectEditing();
    SetUpRecovery();
    UpdateCommands();

    const int menuHeight = MbMain->sizeHint().height();
    setMinimumSize(kMinClientWidth,
                   menuHeight + kTopHeight + kMinListHeight + kBottomHeight + kPreviewHeight);
    resize(kClientWidth, menuHeight + kClientHeight + kPreviewHeight);
    CentreOnScreen();
    EdGTADir->setFocus();
    Guard(&TFMain::FormCreate);
}

void TFMain::BuildTopPanel() {
    LbGTADirCaption = NewLabel(PaTop, 16, 20, u"GTA2-Data-Verzeichnis:"_s);
    EdGTADir = new QLineEdit(DefaultDataDirectory(), PaTop);
    EdGTADir->setGeometry(136, 16, 289, 21);
    BtLoad = NewButton(PaTop, {16, 48, 97, 25}, u"Laden..."_s);
    BtSave = NewButton(PaTop, {120, 48, 89, 25}, u"Speichern"_s);
    BtSave->setEnabled(false);
    BtSaveAs = NewButton(PaTop, {216, 48, 121, 25}, u"Speichern unter..."_s);
    BtSaveAs->setEnabled(false);
    BtExit = NewButton(PaTop, {344, 48, 81, 25}, u"Beenden"_s);
    Label1 = NewLabel(PaTop, 432, 24, u"Datei laden:"_s);
    CbLanguage = new QComboBox(PaTop);
    CbLanguage->setEditable(false);
    CbLanguage->addItems(LanguageItems());
    CbLanguage->setItemDelegate(new TFixedHeightDelegate(kLanguageItemHeight, CbLanguage));
    CbLanguage->setCurrentIndex(-1);
    CbLanguage->setGeometry(496, 16, 121, 21);
    BtInfo = NewButton(PaTop, {432, 48, 81, 25}, u"Info"_s);
    LbItemsCount = NewLabel(PaTop, 16, 80, QString());
    LbItemsCount->hide();
    Label2 = NewLabel(PaTop, 344, 80, u"Zeichen:"_s);
    CbCharTable = new QComboBox(PaTop);
    CbCharTable->setEditable(false);
    CbCharTable->addItems(CharTableItems());
    CbCharTable->setItemDelegate(new TFixedHeightDelegate(kLanguageItemHeight, CbCharTable));
    CbCharTable->setToolTip(CharTableTip());
    CbCharTable->setGeometry(400, 76, 217, 19);
    CbCharTable->setEnabled(false);
}

void TFMain::BuildBottomPanel() {
    LbKeyName = NewLabel(PaBottom, 8, 12, QString());
    LbKeyName->setFont(FormFont(11, true));
    EdText = new TTextField(PaBottom);
    EdText->setGeometry(kEdTextLeft, 8, 536, 21);
    // Until a row is selected there is nothing to type into.
    EdText->setReadOnly(true);
}

void TFMain::BuildSearch() {
    auto* search = new QWidget(MbMain);
    auto* layout = new QHBoxLayout(search);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(2);
    EdSearch = new QLineEdit(search);
    EdSearch->setPlaceholderText(u"Suchen (Strg+F)"_s);
    EdSearch->setClearButtonEnabled(true);
    EdSearch->setFixedWidth(kSearchWidth);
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
        {Label1, "Label1"},
        {Label2, "Label2"},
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

void TFMain::SetUpRecovery() {
    if (options_.recoveryFolder.isEmpty()) return;
    recoveryStore_ = std::make_unique<TRecoveryStore>(NativeFromPath(options_.recoveryFolder));
    recovery_ = new TRecoveryKeeper(*recoveryStore_, *document_, options_.recoveryDelayMs, this);
    recovery_->onFailure = [this](const QString& message) { dialogs_.ShowWarning(this, message); };
    // Every edit, undo and redo moves the index; a save or a load makes the stack clean.
    auto follow = [this] { recovery_->Follow(!undoStack_->isClean()); };
    connect(undoStack_, &QUndoStack::indexChanged, recovery_, follow);
    connect(undoStack_, &QUndoStack::cleanChanged, recovery_, follow);
}

void TFMain::CentreOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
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

void TFMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The menu bar on top and the preview at the bottom; between them the
    // panels are docked to the top and the bottom, and the list fills the rest.
    const int w = width();
    const int menuHeight = MbMain->sizeHint().height();
    MbMain->setGeometry(0, 0, w, menuHeight);
    const int clientHeight = std::max(0, height() - menuHeight - kPreviewHeight);
    Client->setGeometry(0, menuHeight, w, clientHeight);
    PaPreview->setGeometry(0, menuHeight + clientHeight, w, kPreviewHeight);
    const int h = Client->height();
    PaTop->setGeometry(0, 0, w, kTopHeight);
    PaBottom->setGeometry(0, h - kBottomHeight, w, kBottomHeight);
    LvGXT->setGeometry(0, kTopHeight, w, std::max(0, h - kTopHeight - kBottomHeight));
    EdText->resize(std::max(0, w - kEdTextLeft - kEdTextRightGap), EdText->height());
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
    if (!recoveryStore_) return false;
    for (const TRecoveredEdits& edits : recoveryStore_->Find()) {
        const QString question = u"Skrivolt wurde beendet, ohne die Änderungen an "_s +
                                 PathFromNative(edits.originalPath) +
                                 u" zu speichern. Eine Sicherung dieser Änderungen ist "
                                 u"vorhanden. Wiederherstellen?"_s;
        if (!dialogs_.AskYesNo(this, question)) {
            recoveryStore_->Remove(edits);
        } else if (RestoreRecovery(edits)) {
            return true;
        }
    }
    return false;
}

bool TFMain::RestoreRecovery(const TRecoveredEdits& edits) {
    const std::string failure = RestoreEdits(*document_, edits);
    if (!failure.empty()) {
        // The recovery stays where it is, so that nothing of it is lost.
        dialogs_.ShowErrorBox(this, u"Fehler: Die Sicherung "_s + PathFromNative(edits.tablePath) +
                                        u" kann nicht geladen werden: "_s +
                                        MessageFromUtf8(failure));
        return false;
    }
    TReferenceRead reference(RememberedReferencePath(document_->GXTFileName));
    ShowLoadedFile(reference);
    // Shown as edits of the original file, which "Speichern" writes to.
    undoStack_->resetClean();
    recovery_->WriteNow();
    return true;
}

void TFMain::BtLoadClick() {
    const std::optional<QString> chosen = dialogs_.RunOpenDialog(this, EdGTADir->text());
    if (!chosen || !ConfirmDiscardEdits()) return;
    LoadGXTFile(NativeFromPath(*chosen));
}

void TFMain::CbLanguageChange() {
    const int chosen = CbLanguage->currentIndex();
    const std::optional<QString> languageFile = LanguageFilePath(EdGTADir->text(), chosen);
    if (!languageFile) return;
    const QString& path = *languageFile;
    if (!QFileInfo(path).isFile()) {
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
    // A failed load has left the document as it was, so the window stays as it is.
    auto details = std::make_unique<TReadDetails>();
    // The reference remembered for the file is read meanwhile.
    TReferenceRead reference(RememberedReferencePath(path));
    const TFileResult result = LoadGXTDocument(*document_, path, details.get());
    if (!result) {
        ShowFileError(result);
        return false;
    }
    loadDetails_ = std::move(details);
    ShowLoadedFile(reference);
    return true;
}

void TFMain::ShowLoadedFile(TReferenceRead& reference) {
    outsideNotice_.Forget();
    BtSave->setEnabled(true);
    BtSaveAs->setEnabled(true);
    const TCharTable table = TableForFile(document_->GXTFileName, document_->GXTFile.Language);
    CbCharTable->setCurrentIndex(static_cast<int>(table));
    CbCharTable->setEnabled(true);
    model_->SetCharTable(table);
    ShowGXTDataWithReference(reference);
}

void TFMain::ShowGXTData() {
    {
        // The old rows leave the selection without being shown once more.
        const QScopedValueRollback rebuilding(rebuildingList_, true);
        pendingRename_.reset();
        model_->SetTable(&document_->GXTFile, &document_->TextOrder);
        undoStack_->clear();
    }
    // No stale key or text: the field is empty until a row is selected.
    ClearEditRow();
    document_->Modified = false;
    UpdateCaption();
    UpdateCommands();
    UpdateCount();
    UpdateFindings();
    LbItemsCount->show();
}

void TFMain::UpdateGXTArray() {
    LvGXT->CommitOpenEdit();
    ApplyPendingRename();
}

bool TFMain::SaveCurrentFile() {
    UpdateGXTArray();
    const std::string& path = document_->GXTFileName;
    if (CompareWithDisk(document_->Fingerprint, path, TDiskCheck::Bytes) == TDiskState::Changed) {
        // The focus coming back from this question is no occasion to tell it again.
        outsideNotice_.MarkTold(path);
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
    const TFileResult result = SaveGXTDocument(*document_, path);
    if (!result) {
        ShowFileError(result);
        return false;
    }
    loadDetails_.reset();
    TakeSavedFingerprint();
    undoStack_->setClean();
    return true;
}

void TFMain::TakeSavedFingerprint() {
    outsideNotice_.Forget();
    try {
        document_->Fingerprint = TakeFingerprint(document_->GXTFileName);
    } catch (const Error&) {
        // Not readable back (a device, say): the next save asks again.
        document_->Fingerprint = {};
    }
}

void TFMain::BtSaveClick() {
    SaveCurrentFile();
}

void TFMain::BtSaveAsClick() {
    SaveCopy();
}

bool TFMain::SaveCopy() {
    const std::optional<QString> chosen = dialogs_.RunSaveDialog(this, EdGTADir->text());
    if (!chosen) return false;
    UpdateGXTArray();
    if (!ConfirmSaveFindings(NativeFromPath(*chosen))) return false;
    // A copy: the current file, and whether it has unsaved edits, stay as they are.
    const TFileResult result = SaveGXTDocument(*document_, NativeFromPath(*chosen));
    if (!result) ShowFileError(result);
    return static_cast<bool>(result);
}

void TFMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // Once the activation has settled: a box shown from here moves it again.
    QTimer::singleShot(0, this, [this] { Guard(&TFMain::CheckOutsideChange); });
}

void TFMain::CheckOutsideChange() {
    const std::string path = document_->GXTFileName;
    if (path.empty() || checkingOutside_) return;
    const TDiskState state = CompareWithDisk(document_->Fingerprint, path);
    if (state == TDiskState::Unchanged) {
        // Only touched: the bytes need not be read again at the next look.
        document_->Fingerprint.ModifiedNs = ModificationTimeNs(path);
        return;
    }
    if (!outsideNotice_.IsNew(path)) return;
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
    UpdateGXTArray();
    if (!document_->Modified) return true;
    const QString question = u"Die Änderungen an "_s + PathFromNative(document_->GXTFileName) +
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
    const QString text = model_->Text(row);
    // While the user types, the field holds the row's text already.
    if (EdText->text() != text) EdText->ShowText(text, model_->TextTable(row));
    EdText->setReadOnly(false);
    SetLabelText(LbKeyName, model_->Key(editRow_.row()));
    UpdatePreview();
}

void TFMain::ClearEditRow() {
    editRow_ = QPersistentModelIndex();
    missingRow_ = QPersistentModelIndex();
    EdText->ShowText(QString(), model_->CharTable());
    EdText->setReadOnly(true);
    SetLabelText(LbKeyName, QString());
    UpdatePreview();
}

void TFMain::EdTextChange() {
    if (!editRow_.isValid()) {
        if (missingRow_.isValid()) AddTypedKey();
        return;
    }
    const int row = editRow_.row();
    // The field takes only what the row's table holds.
    std::optional<std::string> stored = StoredFromText(EdText->text(), model_->TextTable(row));
    if (!stored) throw Error("Der Text passt nicht zu seiner Zeichentabelle.");
    TText text(std::move(*stored));
    if (text == model_->Entry(row).Text) return;
    undoStack_->push(new TEditTextCommand(*model_, RowSelector(), row, std::move(text)));
}

void TFMain::UpdateCount() {
    const int total = model_->rowCount();
    QString count = QString::number(total) + u" Schlüssel insgesamt"_s;
    if (!filter_->PatternError().isEmpty()) {
        count = filter_->PatternError();
    } else if (filter_->IsFiltering()) {
        count = FilterCount(filter_->rowCount(), reference_->rowCount());
    }
    SetLabelText(LbItemsCount, count);
    UpdateProgress();
}

TCharTable TFMain::CharTable() const {
    return model_->CharTable();
}

void TFMain::CbCharTableChange() {
    UpdateGXTArray();
    // The bytes stay as they are, so this is no edit.
    model_->SetCharTable(static_cast<TCharTable>(CbCharTable->currentIndex()));
    UpdateFindings();
    ShowEditRow();
}

void TFMain::UpdateCaption() {
    if (document_->GXTFileName.empty()) {
        setWindowTitle(kCaption);
        return;
    }
    const QString star = document_->Modified ? u"*"_s : QString();
    setWindowTitle(kCaptionBeforePath + PathFromNative(document_->GXTFileName) + star);
}

void TFMain::FormClose(QCloseEvent& event) {
    // Kept open until the edits are settled; once they are, a settings file
    // that can't be written is reported but does not hold the window.
    event.ignore();
    if (!ConfirmDiscardEdits()) return;
    event.accept();
    // Saved or dropped: nothing is left to recover.
    if (recovery_) recovery_->Discard();
    WriteDataDirectory(options_.settingsPath, EdGTADir->text());
}

}  // namespace skrivolt
