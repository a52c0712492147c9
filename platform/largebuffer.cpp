#include "platform/largebuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace skrivolt {

namespace {

// Below this, malloc's own pages serve as well.
constexpr std::size_t kLargeFrom = std::size_t{1} << 20;

#ifdef __linux__
constexpr std::size_t kSmallPage = 4096;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t size, std::size_t unit) {
    return (size + unit - 1) / unit * unit;
}

// `length` bytes (a multiple of the small page) that start on a huge page's
// boundary: mapped with room to align, the rest goes back at once.
char* MapAligned(std::size_t length) {
    const std::size_t mapped = length + kHugePage;
    void* region =
        ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) throw std::bad_alloc();
    auto* const first = static_cast<char*>(region);
    const auto address = reinterpret_cast<std::uintptr_t>(first);
    char* const start = first + (RoundUp(address, kHugePage) - address);
    if (start != first) ::munmap(first, static_cast<std::size_t>(start - first));
    char* const end = start + length;
    if (end != first + mapped) ::munmap(end, static_cast<std::size_t>(first + mapped - end));
    // Only advice: without huge pages the memory is the same, in small pages.
    ::madvise(start, length, MADV_HUGEPAGE);
    return start;
}
#endif

}  // namespace

TLargeBuffer::TLargeBuffer(std::size_t size) : size_(size) {
#ifdef __linux__
    if (size >= kLargeFrom) {
        mapped_ = RoundUp(size, kSmallPage);
        data_ = MapAligned(mapped_);
        return;
    }
#endif
    data_ = static_cast<char*>(std::malloc(size == 0 ? 1 : size));
    if (!data_) throw std::bad_alloc();
}

TLargeBuffer::~TLargeBuffer() {
    Release();
}

TLargeBuffer::TLargeBuffer(TLargeBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

TLargeBuffer& TLargeBuffer::operator=(TLargeBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void TLargeBuffer::Release() noexcept {
    if (!data_) return;
#ifdef __linux__
    if (mapped_ != 0) {
        // Only what this buffer still maps: a range given back by Shrink may
        // hold someone else's memory by now.
        ::munmap(data_, mapped_);
        data_ = nullptr;
        return;
    }
#endif
    std::free(data_);
    data_ = nullptr;
}

void TLargeBuffer::Shrink(std::size_t used) noexcept {
    if (!data_ || used >= size_) return;
#ifdef __linux__
    if (mapped_ != 0) {
        // Whole pages only, and at least one, so that the buffer keeps an address.
        const std::size_t kept = std::max(RoundUp(used, kSmallPage), kSmallPage);
        if (kept < mapped_ && ::munmap(data_ + kept, mapped_ - kept) == 0) mapped_ = kept;
        size_ = used;
        return;
    }
#endif
    if (used + used / 8 < size_) {
        if (void* shrunk = std::realloc(data_, used == 0 ? 1 : used))
            data_ = static_cast<char*>(shrunk);
    }
    size_ = used;
}

}  // namespace skrivolt
