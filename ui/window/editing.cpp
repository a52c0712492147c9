// The main window's editing: the search field and the filter, adding,
// renaming, deleting and sorting keys, replacing, and undo.

#include <QAbstractItemDelegate>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QUndoStack>
#include <algorithm>

#include "gxt/keynames.h"
#include "gxt/reader.h"
#include "gxt/tableedits.h"
#include "ui/dialogs/dialogs.h"
#include "ui/document/bytestrings.h"
#include "ui/document/editcommands.h"
#include "ui/document/editmessages.h"
#include "ui/models/gxtfilter.h"
#include "ui/models/gxttablemodel.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/widgets/textfield.h"
#include "ui/window/entrystates.h"
#include "ui/window/mainwindow.h"
#include "ui/window/recentfiles.h"
#include "ui/window/zoomcommands.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

// The search field's width, in characters of the window's font.
constexpr int kSearchCharacters = 18;

// Key names are checked by code point, while QString holds UTF-16; a character stored as a
// surrogate pair thus counts as one here, not two.
std::u32string Ucs4(const QString& text) {
    const QList<uint> units = text.toUcs4();
    return std::u32string(units.begin(), units.end());
}

// A cross in a circle in the field's text colour, drawn here: Qt's own clear
// button looks its icon up in the desktop's icon theme, which costs the start
// a fifth of its time on a real display.
QIcon ClearIcon(const QWidget* field) {
    const int size = field->fontMetrics().height();
    const qreal ratio = field->devicePixelRatioF();
    // The pixmap is sized in device pixels but drawn in logical ones: a font height of 16 at a
    // ratio of 1.5 gives 24 by 24 pixels, and the painter still works in 0 to 16. Without the
    // ratio set on the pixmap, the icon would be drawn too small inside it.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor circle = field->palette().color(QPalette::PlaceholderText);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circle);
    // For a size of 20 the circle spans 3 to 17, and the inset of 4 below leaves the cross 7 to
    // 13, well inside it.
    const QRectF round(size * 0.15, size * 0.15, size * 0.7, size * 0.7);
    painter.drawEllipse(round);
    // The cross takes the field's background colour, so it looks cut out of the circle in light
    // and dark palettes alike.
    painter.setPen(QPen(field->palette().color(QPalette::Base), size / 10.0 + 0.5));
    const qreal inset = size * 0.2;
    const QRectF cross = round.adjusted(inset, inset, -inset, -inset);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    // Painting has to be finished before the icon takes the pixmap.
    painter.end();
    return QIcon(pixmap);
}

// The field's clear button: shown while the field holds text, empties it.
void AddClearAction(QLineEdit* field) {
    QAction* clear = field->addAction(ClearIcon(field), QLineEdit::TrailingPosition);
    clear->setObjectName(u"AcClearSearch"_s);
    clear->setToolTip(u"Suche leeren"_s);
    // textChanged fires only on a change, so the hidden state for the still empty field has to be
    // set here.
    clear->setVisible(false);
    QObject::connect(clear, &QAction::triggered, field, &QLineEdit::clear);
    QObject::connect(field, &QLineEdit::textChanged, clear,
                     [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
}

}  // namespace

// Needs the search field that BuildSearch creates, as well as the model, the list and the
// document, because the connections are made to those very objects.
void TFMain::ConnectEditing() {
    connect(EdSearch, &QLineEdit::textChanged, this, [this] { Guard(&TFMain::ApplyFilter); });
    connect(AcRegularExpression, &QAction::toggled, this, [this] { Guard(&TFMain::ApplyFilter); });
    connect(EdText, &TTextField::CharacterRefused, this,
            [this](const QString& message) { dialogs_.ShowWarning(this, message); });
    EdText->SetNearestQuestion(
        [this](const QString& question) { return dialogs_.AskYesNoDefaultYes(this, question); });
    // The index moves on a push, an undo and a redo alike, so this one connection keeps the
    // commands current for all three.
    connect(&document_->UndoStack(), &QUndoStack::indexChanged, this, &TFMain::UpdateCommands);
    // A step changed the row in the field, or took it away.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) {
                // The persistent index follows its row when others are inserted or removed, so its
                // present row number can be compared with the changed range, both ends included.
                if (editRow_.isValid() && editRow_.row() >= first.row() &&
                    editRow_.row() <= last.row()) {
                    ShowEditRow();
                }
            });
    for (auto changed : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted}) {
        connect(model_, changed, this, [this] {
            // A persistent index turns invalid when its row is removed. With both invalid, the
            // field has no row behind it any more and is emptied, unless rebuildingList_ holds
            // that back.
            if (!editRow_.isValid() && !missingRow_.isValid() && !rebuildingList_) {
                ClearEditRow();
            }
            UpdateCount();
        });
    }
    connect(model_, &TGXTTableModel::RenameRequested, this, &TFMain::RenameRequested);
    // The list has closed the editor by the time this runs: connected after its own slot.
    connect(LvGXT->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { Guard(&TFMain::ApplyPendingRename); });
    LvGXT->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LvGXT, &QWidget::customContextMenuRequested, this, &TFMain::ShowListMenu);
}

// Returning true keeps the key from the search field; other keys and other objects go on to the
// base class.
bool TFMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            EdSearch->clear();
            return true;
        }
        // On to the rows found.
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            LvGXT->setFocus();
            // An existing selection is left alone. Without one, the list's current row is selected
            // again, or the first shown row if there is no current one; with no rows shown, only
            // the focus moves.
            if (!LvGXT->selectionModel()->hasSelection() && filter_->rowCount() > 0) {
                const QModelIndex current = LvGXT->currentIndex();
                const QModelIndex row = current.isValid() ? current : filter_->index(0, 0);
                LvGXT->selectionModel()->setCurrentIndex(
                    row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                LvGXT->scrollTo(row);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFMain::Find() {
    EdSearch->setFocus(Qt::ShortcutFocusReason);
    EdSearch->selectAll();
}

void TFMain::ApplyFilter() {
    // The list drops the selection of rows it hides before this sees them.
    const QPersistentModelIndex edited = editRow_;
    // Copies, because the change of selection during SetPattern can reset the members, and the
    // check below still needs the rows that were in the field before.
    const QPersistentModelIndex missing = missingRow_;
    filter_->SetPattern(EdSearch->text(), AcRegularExpression->isChecked());
    UpdateCount();
    // The two indexes belong to different models: the edited row is one of the table and goes
    // through FromTable, the missing one is one of the filter's source and is mapped directly. An
    // invalid result means the filter now hides the row.
    if ((edited.isValid() && !filter_->FromTable(edited).isValid()) ||
        (missing.isValid() && !filter_->mapFromSource(missing).isValid())) {
        // The row in the field went out of view: it is no longer edited there.
        LvGXT->clearSelection();
        ClearEditRow();
    }
    const QModelIndex current = LvGXT->currentIndex();
    if (current.isValid()) LvGXT->scrollTo(current, QAbstractItemView::PositionAtCenter);
    UpdateCommands();
}

// Takes table rows and selects those the filter shows. For rows 4 and 7 with 4 hidden, only 7 is
// selected; if all are hidden or none are given, the present selection stays.
void TFMain::SelectRows(const std::vector<int>& rows) {
    if (rows.empty()) return;
    QItemSelection selection;
    QModelIndex first;
    for (int row : rows) {
        const QModelIndex shown = filter_->FromTable(model_->index(row, 0));
        if (!shown.isValid()) continue;
        if (!first.isValid()) first = shown;
        selection.select(shown, shown.siblingAtColumn(filter_->columnCount() - 1));
    }
    if (!first.isValid()) return;
    QItemSelectionModel* selected = LvGXT->selectionModel();
    // Setting the same selection again would only send needless selection signals; the scrolling
    // below happens either way.
    if (selected->selection() != selection || LvGXT->currentIndex() != first) {
        // The current row is set without touching the selection, then the whole selection replaces
        // the old one in a single step. The current row is the first shown one in the order given,
        // not necessarily the topmost.
        selected->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        selected->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    LvGXT->scrollTo(first);
}

// Undo steps call this again on a later undo or redo, so it captures the window, which must still
// exist then.
std::function<void(const std::vector<int>&)> TFMain::RowSelector() {
    return [this](const std::vector<int>& rows) { SelectRows(rows); };
}

std::vector<int> TFMain::SelectedTableRows() const {
    std::vector<int> rows;
    for (int row : LvGXT->SelectedRows()) {
        // Keys only the reference has are not in the table.
        const QModelIndex entry = filter_->ToTable(filter_->index(row, 0));
        if (entry.isValid()) rows.push_back(entry.row());
    }
    // The list's order can differ from the table's: shown rows 0 and 1 standing for table rows 5
    // and 2 give 2, 5.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Unlike SelectedTableRows, this keeps the list's order and does not sort.
std::vector<int> TFMain::ShownTableRows() const {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(filter_->rowCount()));
    for (int row = 0; row < filter_->rowCount(); ++row) {
        const QModelIndex entry = filter_->ToTable(filter_->index(row, 0));
        if (entry.isValid()) rows.push_back(entry.row());
    }
    return rows;
}

// The question is asked only if the name fills its field; otherwise the key is accepted without a
// dialog.
bool TFMain::AcceptFullKey(const TKeyNameCheck& check, const QString& name) {
    return !check.FillsField || dialogs_.AskYesNo(this, FullKeyQuestion(name));
}

void TFMain::AddKey() {
    CommitPendingEdits();
    const TGXTFile& table = document_->Table();
    // Checked before the name is asked for, so that nobody types one for a full table.
    if (table.Count >= kMaxEntries) {
        dialogs_.ShowWarning(this, MessageFromUtf8(TooManyEntriesMessage()));
        return;
    }
    const std::optional<QString> name = dialogs_.AskKeyName(this);
    if (!name) return;
    const TKeyNameCheck check = CheckKeyName(Ucs4(*name), table);
    if (const QString refusal = KeyNameRefusal(check, *name); !refusal.isEmpty()) {
        dialogs_.ShowWarning(this, refusal);
        return;
    }
    if (!AcceptFullKey(check, *name)) return;
    TGXTDataEntry entry;
    entry.Key = TKeyName(check.Key);
    // GamePlace counts from 1 and rows from 0: place 5 becomes row 4. It is worked out before the
    // push, which inserts the entry at once.
    const int row = GamePlace(table, check.Key) - 1;
    document_->UndoStack().push(
        new TInsertCommand(*document_, RowSelector(), row, std::move(entry)));
    // A new key stays in view even where the filter would hide it.
    filter_->KeepShown(model_->index(row, 0));
    // SelectRows skips hidden rows, so this works only after KeepShown.
    SelectRows({row});
    UpdateCount();
    EdText->setFocus();
}

// Only opens the editor in the key column. The new name comes back through RenameRequested and is
// checked in ApplyPendingRename.
void TFMain::RenameKey() {
    const QModelIndex current = LvGXT->currentIndex();
    if (!current.isValid()) return;
    LvGXT->setFocus();
    LvGXT->edit(current.siblingAtColumn(0));
}

void TFMain::RenameRequested(int row, const QString& name) {
    // Settled once its editor has closed (see ConnectEditing), so that no
    // dialog opens while the editor still commits; failing that, soon after.
    pendingRename_ = TPendingRename{model_->index(row, 0), name};
    QMetaObject::invokeMethod(
        this, [this] { Guard(&TFMain::ApplyPendingRename); }, Qt::QueuedConnection);
}

void TFMain::ApplyPendingRename() {
    if (!pendingRename_) return;
    const TPendingRename pending = *pendingRename_;
    // Both the closing editor and the queued call lead here. Clearing the request before any
    // dialog opens makes the second call find nothing, even if it arrives while a dialog is
    // running.
    pendingRename_.reset();
    // A row removed meanwhile or an unchanged name leaves no undo step.
    if (!pending.row.isValid() || pending.name == model_->Key(pending.row.row())) return;
    const int row = pending.row.row();
    const TGXTFile& table = document_->Table();
    // Entries count from 1, so row + 1 names the entry being renamed; AddKey passes none, as its
    // key has no entry yet.
    const TKeyNameCheck check = CheckKeyName(Ucs4(pending.name), table, row + 1);
    if (const QString refusal = KeyNameRefusal(check, pending.name); !refusal.isEmpty()) {
        dialogs_.ShowWarning(this, refusal);
        return;
    }
    if (!AcceptFullKey(check, pending.name)) return;
    const TShowRows select = RowSelector();
    // The macro makes the rename and the move one undo step. If the move is declined or not
    // needed, it holds the rename alone.
    document_->UndoStack().beginMacro(u"Schlüssel umbenennen"_s);
    // Pushing carries out the rename at once, so the order check below already judges the entry
    // under its new name.
    document_->UndoStack().push(new TRenameCommand(*document_, select, row, TKeyName(check.Key)));
    // Out of order the game does not find the key: moving it is the answer
    // nearly always wanted, so it is the default.
    if (!InGameOrder(table, row + 1) &&
        dialogs_.AskYesNoDefaultYes(this, MoveKeyQuestion(pending.name))) {
        // The place counts from 1 again: entry 3 moved to place 7 is shown afterwards as row 6.
        const int32_t place = GamePlace(table, check.Key, row + 1);
        document_->UndoStack().push(new TReorderCommand(*document_, select,
                                                        MovedEntry(table.Count, row + 1, place),
                                                        u"Schlüssel verschieben"_s, {place - 1}));
    }
    document_->UndoStack().endMacro();
}

void TFMain::DeleteKeys() {
    CommitPendingEdits();
    std::vector<int> rows = SelectedTableRows();
    // Also reached when only keys of the reference are selected, since SelectedTableRows leaves
    // those out.
    if (rows.empty()) return;
    document_->UndoStack().push(new TRemoveCommand(*document_, RowSelector(), std::move(rows)));
}

void TFMain::SortKeys() {
    CommitPendingEdits();
    std::vector<int32_t> entries = EntriesInGameOrder(document_->Table());
    // An ascending list means that each entry already stands in its place: 1, 2, 3 adds no step,
    // while 2, 1, 3 does.
    if (std::is_sorted(entries.begin(), entries.end())) return;
    document_->UndoStack().push(
        new TReorderCommand(*document_, {}, std::move(entries), u"Schlüssel sortieren"_s));
}

// The dialog and the final step use the same planner, so both follow the same rules for which rows
// count. Pending edits are committed first, because the plan is made from the document's texts.
void TFMain::Replace() {
    CommitPendingEdits();
    const auto rowsFor = [this](const TReplaceRequest& request) {
        if (request.onlyShownRows) return ShownTableRows();
        std::vector<int> all(static_cast<std::size_t>(model_->rowCount()));
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        return all;
    };
    const TReplacePlanner planner = [this, rowsFor](const TReplaceRequest& request) {
        return PlanReplace(*document_, rowsFor(request), request);
    };
    const std::optional<TReplaceRequest> request =
        dialogs_.RunReplaceDialog(this, planner, filter_->IsFiltering(), EdSearch->text());
    if (!request) return;
    // Planned afresh from the accepted request, and checked again for an error before anything is
    // changed.
    TReplacePlan plan = planner(*request);
    if (!plan.error.isEmpty()) {
        dialogs_.ShowWarning(this, plan.error);
        return;
    }
    if (plan.changes.empty()) return;
    document_->UndoStack().push(new TReplaceCommand(*document_, {}, std::move(plan.changes)));
}

// An edit still pending becomes a step of its own first, so it is the one taken back and not an
// older step.
void TFMain::Undo() {
    CommitPendingEdits();
    document_->UndoStack().undo();
}

void TFMain::Redo() {
    // If this pushes a step, Qt drops the undone steps, and there is nothing left to redo.
    CommitPendingEdits();
    document_->UndoStack().redo();
}

// CbState and AcRegularExpression must exist already, as they are put into the row here.
void TFMain::BuildSearch() {
    auto* search = new QWidget(MbMain);
    auto* layout = new QHBoxLayout(search);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(2);
    EdSearch = new QLineEdit(search);
    EdSearch->setObjectName(u"EdSearch"_s);
    EdSearch->setPlaceholderText(u"Suchen (Strg+F)"_s);
    AddClearAction(EdSearch);
    // Fixed, so the menu bar's corner does not shift with the text: at an average of 7 pixels a
    // character, 18 characters give 126.
    EdSearch->setFixedWidth(kSearchCharacters * EdSearch->fontMetrics().averageCharWidth());
    // Reached by Strg+F or a click; the form's tab order stays as it was.
    EdSearch->setFocusPolicy(Qt::ClickFocus);
    // Sends the field's keys through eventFilter, which handles Escape and the way down to the
    // list.
    EdSearch->installEventFilter(this);
    BtRegularExpression = new QToolButton(search);
    BtRegularExpression->setObjectName(u"BtRegularExpression"_s);
    BtRegularExpression->setDefaultAction(AcRegularExpression);
    BtRegularExpression->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(CbState);
    layout->addWidget(EdSearch);
    layout->addWidget(BtRegularExpression);
    MbMain->setCornerWidget(search, Qt::TopRightCorner);
}

}  // namespace skrivolt
