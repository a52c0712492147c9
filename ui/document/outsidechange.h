#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace skrivolt {

// The file on disk as stat() shows it, without reading it: enough to tell one
// change by another program from the next.
struct TDiskStamp {
    bool exists = false;
    int64_t size = 0;
    int64_t modifiedNs = 0;

    bool operator==(const TDiskStamp&) const = default;
};

TDiskStamp DiskStampOf(const std::string& path);

// Remembers which change of the loaded file the user has been told of, so that
// the window, regaining the focus again and again, tells each change once.
class TOutsideChangeNotice {
  public:
    // Whether the file at `path` as it is now has not been told of yet; from
    // now on it has been.
    bool IsNew(const std::string& path);
    // The user has been told of the file as it is now, by another question.
    void MarkTold(const std::string& path) { told_ = DiskStampOf(path); }
    // After a load or a save: the next change is new again.
    void Forget() { told_.reset(); }

  private:
    std::optional<TDiskStamp> told_;
};

// The German texts of the questions and notices, each naming the file.
QString OutsideChangeBeforeSaveQuestion(const QString& path);
QString OutsideChangeReloadQuestion(const QString& path);
QString OutsideChangeEditsKeptNotice(const QString& path);
QString OutsideRemovalNotice(const QString& path);
// The state file beside the file (`statePath`) is not the one loaded.
QString StateFileChangedBeforeSaveQuestion(const QString& statePath);
// Why a save wrote nothing: that state file, unasked.
std::string StateFileChangedMessage(const std::string& statePath);

}  // namespace skrivolt
