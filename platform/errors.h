#pragma once

#include <stdexcept>
#include <string>

namespace skrivolt {

// Base of every error the file layer raises; what() is the German message (UTF-8).
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A failed file operation, carrying the run-time library's error code.
class IOError : public Error {
  public:
    // An error with the run-time library's code and its message.
    explicit IOError(int code);
    // The error for a failed POSIX call on `path`; an errno with no code of its
    // own keeps its number in "E/A-Fehler <errno>".
    static IOError FromErrno(int err, const std::string& path);

    int Code() const { return code_; }

  private:
    IOError(int code, const std::string& message) : Error(message), code_(code) {}
    int code_;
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

// The German message for a run-time library I/O error code.
std::string IOErrorMessage(int code);

// Maps a POSIX errno onto the run-time library's code, or 0 when it has none.
// `path` decides between "file not found" (2) and "invalid file name" (3) for ENOENT.
int IOCodeFromErrno(int err, const std::string& path);

}  // namespace skrivolt
