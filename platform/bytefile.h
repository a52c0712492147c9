#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace skrivolt {

namespace sys {
struct TTarget;
}

#ifdef _WIN32
// A Win32 HANDLE; windows.h stays out of this header.
using TFileHandle = void*;
inline constexpr TFileHandle kNoFile = nullptr;
#else
// A file descriptor.
using TFileHandle = int;
inline constexpr TFileHandle kNoFile = -1;
#endif

// An untyped file of bytes. Every failed operation throws IOError with the
// run-time library's code and German message. The destructor closes quietly.
class ByteFile {
  public:
    ByteFile() = default;
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;
    ~ByteFile();

    // Opens an existing regular file for reading only. Anything else (a FIFO, a
    // device, a socket) is refused with a German message naming it, without
    // waiting for a writer that may never come.
    void OpenRead(const std::string& path);
    // Creates a new file that must not exist yet, for writing, with `mode` bits
    // (none on Windows). Returns 0, or the system's error code of the failure.
    int TryCreateExclusive(const std::string& path, unsigned mode);

    // Reads up to `count` bytes and returns how many were read (0 at the end).
    std::size_t BlockRead(void* buffer, std::size_t count);
    // Writes up to `count` bytes and returns how many the system accepted.
    std::size_t BlockWrite(const void* buffer, std::size_t count);

    void Seek(int64_t position);
    int64_t Size();

    // Hands everything written to the storage device.
    void Sync();
    void Close();
    // Closes without reporting a failure; for clean-up after an error.
    void CloseQuietly() noexcept;

    bool IsOpen() const { return fd_ != kNoFile; }
    const std::string& Path() const { return path_; }

  private:
    friend class ReplacementFile;

    [[noreturn]] void Fail() const;

    TFileHandle fd_ = kNoFile;
    std::string path_;
};

// A new file that replaces `target` only when Commit() succeeds. The bytes go to
// a temporary file in the target's folder; Commit() renames it over the target
// in one step, keeping the target's permission bits, owner, group, ACLs and
// extended attributes (on Windows: ReplaceFileW keeps its attributes and access
// rights). Where the new file could not have the owner, the group or an
// attribute of the old one, the target is written in place instead. Until then the target is
// untouched, and a ReplacementFile that is never committed removes its temporary file; so does a
// signal that ends the process (see InstallTempFileCleanup). A target that is a symbolic link keeps
// the link: the file it names is replaced.
//
// Some targets are written in place instead, keeping what they are: one that
// exists and is no regular file (a character device, a FIFO, /dev/stdout; on
// Windows a device such as NUL or a named pipe), a file with more than one
// hard link, a writable file whose folder refuses the temporary file, and one whose owner, group
// or extended attributes the new file could not keep. The target is opened for
// writing at once, so that a write that cannot succeed is refused before anything is written; the
// bytes are gathered in a temporary file (beside a regular target where its folder allows, else in
// the system's temporary folder) and copied into the target by Commit(). Should that copy fail
// half-way, the message names the temporary file, which then keeps the complete new content.
class ReplacementFile {
  public:
    // Fails as creating the target would: a missing folder, no access (the
    // message says whether the file or its folder refused), a target that can't
    // be written, a FIFO nobody reads, or a special file other than a character
    // device or a FIFO.
    explicit ReplacementFile(const std::string& target);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    ByteFile& File() { return file_; }
    const std::string& TempPath() const { return tempPath_; }
    // Whether the target is written in place rather than replaced.
    bool InPlace() const { return inPlace_; }

    // Syncs, closes and renames the temporary file over the target, or copies
    // it into a target written in place.
    void Commit();

  private:
    sys::TTarget OpenTarget();
    int CreateTemp(const std::string& folder, const std::string& name, unsigned mode);
    void StartReplacement(const sys::TTarget& target);
    void StartInPlace(bool regular, bool besideFirst);
    // Gives up the temporary file and writes the target in place.
    void WriteInPlaceAfterAll();
    void CommitInPlace();
    void CopyStagedIntoTarget(bool& touched);
    // Closes and removes the temporary file.
    void Discard() noexcept;

    std::string given_;
    std::string target_;
    std::string tempPath_;
    ByteFile file_;
    // The target itself, open for writing while it is written in place.
    ByteFile inPlaceTarget_;
    // Whether the rename replaces a file (on Windows with ReplaceFileW, which keeps its
    // attributes) or puts a new one in place.
    bool targetExists_ = false;
    bool inPlace_ = false;
    bool inPlaceRegular_ = false;
    int tempSlot_ = -1;
    bool committed_ = false;
};

// The file a path finally names, following symbolic links (also dangling ones).
std::string ResolveSymlinks(const std::string& path);

}  // namespace skrivolt
