#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/bytefile.h"
#include "platform/errors.h"

// The table of raw system calls that tests replace to make any of them fail.
#ifdef _WIN32
#include "platform/oscalls_win32.h"
#else
#include "platform/oscalls_posix.h"
#endif

// What the byte file and the safe save ask of the operating system, said once
// for both systems; oscalls_posix.cpp and oscalls_win32.cpp answer it through
// the table above. A call that returns false (or kNoFile) leaves its error for
// LastError().
namespace skrivolt::sys {

// The error of the last failed call: errno, or GetLastError() on Windows.
int LastError();
// The I/O error for `err` on `path`; a `detail` (German) follows the message after ": ".
IOError ErrorFor(int err, const std::string& path, const std::string& detail = {});
// A file of that name exists already.
bool IsAlreadyThere(int err);
// The folder or the file denies access: the code that says so, and whether `err` says it.
int AccessDeniedCode();
bool IsAccessDenied(int err);
// Any refusal to write (no access, a read-only disk, a file another program holds).
bool IsWriteRefusal(int err);

// Opens an existing regular file for reading; throws for anything else (a
// folder, a device, a pipe) with a German message naming it.
TFileHandle OpenForReading(const std::string& path);
// Creates a file that must not exist yet, for writing, with `mode` bits (POSIX only).
TFileHandle CreateNew(const std::string& path, unsigned mode);
bool Read(TFileHandle file, void* buffer, std::size_t count, std::size_t& done);
bool Write(TFileHandle file, const void* buffer, std::size_t count, std::size_t& done);
bool Seek(TFileHandle file, int64_t position);
bool Size(TFileHandle file, int64_t& size);
bool Sync(TFileHandle file);
// Cuts the file off after `length` bytes, where a sequential write has left its position.
bool Truncate(TFileHandle file, int64_t length);
// Releases the handle even when the close reports a failure.
bool Close(TFileHandle file);
// Closes, keeping the last error as it was.
void CloseQuietly(TFileHandle file) noexcept;
void RemoveQuietly(const std::string& path) noexcept;
// Puts `from` in the place of `to` in one step; `toExists` says whether one is there to replace.
bool MoveOver(const std::string& from, const std::string& to, bool toExists);
// The system's folder for temporary files.
std::string TempFolder();

// What opening a save's target for writing found.
struct TTarget {
    // Open for writing while Exists.
    TFileHandle Handle = kNoFile;
    bool Exists = false;
    // A file on a disk, not a device or a pipe.
    bool Regular = false;
    unsigned long Links = 0;
    // The permission bits a replacement gets (POSIX only).
    unsigned Mode = 0666;
#ifndef _WIN32
    unsigned Owner = 0;
    unsigned Group = 0;
#endif
};

// Opens `given` (resolving to `target`) for writing, as replacing or writing it
// in place will need; a missing file gives Exists false. Throws, with a German
// message naming it, for a folder, a file that may not be written and a
// special file that is neither a character device nor a pipe.
TTarget OpenTarget(const std::string& given, const std::string& target);
// Makes the open target ready to be written in place (blocking writes; on
// Windows a handle that lets others read meanwhile).
bool ReadyForInPlace(TFileHandle& file, const std::string& target, bool regular);
// Gives the replacement the owner, group, permission bits and extended
// attributes of the old file; false where it cannot have them. Windows'
// ReplaceFileW keeps them itself.
bool KeepAttributes(const TTarget& old, TFileHandle replacement, const std::string& path);

}  // namespace skrivolt::sys
