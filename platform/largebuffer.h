#pragma once

#include <cstddef>

namespace skrivolt {

// Memory for a buffer of a megabyte or more that is filled once and read: on
// Linux in pages of 2 MB where the system allows. Each fresh page of memory
// costs a fault, and in 4 KB pages a 12 MB file's buffer costs some 3000 of them,
// which took longer than reading and narrowing the file. Smaller sizes come
// from malloc.
class TLargeBuffer {
  public:
    TLargeBuffer() = default;
    // Throws std::bad_alloc.
    explicit TLargeBuffer(std::size_t size);
    ~TLargeBuffer();
    TLargeBuffer(TLargeBuffer&& other) noexcept;
    TLargeBuffer& operator=(TLargeBuffer&& other) noexcept;
    TLargeBuffer(const TLargeBuffer&) = delete;
    TLargeBuffer& operator=(const TLargeBuffer&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

    // Keeps the first `used` bytes (at most size()) and gives the rest back
    // where that is worth it; data() may move. What was given back is no longer
    // this buffer's: the system may place other memory there.
    void Shrink(std::size_t used) noexcept;

  private:
    void Release() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
    // The bytes mapped from the system for this buffer alone; 0 for memory from malloc.
    std::size_t mapped_ = 0;
};

}  // namespace skrivolt
