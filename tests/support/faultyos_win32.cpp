/*
 * Puts a layer of counted calls that can be made to fail between the code under test and Win32.
 * The constructor replaces entries of the shared `Os()` table with lambdas that ask `Next` what is
 * to happen, then report a failure or go on to the saved real function. Faults are planned by call
 * number, so `Fail`, `Shorten` or `FailAtTotal` must run before the code under test reaches that
 * call. The destructor puts the real table back.
 */
#include "tests/support/faultyos.h"

namespace skrivolt::test {

const char* OsCallName(OsCall call) {
    switch (call) {
        case OsCall::Open:
            return "CreateFileW";
        case OsCall::Read:
            return "ReadFile";
        case OsCall::Write:
            return "WriteFile";
        case OsCall::Lseek:
            return "SetFilePointerEx";
        case OsCall::Fstat:
            return "GetFileSizeEx";
        case OsCall::Fsync:
            return "FlushFileBuffers";
        case OsCall::Close:
            return "CloseHandle";
        case OsCall::Rename:
            return "ReplaceFileW/MoveFileExW";
        case OsCall::Unlink:
            return "DeleteFileW";
        case OsCall::Ftruncate:
            return "SetEndOfFile";
    }
    return "?";
}

// Records the call before looking for a fault, so failed calls count too. A match on the running
// total wins, and the plan by kind is then not consulted. Numbers start at 1: after Fail(Write, 2,
// e) the first write finds no entry and the second returns Fail with err = e.
FaultyOs::Effect FaultyOs::Next(OsCall call, int& err) {
    log_.push_back(call);
    int n = ++counts_[call];
    ++total_;
    if (total_ == totalFailure_) {
        err = totalErr_;
        return err == 0 ? Effect::Shorten : Effect::Fail;
    }
    auto it = failures_.find({call, n});
    if (it == failures_.end()) return Effect::None;
    err = it->second;
    return err == 0 ? Effect::Shorten : Effect::Fail;
}

FaultyOs::FaultyOs() {
    // Each lambda keeps its own copy, so it still reaches the real functions once the table holds
    // the wrappers.
    const OsCalls real = RealOsCalls();
    OsCalls& os = Os();
    // A failing call does not happen; it returns the call's failure value.
    auto guard = [this](OsCall call, auto failure, auto&& perform) {
        int err = 0;
        Effect effect = Next(call, err);
        if (effect == Effect::Fail) {
            SetLastError(static_cast<DWORD>(err));
            return failure;
        }
        // Only reads and writes use this flag; for other kinds a shortened call runs in full.
        return perform(effect == Effect::Shorten);
    };
    os.createFile = [=, this](const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
        openAccess_.push_back(access);
        return guard(OsCall::Open, INVALID_HANDLE_VALUE,
                     [&](bool) { return real.createFile(path, access, share, disposition); });
    };
    os.readFile = [=, this](HANDLE file, void* buf, DWORD count, DWORD* done) {
        return guard(OsCall::Read, FALSE, [&](bool shorten) -> BOOL {
            // A shortened read succeeds with 0 bytes, which is also how ReadFile reports the end
            // of a file.
            if (!shorten) return real.readFile(file, buf, count, done);
            *done = 0;
            return TRUE;
        });
    };
    os.writeFile = [=, this](HANDLE file, const void* buf, DWORD count, DWORD* done) {
        return guard(OsCall::Write, FALSE, [&](bool shorten) {
            // Halving rounds down: 5 bytes become 2, and 1 becomes 0.
            return real.writeFile(file, buf, shorten && count > 0 ? count / 2 : count, done);
        });
    };
    os.setFilePointer = [=, this](HANDLE file, LONGLONG distance, LONGLONG* position,
                                  DWORD method) {
        return guard(OsCall::Lseek, FALSE,
                     [&](bool) { return real.setFilePointer(file, distance, position, method); });
    };
    os.getFileSize = [=, this](HANDLE file, LONGLONG* size) {
        return guard(OsCall::Fstat, FALSE, [&](bool) { return real.getFileSize(file, size); });
    };
    os.flushFileBuffers = [=, this](HANDLE file) {
        return guard(OsCall::Fsync, FALSE, [&](bool) { return real.flushFileBuffers(file); });
    };
    os.setEndOfFile = [=, this](HANDLE file) {
        return guard(OsCall::Ftruncate, FALSE, [&](bool) { return real.setEndOfFile(file); });
    };
    os.closeHandle = [=, this](HANDLE file) {
        // A failed close still releases the handle, as the byte file expects.
        int err = 0;
        // `guard` would skip the real close on a failure, so this asks `Next` itself. The error is
        // set after closing, or the real call could overwrite it.
        Effect effect = Next(OsCall::Close, err);
        BOOL result = real.closeHandle(file);
        if (effect == Effect::Fail) {
            SetLastError(static_cast<DWORD>(err));
            return FALSE;
        }
        return result;
    };
    // Shares its count with `moveFile`: a replace followed by a move are Rename calls 1 and 2.
    os.replaceFile = [=, this](const wchar_t* replaced, const wchar_t* replacement, DWORD flags) {
        return guard(OsCall::Rename, FALSE,
                     [&](bool) { return real.replaceFile(replaced, replacement, flags); });
    };
    os.moveFile = [=, this](const wchar_t* from, const wchar_t* to, DWORD flags) {
        return guard(OsCall::Rename, FALSE, [&](bool) { return real.moveFile(from, to, flags); });
    };
    os.deleteFile = [=, this](const wchar_t* path) {
        return guard(OsCall::Unlink, FALSE, [&](bool) { return real.deleteFile(path); });
    };
}

FaultyOs::~FaultyOs() {
    Os() = RealOsCalls();
}

void FaultyOs::Fail(OsCall call, int n, int err) {
    // A later plan for the same kind and number replaces the earlier one, and an `err` of 0 means
    // shorten.
    failures_[{call, n}] = err;
}

void FaultyOs::Shorten(OsCall call, int n) {
    failures_[{call, n}] = 0;
}

void FaultyOs::FailAtTotal(int n, int err) {
    totalFailure_ = n;
    totalErr_ = err;
}

int FaultyOs::Count(OsCall call) const {
    auto it = counts_.find(call);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace skrivolt::test
