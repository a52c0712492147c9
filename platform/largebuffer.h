#pragma once

#include <cstddef>
#include <memory>

namespace skrivolt {

// Memory for a buffer of a megabyte or more that is filled once and read: on
// Linux in pages of 2 MB where the system allows. Each fresh page of memory
// costs a fault, and in 4 KB pages a 12 MB file's buffer costs some 3000 of them,
// which took longer than reading and narrowing the file. Smaller sizes come
// from malloc. Throws std::bad_alloc.
void* AllocateLarge(std::size_t size);
// Frees memory from AllocateLarge; `size` is the size it was allocated with.
void FreeLarge(void* memory, std::size_t size) noexcept;
// Gives the memory past the first `used` bytes back where that is worth it;
// returns where the first `used` bytes are now. Free it with its first size.
void* ShrinkLarge(void* memory, std::size_t size, std::size_t used) noexcept;

// Frees memory from AllocateLarge of `size` bytes.
struct TFreeLarge {
    std::size_t size = 0;
    void operator()(char* memory) const noexcept { FreeLarge(memory, size); }
};

// A buffer from AllocateLarge, freed with it.
class TLargeBuffer {
  public:
    TLargeBuffer() = default;
    explicit TLargeBuffer(std::size_t size)
        : memory_(static_cast<char*>(AllocateLarge(size)), TFreeLarge{size}), size_(size) {}

    char* data() const { return memory_.get(); }
    std::size_t size() const { return size_; }

  private:
    std::unique_ptr<char, TFreeLarge> memory_;
    std::size_t size_ = 0;
};

}  // namespace skrivolt
