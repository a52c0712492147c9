#pragma once

#include <functional>
#ifndef _WIN32
#include <signal.h>
#endif
#include <string>

namespace skrivolt {

// Temporary files of saves in progress, removed when SIGINT, SIGTERM, SIGHUP or
// SIGPIPE ends the process (on Windows: SIGINT and SIGTERM), so that an
// interrupted save leaves nothing behind.
// The table is fixed in size and the signal handler only reads it and calls
// unlink(), which is safe in a handler.

// Installs the handler for those signals: it removes every remembered file,
// restores the signal's default action and raises it again, so the process
// still ends as the signal demands. A signal the process ignores (nohup) stays
// ignored. Call once at program start, before the first save; later calls do
// nothing.
void InstallTempFileCleanup();

// Remembers `path` (made absolute now, so a later change of the working folder
// does not matter). Returns the slot to pass to ForgetTempFile, or -1 when the
// table is full or the path too long: that file is then not removed by a signal.
int RememberTempFile(const std::string& path);

// Stops removing the file of `slot` (a slot of -1 is ignored). Call it after
// the file was renamed or removed.
void ForgetTempFile(int slot) noexcept;

// Runs `create` with those signals held back in the calling thread; when it
// returns true, `path` is remembered before any of them can arrive, so no
// moment exists in which the file is there but unknown to the handler. Returns
// the slot as RememberTempFile does, or -1 when `create` returned false.
int CreateRememberedTempFile(const std::string& path, const std::function<bool()>& create);

// While one exists, a signal that would end the process waits: an in-place
// write, once begun, is finished before it. The calling thread blocks the
// catchable ending signals; a signal another thread receives is remembered by
// the handler and raised again when the hold ends. Only one hold at a time.
class TSignalHold {
  public:
    TSignalHold();
    ~TSignalHold();
    TSignalHold(const TSignalHold&) = delete;
    TSignalHold& operator=(const TSignalHold&) = delete;

  private:
#ifndef _WIN32
    sigset_t previous_;
#endif
};

}  // namespace skrivolt
