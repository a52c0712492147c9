/*
 * Holds the table of one open file and announces its changes to the models. Load and Restore both
 * fill data_ and meet in TakeNewTable, which swaps the records, character table and reference
 * between two reset signals and then clears the undo stack. The edit functions check their
 * arguments before the first signal, change data_ and then send the closing signal; rows count
 * from 0 and entries from 1, hence the row + 1. The stack's clean state ties the rest together: it
 * drives ModifiedChanged and the recovery, Save sets it and Restore takes it away.
 */
#include "ui/document/editordocument.h"

#include <algorithm>
#include <optional>

#include "gxt/reader.h"
#include "gxt/tableedits.h"
#include "gxt/writer.h"
#include "platform/errors.h"
#include "platform/filelock.h"
#include "ui/document/outsidechange.h"
#include "ui/document/recovery.h"
#include "ui/document/referenceread.h"

namespace skrivolt {

TEditorDocument::TEditorDocument(QObject* parent) : QObject(parent) {
    connect(&undoStack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit ModifiedChanged(!clean); });
}

TEditorDocument::~TEditorDocument() {
    // A document ended without being closed leaves its kept edits for the
    // next start; the stack, cleared as it goes, must not remove them.
    undoStack_.disconnect(this);
    // The keeper is deleted by hand because, as a child object, it would go only in ~QObject,
    // after data_ and the store it was built with are gone.
    if (recovery_) undoStack_.disconnect(recovery_);
    delete recovery_;
}

TFileResult TEditorDocument::Load(const std::string& path, TReferenceRead* reference,
                                  TFileResult* referenceFailure) {
    auto details = std::make_unique<TReadDetails>();
    // A failed read leaves the table as it was, so nobody needs to hear of it.
    const TFileResult result = LoadGXTDocument(data_, path, details.get());
    if (!result) return result;
    // The reference's thread compares it with the table while this one goes on.
    if (reference) reference->CompareWith(data_.GXTFile);
    TakeNewTable(std::move(details), reference, referenceFailure);
    return result;
}

void TEditorDocument::TakeNewTable(std::unique_ptr<TReadDetails> details, TReferenceRead* reference,
                                   TFileResult* referenceFailure) {
    // The state file and the reference are both taken before the first signal, so
    // ReferenceComing() can answer while that signal is handled.
    exchange::TStateRead states = exchange::ReadStateFile(data_.GXTFileName);
    TReferenceFile nextReference;
    // With no reference to read, or one that fails, nextReference has no document, and the
    // reference shown so far is closed.
    if (reference && !reference->Path().empty()) {
        TFileResult read;
        nextReference = reference->Take(read);
        if (!nextReference.document && referenceFailure) *referenceFailure = read;
    }
    referenceComing_ = nextReference.document != nullptr;
    // data_ already holds the new table here, while the records, the character table and the
    // reference are still the old ones.
    emit TableAboutToBeReset();
    referenceComing_ = false;
    states_ = std::move(states.States);
    stateProblem_ = std::move(states.Problem);
    stateFingerprint_ = states.Fingerprint;
    loadDetails_ = std::move(details);
    outsideNotice_.Forget();
    charTable_ = TableForFile(data_.GXTFileName, data_.GXTFile);
    // The old reference lives until the models no longer show it.
    const std::unique_ptr<TGXTDocument> old = TakeReference(std::move(nextReference));
    emit TableReset();
    // The old steps hold row numbers of the replaced table and must not survive it. Clearing comes
    // after TableReset, so slots on the stack's signals find models that know the new table.
    StartClean();
}

void TEditorDocument::StartClean() {
    // Clearing makes the stack clean, which drops the recovery of the old table's edits.
    undoStack_.clear();
}

bool TEditorDocument::WritesStateFile() const {
    if (!stateProblem_.empty()) return false;
    // A state file that was loaded counts even if all records are empty by now; without one, at
    // least one record must hold something.
    return stateFingerprint_ || std::any_of(states_.begin(), states_.end(), [](const auto& record) {
               return !record.second.IsEmpty();
           });
}

bool TEditorDocument::StateFileChangedOnDisk() const {
    return IsLoaded() && WritesStateFile() &&
           exchange::StateFileChanged(data_.GXTFileName, stateFingerprint_);
}

// The stack is set clean only at the very end, so every earlier return leaves the edits unsaved.
// The check of the state file comes before the table is written, so a refusal leaves both files
// untouched.
TFileResult TEditorDocument::Save(bool overwriteChangedStateFile) {
    const std::string& path = data_.GXTFileName;
    // An optional, so that the lock can be made inside the try and still be held until the
    // function returns, over both writes.
    std::optional<TFileLock> lock;
    try {
        lock.emplace(path);
    } catch (const std::exception& error) {
        return TFileResult::Failed(ErrorMessage(error));
    }
    if (!overwriteChangedStateFile && StateFileChangedOnDisk()) {
        return TFileResult::Failed(StateFileChangedMessage(exchange::StateFilePath(path)));
    }
    const TFileResult result = SaveGXTDocument(data_, path);
    if (!result) return result;
    // The details describe the bytes just written over, so even undoing back to index 0 must not
    // bring them up again.
    loadDetails_.reset();
    // Taken before the state file is written: should that fail, the table on disk is still known
    // as this window's own write.
    TakeFingerprint();
    if (WritesStateFile()) {
        const std::string failed = exchange::WriteStateFile(path, states_);
        if (!failed.empty()) {
            return TFileResult::Failed("Die Datei ist gespeichert, die Zustandsdatei " +
                                       exchange::StateFilePath(path) + " aber nicht: " + failed);
        }
        stateFingerprint_ = exchange::StateFileFingerprint(path);
    }
    undoStack_.setClean();
    return result;
}

exchange::TEntryState TEditorDocument::RowState(int row) const {
    const exchange::TEntryState* state = exchange::StateOf(states_, Entry(row).Key.str());
    return state ? *state : exchange::TEntryState();
}

void TEditorDocument::SetEntryState(const std::string& stateKey, exchange::TEntryState state) {
    // Empty records are erased instead of stored, so a key without a record and one whose record
    // was emptied look the same.
    if (state.IsEmpty()) {
        states_.erase(stateKey);
    } else {
        states_[stateKey] = std::move(state);
    }
    emit EntryStatesChanged();
}

TFileResult TEditorDocument::SaveCopy(const std::string& path) const {
    try {
        const TFileLock lock(path);
        return SaveGXTDocument(data_, path);
    } catch (const Error& error) {
        return TFileResult::Failed(error.what());
    }
}

void TEditorDocument::TakeFingerprint() {
    outsideNotice_.Forget();
    try {
        // The qualified name is needed, as the member function of the same name hides the free
        // one.
        data_.Fingerprint = skrivolt::TakeFingerprint(data_.GXTFileName);
    } catch (const Error&) {
        // Not readable back (a device, say): the next save asks again.
        data_.Fingerprint = {};
    }
}

const TReadDetails* TEditorDocument::LoadDetails() const {
    // At index 0 no step is applied, so the table is the one the reader left; after a restore
    // loadDetails_ is null anyway.
    return undoStack_.index() == 0 ? loadDetails_.get() : nullptr;
}

void TEditorDocument::SetCharTable(TCharTable table) {
    if (table == charTable_) return;
    charTable_ = table;
    emit CharTableChanged();
}

TCharTable TEditorDocument::TextTable(int row) const {
    return TableForKey(charTable_, Entry(row).Key.str());
}

void TEditorDocument::CheckRow(int row) const {
    if (row < 0 || row >= RowCount()) throw RangeError();
}

const TGXTDataEntry& TEditorDocument::Entry(int row) const {
    CheckRow(row);
    return data_.GXTFile.Data[row + 1];
}

void TEditorDocument::SetText(int row, TText text) {
    CheckRow(row);
    data_.GXTFile.Data[row + 1].Text = std::move(text);
    emit TextChanged(row);
}

void TEditorDocument::SetKey(int row, TKeyName key) {
    CheckRow(row);
    data_.GXTFile.Data[row + 1].Key = std::move(key);
    emit KeyChanged(row);
}

void TEditorDocument::InsertEntries(int row, std::vector<TGXTDataEntry> entries) {
    // A row equal to RowCount() is allowed and appends.
    if (!IsLoaded() || row < 0 || row > RowCount()) throw RangeError();
    if (entries.empty()) return;
    // Checked before the first signal: a throw after it would leave the models waiting for the end
    // of an insertion.
    if (static_cast<int32_t>(entries.size()) > kMaxEntries - RowCount()) {
        throw Error(TooManyEntriesMessage());
    }
    const int last = row + static_cast<int>(entries.size()) - 1;
    emit RowsAboutToBeInserted(row, last);
    skrivolt::InsertEntries(data_.GXTFile, data_.TextOrder, row + 1, std::move(entries));
    emit RowsInserted(row, last);
}

std::vector<TGXTDataEntry> TEditorDocument::RemoveEntries(int row, int count) {
    // The subtraction cannot overflow as row + count could. A row past the end makes the right
    // side negative, so it throws even with a count of 0.
    if (!IsLoaded() || row < 0 || count < 0 || count > RowCount() - row) throw RangeError();
    if (count == 0) return {};
    emit RowsAboutToBeRemoved(row, row + count - 1);
    std::vector<TGXTDataEntry> removed =
        skrivolt::RemoveEntries(data_.GXTFile, data_.TextOrder, row + 1, count);
    emit RowsRemoved(row, row + count - 1);
    return removed;
}

void TEditorDocument::Reorder(const std::vector<int32_t>& entries) {
    if (!IsLoaded() || static_cast<int32_t>(entries.size()) != RowCount()) throw RangeError();
    // Checked before anybody hears of a change.
    std::vector<int> newRow(entries.size(), -1);
    // newRow also serves as the check for duplicates, since -1 marks an entry not yet seen. With
    // the size equal to RowCount(), passing means each entry occurs exactly once. Entries {3, 1,
    // 2} give newRow {1, 2, 0}.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int32_t entry = entries[i];
        if (entry < 1 || entry > RowCount() || newRow[entry - 1] >= 0) throw RangeError();
        newRow[entry - 1] = static_cast<int>(i);
    }
    emit RowsAboutToBeReordered();
    skrivolt::ReorderEntries(data_.GXTFile, data_.TextOrder, entries);
    emit RowsReordered(newRow);
}

std::vector<int32_t> TEditorDocument::UsedTextOrder() const {
    if (!IsLoaded()) return {};
    return skrivolt::UsedTextOrder(data_.GXTFile, data_.TextOrder);
}

void TEditorDocument::RestoreTextOrder(const std::vector<int32_t>& used) {
    if (!IsLoaded()) throw RangeError();
    // No signal is sent, as this changes only the order of the texts and no row.
    skrivolt::RestoreTextOrder(data_.TextOrder, used);
}

TDiskState TEditorDocument::DiskState(TDiskCheck check) const {
    return CompareWithDisk(data_.Fingerprint, data_.GXTFileName, check);
}

void TEditorDocument::TakeDiskTime() {
    data_.Fingerprint.ModifiedNs = ModificationTimeNs(data_.GXTFileName);
}

void TEditorDocument::SetReference(std::unique_ptr<TGXTDocument> reference) {
    // Closing a reference when there is none is no change, so no signals go out.
    if (!reference && !reference_) return;
    emit ReferenceAboutToChange();
    const std::unique_ptr<TGXTDocument> old = TakeReference(PrepareReference(std::move(reference)));
    emit ReferenceChanged();
}

std::unique_ptr<TGXTDocument> TEditorDocument::TakeReference(TReferenceFile reference) {
    referenceCharTable_ = reference.charTable;
    referenceKeys_ = std::move(reference.keys);
    referenceComparison_ = std::move(reference.comparison);
    return std::exchange(reference_, std::move(reference.document));
}

std::optional<TReferenceComparison> TEditorDocument::TakeComparison(const TGXTFile& file) const {
    // Taken out before it is checked, so a comparison made for another table is dropped too. The
    // table is recognized by its address, not its content.
    std::optional<TReferenceComparison> comparison = std::exchange(referenceComparison_, {});
    if (!comparison || comparison->file != &file) return std::nullopt;
    return comparison;
}

void TEditorDocument::KeepRecoveryIn(const std::string& folder, int delayMs) {
    // On a second call the old keeper goes before the store it was built with is replaced.
    delete recovery_;
    recoveryStore_ = std::make_unique<TRecoveryStore>(folder);
    recovery_ = new TRecoveryKeeper(
        *recoveryStore_, data_, [this] { return isModified(); }, delayMs, this);
    recovery_->onFailure = [this](const QString& message) { emit RecoveryFailed(message); };
    // Every edit, undo and redo moves the index; a save or a load makes the stack clean.
    auto follow = [this] { recovery_->Follow(isModified()); };
    // Both signals are needed: a further edit on an unsaved table moves the index without a
    // cleanChanged, and a save changes the clean state without moving the index. With recovery_ as
    // context, deleting the keeper ends both connections.
    connect(&undoStack_, &QUndoStack::indexChanged, recovery_, follow);
    connect(&undoStack_, &QUndoStack::cleanChanged, recovery_, follow);
}

std::vector<TRecoveredEdits> TEditorDocument::FindRecoveries() const {
    // Without KeepRecoveryIn there is neither store nor keeper: nothing is found here, and
    // DropRecovery, EndRecoveryOffer and DiscardRecovery do nothing.
    if (!recoveryStore_) return {};
    return recoveryStore_->Find();
}

void TEditorDocument::DropRecovery(const TRecoveredEdits& edits) {
    if (recoveryStore_) recoveryStore_->Remove(edits);
}

void TEditorDocument::EndRecoveryOffer() {
    if (recovery_) recovery_->ReleaseClaims();
}

std::string TEditorDocument::Restore(const TRecoveredEdits& edits, TReferenceRead* reference,
                                     TFileResult* referenceFailure) {
    std::string failure = RestoreEdits(data_, edits);
    if (!failure.empty()) return failure;
    // This clears the stack and so makes it clean, which is why resetClean comes after it. From
    // then on no index is the clean one, so undoing back to the start still counts as modified
    // until a save. Adopt comes last, because a clean stack drops the kept edits.
    TakeNewTable(nullptr, reference, referenceFailure);
    // Shown as edits of the original file, which "Speichern" writes to.
    undoStack_.resetClean();
    // Kept anew as this window's; the edits they came from go once that is written.
    if (recovery_) recovery_->Adopt(edits);
    return {};
}

void TEditorDocument::DiscardRecovery() {
    if (recovery_) recovery_->Discard();
}

}  // namespace skrivolt
