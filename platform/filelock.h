#pragma once

#include <string>

#include "platform/bytefile.h"

namespace skrivolt {

// Keeps a second writer away from a file while one reads, changes and writes
// it (an import, a build, the editor's save): without it, two writers that
// both read the old file would each write it without the other's change.
//
// The lock is a hidden file beside the file a link finally names
// (".NAME.lock"), locked by the system (flock; on Windows opened for this
// process alone), so that a writer that ended without letting go, a crash
// say, holds nothing. It goes when the lock is let go. A file that is no
// regular file (a device, standard output) and one whose folder is missing or
// takes no new file get no lock: nothing can be replaced there, only written
// in place, and the write itself says why it fails.
class TFileLock {
  public:
    // Takes the lock of `path`. Throws Error, naming the file, when another
    // writer holds it; IOError when the lock file cannot be made for another
    // reason than a folder that takes none.
    explicit TFileLock(const std::string& path);
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    ~TFileLock();

    // The lock file, empty when the file has none.
    const std::string& LockPath() const { return lockPath_; }

    // The lock file of `path`, whether held or not.
    static std::string LockPathOf(const std::string& path);

  private:
    std::string lockPath_;
    TFileHandle handle_ = kNoFile;
};

// The message for a file whose lock another writer holds.
inline std::string LockedMessage(const std::string& path) {
    return "die Datei " + path +
           " wird gerade von einem anderen Vorgang geschrieben (ein Import, ein anderes "
           "Fenster); nichts geschrieben, bitte danach noch einmal versuchen";
}

}  // namespace skrivolt
