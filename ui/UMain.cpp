#include "ui/UMain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <array>
#include <limits>

#include "core/gxtdata.h"
#include "gxt/reader.h"
#include "gxt/writer.h"
#include "platform/errors.h"
#include "skrivolt_version.h"
#include "ui/UInfo.h"
#include "ui/appearance.h"
#include "ui/bytestrings.h"
#include "ui/dialogs.h"
#include "ui/guard.h"
#include "ui/gxtlistview.h"
#include "ui/languages.h"
#include "ui/letters.h"
#include "ui/settings.h"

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
// Where a row keeps the table its text is shown with.
constexpr int kTextTableRole = Qt::UserRole;

TCharTable ShownTable(const QTreeWidgetItem& row) {
    return static_cast<TCharTable>(row.data(1, kTextTableRole).toInt());
}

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
}

TFMain::TFMain(TDialogs& dialogs, TStartOptions options, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      options_(std::move(options)),
      document_(std::make_unique<TGXTDocument>()) {
    setWindowTitle(u"Skrivolt"_s);
    setWindowIcon(ProgramIcon());
    setFont(FormFont());
    setAutoFillBackground(true);

    PaTop = NewPanel(this);
    BuildTopPanel();
    LvGXT = new TGXTListView(this);
    PaBottom = NewPanel(this);
    BuildBottomPanel();
    NameControls();
    SetTabOrder();
    ConnectEvents();

    resize(kClientWidth, kClientHeight);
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
    EdText = new QLineEdit(PaBottom);
    // A selected text must reach the edit field whole, however long it is.
    EdText->setMaxLength(std::numeric_limits<int>::max());
    EdText->setGeometry(kEdTextLeft, 8, 536, 21);
    textValidator_ = new TStoredTextValidator(EdText);
    EdText->setValidator(textValidator_);
}

void TFMain::NameControls() {
    const std::pair<QObject*, const char*> controls[] = {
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
    connect(LvGXT->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFMain::OnSelectionChanged);
    connect(LvGXT, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        Guard([=, this] { OnRowChanged(row, column); });
    });
    connect(textValidator_, &TStoredTextValidator::CharacterRefused, this,
            [this](const QString& message) { dialogs_.ShowWarning(this, message); });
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
    // The panels are docked to the top and the bottom, the list fills the rest.
    const int w = width();
    const int h = height();
    PaTop->setGeometry(0, 0, w, kTopHeight);
    PaBottom->setGeometry(0, h - kBottomHeight, w, kBottomHeight);
    LvGXT->setGeometry(0, kTopHeight, w, std::max(0, h - kTopHeight - kBottomHeight));
    EdText->resize(std::max(0, w - kEdTextLeft - kEdTextRightGap), EdText->height());
}

void TFMain::closeEvent(QCloseEvent* event) {
    Guard([this, event] { FormClose(*event); });
}

void TFMain::OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (rebuildingList_) return;
    Guard([&] {
        // Rows that lost the selection first, as the list view reports them.
        for (const auto& [ranges, gained] : {std::pair{&deselected, false}, {&selected, true}}) {
            for (const QItemSelectionRange& range : *ranges) {
                for (int row = range.top(); row <= range.bottom(); ++row) {
                    if (QTreeWidgetItem* item = LvGXT->topLevelItem(row)) {
                        LvGXTSelectItem(item, gained);
                    }
                }
            }
        }
    });
}

void TFMain::FormCreate() {
    EdGTADir->setText(ReadDataDirectory(options_.settingsPath));
    setWindowTitle(kCaption);
    if (!options_.arguments.empty()) LoadGXTFile(options_.arguments.front());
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
    const TFileResult result = LoadGXTDocument(*document_, path);
    if (!result) {
        ShowFileError(result);
        return false;
    }
    setWindowTitle(kCaptionBeforePath + PathFromNative(document_->GXTFileName));
    BtSave->setEnabled(true);
    BtSaveAs->setEnabled(true);
    charTable_ = TableForFile(path, document_->GXTFile.Language);
    CbCharTable->setCurrentIndex(static_cast<int>(charTable_));
    CbCharTable->setEnabled(true);
    ShowGXTData();
    return true;
}

void TFMain::ShowGXTData() {
    {
        // clear() deselects the old row first, which would show it once more.
        const QScopedValueRollback rebuilding(rebuildingList_, true);
        LvGXT->clear();
    }
    selectedRow_ = nullptr;
    const TGXTFile& table = document_->GXTFile;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(table.Count);
    // Keys that share a text share one converted copy too.
    QHash<std::pair<const std::string*, int>, QString> converted;
    for (int32_t n = 1; n <= table.Count; ++n) {
        const TGXTDataEntry& entry = table.Data[n];
        const std::string& bytes = entry.Text.str();
        const TCharTable textTable = TableForKey(charTable_, entry.Key.str());
        const std::pair textKey(&bytes, static_cast<int>(textTable));
        auto text = converted.find(textKey);
        if (text == converted.end())
            text = converted.insert(textKey, TextFromStored(bytes, textTable));
        QTreeWidgetItem* row = TGXTListView::NewRow(TextFromCp1252(entry.Key.str()), *text);
        row->setData(1, kTextTableRole, static_cast<int>(textTable));
        rows.append(row);
    }
    LvGXT->addTopLevelItems(rows);
    document_->Modified = false;
    SetLabelText(LbItemsCount, QString::number(table.Count) + u" Schlüssel insgesamt"_s);
    LbItemsCount->show();
}

void TFMain::LvGXTSelectItem(QTreeWidgetItem* row, bool selected) {
    // The list has already moved the selection on; EdTextChange must see the
    // rows gain and lose it in the order they are reported.
    if (selected) {
        selectedRow_ = row;
    } else if (selectedRow_ == row) {
        selectedRow_ = nullptr;
    }
    textValidator_->SetTable(ShownTable(*row));
    EdText->setText(row->text(1));
    SetLabelText(LbKeyName, row->text(0));
}

void TFMain::EdTextChange() {
    if (!selectedRow_) return;
    selectedRow_->setText(1, EdText->text());
}

void TFMain::UpdateGXTArray() {
    LvGXT->CommitOpenEdit();
    TGXTFile& table = document_->GXTFile;
    for (int32_t n = 1; n <= table.Count; ++n) {
        const QTreeWidgetItem* row = LvGXT->topLevelItem(n - 1);
        if (!row) throw Error("Die Liste hat weniger Zeilen als die Tabelle.");
        TGXTDataEntry& entry = table.Data[n];
        entry.Key = TKeyName(Cp1252FromText(row->text(0)));
        // The text field takes only what the row's table holds.
        std::optional<std::string> text = StoredFromText(row->text(1), ShownTable(*row));
        if (!text)
            throw Error("Der Text in Zeile " + std::to_string(n) +
                        " passt nicht zu seiner Zeichentabelle.");
        entry.Text = std::move(*text);
    }
}

TCharTable TFMain::RowTable(const QTreeWidgetItem& row) const {
    return TableForKey(charTable_, Cp1252FromText(row.text(0)));
}

void TFMain::ReshowRowText(QTreeWidgetItem& row) {
    const TCharTable shownWith = ShownTable(row);
    const TCharTable table = RowTable(row);
    if (table == shownWith) return;
    const std::optional<std::string> bytes = StoredFromText(row.text(1), shownWith);
    if (!bytes) throw Error("Ein Text passt nicht zu seiner Zeichentabelle.");
    {
        // The bytes stay the same, so this is no edit.
        const QSignalBlocker quiet(LvGXT);
        row.setData(1, kTextTableRole, static_cast<int>(table));
        row.setText(1, TextFromStored(*bytes, table));
    }
    if (&row == selectedRow_) {
        textValidator_->SetTable(table);
        EdText->setText(row.text(1));
    }
}

void TFMain::OnRowChanged(QTreeWidgetItem* row, int column) {
    // Rows are only ever built whole, so every change after that is an edit.
    document_->Modified = true;
    // A renamed key may fall under another table ("netui...").
    if (column == 0) ReshowRowText(*row);
}

void TFMain::CbCharTableChange() {
    const auto chosen = static_cast<TCharTable>(CbCharTable->currentIndex());
    if (chosen == charTable_) return;
    LvGXT->CommitOpenEdit();
    charTable_ = chosen;
    for (int i = 0; i < LvGXT->topLevelItemCount(); ++i) ReshowRowText(*LvGXT->topLevelItem(i));
}

bool TFMain::SaveCurrentFile() {
    UpdateGXTArray();
    const TFileResult result = SaveGXTDocument(*document_, document_->GXTFileName);
    if (!result) {
        ShowFileError(result);
        return false;
    }
    document_->Modified = false;
    return true;
}

void TFMain::BtSaveClick() {
    SaveCurrentFile();
}

void TFMain::BtSaveAsClick() {
    const std::optional<QString> chosen = dialogs_.RunSaveDialog(this, EdGTADir->text());
    if (!chosen) return;
    UpdateGXTArray();
    // A copy: the current file, and whether it has unsaved edits, stay as they are.
    const TFileResult result = SaveGXTDocument(*document_, NativeFromPath(*chosen));
    if (!result) ShowFileError(result);
}

bool TFMain::ConfirmDiscardEdits() {
    // A rename still being typed is an edit too; closing the window would drop it.
    LvGXT->CommitOpenEdit();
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

void TFMain::FormClose(QCloseEvent& event) {
    // Kept open until the edits are settled; once they are, a settings file
    // that can't be written is reported but does not hold the window.
    event.ignore();
    if (!ConfirmDiscardEdits()) return;
    event.accept();
    WriteDataDirectory(options_.settingsPath, EdGTADir->text());
}

}  // namespace skrivolt
