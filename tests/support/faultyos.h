#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/oscalls.h"
#include "tests/support/oserrors.h"

#ifdef _WIN32
// The Win32 calls have a twin of their own.
#include "tests/support/faultyos_win32.h"
#endif

namespace skrivolt::test {

#ifndef _WIN32
enum class OsCall {
    Open,
    Read,
    Write,
    Lseek,
    Fstat,
    Fchmod,
    Fsync,
    Close,
    Rename,
    Unlink,
    Fcntl,
    Fchown,
    Ftruncate,
};

const char* OsCallName(OsCall call);

// Wraps the real operating-system calls while it lives: counts every call and
// fails chosen ones. Restores the real calls when destroyed.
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
    // The flags of every open call so far.
    const std::vector<int>& OpenFlags() const { return openFlags_; }

  private:
    enum class Effect { None, Fail, Shorten };
    Effect Next(OsCall call, int& err);

    std::map<OsCall, int> counts_;
    std::map<std::pair<OsCall, int>, int> failures_;  // value: errno, 0 means shorten
    int total_ = 0;
    int totalFailure_ = -1;
    int totalErr_ = 0;
    std::vector<OsCall> log_;
    std::vector<int> openFlags_;
};
#endif

}  // namespace skrivolt::test
