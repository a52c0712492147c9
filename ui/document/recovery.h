#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "core/gxtdocument.h"
#include "platform/fingerprint.h"

namespace skrivolt {

// Unsaved edits kept against a crash, a killed process or a power cut: the
// document's table as a GXT file in the per-user data folder, beside a small
// file that names the file the edits belong to and what it held when loaded.
// One pair per edited file, so two windows on two files keep theirs apart.
struct TRecoveredEdits {
    std::string tablePath;
    std::string notePath;
    // The file "Speichern" writes the restored edits to.
    std::string originalPath;
    TFileFingerprint originalFingerprint;
};

class TRecoveryStore {
  public:
    // `folder` in the platform's file-name encoding; created when first written.
    explicit TRecoveryStore(std::string folder) : folder_(std::move(folder)) {}

    // Keeps `document`'s table as the edits of its file, through a replacement
    // save. Throws Error (German) when it can't.
    void Write(const TGXTDocument& document) const;
    // Removes the edits kept for `originalPath`, if any. Never throws.
    void Remove(const std::string& originalPath) const;
    void Remove(const TRecoveredEdits& edits) const;
    // The edits kept in the folder whose note could be read, in name order.
    std::vector<TRecoveredEdits> Find() const;

  private:
    std::string TablePath(const std::string& originalPath) const;
    std::string NotePath(const std::string& originalPath) const;

    std::string folder_;
};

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
    // Writes the edits at once (after a restore, which has them in memory only).
    void WriteNow();
    // The edits were saved or dropped: the recovery goes.
    void Discard();

    // Called once with a German message when a write fails; later failures are quiet.
    std::function<void(const QString&)> onFailure;

  private:
    void ReportFailure(const QString& message);

    const TRecoveryStore& store_;
    const TGXTDocument& document_;
    std::function<bool()> unsaved_;
    QTimer timer_;
    QThreadPool worker_;
    // The file whose edits are kept now; empty when none are.
    std::string keptFor_;
    bool failureShown_ = false;
};

}  // namespace skrivolt
