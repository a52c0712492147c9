#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace skrivolt {

// What a file held when it was loaded, to tell before a save (or when the window
// regains the focus) whether another program changed it since.
//
// The reader fills one as it reads (TReadDetails::Fingerprint), hashing each
// block it reads anyway, so a load reads the file once. After a successful save
// take a new one with TakeFingerprint(path), since the file on disk is then the
// saved one. CompareWithDisk() answers "changed since it was loaded?".
struct TFileFingerprint {
    // False for a fingerprint that was never taken (a table that came from no file).
    bool Taken = false;
    // The bytes read.
    int64_t Size = 0;
    // The modification time, taken before the first byte was read: a change
    // during the read then shows as a newer time on disk.
    int64_t ModifiedNs = 0;
    // A 64-bit hash of the bytes read (FnvHasher).
    uint64_t Hash = 0;

    bool operator==(const TFileFingerprint&) const = default;
};

// An FNV-1a style hash over the bytes in any pieces. It mixes 32 bytes at a
// time in four independent lanes of eight bytes (a byte at a time would cost a
// load of a hundred megabytes a noticeable part of its time), carrying a
// partial block from one piece to the next, so how the bytes are split does
// not change the result. It tells changed files apart on this machine (words
// are read in its byte order); it is no defence against a forged collision.
class TFnvHasher {
  public:
    void Add(const void* bytes, std::size_t count);
    // The hash of everything added so far, its length included.
    uint64_t Value() const;
    int64_t Count() const { return count_; }

  private:
    static constexpr std::size_t kBlock = 32;
    void MixBlocks(const unsigned char* blocks, std::size_t count);

    std::array<uint64_t, 4> lanes_ = {14695981039346656037ull, 1, 2, 3};
    std::array<unsigned char, kBlock> pending_{};
    std::size_t pendingBytes_ = 0;
    int64_t count_ = 0;
};

// The file's modification time in nanoseconds, or 0 when it cannot be asked.
int64_t ModificationTimeNs(const std::string& path);

// Reads the whole file at `path` once and returns its fingerprint. Throws
// IOError (or Error for something that is not a regular file) when it cannot.
TFileFingerprint TakeFingerprint(const std::string& path);

enum class TDiskState {
    Unchanged,  // the file holds the bytes that were loaded
    Changed,    // other bytes, another size, or it can no longer be read
    Missing,    // nothing exists at the path any more
};

// How far CompareWithDisk trusts the file's size and time.
enum class TDiskCheck {
    // The same size and modification time count as unchanged without reading:
    // cheap enough whenever the window regains the focus.
    SizeAndTime,
    // The bytes decide whenever the size is the same: before a save, where a
    // change whose time was set back (touch -r) must not be overwritten unasked.
    Bytes,
};

// Compares `loaded` with the file at `path` now. Another size means Changed
// without reading; with TDiskCheck::SizeAndTime the same size and modification
// time mean Unchanged without reading; otherwise the same size is decided by the
// bytes, read once (a file saved again with the same content, or only touched,
// is Unchanged).
// A file that exists but cannot be read, is no regular file, or a fingerprint
// never taken, counts as Changed. Never throws for the file's sake.
TDiskState CompareWithDisk(const TFileFingerprint& loaded, const std::string& path,
                           TDiskCheck check = TDiskCheck::SizeAndTime);

}  // namespace skrivolt
