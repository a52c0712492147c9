#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <memory>
#include <string>
#include <vector>

#include "core/gxtdocument.h"
#include "exchange/entrystate.h"
#include "gxt/charset.h"
#include "gxt/result.h"
#include "gxt/translation.h"
#include "platform/fingerprint.h"
#include "ui/document/outsidechange.h"
#include "ui/document/referenceread.h"

namespace skrivolt {

struct TReadDetails;
struct TRecoveredEdits;
class TRecoveryKeeper;
class TRecoveryStore;
class TReferenceRead;

// The ids under which undo steps merge with the step before them.
enum class TMergeId : int {
    // Keystrokes on one row, a key added by typing its first character included.
    Typing = 1,
};

// One file open in the editor: its table and text order, the path "Speichern"
// writes to, the undo stack whose clean state says whether it has unsaved
// edits, what the reader saw of the file, its fingerprint against changes by
// other programs, the crash recovery of its edits, and the reference file shown
// beside it. Every change of the table goes through the edit functions below,
// which the undo steps call and which tell the models by signals; nothing here
// shows anything, failures come back as results and messages.
class TEditorDocument : public QObject {
    Q_OBJECT
  public:
    explicit TEditorDocument(QObject* parent = nullptr);
    // Waits for a recovery write still running; a recovery kept stays for the next start.
    ~TEditorDocument() override;

    // Loads `path`, and at one go the reference `reference` reads (if any).
    // A failed load leaves everything as it was. A reference that cannot be
    // read leaves the file without one; its failure is in `referenceFailure`.
    TFileResult Load(const std::string& path, TReferenceRead* reference = nullptr,
                     TFileResult* referenceFailure = nullptr);
    // Writes the table over its file, and the records of its entries into the
    // state file beside it (see StateProblem); on success there are no unsaved
    // edits and the fingerprint is the new file's. When only the state file
    // fails, the table is written but the edits stay unsaved. A state file
    // another program changed since the load (StateFileChangedOnDisk) is
    // written over only with `overwriteChangedStateFile`; otherwise nothing is
    // written. While it writes, the file's lock keeps other writers away
    // (TFileLock); one that holds it already makes the save fail.
    TFileResult Save(bool overwriteChangedStateFile = false);
    // Writes the table to `path` as a copy: the file and its state stay.
    TFileResult SaveCopy(const std::string& path) const;

    bool IsLoaded() const { return !data_.GXTFileName.empty(); }
    // Whether the table differs from its file: the undo stack is not where it
    // was at the last load or save.
    bool isModified() const { return !undoStack_.isClean(); }
    const std::string& FileName() const { return data_.GXTFileName; }
    const TGXTDocument& Data() const { return data_; }
    const TGXTFile& Table() const { return data_.GXTFile; }
    QUndoStack& UndoStack() { return undoStack_; }
    const QUndoStack& UndoStack() const { return undoStack_; }
    // What the reader saw of the file, while the table is still the one it
    // read (undone back to it counts); null otherwise.
    const TReadDetails* LoadDetails() const;

    // The table the file's texts are shown and typed with; each text goes
    // through the table its key calls for (TextTable). Changing it changes no byte.
    TCharTable CharTable() const { return charTable_; }
    void SetCharTable(TCharTable table);
    TCharTable TextTable(int row) const;

    // The translator's records of the entries (exchange/entrystate.h), read
    // from the state file beside the file with it and written with it; a
    // change of them is an undo step like an edit of the table.
    const exchange::TEntryStates& States() const { return states_; }
    // The record of row `row`'s key; an empty one where there is none.
    exchange::TEntryState RowState(int row) const;
    // For the undo steps: the record of the key named `stateKey` (StateKey).
    void SetEntryState(const std::string& stateKey, exchange::TEntryState state);
    // Why the state file beside the file was not read at the last load,
    // German; empty when it was, or there is none. Such a file is never
    // written over: the records of this session are then not saved.
    const std::string& StateProblem() const { return stateProblem_; }
    // Whether "Speichern" would write or remove a state file that is not the
    // one loaded: another program (the tool, another window, a version
    // control) created, changed or removed it since. A state file the load
    // did not find is never removed, so then only records to write count.
    bool StateFileChangedOnDisk() const;

    // The rows, 0 .. RowCount()-1, stand for entries 1..Count.
    int RowCount() const { return IsLoaded() ? data_.GXTFile.Count : 0; }
    // Throws RangeError for a row outside the table.
    const TGXTDataEntry& Entry(int row) const;

    // The edits, for the undo steps; each is announced by the signals below.
    void SetText(int row, TText text);
    void SetKey(int row, TKeyName key);
    void InsertEntries(int row, std::vector<TGXTDataEntry> entries);
    std::vector<TGXTDataEntry> RemoveEntries(int row, int count);
    // Entry entries[i] becomes row i (entries are numbers 1..Count, each once).
    void Reorder(const std::vector<int32_t>& entries);
    std::vector<int32_t> UsedTextOrder() const;
    void RestoreTextOrder(const std::vector<int32_t>& used);

    // Another program and the file: how the file on disk stands against what
    // was loaded or saved. Before a save the bytes decide (TDiskCheck::Bytes).
    TDiskState DiskState(TDiskCheck check = TDiskCheck::SizeAndTime) const;
    // Only the file's time moved: the bytes need not be read again next time.
    void TakeDiskTime();
    // Whether the file as it is now has not been told of yet; from now on it has been.
    bool IsNewOutsideChange() { return outsideNotice_.IsNew(data_.GXTFileName); }
    void MarkOutsideChangeTold() { outsideNotice_.MarkTold(data_.GXTFileName); }

    // The reference shown beside the file, read with ReferenceCharTable;
    // null closes it.
    void SetReference(std::unique_ptr<TGXTDocument> reference);
    const TGXTDocument* Reference() const { return reference_.get(); }
    // Between TableAboutToBeReset and TableReset: whether the new table comes
    // with a reference, so that a view can make room for it before the reset.
    bool ReferenceComing() const { return referenceComing_; }
    TCharTable ReferenceCharTable() const { return referenceCharTable_; }
    // The reference's keys in order (IndexKeys), for its comparison with the table.
    const TKeyIndex& ReferenceKeys() const { return referenceKeys_; }
    // The comparison of the reference with `file` made where the reference
    // was read, handed over once; none when it was made for another table or
    // not at all.
    std::optional<TReferenceComparison> TakeComparison(const TGXTFile& file) const;

    // Keeps the unsaved edits in `folder` a while after each change (see
    // TRecoveryKeeper); without this call none are kept.
    void KeepRecoveryIn(const std::string& folder, int delayMs);
    // The edits left in that folder by windows that have ended (a crash, a
    // kill); those of windows still running are never among them. They stay
    // claimed for this window until EndRecoveryOffer, so that no other window
    // offers them meanwhile.
    std::vector<TRecoveredEdits> FindRecoveries() const;
    // Removes edits FindRecoveries offered; never those of a running window.
    void DropRecovery(const TRecoveredEdits& edits);
    // The offer is over: edits found and neither restored nor dropped are
    // free for the next window again.
    void EndRecoveryOffer();
    // Loads `edits` as unsaved edits of their file, kept from now on as this
    // window's (the pair they came from goes once that is written); the load's failure
    // message, empty when it worked.
    // The reference `reference` reads comes with it, as with Load.
    std::string Restore(const TRecoveredEdits& edits, TReferenceRead* reference = nullptr,
                        TFileResult* referenceFailure = nullptr);
    // The edits were saved or dropped for good: the recovery goes.
    void DiscardRecovery();

  signals:
    // A new table (a load or a restore) replaces the whole table.
    void TableAboutToBeReset();
    void TableReset();
    void TextChanged(int row);
    // A key may call for another character table, so its text may show anew too.
    void KeyChanged(int row);
    void RowsAboutToBeInserted(int first, int last);
    void RowsInserted(int first, int last);
    void RowsAboutToBeRemoved(int first, int last);
    void RowsRemoved(int first, int last);
    void RowsAboutToBeReordered();
    // newRow[old row] = its row now.
    void RowsReordered(const std::vector<int>& newRow);
    void CharTableChanged();
    // The reference is about to change, or has changed; the old one lives
    // until the second signal has been handled.
    void ReferenceAboutToChange();
    void ReferenceChanged();
    void ModifiedChanged(bool modified);
    // The records of the entries changed (a state, a comment, a seen warning).
    void EntryStatesChanged();
    // A German message: the recovery of the edits could not be written.
    void RecoveryFailed(const QString& message);

  private:
    void CheckRow(int row) const;
    // Whether a save writes the state file, or removes the one loaded.
    bool WritesStateFile() const;
    void TakeFingerprint();
    // The table read into data_ becomes the one shown, with its reference.
    void TakeNewTable(std::unique_ptr<TReadDetails> details, TReferenceRead* reference,
                      TFileResult* referenceFailure);
    // Makes `reference` the one shown; returns the one before, which the
    // models may still show until they have heard of the change.
    std::unique_ptr<TGXTDocument> TakeReference(TReferenceFile reference);
    // The table read anew: no undo steps, no unsaved edits.
    void StartClean();

    TGXTDocument data_;
    QUndoStack undoStack_;
    TCharTable charTable_ = TCharTable::Game;
    std::unique_ptr<TReadDetails> loadDetails_;
    TOutsideChangeNotice outsideNotice_;
    std::unique_ptr<TGXTDocument> reference_;
    TCharTable referenceCharTable_ = TCharTable::Game;
    TKeyIndex referenceKeys_;
    mutable std::optional<TReferenceComparison> referenceComparison_;
    exchange::TEntryStates states_;
    std::string stateProblem_;
    // The state file as loaded or last saved; none when there was none.
    std::optional<TFileFingerprint> stateFingerprint_;
    bool referenceComing_ = false;
    std::unique_ptr<TRecoveryStore> recoveryStore_;
    TRecoveryKeeper* recovery_ = nullptr;
};

}  // namespace skrivolt
