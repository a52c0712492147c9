#include "platform/largebuffer.h"

#include <cstdint>
#include <cstdlib>
#include <new>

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
#endif

}  // namespace

void* AllocateLarge(std::size_t size) {
#ifdef __linux__
    if (size >= kLargeFrom) {
        // Mapped with room to start on a huge page's boundary; the rest goes back.
        const std::size_t length = RoundUp(size, kSmallPage);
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
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

void FreeLarge(void* memory, std::size_t size) noexcept {
    if (!memory) return;
#ifdef __linux__
    if (size >= kLargeFrom) {
        ::munmap(memory, RoundUp(size, kSmallPage));
        return;
    }
#else
    (void)size;
#endif
    std::free(memory);
}

void* ShrinkLarge(void* memory, std::size_t size, std::size_t used) noexcept {
#ifdef __linux__
    if (size >= kLargeFrom) {
        // Unmapped pages stay inside the range that FreeLarge unmaps, which is allowed.
        const std::size_t kept = RoundUp(used, kSmallPage);
        const std::size_t length = RoundUp(size, kSmallPage);
        if (kept < length) ::munmap(static_cast<char*>(memory) + kept, length - kept);
        return memory;
    }
#endif
    if (used + used / 8 >= size) return memory;
    void* shrunk = std::realloc(memory, used == 0 ? 1 : used);
    return shrunk ? shrunk : memory;
}

}  // namespace skrivolt
