#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace skrivolt {

// An untyped file of bytes. Every failed operation throws IOError with the
// run-time library's code and German message. The destructor closes quietly.
class ByteFile {
  public:
    ByteFile() = default;
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;
    ~ByteFile();

    // Opens an existing file for reading only.
    void OpenRead(const std::string& path);
    // Creates a new file that must not exist yet, for writing, with `mode` bits.
    // Returns 0, or the errno of the failure.
    int TryCreateExclusive(const std::string& path, unsigned mode);

    // Reads up to `count` bytes and returns how many were read (0 at the end).
    std::size_t BlockRead(void* buffer, std::size_t count);
    // Writes up to `count` bytes and returns how many the system accepted.
    std::size_t BlockWrite(const void* buffer, std::size_t count);

    void Seek(int64_t position);
    int64_t Position();
    int64_t Size();
    bool Eof();

    void SetMode(unsigned mode);
    // Hands everything written to the storage device.
    void Sync();
    void Close();
    // Closes without reporting a failure; for clean-up after an error.
    void CloseQuietly() noexcept;

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

  private:
    [[noreturn]] void Fail() const;

    int fd_ = -1;
    std::string path_;
};

// A new file that replaces `target` only when Commit() succeeds. The bytes go to
// a temporary file in the target's folder; Commit() renames it over the target
// in one step, keeping the target's permission bits. Until then the target is
// untouched, and a ReplacementFile that is never committed removes its
// temporary file. A target that is a symbolic link keeps the link: the file it
// names is replaced.
class ReplacementFile {
  public:
    // Fails as creating the target would: a missing folder, no access, a target
    // that can't be written.
    explicit ReplacementFile(const std::string& target);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    ByteFile& File() { return file_; }
    const std::string& TempPath() const { return tempPath_; }

    // Syncs, closes and renames the temporary file over the target.
    void Commit();

  private:
    void CheckTargetWritable(unsigned& mode, bool& exists);
    // Closes and removes the temporary file.
    void Discard() noexcept;

    std::string target_;
    std::string tempPath_;
    ByteFile file_;
    bool committed_ = false;
};

// The file a path finally names, following symbolic links (also dangling ones).
std::string ResolveSymlinks(const std::string& path);

}  // namespace skrivolt
