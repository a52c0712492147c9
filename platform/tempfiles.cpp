#include "platform/tempfiles.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/utf8path.h"

#ifdef _WIN32
#include <io.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace skrivolt {

namespace {

constexpr int kSlotCount = 16;
constexpr std::size_t kMaxPathChars = 4096;

enum TSlotState : int { kFree, kFilling, kActive };

// The path as the removal takes it: wide on Windows, where a narrow name would
// pass through the code page, which cannot name every file.
using TPathChar = std::filesystem::path::value_type;

struct TSlot {
    std::atomic<int> State{kFree};
    TPathChar Path[kMaxPathChars];
};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free atomics");

std::array<TSlot, kSlotCount> slots;

// Set while a TSignalHold exists; the handler then only notes its signal.
std::atomic<int> holding{0};
std::atomic<int> heldSignal{0};

// Whether the handler is to leave the process alive for now.
bool DeferWhileHeld(int signal) {
    if (holding.load(std::memory_order_acquire) == 0) return false;
    int none = 0;
    heldSignal.compare_exchange_strong(none, signal);
    return true;
}

void RemoveRememberedFiles() {
    for (TSlot& slot : slots) {
        if (slot.State.load(std::memory_order_acquire) != kActive) continue;
#ifdef _WIN32
        _wunlink(slot.Path);
#else
        ::unlink(slot.Path);
#endif
    }
}

#ifdef _WIN32

// Windows knows no hang-up and no broken-pipe signal, and runs a Ctrl+C
// handler in a thread of its own.
constexpr std::array<int, 2> kCleanedSignals = {SIGINT, SIGTERM};

extern "C" void RemoveTempFilesAndDie(int signal) {
    if (DeferWhileHeld(signal)) {
        std::signal(signal, RemoveTempFilesAndDie);
        return;
    }
    RemoveRememberedFiles();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallHandlers() {
    for (int signal : kCleanedSignals) {
        if (std::signal(signal, RemoveTempFilesAndDie) == SIG_IGN) std::signal(signal, SIG_IGN);
    }
}

#else

constexpr std::array<int, 4> kCleanedSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

sigset_t CleanedSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kCleanedSignals) sigaddset(&set, signal);
    return set;
}

// Blocked during an in-place write besides the cleaned ones: their default
// action ends the process too.
constexpr std::array<int, 7> kOtherEndingSignals = {SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM,
                                                    SIGVTALRM, SIGXCPU, SIGXFSZ};

extern "C" void RemoveTempFilesAndDie(int signal) {
    if (DeferWhileHeld(signal)) return;
    RemoveRememberedFiles();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    // Held back while the handler runs; delivered with its default action on return.
    raise(signal);
}

void InstallHandlers() {
    struct sigaction action {};
    action.sa_handler = RemoveTempFilesAndDie;
    action.sa_mask = CleanedSignalSet();
    for (int signal : kCleanedSignals) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) != 0) continue;
        if (previous.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

#endif

void RaiseHeldSignal() {
    const int signal = heldSignal.exchange(0);
    if (signal != 0) std::raise(signal);
}

}  // namespace

#ifdef _WIN32

TSignalHold::TSignalHold() {
    holding.store(1, std::memory_order_release);
}

TSignalHold::~TSignalHold() {
    holding.store(0, std::memory_order_release);
    RaiseHeldSignal();
}

#else

TSignalHold::TSignalHold() {
    sigset_t held = CleanedSignalSet();
    for (int signal : kOtherEndingSignals) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
    holding.store(1, std::memory_order_release);
}

TSignalHold::~TSignalHold() {
    holding.store(0, std::memory_order_release);
    // What this thread held back arrives here; then what another thread noted.
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    RaiseHeldSignal();
}

#endif

void InstallTempFileCleanup() {
    static std::once_flag once;
    std::call_once(once, InstallHandlers);
}

int RememberTempFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path::string_type absolute =
        std::filesystem::absolute(PathFromUtf8(path), error).native();
    if (error || absolute.size() >= kMaxPathChars) return -1;
    for (int index = 0; index < kSlotCount; ++index) {
        TSlot& slot = slots[static_cast<std::size_t>(index)];
        int expected = kFree;
        if (!slot.State.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slot.Path, absolute.c_str(), (absolute.size() + 1) * sizeof(TPathChar));
        slot.State.store(kActive, std::memory_order_release);
        return index;
    }
    return -1;
}

void ForgetTempFile(int slot) noexcept {
    if (slot < 0 || slot >= kSlotCount) return;
    slots[static_cast<std::size_t>(slot)].State.store(kFree, std::memory_order_release);
}

int CreateRememberedTempFile(const std::string& path, const std::function<bool()>& create) {
#ifdef _WIN32
    return create() ? RememberTempFile(path) : -1;
#else
    const sigset_t held = CleanedSignalSet();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &held, &previous);
    int slot = -1;
    try {
        if (create()) slot = RememberTempFile(path);
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return slot;
#endif
}

}  // namespace skrivolt
