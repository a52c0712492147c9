/*
 * Lays a list over the table model that adds what a reference table has to say: a state for each
 * row, a third column with the reference's texts, and rows for keys that only the reference has.
 * Recompute() pairs the two tables and builds rows_, with fromTable_ and fromReference_ leading
 * back to it; mapping, data and lookups read these. Source changes that move rows wrap Recompute()
 * in the matching begin and end signals, while changes that leave the rows in place only renew
 * translation_. Findings about differing texts come from a worker, and Problems() collects them
 * when asked.
 */
#include "ui/models/referencemodel.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>

#include "exchange/entrystate.h"
#include "ui/document/bytestrings.h"
#include "ui/document/editordocument.h"
#include "ui/models/gxttablemodel.h"
#include "ui/models/markicons.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt {

namespace {

constexpr int kDotSize = 10;

// MissingHere leaves the switch for the grey at the end. There is no default label, so the
// compiler can warn when a new state is not handled; StateTip() and StateName() are built the same
// way.
QColor StateColour(TTranslationState state) {
    switch (state) {
        case TTranslationState::Translated:
            return QColor(0x2e, 0x9d, 0x3a);
        case TTranslationState::Untranslated:
            return QColor(0xe8, 0x8a, 0x00);
        case TTranslationState::OnlyHere:
            return QColor(0x2f, 0x6f, 0xc8);
        case TTranslationState::SourceChanged:
            return QColor(0xc0, 0x2f, 0x9a);
        case TTranslationState::MissingHere:
            break;
    }
    return QColor(0xa0, 0xa0, 0xa0);
}

// A coloured dot per state, drawn when first shown: a list shows few states
// at first, some never.
QIcon StateIcon(TTranslationState state) {
    // The state's number is the slot, so the enum's values must stay within 0 to 4; a sixth state
    // needs a larger array.
    static std::array<QIcon, 5> icons;
    QIcon& icon = icons[static_cast<std::size_t>(state)];
    if (icon.isNull()) {
        icon = PaintedIcon(kDotSize, [state](QPainter& painter) {
            painter.setBrush(StateColour(state));
            // The circle is 8 pixels wide in a 10 pixel image, which leaves a pixel on each side
            // for the smoothed edge.
            painter.drawEllipse(1, 1, kDotSize - 2, kDotSize - 2);
        });
    }
    return icon;
}

QString StateTip(TTranslationState state) {
    switch (state) {
        case TTranslationState::Translated:
            return u"Übersetzt: der Text weicht von dem der Referenz ab"_s;
        case TTranslationState::Untranslated:
            return u"Unübersetzt: der Text gleicht dem der Referenz"_s;
        case TTranslationState::OnlyHere:
            return u"Nur hier: die Referenz hat diesen Schlüssel nicht"_s;
        case TTranslationState::SourceChanged:
            return u"Ausgangstext geändert: die Referenz hat nicht mehr den Text, aus dem "
                   u"übersetzt wurde"_s;
        case TTranslationState::MissingHere:
            break;
    }
    return u"Fehlt hier: nur die Referenz hat diesen Schlüssel; ein Text fügt ihn hinzu"_s;
}

}  // namespace

QString StateName(TTranslationState state) {
    switch (state) {
        case TTranslationState::Translated:
            return u"Übersetzt"_s;
        case TTranslationState::Untranslated:
            return u"Unübersetzt"_s;
        case TTranslationState::OnlyHere:
            return u"Nur hier"_s;
        case TTranslationState::SourceChanged:
            return u"Ausgangstext geändert"_s;
        case TTranslationState::MissingHere:
            break;
    }
    return u"Fehlt hier"_s;
}

TReferenceModel::TReferenceModel(QObject* parent) : QAbstractItemModel(parent) {}

// `table` must not be null, since its document is connected to below. Only the table is taken
// here; reference_ is set by modelReset or FollowReference().
void TReferenceModel::SetTableModel(TGXTTableModel* table) {
    beginResetModel();
    table_ = table;
    Recompute();
    endResetModel();
    connect(table, &QAbstractItemModel::dataChanged, this, &TReferenceModel::SourceDataChanged);
    connect(table, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The reference's column comes before the reset: inside it, the new
        // column would make the list lay out every row once more.
        if (table_->Document().ReferenceComing() && !showColumn_) {
            beginInsertColumns({}, ReferenceColumn, ReferenceColumn);
            // The flag changes between the begin and end calls because columnCount() reads it: Qt
            // expects the old count before and the new one after.
            showColumn_ = true;
            endInsertColumns();
        }
        beginResetModel();
    });
    connect(table, &QAbstractItemModel::modelReset, this, [this] {
        // A new table comes with its reference at one go.
        const TGXTDocument* reference = table_->Document().Reference();
        // The reference, its character table and the column flag are set before Recompute(), which
        // reads reference_, and inside the reset, which also covers a column that goes away.
        reference_ = reference ? &reference->GXTFile : nullptr;
        referenceTable_ = table_->Document().ReferenceCharTable();
        showColumn_ = reference_ != nullptr;
        Recompute();
        endResetModel();
        emit TranslationChanged();
    });
    // Without a reference the rows are the table's: inserted and removed as
    // there, so that the rows around them are not filtered anew.
    connect(table, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                // The choice is kept for the matching end signal, so that both halves take the
                // same path. With a reference, missing keys sit among the table's rows, and one
                // inserted row may also do away with a missing one; that is handled as a layout
                // change.
                passThrough_ = !reference_;
                if (passThrough_) return beginInsertRows({}, first, last);
                BeginRemap();
            });
    connect(table, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                passThrough_ = !reference_;
                if (passThrough_) return beginRemoveRows({}, first, last);
                BeginRemap();
            });
    connect(table, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!passThrough_) return EndRemap();
        // rows_ must have its new size before endInsertRows(), as the views ask for rowCount() in
        // response. The same goes for the removal below.
        Recompute();
        endInsertRows();
    });
    connect(table, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (!passThrough_) return EndRemap();
        Recompute();
        endRemoveRows();
    });
    connect(table, &QAbstractItemModel::layoutAboutToBeChanged, this, &TReferenceModel::BeginRemap);
    connect(table, &QAbstractItemModel::layoutChanged, this, &TReferenceModel::EndRemap);
    connect(&table->Document(), &TEditorDocument::ReferenceChanged, this,
            &TReferenceModel::FollowReference);
    connect(&table->Document(), &TEditorDocument::EntryStatesChanged, this,
            &TReferenceModel::FollowStates);
}

// Needs a loaded table, because Table() is null without one.
exchange::TShownTable TReferenceModel::Shown() const {
    return {*table_->Table(), table_->Document().CharTable()};
}

void TReferenceModel::FollowStates() {
    if (!reference_ || !table_->HasTable() || rows_.empty()) return;
    // A record changes no pairing, only states.
    for (int32_t entry = 1; entry <= table_->Table()->Count; ++entry) {
        // The texts decide first and the stored record is laid over the result, the same order as
        // in Recompute(). Entries count from 1.
        UpdateTextState(translation_, *table_->Table(), *reference_, entry);
        exchange::ApplyEntryState(translation_, Shown(), {*reference_, referenceTable_},
                                  table_->Document().States(), entry);
    }
    emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, columnCount() - 1),
                     {Qt::DecorationRole, Qt::ToolTipRole, StateRole});
    emit TranslationChanged();
}

void TReferenceModel::FollowReference() {
    const TGXTDocument* document = table_->Document().Reference();
    const TGXTFile* reference = document ? &document->GXTFile : nullptr;
    const TCharTable charTable = table_->Document().ReferenceCharTable();
    // Without a reference before or after, the rows are simply the table's and nothing has to
    // move.
    if (!reference && !reference_) return;
    // The column goes before the rows are rebuilt and comes after them. Qt thereby drops the
    // indexes in a vanishing column itself, and a new column appears only once there are texts to
    // fill it.
    if (!reference && showColumn_) {
        beginRemoveColumns({}, ReferenceColumn, ReferenceColumn);
        showColumn_ = false;
        endRemoveColumns();
    }
    BeginRemap();
    // The entries of another reference say nothing about the new one's.
    for (TIdentity& identity : identities_) identity.referenceEntry = 0;
    // Set between the two halves: BeginRemap() had to read the rows of the old reference, and
    // Recompute() in EndRemap() reads the new one.
    reference_ = reference;
    referenceTable_ = charTable;
    EndRemap();
    if (reference && !showColumn_) {
        beginInsertColumns({}, ReferenceColumn, ReferenceColumn);
        showColumn_ = true;
        endInsertColumns();
    } else if (reference && !rows_.empty()) {
        // When one reference replaces another the column stays, so its cells have to be announced
        // as changed.
        emit dataChanged(index(0, ReferenceColumn),
                         index(static_cast<int>(rows_.size()) - 1, ReferenceColumn));
    }
}

// Gives the findings from the cache, else from the worker, else by searching here. The reference
// returned is good only until the next change, as problems_ is then reset or edited in place.
const std::vector<TFinding>& TReferenceModel::Problems() const {
    if (!problems_ && comingProblems_.valid()) {
        // get() waits for a worker that is still running and leaves the future invalid, so a
        // result is taken once.
        std::vector<TFinding> found = comingProblems_.get();
        // The result counts only if the texts are still those the worker was started with;
        // otherwise it is dropped and the search below runs on the current ones.
        if (comingGeneration_ == textGeneration_) problems_ = std::move(found);
    }
    if (!problems_) {
        const TGXTFile* file = table_ && table_->HasTable() ? table_->Table() : nullptr;
        // Filled even when there is nothing to compare, so that an empty list counts as found and
        // is not sought again.
        problems_.emplace();
        if (file && reference_)
            *problems_ = FindReferenceProblems(*file, *reference_, translation_);
    }
    return *problems_;
}

// Needs both a table and reference_. `differing` may be null when the caller has no use for the
// texts.
TTranslation TReferenceModel::Compare(TPairedTexts* differing) const {
    const TEditorDocument& document = table_->Document();
    // The document's key index belongs to the reference it holds now. If reference_ is a different
    // one, an index is built for it on the spot.
    const bool indexed = document.Reference() && &document.Reference()->GXTFile == reference_;
    if (indexed) {
        return CompareWithReference(*table_->Table(), *reference_, document.ReferenceKeys(),
                                    differing);
    }
    return CompareWithReference(*table_->Table(), *reference_, IndexKeys(*reference_), differing);
}

// Rebuilds everything derived from the two tables and emits nothing itself: the caller must have a
// reset, insertion, removal or layout change under way, since the number and order of rows may
// differ afterwards.
void TReferenceModel::Recompute() {
    const TGXTFile* file = table_ && table_->HasTable() ? table_->Table() : nullptr;
    const int count = file ? file->Count : 0;
    translation_ = TTranslation();
    problems_.reset();
    // Comes before the worker is started, so that the generation noted for it is the current one.
    TextsChanged();
    std::vector<int32_t> order;
    if (file && reference_) {
        // The findings come from the texts the comparison met, found on a
        // worker: the table may change meanwhile.
        TPairedTexts differing;
        // A comparison the document has ready for this table is used up here; only without one is
        // the work done on the spot.
        if (std::optional<TReferenceComparison> ready = table_->Document().TakeComparison(*file)) {
            translation_ = std::move(ready->translation);
            differing = std::move(ready->differing);
        } else {
            translation_ = Compare(&differing);
        }
        // Letting go of a future from std::async waits for its thread, so an earlier worker ends
        // before the next starts. It also leaves the future invalid if no thread can be started,
        // which sends Problems() to its own search.
        comingProblems_ = {};
        try {
            comingProblems_ =
                std::async(std::launch::async, [texts = std::move(differing)]() mutable {
                    // The pairs and their buffers are let go here too.
                    const TPairedTexts pairs = std::move(texts);
                    return FindReferenceProblems(pairs);
                });
            comingGeneration_ = textGeneration_;
        } catch (const std::system_error&) {
            // No thread to be had: Problems() finds them itself.
        }
        exchange::ApplyEntryStates(translation_, Shown(), {*reference_, referenceTable_},
                                   table_->Document().States());
        order = OrderWithMissing(*file, *reference_, translation_);
    } else {
        order.resize(static_cast<std::size_t>(count));
        // Without a reference the order is 1 to count, so each row here is the table's row of the
        // same number.
        std::iota(order.begin(), order.end(), 1);
    }
    rows_.assign(order.size(), TRow());
    fromTable_.assign(static_cast<std::size_t>(count), -1);
    // Indexed by entry, which counts from 1, hence one slot more than there are entries;
    // fromTable_ is indexed by row from 0. In both, -1 stands for no row.
    fromReference_.assign(reference_ ? static_cast<std::size_t>(reference_->Count) + 1 : 0, -1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Numbers up to count are table entries, higher ones missing keys. With 3 entries and the
        // order {1, 4, 2, 3}, row 1 holds 4 and gets missing = 4 - 3 - 1 = 0, the first missing
        // key, and fromTable_ becomes {0, 2, 3}.
        const int32_t n = order[i];
        const int row = static_cast<int>(i);
        int32_t referenceEntry = 0;
        if (n <= count) {
            rows_[i].tableRow = n - 1;
            fromTable_[static_cast<std::size_t>(n - 1)] = row;
            if (reference_)
                referenceEntry = translation_.Rows[static_cast<std::size_t>(n - 1)].ReferenceEntry;
        } else {
            rows_[i].missing = n - count - 1;
            referenceEntry =
                translation_.Missing[static_cast<std::size_t>(n - count - 1)].ReferenceEntry;
        }
        // Entry 0 means that the reference has no counterpart. If several rows name the same
        // entry, the last one is kept.
        if (referenceEntry > 0) fromReference_[static_cast<std::size_t>(referenceEntry)] = row;
    }
}

// Notes for each persistent index what it stands for, since its row number may mean something else
// after Recompute(). It must run while rows_ and translation_ still describe the old rows, and
// EndRemap() has to follow.
void TReferenceModel::BeginRemap() {
    emit layoutAboutToBeChanged();
    // Taken after the signal: the models above keep their rows by indexes of this one.
    remapped_ = persistentIndexList();
    identities_.clear();
    identities_.reserve(static_cast<std::size_t>(remapped_.size()));
    for (const QModelIndex& index : std::as_const(remapped_)) {
        TIdentity identity;
        identity.column = index.column();
        const TRow& row = rows_.at(static_cast<std::size_t>(index.row()));
        // A table row is remembered by its index in the table, a missing key by its entry in the
        // reference, as it has no index there.
        if (row.tableRow >= 0) {
            identity.tableIndex = table_->index(row.tableRow, 0);
        } else {
            identity.referenceEntry =
                translation_.Missing[static_cast<std::size_t>(row.missing)].ReferenceEntry;
        }
        identities_.push_back(identity);
    }
}

void TReferenceModel::EndRemap() {
    Recompute();
    // Starts out as invalid indexes. One that finds no new row stays so, and Qt then lets the old
    // index go, for instance from a selection.
    QModelIndexList after(remapped_.size());
    // Two persistent indexes must never become one: Qt keeps one record per
    // index, and a second would be left dangling. The file's rows go first; a
    // missing key's row that now is the entry giving it follows only where
    // that row is not taken yet.
    std::set<std::pair<int, int>> taken;
    for (const bool tableRows : {true, false}) {
        for (std::size_t n = 0; n < identities_.size(); ++n) {
            const TIdentity& identity = identities_[n];
            // An identity whose table index is no longer valid falls to the second pass, together
            // with the missing keys.
            if (identity.tableIndex.isValid() != tableRows) continue;
            int row = -1;
            if (identity.tableIndex.isValid()) {
                row = fromTable_[static_cast<std::size_t>(identity.tableIndex.row())];
            } else if (identity.referenceEntry > 0 &&
                       static_cast<std::size_t>(identity.referenceEntry) < fromReference_.size()) {
                row = fromReference_[static_cast<std::size_t>(identity.referenceEntry)];
            }
            // The column is checked because the list may have lost one. The place is claimed last,
            // so that an index which does not fit anyway takes none from another.
            const bool fits = row >= 0 && identity.column < columnCount() &&
                              taken.emplace(row, identity.column).second;
            if (fits) after[static_cast<qsizetype>(n)] = index(row, identity.column);
        }
    }
    changePersistentIndexList(remapped_, after);
    remapped_.clear();
    identities_.clear();
    emit layoutChanged();
    emit TranslationChanged();
}

// Sorts a change into three cases: a single text, which touches one entry; keys or several rows,
// which need a new comparison; and roles such as icons or tooltips, which are merely passed on.
void TReferenceModel::SourceDataChanged(const QModelIndex& first, const QModelIndex& last,
                                        const QList<int>& roles) {
    // An empty role list means in Qt that any role may have changed.
    const bool textsChanged = roles.isEmpty() || roles.contains(Qt::DisplayRole);
    const bool oneText = first.row() == last.row() && first.column() == TGXTTableModel::TextColumn;
    if (reference_ && textsChanged) TextsChanged();
    if (reference_ && textsChanged && oneText) {
        // A text alone changes no pairing: only its row's state and problems.
        const int32_t entry = first.row() + 1;
        UpdateTextState(translation_, *table_->Table(), *reference_, entry);
        exchange::ApplyEntryState(translation_, Shown(), {*reference_, referenceTable_},
                                  table_->Document().States(), entry);
        // Only findings already collected are amended. Otherwise Problems() finds them later, and
        // a worker's result from before the edit no longer counts.
        if (problems_) {
            UpdateReferenceProblems(*problems_, *table_->Table(), *reference_, translation_, entry);
        }
    } else if (reference_ && textsChanged) {
        // Kept apart from translation_, because BeginRemap() still needs the old one to tell which
        // missing key each row stood for.
        TTranslation next = Compare();
        exchange::ApplyEntryStates(next, Shown(), {*reference_, referenceTable_},
                                   table_->Document().States());
        // With the same missing keys the rows stay as they are, and swapping in the new states is
        // enough.
        if (next.Missing != translation_.Missing) {
            // A renamed key: missing keys come or go, or move.
            BeginRemap();
            EndRemap();
            return;
        }
        translation_ = next;
        problems_.reset();
    }
    const QModelIndex from = mapFromSource(first);
    const QModelIndex to = mapFromSource(last);
    if (!from.isValid() || !to.isValid()) return;
    // A changed text can change the state and tooltip in the reference column, so the range is
    // widened to it; for other roles it ends where the table's did.
    const int lastColumn = reference_ && textsChanged ? columnCount() - 1 : to.column();
    // Rows are put in order again after mapping, as their order here need not be the table's.
    emit dataChanged(index(std::min(from.row(), to.row()), from.column()),
                     index(std::max(from.row(), to.row()), lastColumn), roles);
    if (reference_ && textsChanged) emit TranslationChanged();
}

// No value without a reference or for a row out of range. The missing case is settled first,
// because such a row has no tableRow to look up.
std::optional<TTranslationState> TReferenceModel::State(int row) const {
    if (!reference_ || row < 0 || row >= rowCount()) return std::nullopt;
    const TRow& shown = rows_[static_cast<std::size_t>(row)];
    if (shown.missing >= 0) return TTranslationState::MissingHere;
    return translation_.Rows[static_cast<std::size_t>(shown.tableRow)].State;
}

// 0 stands for no entry. ReferenceKey() and ReferenceText() turn it into an empty text, so the
// result can be handed to them unchecked.
int32_t TReferenceModel::ReferenceEntry(int row) const {
    if (!reference_ || row < 0 || row >= rowCount()) return 0;
    const TRow& shown = rows_[static_cast<std::size_t>(row)];
    if (shown.missing >= 0) {
        return translation_.Missing[static_cast<std::size_t>(shown.missing)].ReferenceEntry;
    }
    return translation_.Rows[static_cast<std::size_t>(shown.tableRow)].ReferenceEntry;
}

QString TReferenceModel::ReferenceKey(int32_t entry) const {
    if (!reference_ || entry < 1 || entry > reference_->Count) return {};
    return TextFromCp1252(reference_->Data[entry].Key.str());
}

QString TReferenceModel::ReferenceText(int32_t entry) const {
    if (!reference_ || entry < 1 || entry > reference_->Count) return {};
    const TGXTDataEntry& shown = reference_->Data[entry];
    // Converted with the reference's own character table, chosen by the key, as it may differ from
    // that of the edited table.
    return TextFromStored(shown.Text.str(), TableForKey(referenceTable_, shown.Key.str()));
}

QModelIndex TReferenceModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return {};
    }
    return createIndex(row, column);
}

QModelIndex TReferenceModel::parent(const QModelIndex&) const {
    return {};
}

int TReferenceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// Goes by showColumn_ and not by reference_, because the column and the reference change at
// different moments.
int TReferenceModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return showColumn_ ? 3 : 2;
}

bool TReferenceModel::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && !rows_.empty();
}

// Cells of the reference column and rows of missing keys have nothing behind them in the table and
// give an invalid index, which callers must expect.
QModelIndex TReferenceModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.column() == ReferenceColumn) return {};
    if (proxyIndex.row() >= rowCount()) return {};
    const TRow& row = rows_[static_cast<std::size_t>(proxyIndex.row())];
    if (row.tableRow < 0) return {};
    return table_->index(row.tableRow, proxyIndex.column());
}

QModelIndex TReferenceModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.row() >= static_cast<int>(fromTable_.size())) {
        return {};
    }
    // A table row without a row here holds -1, which index() turns into an invalid index.
    return index(fromTable_[static_cast<std::size_t>(sourceIndex.row())], sourceIndex.column());
}

QVariant TReferenceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TRow& row = rows_[static_cast<std::size_t>(index.row())];
    // Answered before the rows are told apart, so that every column and missing keys give their
    // state too.
    if (role == StateRole) {
        const std::optional<TTranslationState> state = State(index.row());
        return state ? QVariant(static_cast<int>(*state)) : QVariant();
    }
    // Has to come before the table is asked: a missing key's row has no tableRow that
    // ReferenceData() or the table could use.
    if (row.missing >= 0) return MissingData(row, index.column(), role);
    if (index.column() == ReferenceColumn) return ReferenceData(row.tableRow, role);
    return table_->data(mapToSource(index), role);
}

QVariant TReferenceModel::MissingData(const TRow& row, int column, int role) const {
    const int32_t entry =
        translation_.Missing[static_cast<std::size_t>(row.missing)].ReferenceEntry;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (column == KeyColumn) return ReferenceKey(entry);
            if (column == ReferenceColumn) return ReferenceText(entry);
            return QString();
        case Qt::ForegroundRole:
            return QColor(Qt::gray);
        case Qt::FontRole: {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        case Qt::DecorationRole:
            if (column == ReferenceColumn) return StateIcon(TTranslationState::MissingHere);
            // Keys stay in line with those of rows with a mark.
            if (column == KeyColumn && table_->Findings().AnyRowMarked()) {
                return table_->MarkIcon(TGXTTableModel::NoFinding);
            }
            return {};
        case Qt::ToolTipRole:
            return StateTip(TTranslationState::MissingHere);
        default:
            return {};
    }
}

QVariant TReferenceModel::ReferenceData(int tableRow, int role) const {
    // The column is shown a moment before the reference that fills it.
    if (static_cast<std::size_t>(tableRow) >= translation_.Rows.size()) return {};
    const TTranslationRow& translated = translation_.Rows[static_cast<std::size_t>(tableRow)];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return ReferenceText(translated.ReferenceEntry);
        case Qt::DecorationRole:
            return StateIcon(translated.State);
        case Qt::ToolTipRole:
            return RowTip(tableRow);
        default:
            return {};
    }
}

// May wait for the worker, because it asks Problems() for the findings.
QString TReferenceModel::RowTip(int tableRow) const {
    QString tip = StateTip(translation_.Rows[static_cast<std::size_t>(tableRow)].State);
    const int32_t entry = tableRow + 1;
    const std::vector<TFinding>& problems = Problems();
    // The search relies on the findings being sorted by entry. For entries 2, 5, 5, 9 and entry 5
    // it lands on the first 5, and the loop adds both and stops at 9.
    const auto first = std::lower_bound(problems.begin(), problems.end(), entry,
                                        [](const TFinding& f, int32_t e) { return f.Entry < e; });
    for (auto it = first; it != problems.end() && it->Entry == entry; ++it) {
        if (exchange::IsSeen(table_->Document().States(), *table_->Table(), *it)) continue;
        tip += u'\n' + MessageFromUtf8(DescribeFinding(*it));
    }
    return tip;
}

QVariant TReferenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == ReferenceColumn) {
        return role == Qt::DisplayRole ? QVariant(u"Referenz"_s) : QVariant();
    }
    // table_ is null until SetTableModel() has been called, and a view may ask for headers before
    // that.
    return table_ ? table_->headerData(section, orientation, role) : QVariant();
}

// Missing keys and the reference column map to no source cell and are refused here. A key goes on
// to the table model, which requests the rename and returns false as well.
bool TReferenceModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const QModelIndex source = mapToSource(index);
    return source.isValid() && table_->setData(source, value, role);
}

Qt::ItemFlags TReferenceModel::flags(const QModelIndex& index) const {
    return index.isValid() ? RowFlags(index.row(), index.column()) : Qt::NoItemFlags;
}

}  // namespace skrivolt
