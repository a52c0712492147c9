#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/tempdir.h"

namespace skrivolt::test {

// FIFOs, device nodes and Unix sockets are POSIX's own; Windows tests use its
// devices (NUL) directly.
#ifndef _WIN32

// A character device that behaves as /dev/null. False when the process may not
// create device nodes (only root may): the caller skips then.
bool MakeNullDevice(const std::string& path);
// A block device node whose device does not exist (a number no driver takes).
bool MakeBlockDevice(const std::string& path);
void MakeFifo(const std::string& path);
// A Unix socket bound at `path`; the socket file stays after the socket closes.
void MakeSocket(const std::string& path);

// The skip message for a test that needs to create device nodes.
inline constexpr const char* kNeedsRoot =
    "creating device nodes needs root (as in CI); this test only runs there";

// Opens a FIFO for reading at once, so that a writer finds a reader, and
// collects in the background what arrives.
class FifoReader {
  public:
    explicit FifoReader(const std::string& path);
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // Waits until `count` bytes arrived (or ten seconds passed) and returns them.
    Bytes Take(std::size_t count);
    // How many bytes wait in the pipe, unread.
    int Queued() const;

  private:
    int fd_ = -1;
};

// Opens a FIFO now and then (for writing, or for reading when `forReading`)
// and closes it again at once: code that blocks opening the FIFO from the other
// side then fails a test instead of hanging it.
class FifoNudger {
  public:
    // `firstAfter`: how long to leave the FIFO alone first, so that code which
    // rightly finds no other side is not handed one by chance.
    explicit FifoNudger(std::string path, bool forReading = false,
                        std::chrono::milliseconds firstAfter = std::chrono::milliseconds(0));
    ~FifoNudger();
    FifoNudger(const FifoNudger&) = delete;
    FifoNudger& operator=(const FifoNudger&) = delete;

  private:
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

#endif

// Points TMPDIR (on Windows TMP) at a folder of its own while it lives, so that a test sees
// what is left in the system's temporary folder. With `subfolder`, at a new folder of that
// name inside it (a name in any alphabet).
class ScopedTempFolder {
  public:
    explicit ScopedTempFolder(const std::string& subfolder = {});
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const TempDir& Dir() const { return dir_; }
    // The temporary folder while this lives.
    const std::string& Path() const { return path_; }

  private:
    TempDir dir_;
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace skrivolt::test
