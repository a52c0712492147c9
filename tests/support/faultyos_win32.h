#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/oscalls.h"
#include "tests/support/oserrors.h"

namespace skrivolt::test {

// Each Win32 call goes by the name of the POSIX call whose part it plays, so
// that a test shared by both systems names the same step: Open CreateFileW,
// Read ReadFile, Write WriteFile, Lseek SetFilePointerEx, Fstat GetFileSizeEx,
// Fsync FlushFileBuffers, Close CloseHandle, Rename ReplaceFileW or MoveFileExW
// (whichever puts the new file in place), Unlink DeleteFileW, Ftruncate
// SetEndOfFile. Windows has no counterpart of fchmod, fcntl or fchown.
enum class OsCall { Open, Read, Write, Lseek, Fstat, Fsync, Close, Rename, Unlink, Ftruncate };

const char* OsCallName(OsCall call);

// Wraps the real Win32 calls while it lives: counts every call and fails chosen
// ones with a Win32 error code. Restores the real calls when destroyed.
class FaultyOs {
  public:
    FaultyOs();
    ~FaultyOs();
    FaultyOs(const FaultyOs&) = delete;
    FaultyOs& operator=(const FaultyOs&) = delete;

    // The n-th call (from 1) of that kind fails with `err`.
    void Fail(OsCall call, int n, int err);
    // The n-th call of that kind moves only part of its bytes (half, at least one
    // fewer than asked); for a read, none.
    void Shorten(OsCall call, int n);
    // The n-th call of any kind (from 1) fails with `err`, or is shortened when err is 0.
    void FailAtTotal(int n, int err);

    int Count(OsCall call) const;
    int Total() const { return total_; }
    // Every call so far, in order.
    const std::vector<OsCall>& Log() const { return log_; }
    // The access asked for by every CreateFileW so far (GENERIC_READ, ...).
    const std::vector<DWORD>& OpenAccess() const { return openAccess_; }

  private:
    enum class Effect { None, Fail, Shorten };
    Effect Next(OsCall call, int& err);

    std::map<OsCall, int> counts_;
    std::map<std::pair<OsCall, int>, int> failures_;  // value: error code, 0 means shorten
    int total_ = 0;
    int totalFailure_ = -1;
    int totalErr_ = 0;
    std::vector<OsCall> log_;
    std::vector<DWORD> openAccess_;
};

}  // namespace skrivolt::test
