#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/gxtdocument.h"
#include "platform/fingerprint.h"

namespace skrivolt {

// Unsaved edits kept against a crash, a killed process or a power cut: the
// document's table as a GXT file in the per-user data folder, beside a small
// file that names the file the edits belong to (by its absolute path, so that
// the working folder of the next start does not matter) and what it held when
// loaded. Each window keeps its own pair, named by an id of its own, and holds
// a lock file of that id while it runs: two windows on one file keep theirs
// apart, and edits are offered only once the window that kept them has ended
// (the lock goes with its process, however it ends).
struct TRecoveredEdits {
    std::string tablePath;
    std::string notePath;
    // The file "Speichern" writes the restored edits to, absolute.
    std::string originalPath;
    TFileFingerprint originalFingerprint;
    // The id of the window that kept them.
    std::string owner;
};

class TRecoveryStore {
  public:
    // `folder` in the platform's file-name encoding; created when first written.
    explicit TRecoveryStore(std::string folder);
    // Lets go of the lock and of the edits claimed; kept edits stay.
    ~TRecoveryStore();
    TRecoveryStore(const TRecoveryStore&) = delete;
    TRecoveryStore& operator=(const TRecoveryStore&) = delete;

    // Keeps `document`'s table as this window's edits of the file at
    // `absolutePath`, through a replacement save; the window's lock is taken
    // first. Throws Error (German) when it can't.
    void Write(const TGXTDocument& document, const std::string& absolutePath) const;
    // Writes with the document's own path made absolute.
    void Write(const TGXTDocument& document) const;
    // Removes this window's edits of `absolutePath`, if any. Never throws.
    void Remove(const std::string& absolutePath) const;
    // Removes edits this window kept or claimed (see Find); those of a
    // window still running stay. Never throws.
    void Remove(const TRecoveredEdits& edits) const;
    // The edits whose window has ended, in name order; each is claimed (its
    // lock is held by this window) so that no other window offers it at the
    // same time, until Release or Remove. Leftovers of writes those windows
    // did not finish, and the locks of ended windows, are removed.
    std::vector<TRecoveredEdits> Find() const;
    // Lets go of the claims Find took.
    void Release() const;
    void Release(const std::string& owner) const;
    // Every pair in the folder whose note can be read, running windows' included.
    std::vector<TRecoveredEdits> Kept() const;

    const std::string& Owner() const { return owner_; }

  private:
    std::string FilePath(const std::string& absolutePath, const std::string& extension) const;
    std::string LockPath(const std::string& owner) const;
    // Whether this window may remove the edits of `owner`.
    bool MayRemove(const std::string& owner) const;
    // Holds the lock of `owner` unless its window runs; whether it is held now.
    bool Claim(const std::string& owner) const;

    std::string folder_;
    std::string owner_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<QLockFile> lock_;
    mutable std::map<std::string, std::unique_ptr<QLockFile>> claims_;
};

// The file's path made absolute against the working folder, its bytes kept
// (links are not followed, ".." stays); the path itself when that fails.
std::string AbsoluteFilePath(const std::string& path);

// The question at the start for the edits of `originalPath` a crash left,
// saying what each answer does (the buttons of TRecoveryAnswer).
QString RecoveryQuestion(const QString& originalPath);

// How the file the edits belong to stands against what it held when they were made.
TDiskState RecoveredFileState(const TRecoveredEdits& edits);

// Loads `edits` into `document` as the table of the original file: its name
// and fingerprint are the original's; the caller marks them as unsaved. Returns the load's failure
// message, empty when it worked.
std::string RestoreEdits(TGXTDocument& document, const TRecoveredEdits& edits);

// Writes the recovery a few seconds after a change (not again until that time
// has passed, so steady typing writes at most once per delay) and removes it
// when the document is saved or its edits are dropped. The writing happens on
// a thread of its own, from a copy of the document (cheap: copies of texts
// share their bytes), so that a file of a hundred megabytes does not stop the
// window; writes and removals run there one after another, in order.
class TRecoveryKeeper : public QObject {
    Q_OBJECT
  public:
    // `unsaved` tells whether the document has edits its file lacks.
    TRecoveryKeeper(const TRecoveryStore& store, const TGXTDocument& document,
                    std::function<bool()> unsaved, int delayMs, QObject* parent);
    // Waits for a write still running.
    ~TRecoveryKeeper() override;

    // The document changed; `unsaved` says whether it now differs from its file.
    void Follow(bool unsaved);
    // Writes the edits at once.
    void WriteNow();
    // Writes the restored edits at once as this window's; once they are
    // written, the kept edits they came from go.
    void Adopt(const TRecoveredEdits& restored);
    // The edits were saved or dropped: the recovery goes.
    void Discard();
    // Lets go of the edits of ended windows claimed for the offer.
    void ReleaseClaims();

    // Called once with a German message when a write fails; later failures are quiet.
    std::function<void(const QString&)> onFailure;

  private:
    void ReportFailure(const QString& message);

    void Write(std::optional<TRecoveredEdits> replaced);

    const TRecoveryStore& store_;
    const TGXTDocument& document_;
    std::function<bool()> unsaved_;
    QTimer timer_;
    QThreadPool worker_;
    // The file whose edits are kept now, absolute; empty when none are.
    std::string keptFor_;
    bool failureShown_ = false;
};

}  // namespace skrivolt
