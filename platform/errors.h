#pragma once

#include <stdexcept>
#include <string>

namespace skrivolt {

// Base of every error the file layer raises; what() is the German message (UTF-8).
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// The run-time library's I/O error codes that have a message of their own.
enum class TIOCode : int {
    Other = 0,  // none of these: the message names the system's own error number
    FileNotFound = 2,
    InvalidFileName = 3,
    // No code of the run-time library's own, which calls it an invalid name.
    FolderNotFound = 1003,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    ReadPastEnd = 100,
    DiskFull = 101,
    InvalidNumericInput = 106,
};

// A failed file operation: the run-time library's code and, beside it, the
// operating system's own error number (0 when none caused it).
class IOError : public Error {
  public:
    explicit IOError(TIOCode code, int osError = 0);
    // The error for a failed POSIX call on `path`; an errno with no code of its
    // own is TIOCode::Other and keeps its number in "E/A-Fehler <errno>".
    static IOError FromErrno(int err, const std::string& path);
    // The same error, its message followed by ": " and `detail` (German), for
    // a failure whose cause the bare message would leave open.
    static IOError WithDetail(int err, const std::string& path, const std::string& detail);
#ifdef _WIN32
    // The error for a failed Win32 call; an error with no code of its own is
    // TIOCode::Other and keeps its number in "E/A-Fehler <error>".
    static IOError FromWin32(unsigned long err);
    // The same error, its message followed by ": " and `detail` (German).
    static IOError FromWin32(unsigned long err, const std::string& detail);
#endif

    TIOCode Code() const {
        return code_;
    }
    int OsError() const {
        return osError_;
    }

  private:
    IOError(TIOCode code, int osError, const std::string& message)
        : Error(message), code_(code), osError_(osError) {}

    TIOCode code_;
    int osError_;
};

// An array index outside its declared bounds.
class RangeError : public Error {
  public:
    RangeError() : Error("Fehler bei Bereichsprüfung") {}
};

// A signed 32-bit integer overflow.
class OverflowError : public Error {
  public:
    OverflowError() : Error("Integerüberlauf") {}
};

// The message to show for an error that ended an operation: our own errors
// texts, a German one for lack of memory, and the text of any other error
// marked as unexpected.
std::string ErrorMessage(const std::exception& error);

// The German message for a run-time library I/O error code; for TIOCode::Other
// it names `osError`.
std::string IOErrorMessage(TIOCode code, int osError = 0);

// Maps a POSIX errno onto the run-time library's code, TIOCode::Other when it
// has none. `path` decides between "file not found" and "invalid file name" for ENOENT.
TIOCode IOCodeFromErrno(int err, const std::string& path);

#ifdef _WIN32
// Maps a Win32 error code onto the run-time library's code, TIOCode::Other when
// it has none.
TIOCode IOCodeFromWin32(unsigned long err);
#endif

}  // namespace skrivolt
