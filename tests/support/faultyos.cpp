/*
 * Swaps the entries of the call table behind Os() for wrappers that log each call and can make a
 * chosen one fail or fall short. A wrapper asks Next what should happen to the call, then either
 * reports an error through errno and -1 or passes it on to the real function. Fail, Shorten and
 * FailAtTotal only store plans, so they must run before the call they number. The wrappers hold a
 * pointer to this object, which is why the destructor puts the real table back.
 */
#include "tests/support/faultyos.h"

#include <cerrno>

namespace skrivolt::test {

const char* OsCallName(OsCall call) {
    switch (call) {
        case OsCall::Open:
            return "open";
        case OsCall::Read:
            return "read";
        case OsCall::Write:
            return "write";
        case OsCall::Lseek:
            return "lseek";
        case OsCall::Fstat:
            return "fstat";
        case OsCall::Fchmod:
            return "fchmod";
        case OsCall::Fsync:
            return "fsync";
        case OsCall::Close:
            return "close";
        case OsCall::Rename:
            return "rename";
        case OsCall::Unlink:
            return "unlink";
        case OsCall::Fcntl:
            return "fcntl";
        case OsCall::Fchown:
            return "fchown";
        case OsCall::Ftruncate:
            return "ftruncate";
    }
    return "?";
}

FaultyOs::Effect FaultyOs::Next(OsCall call, int& err) {
    // Logging and counting come before the decision, so calls that are made to fail are numbered
    // too.
    log_.push_back(call);
    int n = ++counts_[call];
    ++total_;
    // A plan by total wins over one by kind. The initial -1 never matches, since total_ is at
    // least 1 here.
    if (total_ == totalFailure_) {
        err = totalErr_;
        return err == 0 ? Effect::Shorten : Effect::Fail;
    }
    // After Fail(OsCall::Write, 2, ENOSPC), the first write looks up {Write, 1} and finds nothing;
    // the second finds its entry.
    auto it = failures_.find({call, n});
    if (it == failures_.end()) return Effect::None;
    err = it->second;
    return err == 0 ? Effect::Shorten : Effect::Fail;
}

FaultyOs::FaultyOs() {
    const OsCalls real = RealOsCalls();
    OsCalls& os = Os();
    // A failing call still closes or releases nothing: it simply does not happen.
    auto guard = [this](OsCall call, auto&& perform) {
        int err = 0;
        Effect effect = Next(call, err);
        if (effect == Effect::Fail) {
            errno = err;
            // decltype does not run the call; it only gives -1 the type that perform returns.
            return decltype(perform(false))(-1);
        }
        return perform(effect == Effect::Shorten);
    };
    os.open = [=, this](const char* path, int flags, mode_t mode) {
        // Recorded ahead of guard, so the flags of a failed open are kept as well.
        openFlags_.push_back(flags);
        return guard(OsCall::Open, [&](bool) { return real.open(path, flags, mode); });
    };
    os.read = [=, this](int fd, void* buf, size_t count) {
        return guard(OsCall::Read, [&](bool shorten) -> ssize_t {
            // Zero reads as end of file, and the file position stays put because the real read is
            // skipped.
            return shorten ? 0 : real.read(fd, buf, count);
        });
    };
    os.write = [=, this](int fd, const void* buf, size_t count) {
        return guard(OsCall::Write, [&](bool shorten) {
            // Five bytes become two and one becomes none; the caller gets the count the real write
            // reports.
            return real.write(fd, buf, shorten && count > 0 ? count / 2 : count);
        });
    };
    os.lseek = [=, this](int fd, off_t offset, int whence) {
        return guard(OsCall::Lseek, [&](bool) { return real.lseek(fd, offset, whence); });
    };
    os.fstat = [=, this](int fd, struct stat* st) {
        return guard(OsCall::Fstat, [&](bool) { return real.fstat(fd, st); });
    };
    os.fchmod = [=, this](int fd, mode_t mode) {
        return guard(OsCall::Fchmod, [&](bool) { return real.fchmod(fd, mode); });
    };
    os.fsync = [=, this](int fd) {
        return guard(OsCall::Fsync, [&](bool) { return real.fsync(fd); });
    };
    os.close = [=, this](int fd) {
        // A failed close still releases the descriptor, as POSIX does.
        int err = 0;
        Effect effect = Next(OsCall::Close, err);
        int result = real.close(fd);
        if (effect == Effect::Fail) {
            // Set after the real close, which could itself change errno.
            errno = err;
            return -1;
        }
        return result;
    };
    os.rename = [=, this](const char* from, const char* to) {
        return guard(OsCall::Rename, [&](bool) { return real.rename(from, to); });
    };
    os.unlink = [=, this](const char* path) {
        return guard(OsCall::Unlink, [&](bool) { return real.unlink(path); });
    };
    os.fcntl = [=, this](int fd, int cmd, int arg) {
        return guard(OsCall::Fcntl, [&](bool) { return real.fcntl(fd, cmd, arg); });
    };
    os.fchown = [=, this](int fd, uid_t owner, gid_t group) {
        return guard(OsCall::Fchown, [&](bool) { return real.fchown(fd, owner, group); });
    };
    os.ftruncate = [=, this](int fd, off_t length) {
        return guard(OsCall::Ftruncate, [&](bool) { return real.ftruncate(fd, length); });
    };
}

FaultyOs::~FaultyOs() {
    Os() = RealOsCalls();
}

void FaultyOs::Fail(OsCall call, int n, int err) {
    // Numbers count from this object's construction, and a second plan for the same call and
    // number replaces the first.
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
    // A kind not called yet has no entry and counts as 0.
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace skrivolt::test
